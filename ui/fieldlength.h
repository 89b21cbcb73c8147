#pragma once

class QLineEdit;
class QString;

namespace tavlora {

// Caps an edit at the length of the column it is saved into. Typing stops at
// the limit; a paste or drop that would pass it is cut at the limit and the
// open work window says so on its warning line, so a cut text is never stored
// without the user having seen it.
void LimitLength(QLineEdit* edit, int maxChars);

// The warning shown when input was cut at `maxChars` characters.
QString LengthWarning(int maxChars);

}  // namespace tavlora
