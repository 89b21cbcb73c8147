#include "data/textsearch.h"

namespace tavlora {

namespace {
// An explicit escape character keeps the backslash plain whatever the
// server's SQL mode; the character itself is doubled in the typed text.
constexpr QChar kEscape = u'|';
}  // namespace

QString IcerirKosulu(const QString& column, const QString& param) {
    return QStringLiteral("%1 like CONCAT('%',:%2,'%') ESCAPE '%3'").arg(column, param, kEscape);
}

QString AramaDegeri(const QString& typed) {
    QString value = typed;
    value.replace(kEscape, QString(2, kEscape));
    return value;
}

}  // namespace tavlora
