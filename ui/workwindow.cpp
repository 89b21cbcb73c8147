#include "ui/workwindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "data/oturum.h"
#include "ui/widgets.h"

namespace tavlora {

// Minimal frame; the full frame (help texts, warning looks) is built on this.
TWorkWindow::TWorkWindow(const QString& code, QWidget* parent) : QDialog(parent), code_(code) {
    setObjectName(code);
    setWindowTitle(code);
    setFixedSize(1044, 551);
    auto* outer = new QVBoxLayout(this);
    content_ = new QWidget(this);
    LblUyari = new QLabel(this);
    LblUyari->setObjectName(QStringLiteral("LblUyari"));
    outer->addWidget(content_, 1);
    outer->addWidget(LblUyari);
}

void TWorkWindow::FormActivate() {}
void TWorkWindow::FormClose() {
    Oturum.AktifForm.clear();
}
void TWorkWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
}
void TWorkWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
}
void TWorkWindow::done(int result) {
    FormClose();
    QDialog::done(result);
}

void EkranAc(const std::function<TWorkWindow*()>& create, const QString& code) {
    TWorkWindow* w = create();
    Oturum.AktifForm = code;
    w->exec();
    delete w;
}

TWorkWindow* AktifPencere() {
    return nullptr;
}
void UyariGoster(TWorkWindow* window, const QString& text, int kind) {
    window->LblUyari->setText(text);
    Oturum.UyariTuru = kind;
    UyariGorunumuUygula();
}
void FormAciklamaYukle() {}
void UyariGorunumuUygula() {
    Oturum.UyariSayac = 1;
}
void UyariSayacIlerlet() {}
void SorgulariKapat() {}

}  // namespace tavlora
