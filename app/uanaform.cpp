/*
 * Builds the main window and keeps its two panels apart. The constructor builds the sign-in panel,
 * work panel, menus and status bar in that order, since BuildMenus hangs menus on tool buttons
 * that BuildWorkPanel creates. FormCreate then refills the mail from the ini file and places the
 * panels. ArrangePanels gives the panel flagged by loginFills_ or workFills_ the area above the
 * status bar and leaves the other where it was moved. After an account is chosen, the one-second
 * TimPing ticks drive the clock, warnings and connection checks, and closing writes a logout row.
 */
#include "app/uanaform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/anaform_sql.h"
#include "app/application.h"
#include "app/resimler.h"
#include "app/runtime.h"
#include "app/update.h"
#include "app/workwindows.h"
#include "data/config.h"
#include "data/frmdata.h"
#include "data/gerekli.h"
#include "data/inifile.h"
#include "data/oturum.h"
#include "ui/dialogs.h"
#include "ui/skin.h"
#include "ui/widgets.h"
#include "ui/workwindow.h"

namespace tavlora {

namespace {
// Height of MainPanelALT; ArrangePanels subtracts it from the window's height.
constexpr int kStatusBarHeight = 25;
// An x beyond the window's fixed width of 1044, where the work panel waits until sign-in.
constexpr int kLeftAway = 2000;
const QString kIniLogin = QStringLiteral("Login");
const QString kIniSystem = QStringLiteral("System");
const QString kIniMail = QStringLiteral("KullanıcıKodu");
const QString kIniName = QStringLiteral("NAME");
const QString kIniTheme = QStringLiteral("THEME");

// The password's asterisks sit high and small in the text's own size; this
// size gives them the height of the mail address's letters.
constexpr int kPasswordPixels = 30;
constexpr int kSignInEditHeight = 40;
// Status-bar buttons: the icon fills the bar's height less a small margin.
constexpr int kStatusIcon = 22;

// Sets the Qt object name and hands the same pointer back, so a widget is created, named and
// stored in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Leftovers of a self-update in its folder: the updater, its hand-over file
// and unfinished downloads. One that cannot go is left.
void DeleteUpdateLeftovers() {
    // QFile::remove's result is ignored, so a file that stays is tried again at the next
    // FormCreate or FormActivate.
    for (const QString& file : UpdateLeftovers(GuncellemeKlasoru())) QFile::remove(file);
}

// The button is sized to the bar: kStatusIcon + 8 = 30 pixels wide and kStatusBarHeight = 25 high.
QToolButton* StatusButton(QWidget* parent, const char* name, Resim resim, const QString& hint) {
    auto* b = Named(new QToolButton(parent), name);
    b->setIcon(ResimAl(resim, kStatusIcon));
    b->setIconSize(QSize(kStatusIcon, kStatusIcon));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setFixedSize(kStatusIcon + 8, kStatusBarHeight);
    // Without the buttons' usual padding, which would shrink the icon.
    b->setProperty("compact", true);
    return b;
}
}  // namespace

FrmAnaForm::FrmAnaForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmAnaForm"));
    setWindowTitle(QStringLiteral("Tavlora"));
    setFixedSize(1044, 551);
    setFont(Skin::Font());
    BuildSignInPanel();
    BuildWorkPanel();
    BuildMenus();
    BuildStatusBar();

    BtnFormAciklama = Named(new QPushButton(this), "BtnFormAciklama");
    BtnUyar = Named(new QPushButton(this), "BtnUyar");
    BtnUniKapat = Named(new QPushButton(this), "BtnUniKapat");
    for (QPushButton* b : {BtnFormAciklama, BtnUyar, BtnUniKapat}) b->hide();
    connect(BtnFormAciklama, &QPushButton::clicked, this, &FrmAnaForm::BtnFormAciklamaClick);
    connect(BtnUyar, &QPushButton::clicked, this, &FrmAnaForm::BtnUyarClick);
    connect(BtnUniKapat, &QPushButton::clicked, this, &FrmAnaForm::BtnUniKapatClick);

    // Only configured here; Btn_HesapSecimClick starts it, and CheckConnection stops it when the
    // internet is gone.
    TimPing = Named(new QTimer(this), "TimPing");
    TimPing->setInterval(1000);
    connect(TimPing, &QTimer::timeout, this, &FrmAnaForm::TimPingTimer);

    FormCreate();
}

void FrmAnaForm::BuildSignInPanel() {
    PanelLogin = Named(new QWidget(this), "PanelLogin");
    auto* outer = new QVBoxLayout(PanelLogin);
    outer->setContentsMargins(24, 16, 24, 12);
    outer->setSpacing(8);

    LoginApartmanAdi = Named(new QLabel(PanelLogin), "LoginApartmanAdi");
    LoginApartmanAdi->setFont(Skin::Font(27, true));
    LoginApartmanAdi->setAlignment(Qt::AlignCenter);
    LoginApartmanAdi->setMinimumHeight(40);
    outer->addWidget(LoginApartmanAdi);

    // One centred column: credentials, account choice, messages.
    auto* centre = new QHBoxLayout;
    outer->addLayout(centre, 1);
    auto* column = new QWidget(PanelLogin);
    column->setFixedWidth(500);
    centre->addStretch(1);
    centre->addWidget(column);
    centre->addStretch(1);

    auto* form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    auto* mailLabel = new QLabel(QStringLiteral("Mail Adresi : "), PanelLogin);
    ELoginMailAdresi = Named(new QLineEdit(PanelLogin), "ELoginMailAdresi");
    ELoginMailAdresi->setToolTip(QStringLiteral("Mail Adresi"));
    ELoginMailAdresi->setPlaceholderText(QStringLiteral("Mail Adresi"));
    mailLabel->setBuddy(ELoginMailAdresi);
    // The mail address is kept in lower case, typed or pasted.
    connect(ELoginMailAdresi, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString lower = MailKucukHarf(text);
        // The setText below fires textChanged again, and this check makes that second call return
        // at once instead of looping.
        if (lower == text) return;
        // setText puts the cursor at the end; restoring it keeps an edit in the middle of the
        // address in place.
        const int pos = ELoginMailAdresi->cursorPosition();
        ELoginMailAdresi->setText(lower);
        ELoginMailAdresi->setCursorPosition(pos);
    });
    auto* sifreLabel = new QLabel(QStringLiteral("Şifre : "), PanelLogin);
    ELoginSifre = Named(new QLineEdit(PanelLogin), "ELoginSifre");
    ELoginSifre->setEchoMode(QLineEdit::Password);
    // Character code 42 is the asterisk.
    ELoginSifre->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    ELoginSifre->setToolTip(QStringLiteral("Şifre"));
    ELoginSifre->setPlaceholderText(QStringLiteral("Şifre"));
    sifreLabel->setBuddy(ELoginSifre);
    connect(ELoginSifre, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The hint keeps the text's size; the asterisks get a larger one.
        ELoginSifre->setFont(text.isEmpty() ? QFont() : Skin::Font(kPasswordPixels));
    });
    for (QLineEdit* e : {ELoginMailAdresi, ELoginSifre}) e->setFixedHeight(kSignInEditHeight);
    form->addWidget(mailLabel);
    form->addWidget(ELoginMailAdresi);
    form->addWidget(sifreLabel);
    form->addWidget(ELoginSifre);

    BtnLoginGiris = Named(new QPushButton(QStringLiteral("Giriş"), PanelLogin), "BtnLoginGiris");
    BtnLoginGiris->setFont(Skin::Font(22, true));
    BtnLoginGiris->setMinimumHeight(52);
    BtnLoginGiris->setIconSize(QSize(32, 32));
    BtnLoginGiris->setIcon(ResimAl(Resim::KilitKapali, 32));
    // BtnLoginGirisClick swaps in the open-lock icon and sets this property to 9 once the
    // credentials are accepted.
    BtnLoginGiris->setProperty("imageIndex", 0);
    connect(BtnLoginGiris, &QPushButton::clicked, this, &FrmAnaForm::BtnLoginGirisClick);
    form->addSpacing(6);
    form->addWidget(BtnLoginGiris);

    auto* extra = new QHBoxLayout;
    BtnLoginYeniKayit = Named(new QPushButton(QStringLiteral("Yeni Profil Oluştur"), PanelLogin),
                              "BtnLoginYeniKayit");
    BtnLoginSifremiUnuttum = Named(new QPushButton(QStringLiteral("Şifremi Unuttum"), PanelLogin),
                                   "BtnLoginSifremiUnuttum");
    for (QPushButton* b : {BtnLoginYeniKayit, BtnLoginSifremiUnuttum}) {
        b->setFont(Skin::Font(15));
        b->setFlat(true);
        extra->addWidget(b);
    }
    form->addLayout(extra);
    Group_ApartmanSecim =
        Named(new QGroupBox(QStringLiteral("Hesap Seçimi"), PanelLogin), "Group_ApartmanSecim");
    auto* groupLayout = new QHBoxLayout(Group_ApartmanSecim);
    Combo_HesapSecim = Named(new QComboBox(Group_ApartmanSecim), "Combo_HesapSecim");
    // Editable with NoInsert means text may be typed but is never added as an item.
    // BtnLoginGirisClick also sets the edit text directly when there is a single account.
    Combo_HesapSecim->setEditable(true);
    Combo_HesapSecim->setInsertPolicy(QComboBox::NoInsert);
    Combo_HesapSecim->setToolTip(QStringLiteral("Seçim Yapınız."));
    Combo_HesapSecim->setMinimumHeight(36);
    // The drop-down list is a window of its own and would take the system's size.
    Combo_HesapSecim->view()->setFont(font());
    Btn_HesapSecim =
        Named(new QPushButton(QStringLiteral("Devam"), Group_ApartmanSecim), "Btn_HesapSecim");
    Btn_HesapSecim->setMinimumHeight(36);
    connect(Btn_HesapSecim, &QPushButton::clicked, this, &FrmAnaForm::Btn_HesapSecimClick);
    groupLayout->addWidget(Combo_HesapSecim, 1);
    groupLayout->addWidget(Btn_HesapSecim);
    // Hidden until BtnLoginGirisClick lists several accounts into the combo.
    Group_ApartmanSecim->hide();
    form->addWidget(Group_ApartmanSecim);

    MemoLogin = Named(new QPlainTextEdit(PanelLogin), "MemoLogin");
    MemoLogin->setReadOnly(true);
    MemoLogin->setFrameShape(QFrame::NoFrame);
    MemoLogin->setFont(Skin::Font(16));
    // The first MesajYaz shows it, and FormActivate hides it again without clearing it.
    MemoLogin->hide();
    form->addWidget(MemoLogin, 1);
    form->addStretch(0);
}

void FrmAnaForm::BuildWorkPanel() {
    PanelLoginAfter = Named(new QWidget(this), "PanelLoginAfter");
    auto* v = new QVBoxLayout(PanelLoginAfter);
    v->setContentsMargins(0, 6, 0, 0);
    v->setSpacing(4);

    LblHesapAdi = Named(new QLabel(PanelLoginAfter), "LblHesapAdi");
    LblHesapAdi->setFont(Skin::Font(32, true));
    LblHesapAdi->setAlignment(Qt::AlignCenter);
    LblHesapAdi->setWordWrap(true);
    v->addWidget(LblHesapAdi);

    PanelMenu = Named(new QWidget(PanelLoginAfter), "PanelMenu");
    PanelMenu->setFixedHeight(85);
    auto* menu = new QHBoxLayout(PanelMenu);
    menu->setContentsMargins(0, 1, 0, 1);
    menu->setSpacing(0);
    menu->addSpacing(41);
    // Each row names the member that receives its button. The loop writes through that pointer,
    // which sets the four menu buttons that BuildMenus later reads.
    const struct {
        QToolButton** button;
        const char* name;
        const char* caption;
        Resim resim;
    } buttons[] = {
        {&sSpeedButton1, "sSpeedButton1", "Alış/Satış İşlemleri", Resim::AlisSatis},
        {&sSpeedButton5, "sSpeedButton5", "Rapor / Sms", Resim::Rapor},
        {&sSpeedButton3, "sSpeedButton3", "Tanımlama", Resim::Tanimlama},
        {&sSpeedButton4, "sSpeedButton4", "Ayarlar", Resim::Ayarlar},
    };
    for (const auto& b : buttons) {
        auto* tb = Named(new QToolButton(PanelMenu), b.name);
        tb->setText(QString::fromUtf8(b.caption));
        tb->setIcon(ResimAl(b.resim));
        tb->setIconSize(QSize(40, 40));
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tb->setAutoRaise(true);
        // InstantPopup opens the attached menu on any click, so these buttons need no click
        // handler of their own.
        tb->setPopupMode(QToolButton::InstantPopup);
        tb->setFixedSize(245, 83);
        menu->addWidget(tb);
        *b.button = tb;
    }
    menu->addStretch(1);
    v->addWidget(PanelMenu);

    sPageControl1 = Named(new QTabWidget(PanelLoginAfter), "sPageControl1");
    auto* page = new QWidget(sPageControl1);
    page->setObjectName(QStringLiteral("TabBilgiler"));
    sPageControl1->addTab(page, QStringLiteral("Bilgiler"));
    auto* pageLayout = new QVBoxLayout(page);
    PanelBilgilendirme = Named(new QWidget(page), "PanelBilgilendirme");
    pageLayout->addWidget(PanelBilgilendirme);
    pageLayout->addStretch(1);
    auto* tiles = new QHBoxLayout(PanelBilgilendirme);
    tiles->setSpacing(12);
    const struct {
        QToolButton** button;
        const char* name;
        const char* group;
        const char* caption;
        Resim resim;
    } tileDefs[] = {
        {&Btn_SmsBilgi, "Btn_SmsBilgi", "SMS Bilgisi", "0", Resim::Sms},
        {&Btn_Gorevli, "Btn_Gorevli", "Görevli Sayısı", "1", Resim::Gorevli},
        {&Btn_ErisimKullanicilar, "Btn_ErisimKullanicilar", "Erişim İzni Olan Kullanıcı", "1",
         Resim::Kullanicilar},
    };
    // The caption strings become each tile's text under its icon until other code replaces them.
    for (const auto& t : tileDefs) {
        auto* group = new QGroupBox(QString::fromUtf8(t.group), PanelBilgilendirme);
        group->setFixedSize(259, 127);
        group->setAlignment(Qt::AlignHCenter);
        group->setFont(Skin::Font(16));
        auto* gl = new QVBoxLayout(group);
        gl->setContentsMargins(4, 4, 4, 4);
        auto* tb = Named(new QToolButton(group), t.name);
        tb->setText(QString::fromUtf8(t.caption));
        tb->setIcon(ResimAl(t.resim, 48));
        tb->setIconSize(QSize(48, 48));
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tb->setAutoRaise(true);
        tb->setFont(Skin::Font(20, true));
        tb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        gl->addWidget(tb);
        tiles->addWidget(group);
        *t.button = tb;
    }
    tiles->addStretch(1);
    // Never shown. Its click runs BtnBilgilerClick, which Btn_HesapSecimClick also calls directly.
    BtnBilgiler = Named(new QPushButton(page), "BtnBilgiler");
    BtnBilgiler->hide();
    connect(BtnBilgiler, &QPushButton::clicked, this, &FrmAnaForm::BtnBilgilerClick);
    v->addWidget(sPageControl1, 1);
}

void FrmAnaForm::BuildMenus() {
    struct Item {
        QAction** action;
        const char* name;
        const char* caption;
        void (FrmAnaForm::*handler)();
    };
    // Makes one menu per tool button. Every item copies the button's icon, and an item with a null
    // handler gets no slot connected.
    const auto build = [this](QMenu** menu, const char* name, QToolButton* button,
                              std::initializer_list<Item> items) {
        *menu = Named(new QMenu(this), name);
        (*menu)->setFont(Skin::Font(17));
        for (const Item& item : items) {
            auto* a = (*menu)->addAction(QString::fromUtf8(item.caption));
            a->setObjectName(QString::fromLatin1(item.name));
            a->setIcon(button->icon());
            if (item.handler) connect(a, &QAction::triggered, this, item.handler);
            *item.action = a;
        }
        button->setMenu(*menu);
    };
    build(&PopupGelirGider, "PopupGelirGider", sSpeedButton1,
          {{&G1, "G1", "Alış/Satış Takip", &FrmAnaForm::G1Click},
           {&AlSat1, "AlSat1", "Alış/Satış İşlemleri", &FrmAnaForm::AlSat1Click},
           {&N1, "N1", "Ödeme İşlemleri", &FrmAnaForm::N1Click}});
    build(&PopupRapor, "PopupRapor", sSpeedButton5,
          {{&MenuItem4, "MenuItem4", "Raporlama", nullptr},
           {&MenuItem9, "MenuItem9", "Sms Gönderim", nullptr}});
    build(
        &PopupTanimlama, "PopupTanimlama", sSpeedButton3,
        {{&MenuBlokTanit, "MenuBlokTanit", "Firma İşlemleri", &FrmAnaForm::MenuBlokTanitClick},
         {&MenuAidatTanit, "MenuAidatTanit", "Ürün Tanımlama", &FrmAnaForm::MenuAidatTanitClick}});
    build(&PopupAyarlar, "PopupAyarlar", sSpeedButton4,
          {{&MenuItem5, "MenuItem5", "Firma Bilgisi", nullptr},
           {&MenuItem6, "MenuItem6", "Hızlı Erişim Düzenle", nullptr},
           {&MenuItem7, "MenuItem7", "Program Ayarları", nullptr}});
}

void FrmAnaForm::BuildStatusBar() {
    MainPanelALT = Named(new QWidget(this), "MainPanelALT");
    MainPanelALT->setAutoFillBackground(true);
    auto* h = new QHBoxLayout(MainPanelALT);
    h->setContentsMargins(6, 0, 6, 0);
    h->setSpacing(4);
    const QFont small = Skin::Font(15);
    Label3 = Named(new QLabel(QStringLiteral("Versiyon: "), MainPanelALT), "Label3");
    // GirisKaydiYaz sends this label's text with the login row.
    LblVersiyon = Named(new QLabel(kProgramVersion, MainPanelALT), "LblVersiyon");
    LblUyari = Named(new QLabel(MainPanelALT), "LblUyari");
    LblUyari->setAlignment(Qt::AlignCenter);
    BtnDuyuru =
        StatusButton(MainPanelALT, "BtnDuyuru", Resim::Duyuru, QStringLiteral("Sistem Duyuruları"));
    BadgeDuyuru = Named(new CountBadge(BtnDuyuru), "BadgeDuyuru");
    BtnHesapMakinesi = StatusButton(MainPanelALT, "BtnHesapMakinesi", Resim::HesapMakinesi,
                                    QStringLiteral("Hesap Makinesi"));
    BtnYardim =
        StatusButton(MainPanelALT, "BtnYardim", Resim::Yardim, QStringLiteral("Yardım Ekranı "));
    LBL_TarihSaat = Named(new QLabel(MainPanelALT), "LBL_TarihSaat");
    LBL_TarihSaat->setMinimumWidth(180);
    LBL_TarihSaat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {Label3, LblVersiyon, LblUyari, LBL_TarihSaat}) l->setFont(small);
    h->addWidget(Label3);
    h->addWidget(LblVersiyon);
    h->addWidget(LblUyari, 1);
    h->addWidget(BtnDuyuru);
    // Room for the count badge right of the button's icon.
    h->addSpacing(CountBadge::kHeight + 6);
    h->addWidget(BtnHesapMakinesi);
    h->addWidget(BtnYardim);
    h->addWidget(LBL_TarihSaat);
}

void FrmAnaForm::FormCreate() {
    // closeEvent writes a logout row only once GirisID differs from this value, and
    // Btn_HesapSecimClick replaces it from the account query.
    Oturum.GirisID = -7;
    DeleteUpdateLeftovers();
    {
        const IniFile ini(SistemIniYolu());
        ELoginMailAdresi->setText(ini.ReadString(kIniLogin, kIniMail));
    }
    // The new-profile button shows only when no mail was stored in the ini file.
    BtnLoginYeniKayit->setVisible(ELoginMailAdresi->text().isEmpty());
    workFills_ = false;
    // x 2000 lies past the 1044-pixel width, so the panel stays out of sight until
    // SwitchToWorkPanel moves and resizes it.
    PanelLoginAfter->move(kLeftAway, 0);
    // Out of sight is not enough: hidden, its controls stay out of the focus chain.
    PanelLoginAfter->hide();
    PanelLogin->move(0, 0);
    loginFills_ = true;
    ArrangePanels();
}

void FrmAnaForm::ArrangePanels() {
    // At the fixed 1044 by 551 size, the client area is 1044 by 526 and the status bar sits at y
    // 526. A panel that does not fill keeps its x and y, such as the work panel's 2000, and only
    // takes the client's size.
    const QRect client(0, 0, width(), height() - kStatusBarHeight);
    MainPanelALT->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
    const auto place = [&](QWidget* panel, bool fills) {
        if (fills)
            panel->setGeometry(client);
        else
            panel->setGeometry(panel->x(), panel->y(), client.width(), client.height());
    };
    place(PanelLogin, loginFills_);
    place(PanelLoginAfter, workFills_);
}

void FrmAnaForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangePanels();
}

void FrmAnaForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Runs FormActivate each time the window gains activation: at first show and on every return
    // from another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void FrmAnaForm::FormActivate() {
    DeleteUpdateLeftovers();
    // Once SwitchToWorkPanel has hidden the sign-in panel, activation only removes update
    // leftovers.
    if (PanelLogin->isHidden()) return;
    // Focus goes to the first empty field. With both fields filled, neither the focus nor the
    // new-profile button changes.
    if (ELoginMailAdresi->text().isEmpty()) {
        ELoginMailAdresi->setFocus();
        BtnLoginYeniKayit->show();
    } else if (ELoginSifre->text().isEmpty()) {
        ELoginSifre->setFocus();
        BtnLoginYeniKayit->hide();
    }
    MemoLogin->hide();
    QString theme;
    {
        const IniFile ini(SistemIniYolu());
        ELoginMailAdresi->setText(ini.ReadString(kIniLogin, kIniMail));
        // Shows the stored account name, which BtnLoginGirisClick empties when several accounts
        // are listed.
        LoginApartmanAdi->setText(ini.ReadString(kIniSystem, kIniName));
        theme = ini.ReadString(kIniSystem, kIniTheme);
    }
    // A missing theme means hue 0. A stored value that is not an integer, such as 'abc', throws
    // ConversionError out of the activation.
    if (theme.isEmpty()) theme = QStringLiteral("0");
    bool ok = false;
    const int hue = theme.toInt(&ok);
    if (!ok) throw ConversionError(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(theme));
    Skin::SetHueOffset(hue);
    if (!InternetVarMi())
        MesajYaz(QStringLiteral("- İşleme devam edebilmeniz için İnternete bağlı olmalısınız."));
}

void FrmAnaForm::closeEvent(QCloseEvent* event) {
    // Closing always closes: a logout time that cannot be written is said, not
    // a reason to keep the user in.
    QString why;
    // The logout row is attempted only after an account was chosen and while the internet answers.
    // A failure shows its reason in the warning, but the window still closes.
    if (Oturum.GirisID != -7 && InternetVarMi() && !CikisYaz(&why))
        ShowMessage(this, {QMessageBox::Warning, QStringLiteral("Tavlora"),
                           QStringLiteral("Çıkış saatiniz sunucuya kaydedilemedi. Program yine de "
                                          "kapatılıyor."),
                           QMessageBox::Ok, why});
    event->accept();
    ProgramiSonlandir();
}

// Any std::exception from the logout query becomes ErrorReportFor's text and detail, for
// closeEvent's warning.
bool FrmAnaForm::CikisYaz(QString* why) {
    try {
        Query& q = Data()->UniGonder;
        CikisSorgusu(q, Oturum.GirisID, Oturum.HesapID, Oturum.KullaniciID);
        // The same time written twice does no harm: sent again after a lost session.
        q.SetRepeatable(true);
        q.Execute();
        return true;
    } catch (const std::exception& e) {
        const ErrorReport report = ErrorReportFor(e);
        *why = report.text + QStringLiteral("\n\n") + report.detail;
        return false;
    }
}

void FrmAnaForm::MesajYaz(const QString& text) {
    MemoLogin->show();
    QTextCursor cursor(MemoLogin->document());
    cursor.movePosition(QTextCursor::Start);
    // Inserting at the start puts the newest line on top. A newline follows only when older text
    // exists, so messages A then B read B above A with no trailing line break.
    cursor.insertText(MemoLogin->document()->isEmpty() ? text : text + QLatin1Char('\n'));
}

// The sign-in panel is hidden and moved to x 1333, past the window's width, and loses its fill
// flag before the work panel is shown. ArrangePanels then gives the work panel the client area.
void FrmAnaForm::SwitchToWorkPanel() {
    PanelLogin->hide();
    loginFills_ = false;
    PanelLogin->move(1333, PanelLogin->y());
    MainPanelALT->show();
    PanelLoginAfter->show();
    workFills_ = true;
    ArrangePanels();
}

void FrmAnaForm::BtnFormAciklamaClick() {
    FormAciklamaYukle();
}

void FrmAnaForm::BtnUyarClick() {
    UyariGorunumuUygula();
}

void FrmAnaForm::BtnUniKapatClick() {
    SorgulariKapat();
}

// Each tick advances the counter and may trigger a check, moves the warning counter on and
// refreshes the clock label.
void FrmAnaForm::TimPingTimer() {
    ++PingSayac;
    if (PingSayac >= kPingLimit) CheckConnection();
    UyariSayacIlerlet();
    LBL_TarihSaat->setText(Simdi().toString(QStringLiteral("dd.MM.yyyy  HH:mm:ss")));
}

// With 1000 ms ticks, a check comes every 20000 ticks, about five and a half hours. A failed ping
// sets the counter to 20000 - 60 = 19940, so the next try comes a minute later, and only the first
// failure in a row is reported. Success clears the flag and restarts the full interval.
void FrmAnaForm::CheckConnection() {
    if (!InternetVarMi()) {
        // The timer stops before the modal message, so no tick can start another check while it is
        // open.
        TimPing->stop();
        ShowMessage(this, {QMessageBox::NoIcon, QStringLiteral("Tavlora"),
                           QStringLiteral("Bilgisayarınızın İnterneti Kesildi. Programdan Güvenli "
                                          "Çıkış Yapılıyor."),
                           QMessageBox::Ok});
        ProgramiSonlandir();
        return;
    }
    try {
        // Reconnects once, quietly, when the server dropped the idle session.
        Data()->Ping();
    } catch (const DbError&) {
        // Report once, then keep trying now and then without a report per tick.
        PingSayac = kPingLimit - kPingRetryTicks;
        if (!pingFailureReported_) {
            pingFailureReported_ = true;
            ReportUncaughtError(std::current_exception());
        }
        return;
    }
    pingFailureReported_ = false;
    PingSayac = 0;
}

// Each menu handler opens a work window by its key through PencereAc, passing the main window.
void FrmAnaForm::G1Click() {
    PencereAc(kFrmAlisSatisTakip, this);
}
void FrmAnaForm::AlSat1Click() {
    PencereAc(kFrmAlisSatisIslemleri, this);
}
void FrmAnaForm::N1Click() {
    PencereAc(kFrmOdemeIslemleri, this);
}
void FrmAnaForm::MenuBlokTanitClick() {
    PencereAc(kFrmFirmaIslemleri, this);
}
void FrmAnaForm::MenuAidatTanitClick() {
    PencereAc(kFrmStokKarti, this);
}

}  // namespace tavlora
