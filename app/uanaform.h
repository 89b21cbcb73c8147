#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace tavlora {

class CountBadge;

// The main window: sign-in panel first, the work panel after an account is chosen.
class FrmAnaForm : public QWidget {
    Q_OBJECT
public:
    // Ticks between two connection checks of the watchdog.
    static constexpr int kPingLimit = 20000;
    // Ticks until a check that could not reach the server is tried again.
    static constexpr int kPingRetryTicks = 60;

    explicit FrmAnaForm(QWidget* parent = nullptr);

    // Handlers, public so that code (and tests) can run them as operations.
    void FormActivate();
    void BtnLoginGirisClick();
    void Btn_HesapSecimClick();
    void BtnBilgilerClick();
    void BtnFormAciklamaClick();
    void BtnUyarClick();
    void BtnUniKapatClick();
    void TimPingTimer();
    void G1Click();
    void AlSat1Click();
    void N1Click();
    void MenuBlokTanitClick();
    void MenuAidatTanitClick();

    // Inserts a line at the top of the sign-in messages and shows them.
    void MesajYaz(const QString& text);
    // Writes the login row, taking a fresh id while another client took ours.
    void GirisKaydiYaz();
    // Counts the unread announcements onto BadgeDuyuru.
    void DuyuruSay();

    // Sign-in panel
    QWidget* PanelLogin = nullptr;
    QLabel* LoginApartmanAdi = nullptr;
    QLineEdit* ELoginMailAdresi = nullptr;
    QLineEdit* ELoginSifre = nullptr;
    QPushButton* BtnLoginGiris = nullptr;
    QPushButton* BtnLoginYeniKayit = nullptr;
    QPushButton* BtnLoginSifremiUnuttum = nullptr;
    QGroupBox* Group_ApartmanSecim = nullptr;
    QComboBox* Combo_HesapSecim = nullptr;
    QPushButton* Btn_HesapSecim = nullptr;
    QPlainTextEdit* MemoLogin = nullptr;

    // Work panel
    QWidget* PanelLoginAfter = nullptr;
    QLabel* LblHesapAdi = nullptr;
    QWidget* PanelMenu = nullptr;
    QToolButton* sSpeedButton1 = nullptr;
    QToolButton* sSpeedButton5 = nullptr;
    QToolButton* sSpeedButton3 = nullptr;
    QToolButton* sSpeedButton4 = nullptr;
    QTabWidget* sPageControl1 = nullptr;
    QWidget* PanelBilgilendirme = nullptr;
    QToolButton* Btn_SmsBilgi = nullptr;
    QToolButton* Btn_Gorevli = nullptr;
    QToolButton* Btn_ErisimKullanicilar = nullptr;
    QPushButton* BtnBilgiler = nullptr;

    // Status bar
    QWidget* MainPanelALT = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblVersiyon = nullptr;
    QLabel* LblUyari = nullptr;
    QToolButton* BtnDuyuru = nullptr;
    CountBadge* BadgeDuyuru = nullptr;
    QToolButton* BtnHesapMakinesi = nullptr;
    QToolButton* BtnYardim = nullptr;
    QLabel* LBL_TarihSaat = nullptr;

    // Never visible; their clicks are operations
    QPushButton* BtnFormAciklama = nullptr;
    QPushButton* BtnUyar = nullptr;
    QPushButton* BtnUniKapat = nullptr;

    // Drop-down menus of the menu bar and their items
    QMenu* PopupGelirGider = nullptr;
    QMenu* PopupRapor = nullptr;
    QMenu* PopupTanimlama = nullptr;
    QMenu* PopupAyarlar = nullptr;
    QAction* G1 = nullptr;
    QAction* AlSat1 = nullptr;
    QAction* N1 = nullptr;
    QAction* MenuItem4 = nullptr;
    QAction* MenuItem9 = nullptr;
    QAction* MenuBlokTanit = nullptr;
    QAction* MenuAidatTanit = nullptr;
    QAction* MenuItem5 = nullptr;
    QAction* MenuItem6 = nullptr;
    QAction* MenuItem7 = nullptr;

    QTimer* TimPing = nullptr;
    // Ticks since the last connection check.
    int PingSayac = 0;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildSignInPanel();
    void BuildWorkPanel();
    void BuildMenus();
    void BuildStatusBar();
    void FormCreate();
    // Places the panels: the one aligned to fill takes the area above the status bar.
    void ArrangePanels();
    void SwitchToWorkPanel();
    // Logout row; false when it could not be written (why, in *why).
    bool CikisYaz(QString* why);
    void CheckConnection();

    bool loginFills_ = false;
    bool workFills_ = false;
    // A failed connection check was reported; quiet until one succeeds.
    bool pingFailureReported_ = false;
};

}  // namespace tavlora
