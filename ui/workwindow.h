#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;

namespace tavlora {

class RollOutPanel;
class HtmlLabel;

// The frame every work window shares: the roll-out help panel on the left, the
// warning line at the bottom, and the content area for the window's own controls.
class TWorkWindow : public QDialog {
    Q_OBJECT
public:
    TWorkWindow(const QString& code, QWidget* parent = nullptr);
    ~TWorkWindow() override;

    static constexpr int kClientWidth = 1044;
    static constexpr int kClientHeight = 551;

    const QString& Code() const { return code_; }
    // The area right of the help strip and above the warning line.
    QWidget* Content() const { return content_; }

    RollOutPanel* PanelBaslik = nullptr;
    HtmlLabel* LblFormBaslik = nullptr;
    HtmlLabel* LblFormAciklama = nullptr;
    HtmlLabel* LblFormEgitim = nullptr;
    HtmlLabel* LblFormAltAciklama = nullptr;
    QWidget* sPanel3 = nullptr;
    QLabel* LblUyari = nullptr;

protected:
    // Frame part of the activation; windows with steps of their own override
    // and call this first.
    virtual void FormActivate();
    virtual void FormClose();

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString code_;
    QWidget* content_ = nullptr;
};

// A work window's caption: its Turkish name from the help row, else its code.
QString BaslikMetni(const QString& formBaslik, const QString& code);

// The five work windows' codes, each equal to its window's name.
const QStringList& WorkWindowCodes();

// Opens a work window modally and destroys it when it closes.
void EkranAc(const std::function<TWorkWindow*()>& create, const QString& code);
// The open work window whose code is AktifForm, or nullptr.
TWorkWindow* AktifPencere();
// A window's message on its warning line: 0 success, 1 error, 3 plain.
void UyariGoster(TWorkWindow* window, const QString& text, int kind);
// Loads the help texts of AktifForm into the session (the main window's BtnFormAciklamaClick).
void FormAciklamaYukle();
// Gives the open window's warning line the look of UyariTuru (the main window's BtnUyarClick).
void UyariGorunumuUygula();
// One second of warning ageing (a step of the main window's timer).
void UyariSayacIlerlet();
// Closes all shared query objects (the main window's BtnUniKapatClick).
void SorgulariKapat();

}  // namespace tavlora
