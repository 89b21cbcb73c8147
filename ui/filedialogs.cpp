/*
 * Puts the save-file and print dialogs behind two function-local handlers. A handler a test
 * installs answers in place of the system dialog; with none installed, the real modal dialog runs.
 */
#include "ui/filedialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace tavlora {

namespace {
SaveFileHandler& SaveHandler() {
    static SaveFileHandler handler;
    return handler;
}
PrintHandler& PrintDialogHandler() {
    static PrintHandler handler;
    return handler;
}
}  // namespace

QString KayitYoluSor(QWidget* parent, const QString& caption, const QString& suggested,
                     const QString& filter) {
    // The handler gets caption, suggested path and filter, but no parent.
    if (SaveHandler()) return SaveHandler()(caption, suggested, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// Returns the previous handler so a test can restore it. An empty handler restores the real
// dialog.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler) {
    SaveFileHandler previous = std::move(SaveHandler());
    SaveHandler() = std::move(handler);
    return previous;
}

bool YaziciSor(QWidget* parent, QPrinter* printer) {
    if (PrintDialogHandler()) return PrintDialogHandler()(printer);
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    // Only Accepted counts as a chosen printer.
    return dialog.exec() == QDialog::Accepted;
}

PrintHandler SetPrintHandler(PrintHandler handler) {
    PrintHandler previous = std::move(PrintDialogHandler());
    PrintDialogHandler() = std::move(handler);
    return previous;
}

}  // namespace tavlora
