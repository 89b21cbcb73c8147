/*
 * Routes every message box through one function-local handler. When a test has installed one, the
 * handler answers and no box opens; otherwise a real modal QMessageBox runs. The helper functions
 * only fill a MessageRequest with icon, buttons and default button.
 */
#include "ui/dialogs.h"

#include <QApplication>

namespace tavlora {

namespace {
MessageHandler& Handler() {
    // Built on first use and empty until SetMessageHandler fills it.
    static MessageHandler handler;
    return handler;
}
}  // namespace

QMessageBox::StandardButton ShowMessage(QWidget* parent, const MessageRequest& request) {
    // An installed handler gets only the request, not the parent.
    if (Handler()) return Handler()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons,
                    parent ? parent : QApplication::activeWindow());
    if (!request.detail.isEmpty()) box.setDetailedText(request.detail);
    if (request.defaultButton != QMessageBox::NoButton) box.setDefaultButton(request.defaultButton);
    // exec returns the pressed standard button as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    return ShowMessage(parent, {QMessageBox::Question, title, text,
                                QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
}

bool AskYesNoDefaultNo(QWidget* parent, const QString& title, const QString& text) {
    return ShowMessage(parent, {QMessageBox::Question, title, text,
                                QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::No}) ==
           QMessageBox::Yes;
}

void ShowError(QWidget* parent, const QString& title, const QString& text, const QString& detail) {
    ShowMessage(parent, {QMessageBox::Critical, title, text, QMessageBox::Ok, detail});
}

void ShowInfo(QWidget* parent, const QString& title, const QString& text) {
    ShowMessage(parent, {QMessageBox::Information, title, text, QMessageBox::Ok});
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    // The old handler is moved out before the new one goes in. Passing an empty handler brings
    // back the real boxes.
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

}  // namespace tavlora
