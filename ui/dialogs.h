#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace tavlora {

// Every modal message box of the program goes through here, so tests can
// answer questions and read messages without a real modal loop.
struct MessageRequest {
    // A constructor rather than an aggregate, so the four-value form stays
    // warning-free next to the optional detail.
    MessageRequest(QMessageBox::Icon icon = QMessageBox::NoIcon, QString title = QString(),
                   QString text = QString(), QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                   QString detail = QString(),
                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
        : icon(icon),
          title(std::move(title)),
          text(std::move(text)),
          buttons(buttons),
          detail(std::move(detail)),
          defaultButton(defaultButton) {}

    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QString detail;  // shown under "Show Details...", e.g. a server's reason
    QMessageBox::StandardButton defaultButton;  // NoButton: the box's own choice
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Shows a message box (or asks the installed handler) and returns the button pressed.
QMessageBox::StandardButton ShowMessage(QWidget* parent, const MessageRequest& request);

// Yes/No question with the question icon.
bool AskYesNo(QWidget* parent, const QString& title, const QString& text);
// The same, with "No" as the answer of a plain Enter: for choices that are hard to undo.
bool AskYesNoDefaultNo(QWidget* parent, const QString& title, const QString& text);
void ShowError(QWidget* parent, const QString& title, const QString& text,
               const QString& detail = QString());
void ShowInfo(QWidget* parent, const QString& title, const QString& text);

// Replaces the real boxes (tests); returns the handler it replaced.
MessageHandler SetMessageHandler(MessageHandler handler);

}  // namespace tavlora
