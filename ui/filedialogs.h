#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace tavlora {

// The system's save and print dialogs go through here, so tests can choose the
// file or the printer without a real modal loop.

// Asks where to save; `suggested` is the proposed path. Empty when cancelled.
QString KayitYoluSor(QWidget* parent, const QString& caption, const QString& suggested,
                     const QString& filter);
using SaveFileHandler =
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)>;
// Replaces the real dialog; returns the handler it replaced.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);

// The print dialog for `printer`; false when cancelled.
bool YaziciSor(QWidget* parent, QPrinter* printer);
using PrintHandler = std::function<bool(QPrinter* printer)>;
PrintHandler SetPrintHandler(PrintHandler handler);

}  // namespace tavlora
