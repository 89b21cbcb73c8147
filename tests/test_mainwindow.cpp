// The main window: start, settings file, activation, menus, status bar,
// watchdog timer and the logout row.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include "data/config.h"
#include "mainwindow_fixture.h"
#include "pixels.h"
#include "ui/skin.h"
#include "ui/widgets.h"
#include "ui/workwindow.h"

using namespace tavlora;
using tavlora::testing::MainWindowTest;
using tavlora::testing::MessageRecorder;

namespace {

const QString kNoInternet =
    QStringLiteral("- İşleme devam edebilmeniz için İnternete bağlı olmalısınız.");
const QString kInternetLost =
    QStringLiteral("Bilgisayarınızın İnterneti Kesildi. Programdan Güvenli Çıkış Yapılıyor.");

// Fixture with helpers for files, logout rows and timer ticks, on top of MainWindowTest. The base
// supplies the form, the settings file, the database and the internet_, internetChecks_ and
// terminations_ fields that the tests set and read.
class MainWindow : public MainWindowTest {
protected:
    // Creates or truncates the file with one byte of content. A failed open fails the test but
    // returns only from this helper, so the caller carries on.
    void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A file of the program's folder, where a self-update leaves its files.
    QString Beside(const QString& name) { return ProgramFolder() + name; }
    // Counts rows with T_CIKIS set across every session, so the tests compare the count with 0 or
    // 1 to see whether closing the form wrote a logout.
    int LogoutsRecorded() {
        return Scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM OS_KULLANICI_GIRIS WHERE T_CIKIS IS NOT NULL"))
            .toInt();
    }
    // Ends the client's connection on the server, as a server restart would.
    void KillClientConnection() {
        // Uses the form's own data query, so CONNECTION_ID() names the client's session rather
        // than the test's admin connection. The KILL sent through Exec then drops the session the
        // form will use next.
        Query& q = data_->UniSQL;
        q.Close();
        q.Clear();
        q.Add(QStringLiteral("SELECT CONNECTION_ID() ID"));
        q.Open();
        Exec(QStringLiteral("KILL %1").arg(q.FieldByName(QStringLiteral("ID")).AsInteger()));
    }
    // Calls the timer slot directly n times, so the tests count exact ticks and never wait on
    // TimPing's interval.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Form().TimPingTimer();
    }
};

// Form built with no settings file: the placeholder GirisID, a fixed 1044x551 window, the login
// panel above a 25-pixel status row, the after-login panel hidden and parked at x 2000, and the
// timer idle.
TEST_F(MainWindow, FirstStartShowsAnEmptySignInPanel) {
    // A nonzero hue is set first, so the check after FormActivate proves that activating with no
    // THEME entry resets the hue to 0.
    Skin::SetHueOffset(99);
    FrmAnaForm& f = Form();
    EXPECT_EQ(Oturum.GirisID, -7);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlora"));
    EXPECT_EQ(f.font().pixelSize(), Skin::kBasePixels);
    EXPECT_EQ(f.Combo_HesapSecim->view()->font().pixelSize(), Skin::kBasePixels)
        << "the account list, a window of its own, reads smaller";
    // Minimum and maximum are equal, so the window cannot be resized.
    EXPECT_EQ(f.minimumSize(), QSize(1044, 551));
    EXPECT_EQ(f.maximumSize(), QSize(1044, 551));
    // The height 551 - 25 = 526 leaves exactly the room for the status row placed at y 526 below.
    EXPECT_EQ(f.PanelLogin->geometry(), QRect(0, 0, 1044, 551 - 25));
    EXPECT_EQ(f.PanelLoginAfter->x(), 2000);
    EXPECT_TRUE(f.PanelLoginAfter->isHidden());
    EXPECT_EQ(f.MainPanelALT->geometry(), QRect(0, 551 - 25, 1044, 25));
    EXPECT_TRUE(f.ELoginMailAdresi->text().isEmpty());
    EXPECT_FALSE(f.BtnLoginYeniKayit->isHidden());
    EXPECT_TRUE(f.MemoLogin->isHidden());
    EXPECT_TRUE(f.Group_ApartmanSecim->isHidden());
    EXPECT_FALSE(f.TimPing->isActive());

    // With no stored address, activation puts the focus in the mail field.
    f.FormActivate();
    EXPECT_EQ(f.focusWidget(), f.ELoginMailAdresi);
    EXPECT_TRUE(f.LoginApartmanAdi->text().isEmpty());
    EXPECT_EQ(Skin::HueOffset(), 0);
    EXPECT_TRUE(f.MemoLogin->isHidden());
    // Reading creates no settings file.
    EXPECT_FALSE(QFile::exists(IniPath()));
}

// Settings written before the form exists: the address is applied in the constructor, while NAME
// and THEME take effect only on FormActivate.
TEST_F(MainWindow, StoredSettingsAreRestoredAtCreationAndActivation) {
    SetIni(QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"),
           QStringLiteral("ayşe@örnek.com"));
    SetIni(QStringLiteral("System"), QStringLiteral("NAME"), QStringLiteral("Ege Gıda"));
    SetIni(QStringLiteral("System"), QStringLiteral("THEME"), QStringLiteral("25"));
    FrmAnaForm& f = Form();
    EXPECT_EQ(f.ELoginMailAdresi->text(), QStringLiteral("ayşe@örnek.com"));
    // A stored address already hides the new-registration button at construction.
    EXPECT_TRUE(f.BtnLoginYeniKayit->isHidden());
    EXPECT_TRUE(f.LoginApartmanAdi->text().isEmpty());

    f.FormActivate();
    // Because an address was restored, the focus goes to the password field instead of the mail
    // field.
    EXPECT_EQ(f.focusWidget(), f.ELoginSifre);
    EXPECT_EQ(f.LoginApartmanAdi->text(), QStringLiteral("Ege Gıda"));
    EXPECT_EQ(Skin::HueOffset(), 25);

    // Whatever was typed, the next activation brings the stored address back.
    f.ELoginMailAdresi->setText(QStringLiteral("baska@ornek.com"));
    // Puts a line in the login memo. The next activation hides the memo but keeps that line in it.
    f.MesajYaz(QStringLiteral("- satır"));
    f.FormActivate();
    EXPECT_EQ(f.ELoginMailAdresi->text(), QStringLiteral("ayşe@örnek.com"));
    EXPECT_TRUE(f.MemoLogin->isHidden());
    EXPECT_EQ(f.MemoLogin->toPlainText(), QStringLiteral("- satır"));  // lines stay
}

// Reads the raw bytes that sign-in wrote. The dotted-i key appears in its UTF-8 form, both
// sections exist, and no UTF-8 byte-order mark comes first.
TEST_F(MainWindow, SettingsFileIsPlainUtf8WithTheTurkishKeyWrittenLiterally) {
    SignedIn();
    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(QStringLiteral("KullanıcıKodu=ayse@ornek.com").toUtf8()));
    EXPECT_TRUE(bytes.contains("[Login]"));
    EXPECT_TRUE(bytes.contains("[System]"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

TEST_F(MainWindow, SettingsFolderIsTheUsersWhenTheProgramFolderIsNotWritable) {
    QTemporaryDir user;
    // When the first folder can be used it wins, and the result carries a trailing slash.
    EXPECT_EQ(AyarKlasoruSec(dir_.path(), user.path()), dir_.path() + QLatin1Char('/'));
    // A folder that cannot exist, not even for the administrator.
    Touch(dir_.filePath(QStringLiteral("dosya")));
    const QString impossible = dir_.filePath(QStringLiteral("dosya/program"));
    EXPECT_EQ(AyarKlasoruSec(impossible, user.path()), user.path() + QLatin1Char('/'));
    // The system settings file sits directly inside dir_.
    EXPECT_EQ(SistemIniYolu(), dir_.filePath(QStringLiteral("system.ini")));
}

// Three leftovers: the updater, the hand-over settings and a partial download with a number in its
// name. All three must go when the form is built.
TEST_F(MainWindow, UpdateLeftoversAreDeletedAtCreationAndEveryActivation) {
    const QString updater = Beside(QStringLiteral("Kelvoupgare.exe"));
    const QString handOver = Beside(QStringLiteral("update.ini"));
    const QString partial = Beside(QStringLiteral("Kelvoupgare.exe.4711.part"));
    Touch(updater);
    Touch(handOver);
    Touch(partial);
    Form();
    EXPECT_FALSE(QFile::exists(updater));
    EXPECT_FALSE(QFile::exists(handOver));
    EXPECT_FALSE(QFile::exists(partial));
    // Only the hand-over file is recreated, so activation must cope with the updater already being
    // gone.
    Touch(handOver);
    Form().FormActivate();  // the updater alone is missing: no error
    EXPECT_FALSE(QFile::exists(handOver));

    // After sign-in an activation deletes the leftovers and does nothing else.
    SignedIn();
    SetIni(QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"), QStringLiteral("x@y.z"));
    Touch(updater);
    // With the internet off after sign-in, activation runs no connectivity check. The memo's first
    // line is therefore not the warning, and the address just written to settings is not loaded.
    internet_ = false;
    Form().FormActivate();
    EXPECT_FALSE(QFile::exists(updater));
    EXPECT_EQ(Form().ELoginMailAdresi->text(), QStringLiteral("ayse@ornek.com"));
    EXPECT_NE(Form().MemoLogin->toPlainText().split(QLatin1Char('\n')).first(), kNoInternet);
}

TEST_F(MainWindow, ActivationWithoutInternetWarnsAndStillOffersSignIn) {
    internet_ = false;
    Form().FormActivate();
    EXPECT_FALSE(Form().MemoLogin->isHidden());
    EXPECT_EQ(LastMessage(), kNoInternet);
    EXPECT_TRUE(Form().BtnLoginGiris->isEnabled());
}

// "mavi" is no number, so FormActivate throws ConversionError. internetChecks_ staying 0 proves
// the theme is read before the connectivity check, so the warning never reaches the memo.
TEST_F(MainWindow, ThemeThatIsNotANumberFailsTheActivationBeforeTheInternetCheck) {
    SetIni(QStringLiteral("System"), QStringLiteral("THEME"), QStringLiteral("mavi"));
    internet_ = false;
    EXPECT_THROW(Form().FormActivate(), ConversionError);
    EXPECT_EQ(internetChecks_, 0);
    EXPECT_TRUE(Form().MemoLogin->isHidden());
}

// Table of the four menu buttons: object name, caption, popup name and each action as
// objectName=text, in layout order.
TEST_F(MainWindow, MenuBarHoldsEveryItemInOrder) {
    FrmAnaForm& f = Form();
    const struct {
        QToolButton* button;
        const char* buttonName;
        const char* caption;
        const char* menu;
        QStringList items;
    } menus[] = {
        {f.sSpeedButton1,
         "sSpeedButton1",
         "Alış/Satış İşlemleri",
         "PopupGelirGider",
         {"G1=Alış/Satış Takip", "AlSat1=Alış/Satış İşlemleri", "N1=Ödeme İşlemleri"}},
        {f.sSpeedButton5,
         "sSpeedButton5",
         "Rapor / Sms",
         "PopupRapor",
         {"MenuItem4=Raporlama", "MenuItem9=Sms Gönderim"}},
        {f.sSpeedButton3,
         "sSpeedButton3",
         "Tanımlama",
         "PopupTanimlama",
         {"MenuBlokTanit=Firma İşlemleri", "MenuAidatTanit=Ürün Tanımlama"}},
        {f.sSpeedButton4,
         "sSpeedButton4",
         "Ayarlar",
         "PopupAyarlar",
         {"MenuItem5=Firma Bilgisi", "MenuItem6=Hızlı Erişim Düzenle",
          "MenuItem7=Program Ayarları"}},
    };
    // Each layout index must exceed the previous one, so the buttons stand left to right in table
    // order. Starting at -1 lets a first button at index 0 pass.
    int left = -1;
    for (const auto& m : menus) {
        SCOPED_TRACE(m.buttonName);
        // findChild by name must return the member's own pointer, which ties the object name to
        // the widget the member holds.
        ASSERT_EQ(f.findChild<QToolButton*>(QString::fromLatin1(m.buttonName)), m.button);
        EXPECT_EQ(m.button->text(), QString::fromUtf8(m.caption));
        EXPECT_EQ(m.button->size(), QSize(245, 83));
        const int at = f.PanelMenu->layout()->indexOf(m.button);
        EXPECT_GT(at, left);
        left = at;
        ASSERT_NE(m.button->menu(), nullptr);
        EXPECT_EQ(m.button->menu()->objectName(), QString::fromLatin1(m.menu));
        QStringList items;
        for (QAction* a : m.button->menu()->actions())
            items.append(a->objectName() + QLatin1Char('=') + a->text());
        EXPECT_EQ(items, m.items);
    }
}

// Each working item must open its TWorkWindow modally. trigger() blocks inside the modal loop
// until the window closes, so the checks run from a zero-delay timer inside that loop.
TEST_F(MainWindow, WorkingMenuItemsOpenTheirWorkWindowModally) {
    SignedIn();
    FrmAnaForm& f = Form();
    const std::pair<QAction*, QString> items[] = {
        {f.G1, QStringLiteral("FrmAlisSatisTakip")},
        {f.AlSat1, QStringLiteral("FrmAlisSatisIslemleri")},
        {f.N1, QStringLiteral("FrmOdemeIslemleri")},
        {f.MenuBlokTanit, QStringLiteral("FrmFirmaIslemleri")},
        {f.MenuAidatTanit, QStringLiteral("FrmStokKarti")},
    };
    for (const auto& [action, code] : items) {
        SCOPED_TRACE(code.toStdString());
        QString opened;
        QString aktif;
        bool modal = false;
        // Runs once the modal loop processes events. If no work window is modal, the captured
        // values stay empty and the checks below fail.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TWorkWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            opened = w->Code();
            aktif = Oturum.AktifForm;
            modal = w->isModal();
            w->close();
        });
        action->trigger();
        EXPECT_EQ(opened, code);
        EXPECT_EQ(aktif, code);
        EXPECT_TRUE(modal);
        EXPECT_TRUE(Oturum.AktifForm.isEmpty());
        // No TWorkWindow child left means the closed window was deleted, not merely hidden.
        EXPECT_EQ(f.findChild<TWorkWindow*>(), nullptr);  // destroyed after closing
    }
    // The items without a handler do nothing.
    for (QAction* a : {f.MenuItem4, f.MenuItem9, f.MenuItem5, f.MenuItem6, f.MenuItem7}) {
        // Nothing modal opens, so trigger returns at once and activeModalWidget stays null.
        a->trigger();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Before sign-in: the version label equals kProgramVersion, the tooltips are set, the badge is
// anchored to BtnDuyuru showing 0, the clock is empty and four frame buttons are hidden.
TEST_F(MainWindow, StatusBarShowsVersionHintsAndAnEmptyClockBeforeSignIn) {
    FrmAnaForm& f = Form();
    EXPECT_EQ(f.Label3->text(), QStringLiteral("Versiyon: "));
    EXPECT_EQ(f.LblVersiyon->text(), QStringLiteral("v07-22.12.01"));
    EXPECT_EQ(f.LblVersiyon->text(), kProgramVersion);
    EXPECT_EQ(f.BtnDuyuru->toolTip(), QStringLiteral("Sistem Duyuruları"));
    EXPECT_EQ(f.BtnHesapMakinesi->toolTip(), QStringLiteral("Hesap Makinesi"));
    EXPECT_EQ(f.BtnYardim->toolTip(), QStringLiteral("Yardım Ekranı "));
    EXPECT_EQ(f.BadgeDuyuru->Anchor(), f.BtnDuyuru);
    EXPECT_EQ(f.BadgeDuyuru->Text(), QStringLiteral("0"));
    EXPECT_TRUE(f.LBL_TarihSaat->text().isEmpty());
    for (QWidget* hidden :
         {static_cast<QWidget*>(f.BtnFormAciklama), static_cast<QWidget*>(f.BtnUyar),
          static_cast<QWidget*>(f.BtnUniKapat), static_cast<QWidget*>(f.BtnBilgiler)})
        EXPECT_TRUE(hidden->isHidden());
}

// Each status button is grabbed after the skin is applied. Pixels whose lightness differs from the
// background by more than 60 form the icon, which must be at least 17x17.
TEST_F(MainWindow, StatusIconsAreDrawnWholeAndTheBadgeBesideThem) {
    Skin::Apply(*qApp);
    FrmAnaForm& f = Form();
    f.show();
    f.MainPanelALT->layout()->activate();
    QCoreApplication::processEvents();
    for (QToolButton* b : {f.BtnDuyuru, f.BtnHesapMakinesi, f.BtnYardim}) {
        SCOPED_TRACE(b->objectName().toStdString());
        const QImage shot = b->grab().toImage();
        // The pixel at (1,1) is taken as the background, so the icon is assumed not to reach that
        // corner.
        const QColor background = shot.pixelColor(1, 1);
        const QRect icon = tavlora::testing::InkBounds(shot, [&](const QColor& c) {
            return std::abs(c.lightness() - background.lightness()) > 60;
        });
        EXPECT_GE(icon.width(), 17);
        EXPECT_GE(icon.height(), 17);
        // For the other two buttons, the badge must not touch the button at all.
        if (b != f.BtnDuyuru) {
            EXPECT_FALSE(f.BadgeDuyuru->geometry().intersects(b->geometry()));
            continue;
        }
        // Counts of one, two and three digits widen the badge. The icon is shifted by the button's
        // position into its parent's coordinates before testing for overlap.
        for (int count : {0, 12, 345}) {
            f.BadgeDuyuru->SetCount(count);
            EXPECT_FALSE(f.BadgeDuyuru->geometry().intersects(icon.translated(b->pos())))
                << "the count covers the icon at " << count;
        }
        // Reset so the buttons checked later see the badge at 0.
        f.BadgeDuyuru->SetCount(0);
    }
}

// Compares the ink height of the masking characters with the mail field's letters. stars*10 >=
// mail*6 means at least 60%; for example, mail ink 15 px needs stars of at least 9.
TEST_F(MainWindow, ThePasswordsAsterisksStandAsTallAsTheMailsLetters) {
    FrmAnaForm& f = Form();
    f.show();
    f.ELoginMailAdresi->setText(QStringLiteral("demo@tavlora.com.tr"));
    f.ELoginSifre->setText(QStringLiteral("demo1234"));
    EXPECT_EQ(f.ELoginSifre->height(), f.ELoginMailAdresi->height());
    const auto inkHeight = [](QLineEdit* e) {
        // Focus is removed so a blinking cursor is not counted as ink.
        e->clearFocus();
        // The 3-pixel margin is cut away so the frame does not count. Only pixels darker than
        // lightness 110 are ink.
        return tavlora::testing::InkBounds(
                   e->grab().toImage(), [](const QColor& c) { return c.lightness() < 110; },
                   e->rect().adjusted(3, 3, -3, -3))
            .height();
    };
    const int mail = inkHeight(f.ELoginMailAdresi);
    const int stars = inkHeight(f.ELoginSifre);
    EXPECT_GE(stars * 10, mail * 6) << stars << " against " << mail;
    // Emptied, the hint reads in the field's own size again.
    f.ELoginSifre->clear();
    EXPECT_EQ(f.ELoginSifre->font().pixelSize(), f.ELoginMailAdresi->font().pixelSize());
}

// The hidden buttons still act when clicked: BtnUniKapat closes UniBosta, BtnFormAciklama fills
// the title and width for AktifForm, and BtnUyar adds one to UyariSayac.
TEST_F(MainWindow, HiddenButtonsRunTheFrameOperations) {
    SignedIn();
    FrmAnaForm& f = Form();
    Query& grid = data_->UniBosta;
    grid.Close();
    grid.Clear();
    grid.Add(QStringLiteral("SELECT 1 X"));
    grid.Open();
    f.BtnUniKapat->click();
    EXPECT_FALSE(grid.Active());

    Oturum.AktifForm = QStringLiteral("FrmStokKarti");
    f.BtnFormAciklama->click();
    EXPECT_EQ(Oturum.FormBaslik, QStringLiteral("Ürün Tanımlama"));
    EXPECT_EQ(Oturum.FormGenislik, 320);
    Oturum.AktifForm.clear();

    Oturum.UyariSayac = 0;
    f.BtnUyar->click();
    EXPECT_EQ(Oturum.UyariSayac, 1);
}

// With a warning time of 5, the second UyariGoster restarts the count. Ticks 1 to 3 still show its
// text and tick 4 clears it, ending the count at 0.
TEST_F(MainWindow, EveryTickAgesTheOpenWindowsWarning) {
    SignedIn();  // warning time 5 ticks
    ASSERT_EQ(Oturum.UyariSuresi, 5);
    FrmAnaForm& f = Form();
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TWorkWindow*>(QApplication::activeModalWidget());
        if (!w) return;
        // The two ticks after the first warning would have cleared it sooner had the second
        // warning not restarted the count.
        UyariGoster(w, QStringLiteral("Kaydedildi."), 0);
        f.TimPingTimer();
        f.TimPingTimer();
        // A new warning in between starts the count again.
        UyariGoster(w, QStringLiteral("Güncellendi."), 0);
        for (int tick = 1; tick <= 4; ++tick) {
            f.TimPingTimer();
            seen.append(w->LblUyari->text());
        }
        w->close();
    });
    // Opens a work window modally; the singleShot lambda above runs inside its event loop.
    f.MenuBlokTanit->trigger();
    EXPECT_EQ(seen, QStringList({QStringLiteral("Güncellendi."), QStringLiteral("Güncellendi."),
                                 QStringLiteral("Güncellendi."), QString()}));
    EXPECT_EQ(Oturum.UyariSayac, 0);

    // With no window open the count still runs out.
    Oturum.UyariSayac = 1;
    // From 1, three ticks reach 4; the fourth reaches the warning time 5 and resets the count to
    // 0.
    for (int tick = 1; tick <= 3; ++tick) f.TimPingTimer();
    EXPECT_EQ(Oturum.UyariSayac, 4);
    f.TimPingTimer();
    EXPECT_EQ(Oturum.UyariSayac, 0);
}

TEST_F(MainWindow, ClockShowsDateTwoBlanksAndTime) {
    SignedIn();
    // A fixed clock makes the text deterministic: dd.MM.yyyy, two spaces, HH:mm:ss. The old clock
    // is put back right after the tick.
    const Clock previous = SetClock([] { return QDateTime(QDate(2024, 12, 1), QTime(14, 3, 5)); });
    Form().TimPingTimer();
    SetClock(previous);
    EXPECT_EQ(Form().LBL_TarihSaat->text(), QStringLiteral("01.12.2024  14:03:05"));
}

// kPingLimit - 1 ticks only count up. The next tick checks once and resets PingSayac to 0, and a
// full further round checks again. Nothing terminates and the timer keeps running.
TEST_F(MainWindow, ConnectionIsCheckedEvery20000Ticks) {
    SignedIn();
    internetChecks_ = 0;
    Ticks(FrmAnaForm::kPingLimit - 1);
    EXPECT_EQ(internetChecks_, 0);
    EXPECT_EQ(Form().PingSayac, FrmAnaForm::kPingLimit - 1);
    Ticks(1);
    EXPECT_EQ(internetChecks_, 1);
    EXPECT_EQ(Form().PingSayac, 0);
    Ticks(FrmAnaForm::kPingLimit);
    EXPECT_EQ(internetChecks_, 2);
    EXPECT_EQ(terminations_, 0);
    EXPECT_TRUE(Form().TimPing->isActive());
}

TEST_F(MainWindow, LostInternetEndsTheProgramWithoutLogout) {
    SignedIn();
    MessageRecorder messages;
    // Setting the counter one below the limit makes the single tick run the check.
    Form().PingSayac = FrmAnaForm::kPingLimit - 1;
    internet_ = false;
    Form().TimPingTimer();
    // Exactly one plain box with only Ok. The timer stops, terminate runs once and no logout row
    // is written.
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, kInternetLost);
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(messages.Messages()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(Form().TimPing->isActive());
    EXPECT_EQ(terminations_, 1);
    EXPECT_EQ(LogoutsRecorded(), 0);
}

// After a server-side kill, the check reconnects without any message and resets the counter; a
// later Ping succeeds.
TEST_F(MainWindow, DroppedConnectionIsRestoredQuietly) {
    SignedIn();
    MessageRecorder messages;
    KillClientConnection();
    Form().PingSayac = FrmAnaForm::kPingLimit - 1;
    Form().TimPingTimer();
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(Form().PingSayac, 0);
    EXPECT_NO_THROW(data_->Ping());
}

TEST_F(MainWindow, UnreachableServerIsReportedOnceNotAtEveryTick) {
    SignedIn();
    MessageRecorder messages;
    const DbTarget saved = FrmData::Target();
    DbTarget nowhere = saved;
    // A socket path that does not exist, together with the killed session, makes every reconnect
    // fail.
    nowhere.socket = dir_.filePath(QStringLiteral("yok.sock"));
    FrmData::SetTarget(nowhere);
    KillClientConnection();
    Form().PingSayac = FrmAnaForm::kPingLimit - 1;
    Ticks(1);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Critical);
    // Retried now and then, never reported again while it stays down.
    internetChecks_ = 0;
    // kPingRetryTicks * 5 ticks give exactly 5 checks, so while the server is down a retry runs
    // every kPingRetryTicks ticks, with no new box.
    Ticks(FrmAnaForm::kPingRetryTicks * 5);
    EXPECT_EQ(internetChecks_, 5);
    EXPECT_EQ(messages.Messages().size(), 1);

    // Back again: counting starts from 0, and a later failure is reported anew.
    FrmData::SetTarget(saved);
    // Once the target is back, one retry period reconnects and clears the reported state, so the
    // failure provoked next is reported again, for 2 boxes in all.
    Ticks(FrmAnaForm::kPingRetryTicks);
    EXPECT_EQ(Form().PingSayac, 0);
    EXPECT_TRUE(data_->IsConnected());
    FrmData::SetTarget(nowhere);
    KillClientConnection();
    Form().PingSayac = FrmAnaForm::kPingLimit - 1;
    Ticks(1);
    FrmData::SetTarget(saved);
    EXPECT_EQ(messages.Messages().size(), 2);
    EXPECT_EQ(terminations_, 0);
}

// Closing after sign-in terminates once and sets T_CIKIS to today on this session's row only. The
// extra row 50 for the same user stays open, so the count is 1.
TEST_F(MainWindow, ClosingAfterSignInRecordsTheLogout) {
    const qint64 user = SignedIn();
    // Other sessions' rows are left alone.
    Exec(QStringLiteral("INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) VALUES "
                        "(50, ?, 77)"),
         {user});
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(terminations_, 1);
    EXPECT_EQ(LogoutsRecorded(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATE(T_CIKIS) = CURDATE() FROM OS_KULLANICI_GIRIS "
                                    "WHERE T_GIRISID = ?"),
                     {Oturum.GirisID})
                  .toInt(),
              1);
}

TEST_F(MainWindow, ClosingBeforeSignInOrWithoutInternetSendsNoLogout) {
    // Before sign-in, GirisID is the placeholder -7. A row with that id is inserted to show that
    // closing leaves it untouched.
    Exec(
        QStringLiteral("INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) VALUES "
                       "(-7, 0, 0)"));
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(terminations_, 1);
    EXPECT_EQ(LogoutsRecorded(), 0);

    // A new form, so the second half starts from a fresh window; closing it with the internet off
    // sends no logout either.
    NewForm();
    SignedIn();
    internet_ = false;
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(terminations_, 2);
    EXPECT_EQ(LogoutsRecorded(), 0);
}

// With the server unreachable at close: one Warning box whose detail names the table, close still
// returns true, and terminate runs once.
TEST_F(MainWindow, ClosingWithTheServerGoneWarnsAndStillCloses) {
    SignedIn();
    MessageRecorder messages;
    const DbTarget saved = FrmData::Target();
    DbTarget nowhere = saved;
    nowhere.socket = dir_.filePath(QStringLiteral("yok.sock"));
    FrmData::SetTarget(nowhere);
    KillClientConnection();
    const bool closed = Form().close();
    // The real target is restored before the checks, so the fixture's later database work reaches
    // the server.
    FrmData::SetTarget(saved);
    EXPECT_TRUE(closed);
    EXPECT_EQ(terminations_, 1);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(
        messages.Messages()[0].text,
        QStringLiteral("Çıkış saatiniz sunucuya kaydedilemedi. Program yine de kapatılıyor."));
    EXPECT_TRUE(messages.Messages()[0].detail.contains(QStringLiteral("OS_KULLANICI_GIRIS")))
        << messages.Messages()[0].detail.toStdString();
    EXPECT_EQ(LogoutsRecorded(), 0);
}

// Only the session was killed and the server is still reachable, so close reconnects silently and
// records the logout.
TEST_F(MainWindow, ClosingAfterTheServerDroppedTheSessionRecordsTheLogoutOnANewOne) {
    SignedIn();
    MessageRecorder messages;
    KillClientConnection();
    EXPECT_TRUE(Form().close());
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(terminations_, 1);
    EXPECT_EQ(LogoutsRecorded(), 1);
}

}  // namespace
