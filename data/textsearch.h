#pragma once

#include <QString>

namespace tavlora {

// The one way the program searches a text column for what the user typed:
// rows whose text contains it, "%" and "_" working as wildcards the way users
// know them, every other character (a backslash too) standing for itself.
// The condition, for a statement line: "<column> like CONCAT('%',:<param>,'%') ESCAPE '|'".
QString IcerirKosulu(const QString& column, const QString& param);
// The value to bind to the condition's parameter.
QString AramaDegeri(const QString& typed);

}  // namespace tavlora
