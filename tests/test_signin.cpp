// Sign-in, account choice, the login row, the tiles and the announcement count.
#include <QGroupBox>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/anaform_sql.h"
#include "app/update.h"
#include "data/config.h"
#include "mainwindow_fixture.h"
#include "ui/skin.h"
#include "ui/widgets.h"

using namespace tavlora;
using tavlora::testing::MainWindowTest;
using tavlora::testing::MessageRecorder;

namespace {

// Expected memo lines, each with the leading "- " the form writes.
const QString kEmptyMail =
    QStringLiteral("- Mail Adresi Boş Olmaz. Kaydınız yoksa yeni profil oluşturabilirsiniz.");
const QString kEmptyPassword = QStringLiteral(
    "- Şifre Boş Olamaz. Şifrenizi hatırlamıyorsanız \"Şifremi Unuttum\" butonuna tıklayınız.");
const QString kWrong = QStringLiteral("- Giriş bilgileriniz hatalıdır.");
const QString kBlocked = QStringLiteral(
    "- Girişiniz Sistem Yöneticisi Tarafından Engellenmiştir. Bir yanlışlık olduğunu "
    "düşünüyorsanız mail atabilirsiniz.");
const QString kChecking =
    QStringLiteral("- Kullanıcının Hesabınıza Erişim Yetkileri Kontrol Ediliyor.");
const QString kVersionChecked = QStringLiteral("- Versiyon Kontrol Ediliyor.");
const QString kNoAccount =
    QStringLiteral("- Hesabınızda tanımlı Hesap bulunamadı. Yardım Ekranı Açılacak. ");
const QString kOneAccount =
    QStringLiteral("- Profilinizde 1 Adet Hesap Bulundu. Otomatik Giriş Yapılıyor.");
const QString kEmptyChoice =
    QStringLiteral("- Hangi Hesabınıza giriş yapacaksınız. Seçim yapınız.");
const QString kUnknownAccount =
    QStringLiteral("- Giriş yapacağınız Hesabı seçin ve \"Devam\" butonuna tıklayınız.");

// Connected reports FrmData's connection; CredentialsLocked holds only when the mail, password,
// sign-in and new-record controls are all disabled.
class SignInTest : public MainWindowTest {
protected:
    bool Connected() { return data_->IsConnected(); }
    bool CredentialsLocked() {
        FrmAnaForm& f = Form();
        return !f.ELoginMailAdresi->isEnabled() && !f.ELoginSifre->isEnabled() &&
               !f.BtnLoginGiris->isEnabled() && !f.BtnLoginYeniKayit->isEnabled();
    }
};

// None leaves the focus unchecked.
enum class Focus { None, Mail, Password };

// One refused sign-in: what is typed, and the state the panel must be left in.
struct FailureCase {
    const char* mail;
    const char* password;
    QString message;
    Focus focus;
    bool passwordEmptied;
    bool connectedAfter;
    bool locked;  // credentials accepted: fields disabled for good
    // The Bekle durations recorded by the fixture's wait handler, in order.
    QList<int> waits;
};

// One linked user, one blocked user (AddUser with 0) and one user whose only link is not in force
// (Link with 0).
TEST_F(SignInTest, RefusedSignInsWriteTheirMessageAndLeaveThePanelReady) {
    const qint64 known = AddUser(QStringLiteral("ali@ornek.com"), QStringLiteral("dogru"));
    Link(known, AddAccount(QStringLiteral("Ali Ticaret")));
    AddUser(QStringLiteral("engelli@ornek.com"), QStringLiteral("dogru"), 0);
    const qint64 unlinked = AddUser(QStringLiteral("hesapsiz@ornek.com"), QStringLiteral("dogru"));
    Link(unlinked, AddAccount(QStringLiteral("Kapalı Hesap")), 0);

    // Empty mail or password is refused before the credentials are checked, so the connection
    // stays; a wrong password or unknown mail drops it and empties the password; the blocked user
    // keeps usable fields; the user without a usable link locks them and waits 1000 then 2000 ms.
    const FailureCase cases[] = {
        {"", "dogru", kEmptyMail, Focus::Mail, false, true, false, {}},
        {"ali@ornek.com", "", kEmptyPassword, Focus::Password, false, true, false, {}},
        {"ali@ornek.com", "yanlis", kWrong, Focus::Password, true, false, false, {}},
        {"kimse@ornek.com", "dogru", kWrong, Focus::Password, true, false, false, {}},
        {"engelli@ornek.com", "dogru", kBlocked, Focus::None, false, false, false, {}},
        {"hesapsiz@ornek.com", "dogru", kNoAccount, Focus::None, false, true, true, {1000, 2000}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // A new form and a fresh connection for every case, so nothing from the case before
        // carries over.
        NewForm();
        waits_.clear();
        ASSERT_TRUE(data_->VeritabaniBaglan());
        SignIn(QString::fromUtf8(c.mail), QString::fromUtf8(c.password));
        EXPECT_FALSE(Form().MemoLogin->isHidden());
        EXPECT_EQ(LastMessage(), c.message);
        if (c.focus == Focus::Mail) {
            EXPECT_EQ(Form().focusWidget(), Form().ELoginMailAdresi);
        } else if (c.focus == Focus::Password) {
            EXPECT_EQ(Form().focusWidget(), Form().ELoginSifre);
        }
        // Empty either because the form emptied it or because the case typed none.
        EXPECT_EQ(Form().ELoginSifre->text().isEmpty(), c.passwordEmptied || !*c.password);
        EXPECT_EQ(Connected(), c.connectedAfter);
        EXPECT_EQ(CredentialsLocked(), c.locked);
        EXPECT_EQ(waits_, c.waits);
        EXPECT_TRUE(Form().Group_ApartmanSecim->isHidden());
        EXPECT_FALSE(Form().PanelLogin->isHidden());
        // No case starts the ping timer or writes a login row, so GirisID keeps -7 and the login
        // table stays empty.
        EXPECT_FALSE(Form().TimPing->isActive());
        EXPECT_EQ(Oturum.GirisID, -7);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OS_KULLANICI_GIRIS")).toInt(), 0);
}

// First a wrong password for a blocked user, then the right one.
TEST_F(SignInTest, AcceptedCredentialsHideForgottenPasswordAndLockTheFields) {
    AddUser(QStringLiteral("engelli@ornek.com"), QStringLiteral("dogru"), 0);
    SignIn(QStringLiteral("engelli@ornek.com"), QStringLiteral("yanlis"));
    EXPECT_FALSE(Form().BtnLoginSifremiUnuttum->isHidden());
    SignIn(QStringLiteral("engelli@ornek.com"), QStringLiteral("dogru"));
    // Matched but blocked: the forgotten-password button goes, the fields stay usable.
    EXPECT_TRUE(Form().BtnLoginSifremiUnuttum->isHidden());
    EXPECT_FALSE(CredentialsLocked());
    // The sign-in button keeps image 0 and the mail is not saved as the user code, unlike a full
    // sign-in.
    EXPECT_EQ(Form().BtnLoginGiris->property("imageIndex").toInt(), 0);
    EXPECT_EQ(Ini(QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")), QString());
}

// Each way of not reaching the database gets its own message: an unreachable socket or host:port
// is named in it, and a refused database password names the saved socket.
TEST_F(SignInTest, UnreachableDatabaseIsSaidNamingTheServerAndTheNextTryWorks) {
    AddUser(QStringLiteral("ali@ornek.com"), QStringLiteral("dogru"));
    data_->Disconnect();
    const DbTarget saved = FrmData::Target();
    DbTarget missingSocket = saved;
    missingSocket.socket = dir_.filePath(QStringLiteral("yok.sock"));
    DbTarget closedPort;  // a closed TCP port answers at once
    closedPort.host = QStringLiteral("127.0.0.1");
    closedPort.port = 1;
    DbTarget wrongPassword = saved;
    wrongPassword.password = QStringLiteral("yanlis");
    const struct {
        DbTarget target;
        QString message;
    } cases[] = {
        {missingSocket, QStringLiteral("- Sunucuya ulaşılamadı: %1. Ağ bağlantınızı ve sunucu "
                                       "adresini kontrol edip tekrar deneyiniz.")
                            .arg(missingSocket.socket)},
        {closedPort, QStringLiteral("- Sunucuya ulaşılamadı: 127.0.0.1:1. Ağ bağlantınızı ve "
                                    "sunucu adresini kontrol edip tekrar deneyiniz.")},
        {wrongPassword, QStringLiteral("- Sunucu (%1) programın veritabanı kullanıcısını kabul "
                                       "etmedi. Sistem yöneticinize haber veriniz.")
                            .arg(saved.socket)},
    };
    for (const auto& c : cases) {
        // The target goes back right after each try, so the final sign-in below reaches the real
        // server.
        FrmData::SetTarget(c.target);
        SignIn(QStringLiteral("ali@ornek.com"), QStringLiteral("dogru"));
        FrmData::SetTarget(saved);
        EXPECT_FALSE(Form().MemoLogin->isHidden());
        EXPECT_EQ(LastMessage(), c.message);
        // The button stays usable and the forgotten-password button stays shown, so the user can
        // simply try again.
        EXPECT_TRUE(Form().BtnLoginGiris->isEnabled());
        EXPECT_FALSE(Form().BtnLoginSifremiUnuttum->isHidden());
        EXPECT_FALSE(data_->IsConnected());
    }
    // The server is back: the same button signs in.
    SignIn(QStringLiteral("ali@ornek.com"), QStringLiteral("dogru"));
    // Success disables the sign-in button.
    EXPECT_FALSE(Form().BtnLoginGiris->isEnabled());
}

TEST_F(SignInTest, SingleAccountIsEnteredAutomatically) {
    // The 7 and 30 given here come back below as UyariSuresi and Tema.
    const qint64 user =
        AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"), 1, 7, 30);
    const qint64 account = AddAccount(QStringLiteral("Anadolu Ticaret"));
    Link(user, account);
    // A NAME saved earlier must be replaced by the single account's name.
    SetIni(QStringLiteral("System"), QStringLiteral("NAME"), QStringLiteral("Eski Hesap"));

    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));

    // One account: its line, then the access check and the version check, with two one-second
    // waits.
    EXPECT_EQ(MemoLines(), QStringList({kOneAccount, kChecking, kVersionChecked}));
    EXPECT_EQ(waits_, QList<int>({1000, 1000}));
    EXPECT_EQ(Ini(QStringLiteral("System"), QStringLiteral("NAME")),
              QStringLiteral("Anadolu Ticaret"));
    EXPECT_EQ(Ini(QStringLiteral("Login"), QStringLiteral("KullanıcıKodu")),
              QStringLiteral("ayse@ornek.com"));
    EXPECT_EQ(Form().Combo_HesapSecim->currentText(), QStringLiteral("Anadolu Ticaret"));
    EXPECT_TRUE(CredentialsLocked());
    // The button shows image 9 after entry, where the blocked sign-in left 0.
    EXPECT_EQ(Form().BtnLoginGiris->property("imageIndex").toInt(), 9);

    // The session, field by field.
    EXPECT_EQ(Oturum.KullaniciID, user);
    EXPECT_EQ(Oturum.KullaniciAdiSoyadi, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(Oturum.KullaniciTelNo, QStringLiteral("0 (532) 111 22 33"));
    EXPECT_EQ(Oturum.KullaniciMail, QStringLiteral("ayse@ornek.com"));
    // The session keeps the digest of the password, not the typed text.
    EXPECT_EQ(Oturum.KullaniciSifre, SifreOzeti(QStringLiteral("gizli")));
    EXPECT_EQ(Oturum.KullaniciAktif, 1);
    EXPECT_EQ(Oturum.RenkKullanilsinMi, 1);
    EXPECT_EQ(Oturum.RenkGelir, QStringLiteral("clGreen"));
    EXPECT_EQ(Oturum.RenkGider, QStringLiteral("clRed"));
    EXPECT_EQ(Oturum.RenkPasif, QStringLiteral("#d9d9d9"));
    EXPECT_EQ(Oturum.UyariSuresi, 7);
    EXPECT_EQ(Oturum.Tema, 30);
    EXPECT_EQ(Oturum.UnvanKod, 1);
    EXPECT_EQ(Oturum.UnvanAdi, QStringLiteral("Hesap Sahibi"));
    EXPECT_EQ(Oturum.HesapID, account);
    EXPECT_EQ(Oturum.HesapAdi, QStringLiteral("Anadolu Ticaret"));
    EXPECT_EQ(Oturum.HesapAdres, QStringLiteral("Atatürk Cad. 5"));
    EXPECT_EQ(Oturum.HesapIl, QStringLiteral("İzmir"));
    EXPECT_EQ(Oturum.HesapIlce, QStringLiteral("Konak"));
    EXPECT_EQ(Oturum.HesapAktif, 1);
    EXPECT_EQ(Oturum.SmsTuru, 2);
    EXPECT_EQ(Oturum.MakbuzSeri, QStringLiteral("A"));
    EXPECT_EQ(Oturum.MakbuzNo, 42);
    EXPECT_EQ(Oturum.GirisID, 0);  // empty login log: the NULL maximum reads as 0

    // The login row.
    QSqlQuery row(QSqlDatabase::database(AdminConnection()));
    // The entry wrote exactly one login row: id 0, this machine's name and address, the program's
    // version, the account, and no logout time yet.
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT T_GIRISID, T_USERID, T_MACHINE_NAME, T_MACHINE_IP, T_VERSIYON, T_HESAP_ID, "
        "T_CIKIS FROM OS_KULLANICI_GIRIS")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toLongLong(), 0);
    EXPECT_EQ(row.value(1).toLongLong(), user);
    EXPECT_EQ(row.value(2).toString(), MakineAdi());
    EXPECT_EQ(row.value(3).toString(), MakineIpAdresi());
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("v07-22.12.01"));
    EXPECT_EQ(row.value(5).toLongLong(), account);
    EXPECT_TRUE(row.value(6).isNull());
    EXPECT_FALSE(row.next());

    // The work panel.
    FrmAnaForm& f = Form();
    EXPECT_TRUE(f.PanelLogin->isHidden());
    // The login panel is both hidden and moved to x 1333; the work panel takes the form's area
    // less 25 pixels of height.
    EXPECT_EQ(f.PanelLogin->x(), 1333);
    EXPECT_FALSE(f.PanelLoginAfter->isHidden());
    EXPECT_EQ(f.PanelLoginAfter->geometry(), QRect(0, 0, 1044, 551 - 25));
    EXPECT_FALSE(f.MainPanelALT->isHidden());
    EXPECT_EQ(f.LblHesapAdi->text(), QStringLiteral("Anadolu Ticaret"));
    EXPECT_EQ(f.PanelMenu->height(), 85);
    // The ping timer runs each second from a zero count, and the tiles start at no announcements,
    // no SMS and one user with access.
    EXPECT_TRUE(f.TimPing->isActive());
    EXPECT_EQ(f.TimPing->interval(), 1000);
    EXPECT_EQ(f.PingSayac, 0);
    EXPECT_EQ(f.BadgeDuyuru->Count(), 0);
    EXPECT_EQ(f.Btn_SmsBilgi->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Btn_ErisimKullanicilar->text(), QStringLiteral("1"));
    EXPECT_TRUE(Connected());
}

// The mail holds a quote and non-ASCII letters and the password an SQL fragment; both must reach
// the server only as bound text.
TEST_F(SignInTest, MailIsLowerCaseAndTextsAreBoundAndPasswordDigestedAsUtf8) {
    const QString mail = QStringLiteral("o'brien@örnek.com");
    const QString password = QStringLiteral("Şifre' OR '1'='1 ığüşöç");
    const qint64 user = AddUser(mail, password);
    Link(user, AddAccount(QStringLiteral("Ali'nin Dükkânı")));
    // The digest covers the UTF-8 bytes, in lower-case hexadecimal.
    EXPECT_EQ(SifreOzeti(QStringLiteral("şifre")),
              QStringLiteral("905fed16367ac5f65922da066223aeeb"));
    EXPECT_EQ(SifreOzeti(QStringLiteral("demo1234")),
              QStringLiteral("6e9bece1914809fb8493146417e722f6"));
    // Capitals typed key by key and capitals inserted at once both end up lower case, so the field
    // lowers whatever reaches it.
    QTest::keyClicks(Form().ELoginMailAdresi, QStringLiteral("O'BRIEN@"));
    Form().ELoginMailAdresi->insert(QStringLiteral("ÖRNEK.COM"));
    EXPECT_EQ(Form().ELoginMailAdresi->text(), mail);
    Form().ELoginSifre->setText(password);
    Form().BtnLoginGiris->click();
    EXPECT_EQ(Oturum.KullaniciID, user);
    EXPECT_EQ(Oturum.HesapAdi, QStringLiteral("Ali'nin Dükkânı"));
    EXPECT_FALSE(Form().PanelLoginAfter->isHidden());

    // Quote tricks in the mail are only text.
    NewForm();
    // A new form with the session reset, so the earlier sign-in cannot count.
    Oturum = TOturum{};
    ASSERT_TRUE(data_->VeritabaniBaglan());
    // Bound as text, the fragment finds no user and reads as wrong credentials.
    SignIn(QStringLiteral("x' or '1'='1"), QStringLiteral("x' or '1'='1"));
    EXPECT_EQ(LastMessage(), kWrong);
}

// Caps Lock on a Turkish keyboard types İ for i: the address is still the user's.
TEST_F(SignInTest, MailTypedWithTurkishCapitalsSignsIn) {
    const qint64 user = AddUser(QStringLiteral("info@ege.com.tr"), QStringLiteral("gizli"));
    Link(user, AddAccount(QStringLiteral("Ege")));
    // The dotted capital İ must become a plain i, so the lowered text equals the stored address.
    Form().ELoginMailAdresi->insert(QStringLiteral("İNFO@EGE.COM.TR"));
    EXPECT_EQ(Form().ELoginMailAdresi->text(), QStringLiteral("info@ege.com.tr"));
    Form().ELoginSifre->setText(QStringLiteral("gizli"));
    Form().BtnLoginGiris->click();
    EXPECT_EQ(Oturum.KullaniciID, user);
}

TEST_F(SignInTest, SeveralAccountsAreListedInTurkishOrderForTheUserToChoose) {
    const qint64 user = AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    for (const char* name : {"Dal Yapı", "Çaba Gıda", "Cuma Tekstil"})
        Link(user, AddAccount(QString::fromUtf8(name)));
    Link(user, AddAccount(QStringLiteral("Bahçe Market")), 0);  // link not in force
    SetIni(QStringLiteral("System"), QStringLiteral("NAME"), QStringLiteral("Eski Hesap"));

    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));

    // Only the three links in force are listed, sorted C, Ç, D as in Turkish, with none chosen
    // yet.
    QComboBox* combo = Form().Combo_HesapSecim;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    EXPECT_EQ(items, QStringList({QStringLiteral("Cuma Tekstil"), QStringLiteral("Çaba Gıda"),
                                  QStringLiteral("Dal Yapı")}));
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_FALSE(Form().Group_ApartmanSecim->isHidden());
    // The memo counts three accounts, then the access and version checks, with a single one-second
    // wait.
    EXPECT_EQ(MemoLines(),
              QStringList({QStringLiteral("- Profilinizde 3 Adet Hesap Bulundu. Giriş Yapmak "
                                          "istediğiniz Hesabı Seçiniz."),
                           kChecking, kVersionChecked}));
    EXPECT_EQ(waits_, QList<int>({1000}));
    // The saved NAME is cleared, and nothing connects until an account is chosen.
    EXPECT_EQ(Ini(QStringLiteral("System"), QStringLiteral("NAME")), QString());
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(Form().PanelLoginAfter->isHidden());

    // Choosing connects, fills the session and shows the work panel.
    Choose(QStringLiteral("Çaba Gıda"));
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Oturum.HesapAdi, QStringLiteral("Çaba Gıda"));
    EXPECT_EQ(Form().LblHesapAdi->text(), QStringLiteral("Çaba Gıda"));
    EXPECT_FALSE(Form().PanelLoginAfter->isHidden());
    // NAME is only written by the automatic entry.
    EXPECT_EQ(Ini(QStringLiteral("System"), QStringLiteral("NAME")), QString());
}

TEST_F(SignInTest, RefusedAccountChoicesWriteTheirMessage) {
    const qint64 user = AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    Link(user, AddAccount(QStringLiteral("Çaba Gıda")));
    Link(user, AddAccount(QStringLiteral("Dal Yapı")));
    // An account the user has no link to.
    AddAccount(QStringLiteral("Başkasının Hesabı"));
    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    ASSERT_FALSE(Form().Group_ApartmanSecim->isHidden());

    // An empty choice has its own message; an unknown name, another user's account and a quote
    // trick all get the same one.
    const struct {
        const char* choice;
        QString message;
    } cases[] = {
        {"", kEmptyChoice},
        {"Yok Böyle Hesap", kUnknownAccount},
        {"Başkasının Hesabı", kUnknownAccount},
        {"çaba gıda' OR '1'='1", kUnknownAccount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Choose(QString::fromUtf8(c.choice));
        EXPECT_EQ(LastMessage(), c.message);
        // After each refusal the focus returns to the cleared combo, with no connection and no
        // work panel.
        EXPECT_EQ(Form().focusWidget(), Form().Combo_HesapSecim);
        EXPECT_EQ(Form().Combo_HesapSecim->currentText(), QString());
        EXPECT_FALSE(Connected());
        EXPECT_TRUE(Form().PanelLoginAfter->isHidden());
    }
    // No refused choice wrote a login row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OS_KULLANICI_GIRIS")).toInt(), 0);
    // After refusals the next choice connects again.
    Choose(QStringLiteral("Dal Yapı"));
    EXPECT_EQ(Oturum.HesapAdi, QStringLiteral("Dal Yapı"));
    EXPECT_TRUE(Connected());
}

TEST_F(SignInTest, ThemeIsWrittenOnlyWhenAbsent) {
    const qint64 user =
        AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"), 1, 5, 30);
    Link(user, AddAccount(QStringLiteral("Anadolu Ticaret")));
    // -1 marks the skin's hue as not set, so a change to it shows the theme was applied.
    Skin::SetHueOffset(-1);
    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    // With no THEME in the ini file, the session's 30 is written there and applied to the skin.
    EXPECT_EQ(Ini(QStringLiteral("System"), QStringLiteral("THEME")), QStringLiteral("30"));
    EXPECT_EQ(Skin::HueOffset(), 30);

    NewForm();
    Oturum = TOturum{};
    // Once THEME is present, sign-in still reads 30 into the session but leaves both the ini value
    // and the skin alone.
    SetIni(QStringLiteral("System"), QStringLiteral("THEME"), QStringLiteral("12"));
    Skin::SetHueOffset(-1);
    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    EXPECT_EQ(Oturum.Tema, 30);
    EXPECT_EQ(Ini(QStringLiteral("System"), QStringLiteral("THEME")), QStringLiteral("12"));
    EXPECT_EQ(Skin::HueOffset(), -1);
}

// A newer version in DOVRA_MODUL_VERSIYON brings the question; answering No ends the program
// through the terminate handler, once, right after the version check.
TEST_F(SignInTest, RefusedNewVersionEndsTheSignIn) {
    const qint64 user = AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    Link(user, AddAccount(QStringLiteral("Anadolu Ticaret")));
    Exec(QStringLiteral("UPDATE DOVRA_MODUL_VERSIYON SET T_VERSIYON = 'v07-23.01.01'"));
    MessageRecorder messages;
    messages.Answer(QMessageBox::No);
    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Question);
    EXPECT_EQ(terminations_, 1);
    EXPECT_EQ(MemoLines(), QStringList({kVersionChecked}));
    EXPECT_TRUE(waits_.isEmpty());
    EXPECT_TRUE(CredentialsLocked());
    EXPECT_EQ(Oturum.GirisID, -7);  // so ending writes no logout time either
    EXPECT_TRUE(Form().PanelLoginAfter->isHidden());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OS_KULLANICI_GIRIS")).toInt(), 0);
}

TEST_F(SignInTest, FailedUpdateDownloadWarnsOnTheMainWindowAndSignsIn) {
    const qint64 user = AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"), 1, 9);
    Link(user, AddAccount(QStringLiteral("Anadolu Ticaret")));
    Exec(QStringLiteral("UPDATE DOVRA_MODUL_VERSIYON SET T_VERSIYON = 'v07-23.01.01'"));
    QTemporaryDir program;
    const auto previous =
        SetUpdateSetup(UpdateSetup{program.path() + QLatin1Char('/'), QStringLiteral("127.0.0.1:1"),
                                   [](const QString&, QString*) { return true; }});
    MessageRecorder messages;  // Yes to the download; the error box is recorded
    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    SetUpdateSetup(previous);
    // The program is not ended: the warning label reports the download, UyariTuru becomes 0 and
    // UyariSuresi 5 instead of the user's 9, and the work panel opens.
    EXPECT_EQ(terminations_, 0);
    EXPECT_EQ(Form().LblUyari->text(),
              QStringLiteral("Versiyon indiriliyor. Ekranı Kapatmayınız!"));
    EXPECT_EQ(Oturum.UyariTuru, 0);
    EXPECT_EQ(Oturum.UyariSuresi, 5);
    EXPECT_EQ(messages.Messages().size(), 2);
    EXPECT_FALSE(Form().PanelLoginAfter->isHidden());
}

// Rows 3 and 7 belong to another user; the next id is the largest plus one, 8, not the row count
// plus one.
TEST_F(SignInTest, LoginRowIdFollowsTheLogAndSkipsAnIdTakenMeanwhile) {
    for (int id : {3, 7})
        Exec(QStringLiteral("INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) "
                            "VALUES (?, 99, 99)"),
             {id});
    const qint64 user = SignedIn();
    EXPECT_EQ(Oturum.GirisID, 8);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT T_USERID FROM OS_KULLANICI_GIRIS WHERE T_GIRISID = 8"))
                  .toLongLong(),
              user);

    // Another client wrote row 9 between our id lookup and our insert.
    Exec(
        QStringLiteral("INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) "
                       "VALUES (9, 98, 98)"));
    // With the looked-up id set to 9, now taken, GirisKaydiYaz must move on to 10 and leave row 9
    // as it was.
    Oturum.GirisID = 9;
    Form().GirisKaydiYaz();
    EXPECT_EQ(Oturum.GirisID, 10);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT T_USERID FROM OS_KULLANICI_GIRIS WHERE T_GIRISID = 9"))
                  .toLongLong(),
              98);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT T_USERID FROM OS_KULLANICI_GIRIS WHERE T_GIRISID = 10"))
                  .toLongLong(),
              user);
}

// Same fixture, grouped apart for the tile and badge tests.
class TilesTest : public SignInTest {};

TEST_F(TilesTest, TilesShowTheSmsTotalAndTheUsersWithAccess) {
    SignedIn();
    const qint64 account = Oturum.HesapID;
    // The SMS tile sums the account's bought rows, 1000 + 250 = 1250, ignoring the 5000 of account
    // + 100 and the two messages in the log.
    Exec(QStringLiteral("INSERT INTO OS_HESAP_LISANS_SMS (T_HESAPID, T_ADET_TOPLAM) VALUES "
                        "(?, 1000), (?, 250), (?, 5000)"),
         {account, account, account + 100});
    Exec(QStringLiteral("INSERT INTO OS_SMS_LOG (T_HESAPID) VALUES (?), (?)"), {account, account});
    const qint64 other = AddUser(QStringLiteral("veli@ornek.com"), QStringLiteral("x"));
    const qint64 third = AddUser(QStringLiteral("zeki@ornek.com"), QStringLiteral("x"));
    // With the signed-in user, the second user's link makes two users with access; the third
    // user's link, not in force, is left out of that count.
    Link(other, account);
    Link(third, account, 0);
    Form().BtnBilgilerClick();
    EXPECT_EQ(Form().Btn_SmsBilgi->text(), QStringLiteral("1250"));  // bought, not what is left
    EXPECT_EQ(Form().Btn_ErisimKullanicilar->text(), QStringLiteral("2"));
    EXPECT_EQ(Form().Btn_Gorevli->text(), QStringLiteral("1"));

    // An account that is not there leaves the captions alone.
    Oturum.HesapID = 999;
    Form().BtnBilgilerClick();
    EXPECT_EQ(Form().Btn_SmsBilgi->text(), QStringLiteral("1250"));
    EXPECT_EQ(Form().Btn_ErisimKullanicilar->text(), QStringLiteral("2"));
}

// One announcement setup and the badge count it must give.
struct AnnouncementCase {
    const char* what;
    int forAccount;          // 0 all, 1 ours, 2 another
    const char* validUntil;  // SQL expression or nullptr
    int readBy;              // 0 nobody, 1 the user, 2 another user
    int expected;
};

TEST_F(TilesTest, UnreadAnnouncementsAreCountedOntoTheBadge) {
    const qint64 user = SignedIn();
    const qint64 account = Oturum.HesapID;
    const qint64 another = AddAccount(QStringLiteral("Başka Hesap"));
    // The account is 10 days old and each announcement 30, so a validity end can fall before, on
    // or after the account's first day.
    Exec(QStringLiteral("UPDATE OS_HESAP SET T_CREATETAR = CURDATE() - INTERVAL 10 DAY "
                        "WHERE T_HESAPID = ?"),
         {account});
    // An announcement counts when it is for all or for this account, unread by this user, and its
    // validity is open or ends no earlier than the account's creation day, even if that end has
    // passed.
    const AnnouncementCase cases[] = {
        {"for all, open-ended", 0, nullptr, 0, 1},
        {"for all, read by the user", 0, nullptr, 1, 0},
        {"for all, read by someone else", 0, nullptr, 2, 1},
        {"for our account", 1, nullptr, 0, 1},
        {"for another account", 2, nullptr, 0, 0},
        {"ends tomorrow", 0, "CURDATE() + INTERVAL 1 DAY", 0, 1},
        {"ends today", 0, "CURDATE()", 0, 1},
        {"ended yesterday, after the account was created", 0, "CURDATE() - INTERVAL 1 DAY", 0, 1},
        {"ended on the account's first day", 0, "CURDATE() - INTERVAL 10 DAY", 0, 1},
        {"ended before the account was created", 0, "CURDATE() - INTERVAL 20 DAY", 0, 0},
        {"ours, ended before the account was created", 1, "CURDATE() - INTERVAL 20 DAY", 0, 0},
        {"ended before the account, read", 0, "CURDATE() - INTERVAL 20 DAY", 1, 0},
    };
    for (const AnnouncementCase& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("DELETE FROM OS_DUYURU"));
        Exec(QStringLiteral("DELETE FROM OS_DUYURU_USER"));
        // 0 addresses every account.
        const qint64 target = c.forAccount == 0 ? 0 : c.forAccount == 1 ? account : another;
        Exec(QStringLiteral("INSERT INTO OS_DUYURU (T_DUYURU_ID, T_HESAPID, T_KONU, T_METIN, "
                            "T_CREATETAR, T_GECERLILIKTAR) VALUES (1, ?, 'Konu', 'Metin', "
                            "CURDATE() - INTERVAL 30 DAY, %1)")
                 .arg(c.validUntil ? QString::fromUtf8(c.validUntil) : QStringLiteral("NULL")),
             {target});
        // When readBy is 2 the reader is user + 50, a user other than this one.
        if (c.readBy)
            Exec(QStringLiteral("INSERT INTO OS_DUYURU_USER (T_DUYURU_ID, T_USERID) VALUES (1, ?)"),
                 {c.readBy == 1 ? user : user + 50});
        // Set to -1 first, so a count left from the case before cannot pass.
        Form().BadgeDuyuru->SetCount(-1);
        Form().DuyuruSay();
        EXPECT_EQ(Form().BadgeDuyuru->Count(), c.expected);
    }

    // Several at once add up.
    Exec(QStringLiteral("DELETE FROM OS_DUYURU"));
    Exec(QStringLiteral("DELETE FROM OS_DUYURU_USER"));
    // Announcement 1 (for all) and 2 (this account) count; 3 is read and 4 belongs to another
    // account, giving 2.
    Exec(QStringLiteral("INSERT INTO OS_DUYURU (T_DUYURU_ID, T_HESAPID) VALUES (1, 0), (2, ?), "
                        "(3, 0), (4, ?)"),
         {account, another});
    Exec(QStringLiteral("INSERT INTO OS_DUYURU_USER (T_DUYURU_ID, T_USERID) VALUES (3, ?)"),
         {user});
    Form().DuyuruSay();
    EXPECT_EQ(Form().BadgeDuyuru->Count(), 2);
}

// Entering the single account runs both counts: two unread announcements, one for all and one for
// the account, and the 300 bought SMS.
TEST_F(TilesTest, TheAccountChoiceShowsTheBadgeAndTheTiles) {
    const qint64 user = AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    const qint64 account = AddAccount(QStringLiteral("Anadolu Ticaret"));
    Link(user, account);
    Exec(QStringLiteral("INSERT INTO OS_DUYURU (T_DUYURU_ID, T_HESAPID) VALUES (1, 0), (2, ?)"),
         {account});
    Exec(QStringLiteral(
             "INSERT INTO OS_HESAP_LISANS_SMS (T_HESAPID, T_ADET_TOPLAM) VALUES (?, 300)"),
         {account});
    SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
    EXPECT_EQ(Form().BadgeDuyuru->Count(), 2);
    EXPECT_EQ(Form().Btn_SmsBilgi->text(), QStringLiteral("300"));
}

}  // namespace
