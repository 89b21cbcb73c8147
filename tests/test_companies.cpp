// The companies window on a real database, driven like a user would.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "data/oturum.h"
#include "dbtest.h"
#include "forms/ufirmaislemleri.h"
#include "pixels.h"
#include "ui/fieldlength.h"
#include "ui/skin.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

// Fixture for the companies window: each test starts from DbTest's database and adds two accounts,
// so rows of account 2 can show they stay apart from account 1. It also fills the global session
// Oturum that the window reads.
class CompaniesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Hesap'), (2, 'Komşu')");
        // Oturum is reset in full first, so values a previous test set, such as RenkPasif, never
        // carry over.
        Oturum = TOturum{};
        Oturum.HesapID = 1;
        // User 7 is the value a new row's T_CREATEUSER must hold.
        Oturum.KullaniciID = 7;
        Oturum.UyariSuresi = 5;
        Oturum.RenkPasif = "#FFC0C0";
        Oturum.AktifForm = "FrmFirmaIslemleri";
    }
    // Inserts a row directly, past the window's checks. A null phone becomes SQL NULL, while an
    // empty QString goes in as an empty string, and the phone-duplicate check matches that empty
    // string.
    void AddCompany(int id, const QString& name, const QString& phone = QString(), int active = 1,
                    int account = 1) {
        Exec(
            "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_TEL, T_AKTIF) VALUES (?, "
            "?, ?, ?, ?)",
            {account, id, name, phone.isNull() ? QVariant() : QVariant(phone), active});
    }
    // Shows the form, makes it the active window and runs pending events, so focus, layout and the
    // first grid load are in place before a test reads them. The focus checks need an active
    // window.
    std::unique_ptr<FrmFirmaIslemleri> Open() {
        auto w = std::make_unique<FrmFirmaIslemleri>();
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        return w;
    }
    // Finds a company's grid row by the name in model column 1, the column titled "Firma Adı";
    // returns -1 when no row has that name.
    int RowOf(FrmFirmaIslemleri& w, const QString& name) {
        auto* model = w.Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 1).data().toString() == name) return r;
        return -1;
    }
    // Lists the names in grid order, so comparisons also check which rows the filter and the
    // search left.
    QStringList Names(FrmFirmaIslemleri& w) {
        QStringList names;
        auto* model = w.Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 1).data().toString();
        return names;
    }
    QString Warning(FrmFirmaIslemleri& w) { return w.LblUyari->text(); }
};

TEST_F(CompaniesTest, EmptyAccountShowsNotFoundAndFirstCompanyGetsNumberOne) {
    auto w = Open();
    // With no rows the grid is hidden and the empty label is shown in its place; the first save
    // swaps them back.
    EXPECT_FALSE(w->Grid()->isVisible());
    EXPECT_TRUE(w->EmptyLabel()->isVisible());
    EXPECT_EQ(w->EmptyLabel()->text(), "Firma Bulunamadı.");
    w->E_Adi->setText("Ada Ltd.");
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "Ada Ltd. Firma Bilgisi Kaydedildi.");
    // A success puts the warning label in skin section SLIDER_ON; refusals use SLIDER_OFF.
    EXPECT_EQ(Skin::Section(w->LblUyari), "SLIDER_ON");
    EXPECT_EQ(Scalar("SELECT T_FIRMAID FROM OS_FIRMA WHERE T_FIRMA_ADI = 'Ada Ltd.'").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT T_CREATEUSER FROM OS_FIRMA").toInt(), 7);
    EXPECT_EQ(Scalar("SELECT T_AKTIF FROM OS_FIRMA").toInt(), 1);
    EXPECT_TRUE(w->Grid()->isVisible());
    EXPECT_FALSE(w->EmptyLabel()->isVisible());
    EXPECT_TRUE(w->E_Adi->text().isEmpty()) << "fields cleared after a save";
}

TEST_F(CompaniesTest, NewNumberIsHighestPlusOneAndGapsStay) {
    // Account 1 holds numbers 1 and 5 and account 2 holds 9, so the new number is 5 + 1 = 6: only
    // the own account counts, and the free numbers 2 to 4 are not reused.
    AddCompany(1, "A");
    AddCompany(5, "B");
    AddCompany(9, "Başka hesap", {}, 1, 2);
    auto w = Open();
    w->E_Adi->setText("C");
    w->BtnKaydetClick();
    EXPECT_EQ(
        Scalar("SELECT T_FIRMAID FROM OS_FIRMA WHERE T_HESAPID = 1 AND T_FIRMA_ADI = 'C'").toInt(),
        6);
}

TEST_F(CompaniesTest, SaveRefusalsAndTheirMessages) {
    AddCompany(1, "Ada");
    AddCompany(2, "Pasif Firma", {}, 0);
    struct Case {
        const char* name;
        const char* message;
    };
    // Each case must be refused with its message; a passive company still holds its name.
    const Case cases[] = {
        {"", "Firma Adı Boş Olamaz!"},
        {"Ada", "Firma Adı Daha Önceden Kaydedilmiş!"},
        {"ADA", "Firma Adı Daha Önceden Kaydedilmiş!"},  // the collation ignores case
        {"Pasif Firma", "Firma Adı Daha Önceden Kaydedilmiş!"},
    };
    auto w = Open();
    for (const Case& c : cases) {
        // Focus is moved away first, so the later check proves that a refusal puts focus back on
        // the name field.
        w->E_Adres->setFocus();
        w->E_Adi->setText(QString::fromUtf8(c.name));
        w->BtnKaydetClick();
        EXPECT_EQ(Warning(*w), QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(Skin::Section(w->LblUyari), "SLIDER_OFF");
        EXPECT_EQ(QApplication::focusWidget(), w->E_Adi) << c.name;
        EXPECT_EQ(w->E_Adi->text(), QString::fromUtf8(c.name)) << "entries are kept";
    }
    // None of the refused names was written, so only the two starting rows remain.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA").toInt(), 2);

    // A blank at the end makes another name; blanks alone are a name too. (The
    // second save finds the first one's empty phone and asks: Yes.)
    MessageRecorder messages;
    for (const char* name : {"Ada ", " "}) {
        w->E_Adi->setText(name);
        w->BtnKaydetClick();
        EXPECT_TRUE(Warning(*w).endsWith(" Firma Bilgisi Kaydedildi.")) << name;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA").toInt(), 4);
}

TEST_F(CompaniesTest, QuotesAndBackslashesSaveAndSearchLikeAnyText) {
    MessageRecorder messages;  // equal empty phones ask; the default answer is Yes
    auto w = Open();
    // The apostrophe, backslash, percent sign and underscore are stored as typed, and the note
    // "it's" goes in with each name.
    for (const char* name : {"O'Brien Ltd. Şti.", "Back\\slash", "Yüzde % Altı _ Çizgi"}) {
        w->E_Adi->setText(QString::fromUtf8(name));
        w->E_Not->setText("it's");
        w->BtnKaydetClick();
        EXPECT_EQ(Warning(*w), QString::fromUtf8(name) + " Firma Bilgisi Kaydedildi.");
    }
    w->E_Ara->setText("O'Br");
    w->BtnSorgula->click();
    EXPECT_EQ(Names(*w), QStringList{"O'Brien Ltd. Şti."});
    // Wildcards typed in the search keep their LIKE meaning.
    w->E_Ara->setText("_");
    w->BtnSorgula->click();
    // A lone _ matches any one character, so all three names show.
    EXPECT_EQ(Names(*w).size(), 3);
}

TEST_F(CompaniesTest, SearchTakesABackslashAsItselfAndKeepsTheWildcards) {
    // The names are numbered 1 to 6 in this order through ++id.
    const char* names[] = {"C:\\Depo", "C:Depo", "Boru|Hat", "Yüzde %50", "A_B Ltd", "AxB Ltd"};
    int id = 0;
    for (const char* n : names) AddCompany(++id, QString::fromUtf8(n));
    auto w = Open();
    // Each typed text is paired with the exact names it must return, in grid order. A backslash
    // and a pipe match only themselves, while % still matches any run of characters and _ any
    // single character.
    const std::pair<const char*, QStringList> searches[] = {
        {"C:\\Depo", {"C:\\Depo"}},
        {"\\", {"C:\\Depo"}},
        {"|", {"Boru|Hat"}},
        {"%50", {"Yüzde %50"}},
        {"C:%Depo", {"C:\\Depo", "C:Depo"}},
        {"A_B", {"A_B Ltd", "AxB Ltd"}},
    };
    for (const auto& [typed, found] : searches) {
        w->E_Ara->setText(QString::fromUtf8(typed));
        w->BtnSorgula->click();
        EXPECT_EQ(Names(*w), found) << typed;
    }
}

TEST_F(CompaniesTest, TurkishCapitalsAreTheSameNameAndFoundBySmallLetters) {
    AddCompany(1, "Karadeniz Gıda Ltd. Şti.");
    AddCompany(2, "Çınar Ltd.");
    auto w = Open();
    // Dotted capital İ stands for i, so the capitalised name equals the stored one and is refused.
    w->E_Adi->setText("KARADENİZ GIDA LTD. ŞTİ.");
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "Firma Adı Daha Önceden Kaydedilmiş!");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA").toInt(), 2);
    // ç and c are two letters: a name that differs only there is a new name.
    w->E_Adi->setText("Cinar Ltd.");
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "Cinar Ltd. Firma Bilgisi Kaydedildi.");

    // Search ignores case the Turkish way: KARADENİZ finds Karadeniz and ÇINAR finds Çınar, while
    // cinar finds only the Cinar saved above, not Çınar.
    const std::pair<const char*, QStringList> searches[] = {
        {"karadeniz", {"Karadeniz Gıda Ltd. Şti."}},
        {"KARADENİZ GIDA", {"Karadeniz Gıda Ltd. Şti."}},
        {"karadenız", {}},  // ı is not i
        {"ÇINAR", {"Çınar Ltd."}},
        {"cinar", {"Cinar Ltd."}},
    };
    for (const auto& [typed, found] : searches) {
        w->E_Ara->setText(QString::fromUtf8(typed));
        w->BtnSorgula->click();
        EXPECT_EQ(Names(*w), found) << typed;
    }
}

TEST_F(CompaniesTest, EveryFieldTakesAtMostItsColumnPastedTextIncluded) {
    // Each edit's object name is paired with the OS_FIRMA column it writes to.
    const std::pair<const char*, const char*> fields[] = {
        {"E_Adi", "T_FIRMA_ADI"}, {"E_Yetkili", "T_YETKILIADI"}, {"E_Tel", "T_TEL"},
        {"E_Mail", "T_MAIL"},     {"E_Adres", "T_ADRES"},        {"E_Il", "T_IL"},
        {"E_Ilce", "T_ILCE"},     {"E_VergiNo", "T_VERGIN"},     {"E_VergiDaire", "T_VERGID"},
        {"E_Not", "T_NOT"},
    };
    auto w = Open();
    for (const auto& [edit, column] : fields) {
        auto* e = w->findChild<QLineEdit*>(edit);
        ASSERT_TRUE(e) << edit;
        // The limit on each edit is read from information_schema for the test database, so a
        // column whose length the form does not follow fails here.
        EXPECT_EQ(e->maxLength(),
                  Scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                         "TABLE_SCHEMA = ? AND TABLE_NAME = 'OS_FIRMA' AND COLUMN_NAME = ?",
                         {DatabaseName(), column})
                      .toInt())
            << edit;
    }
    w->E_Adi->setText("Uzun Notlu");
    // The clipboard holds ten thousand ş, two bytes each in UTF-8. The paste is cut to 500
    // characters, and the length warning names that limit.
    QApplication::clipboard()->setText(QString(10000, QChar(u'ş')));
    w->E_Not->setFocus();
    w->E_Not->paste();
    EXPECT_EQ(w->E_Not->text().size(), 500);
    EXPECT_EQ(Warning(*w), LengthWarning(500));
    w->E_VergiNo->setFocus();
    // Twenty-one digits are typed and twenty kept: the last key is dropped.
    QTest::keyClicks(w->E_VergiNo, "123456789012345678901");
    EXPECT_EQ(w->E_VergiNo->text(), "12345678901234567890");
    // The phone's formatting adds characters; the digits stop at ten.
    w->E_Tel->setFocus();
    // Of the 24 digits only 5321234567 remain, which with brackets and spaces fill fifteen
    // characters.
    QTest::keyClicks(w->E_Tel, "532123456789012345678901");
    EXPECT_EQ(w->E_Tel->text(), "(532) 123 45 67");
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "Uzun Notlu Firma Bilgisi Kaydedildi.");
    // CHAR_LENGTH counts characters, so all 500 ş reach the column.
    EXPECT_EQ(Scalar("SELECT CHAR_LENGTH(T_NOT) FROM OS_FIRMA").toInt(), 500);
    EXPECT_EQ(Scalar("SELECT T_VERGIN FROM OS_FIRMA").toString(), "12345678901234567890");
}

TEST_F(CompaniesTest, EditingKeepsTheNumberAndPassesItsOwnNameCheck) {
    AddCompany(3, "Ada", "(532) 111 22 33");
    auto w = Open();
    // Loading a row puts its number in E_ID and turns the save button into an update button.
    w->SatirTikla(RowOf(*w, "Ada"));
    EXPECT_EQ(w->E_ID->text(), "3");
    EXPECT_EQ(w->BtnKaydet->text(), "Güncelle");
    w->E_Yetkili->setText("Mehmet");
    // The name check must skip the company's own row, or saving Ada under its own name would be
    // refused as a duplicate.
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "Ada Firma Bilgisi Güncellendi.");
    EXPECT_EQ(Scalar("SELECT T_YETKILIADI FROM OS_FIRMA WHERE T_FIRMAID = 3").toString(), "Mehmet");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA").toInt(), 1);
    // After the update the form goes back to a blank new entry.
    EXPECT_EQ(w->BtnKaydet->text(), "Kaydet");
    EXPECT_TRUE(w->E_ID->text().isEmpty());
}

TEST_F(CompaniesTest, OnlyAClickOnACellLoadsTheRow) {
    AddCompany(1, "Ada");
    AddCompany(2, "Bora");
    auto w = Open();
    QTableView* grid = w->Grid();
    // Clicks the centre of Bora's name cell with a real mouse click on the viewport.
    const QRect cell = grid->visualRect(grid->model()->index(RowOf(*w, "Bora"), 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->E_Adi->text(), "Bora");
    EXPECT_EQ(w->E_ID->text(), "2");
    // Moving with the keyboard changes the current row but loads nothing.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentIndex().row(), RowOf(*w, "Ada"));
    EXPECT_EQ(w->E_Adi->text(), "Bora");
    // The popup acts on the current row, the one the keyboard reached.
    w->PopupHazirla();
    w->P_PasifEtClick();
    EXPECT_EQ(Warning(*w), "Ada Firma Pasif Edildi.");
}

TEST_F(CompaniesTest, SamePhoneAsksAndNoLeavesEverythingAsItWas) {
    // Adds one stored phone to match and one stored empty phone. The empty string, not NULL, is
    // what an empty field matches.
    AddCompany(1, "Eski Firma", "(532) 123 45 67");
    AddCompany(2, "Boş Telefonlu", "");
    auto w = Open();
    MessageRecorder messages;
    w->E_Adi->setText("Yeni Firma");
    // Ten digits set in one go are shown formatted, in the same text as the stored phone.
    w->E_Tel->setText("5321234567");
    ASSERT_EQ(w->E_Tel->text(), "(532) 123 45 67");
    messages.Answer(QMessageBox::No);
    w->BtnKaydetClick();
    // Exactly one question is asked, naming the company that already holds the phone.
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].title, "Mükerrer kayıt olabilir.");
    EXPECT_EQ(
        messages.Messages()[0].text,
        "Telefon Numarası Daha Önceden Eski Firma Firmaya Kaydedilmiş. Yinede Devam Edilsin mi? ");
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Question);
    EXPECT_EQ(w->E_Adi->text(), "Yeni Firma");
    // Answering No sets no warning and writes nothing, and the typed name stays for another try.
    EXPECT_EQ(Warning(*w), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA").toInt(), 2);

    messages.Answer(QMessageBox::Yes);
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "Yeni Firma Firma Bilgisi Kaydedildi.");
    // With Yes the duplicate phone is written, so two rows now share it.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA WHERE T_TEL = '(532) 123 45 67'").toInt(), 2);

    // An empty phone field matches a stored empty phone too.
    messages.Clear();
    w->E_Adi->setText("Telefonsuz");
    w->BtnKaydetClick();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].text.contains("Boş Telefonlu"));
}

// One typing step for TelefonBicimle: the text before, the caret where the input goes, what is
// inserted, and the expected text and caret.
struct PhoneCase {
    const char* before;
    int caret;
    const char* typed;  // inserted at the caret (a paste when longer than one)
    const char* after;
    int caretAfter;
};

TEST(PhoneFormat, FormatsWhileTypingAndPlacesTheCaret) {
    // A bracket opens before the first digit, ") " follows the third digit, and a blank follows
    // the sixth and the eighth. The caret moves past the added signs: "(532" plus 1 gives "(532)
    // 1" with caret 7. An eleventh digit is dropped, and a pasted 05321234567 keeps its first ten
    // digits. Separators and letters are removed, and a digit put inside pushes the rest right.
    const PhoneCase cases[] = {
        {"", 0, "5", "(5", 2},
        {"(53", 3, "2", "(532", 4},
        {"(532", 4, "1", "(532) 1", 7},
        {"(532) 12", 8, "3", "(532) 123", 9},
        {"(532) 123", 9, "4", "(532) 123 4", 11},
        {"(532) 123 4", 11, "5", "(532) 123 45", 12},
        {"(532) 123 45", 12, "6", "(532) 123 45 6", 14},
        {"(532) 123 45 6", 14, "7", "(532) 123 45 67", 15},
        {"(532) 123 45 67", 15, "8", "(532) 123 45 67", 15},
        {"", 0, "05321234567", "(053) 212 34 56", 15},
        {"", 0, "532-123-45-67", "(532) 123 45 67", 15},
        {"", 0, "abc", "", 0},
        {"(532) 123", 7, "9", "(532) 192 3", 11},
    };
    for (const PhoneCase& c : cases) {
        QString text = QString::fromUtf8(c.before);
        const QString typed = QString::fromUtf8(c.typed);
        text.insert(c.caret, typed);
        // The caret passed in sits right after the inserted text.
        const TelefonSonucu r = TelefonBicimle(text, c.caret + static_cast<int>(typed.size()));
        EXPECT_EQ(r.text, QString::fromUtf8(c.after)) << c.before << " + " << c.typed;
        EXPECT_EQ(r.caret, c.caretAfter) << c.before << " + " << c.typed;
    }
}

TEST_F(CompaniesTest, PhoneEditFormatsTypedKeysAndLoadedRows) {
    // Adds a stored phone with dots and an extension, to be loaded through the form.
    AddCompany(1, "Eski", "0532.123.45.67 ek 89");
    auto w = Open();
    w->E_Tel->setFocus();
    QTest::keyClicks(w->E_Tel, "532123");
    EXPECT_EQ(w->E_Tel->text(), "(532) 123");
    // Caret 7 is after the 1 in "(532) 123". Typing 9 there shifts the 2 and 3 right and leaves
    // the caret at the end, 11.
    w->E_Tel->setCursorPosition(7);
    QTest::keyClick(w->E_Tel, Qt::Key_9);
    EXPECT_EQ(w->E_Tel->text(), "(532) 192 3");
    EXPECT_EQ(w->E_Tel->cursorPosition(), 11);

    w->SatirTikla(RowOf(*w, "Eski"));
    // Only the first ten digits, 0532123456, are kept and formatted, and saving writes that form
    // back.
    EXPECT_EQ(w->E_Tel->text(), "(053) 212 34 56");
    w->BtnKaydetClick();
    EXPECT_EQ(Scalar("SELECT T_TEL FROM OS_FIRMA").toString(), "(053) 212 34 56");
}

TEST_F(CompaniesTest, EnterWalksTheFieldsAndSavesFromThePhone) {
    auto w = Open();
    w->activateWindow();
    w->E_Adi->setFocus();
    w->E_Adi->setText("Klavye A.Ş.");
    // The order in which Enter walks the fields, starting from the name field.
    const char* order[] = {"E_Adres",   "E_Mail",       "E_Not",     "E_Il", "E_Ilce",
                           "E_VergiNo", "E_VergiDaire", "E_Yetkili", "E_Tel"};
    for (const char* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), next);
    }
    // Enter on the last field saves instead of moving on.
    QTest::keyClick(w->E_Tel, Qt::Key_Return);
    EXPECT_EQ(Warning(*w), "Klavye A.Ş. Firma Bilgisi Kaydedildi.");
    EXPECT_EQ(w->E_Tel->text(), "") << "Enter is swallowed, not typed";

    // The row is inserted behind the open form, so only the search Enter can bring it into the
    // grid.
    AddCompany(9, "Aranan");
    w->E_Ara->setFocus();
    QTest::keyClicks(w->E_Ara, "Aran");
    QTest::keyClick(w->E_Ara, Qt::Key_Return);
    EXPECT_EQ(Names(*w), QStringList{"Aranan"});
}

TEST_F(CompaniesTest, PopupOffersTheOtherStateAndTheFilterHidesPassiveRows) {
    AddCompany(1, "Aktif");
    AddCompany(2, "Pasif", {}, 0);
    AddCompany(3, "Yüklü");
    auto w = Open();
    // On opening, only active companies are listed.
    EXPECT_EQ(Names(*w), (QStringList{"Aktif", "Yüklü"}));

    // Yüklü is loaded and Aktif made current, so the popup acts on a different row from the one
    // the form holds.
    w->SatirTikla(RowOf(*w, "Yüklü"));
    w->Grid()->setCurrentIndex(w->Grid()->model()->index(RowOf(*w, "Aktif"), 1));
    w->PopupHazirla();
    // The popup enables only the action that changes the current row's state.
    EXPECT_FALSE(w->P_AktifEt->isEnabled());
    EXPECT_TRUE(w->P_PasifEt->isEnabled());
    w->P_PasifEtClick();
    EXPECT_EQ(Warning(*w), "Aktif Firma Pasif Edildi.");
    // Aktif, now passive, leaves the list at once.
    EXPECT_EQ(Names(*w), QStringList{"Yüklü"});
    EXPECT_EQ(w->E_ID->text(), "3") << "the loaded company stays loaded";

    // Unchecking the filter reloads the grid with the passive rows too.
    w->CheckAktifleriGoster->setChecked(false);
    EXPECT_EQ(Names(*w), (QStringList{"Aktif", "Pasif", "Yüklü"}));
    w->Grid()->setCurrentIndex(w->Grid()->model()->index(RowOf(*w, "Pasif"), 1));
    w->PopupHazirla();
    EXPECT_TRUE(w->P_AktifEt->isEnabled());
    EXPECT_FALSE(w->P_PasifEt->isEnabled());
    w->P_AktifEtClick();
    EXPECT_EQ(Warning(*w), "Pasif Firma Aktif Edildi.");
    EXPECT_EQ(Scalar("SELECT T_AKTIF FROM OS_FIRMA WHERE T_FIRMAID = 2").toInt(), 1);

    // Saving still updates the company that was loaded before.
    w->E_Not->setText("not");
    w->BtnKaydetClick();
    EXPECT_EQ(Scalar("SELECT T_NOT FROM OS_FIRMA WHERE T_FIRMAID = 3").toString(), "not");
}

TEST_F(CompaniesTest, PassiveRowKeepsTheUsersColourWhenSelected) {
    AddCompany(1, "Pasif", {}, 0);
    // RenkPasif is read as a BGR hex value: the bytes 00 80 FF give red FF, green 80 and blue 00.
    Oturum.RenkPasif = "$000080FF";  // the toolkit's BGR text: orange
    auto w = Open();
    w->CheckAktifleriGoster->setChecked(false);
    // The row is selected, so the check shows that the passive colour wins over the selection
    // highlight.
    w->Grid()->selectRow(0);
    const QRect cell = w->Grid()->visualRect(w->Grid()->model()->index(0, 1));
    const QImage image = w->Grid()->viewport()->grab().toImage();
    // A pixel 2 left of the cell's right edge, away from the text, shows the background.
    EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.center().y()), QColor(0xFF, 0x80, 0x00));
}

TEST_F(CompaniesTest, PassiveRowsReadAsPassiveOnAColourCloseToTheGrids) {
    // Applies the skin, so the grid is drawn with its own greys, next to which the passive colour
    // is checked.
    Skin::Apply(*qApp);
    AddCompany(1, "Aktif Firma");
    AddCompany(2, "Pasif Firma", {}, 0);
    Oturum.RenkPasif = "#d9d9d9";  // a new user's colour, close to the grid's grey
    auto w = Open();
    w->CheckAktifleriGoster->setChecked(false);
    QTableView* grid = w->Grid();
    const QImage image = grid->viewport()->grab().toImage();
    const auto cell = [&](int row) { return grid->visualRect(grid->model()->index(row, 1)); };
    const QRect active = cell(RowOf(*w, "Aktif Firma"));
    const QRect passive = cell(RowOf(*w, "Pasif Firma"));
    EXPECT_EQ(image.pixelColor(passive.right() - 2, passive.center().y()), QColor("#d9d9d9"));
    // The text itself tells them apart: muted, yet readable on the colour.
    const int activeInk = tavlora::testing::DarkestLightness(image, active);
    const int passiveInk = tavlora::testing::DarkestLightness(image, passive);
    // Passive text must be at least 30 lightness lighter than active text, yet no lighter than
    // 110.
    EXPECT_GE(passiveInk - activeInk, 30);
    EXPECT_LE(passiveInk, 110);

    // PassiveTextColour must pick a text colour at least 100 lightness away from each background,
    // light or dark.
    for (const char* colour : {"#d9d9d9", "clSilver", "clNavy", "#FFC0C0", "clBlack"}) {
        SCOPED_TRACE(colour);
        const QColor back = RenkCevir(QString::fromLatin1(colour));
        const QColor text = PassiveTextColour(back);
        EXPECT_GE(std::abs(text.lightness() - back.lightness()), 100) << "unreadable text";
    }
}

TEST_F(CompaniesTest, ReadsInTheDesignedSizesAndGreysOutTheUnusablePopupItem) {
    Skin::Apply(*qApp);
    AddCompany(1, "Aktif Firma");
    auto w = Open();
    // Fields, buttons and check boxes use the skin's base pixel size; the grid and the popup are
    // checked against 16 separately.
    for (QWidget* control : {static_cast<QWidget*>(w->E_Adi), static_cast<QWidget*>(w->BtnKaydet),
                             static_cast<QWidget*>(w->CheckAktifleriGoster)})
        EXPECT_EQ(control->font().pixelSize(), Skin::kBasePixels)
            << control->objectName().toStdString();
    EXPECT_EQ(w->Grid()->font().pixelSize(), 16);
    EXPECT_GE(w->Popup->font().pixelSize(), 16);

    // The only row is active, so activating is disabled and passivating enabled.
    w->Grid()->setCurrentIndex(w->Grid()->model()->index(0, 1));
    w->PopupHazirla();
    ASSERT_FALSE(w->P_AktifEt->isEnabled());
    ASSERT_TRUE(w->P_PasifEt->isEnabled());
    // The popup is opened for real and waited for, so grab() captures what the user sees.
    w->Popup->popup(w->Grid()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->Popup));
    const QImage shot = w->Popup->grab().toImage();
    // The darkest lightness in each item's area stands for its text, and the disabled item must be
    // at least 60 lighter.
    const int disabled =
        tavlora::testing::DarkestLightness(shot, w->Popup->actionGeometry(w->P_AktifEt));
    const int enabled =
        tavlora::testing::DarkestLightness(shot, w->Popup->actionGeometry(w->P_PasifEt));
    w->Popup->close();
    EXPECT_GE(disabled - enabled, 60) << "the item that cannot be used looks like one that can";
}

TEST_F(CompaniesTest, ScrollBarOnlyAboveTenRows) {
    // Adds the names Firma 01 to Firma 10, exactly ten rows.
    for (int i = 1; i <= 10; ++i) AddCompany(i, QString("Firma %1").arg(i, 2, 10, QChar('0')));
    auto w = Open();
    EXPECT_EQ(w->Grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w->Grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    AddCompany(11, "Firma 11");
    // The scroll bar policy is set again when the grid reloads.
    w->BtnSorgula->click();
    EXPECT_EQ(w->Grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(CompaniesTest, GridShowsSixTitledColumnsSizedFromTheWidth) {
    AddCompany(1, "Ada");
    auto w = Open();
    QTableView* grid = w->Grid();
    QStringList titles;
    // Collects the titles of the columns that are not hidden, in model order.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Firma Adı", "Yetkili", "Telefon No", "Mail", "Adres", "Not"}));
    // The width left after a fixed 1005 is split into six equal units. Columns 1 and 10 get the
    // unit plus 200 and plus 165, never below 0. With a width of 1245 the unit is 40, giving 240
    // and 205.
    const int unit = (grid->width() - 1005) / 6;
    EXPECT_EQ(grid->columnWidth(1), qMax(0, unit + 200));
    EXPECT_EQ(grid->columnWidth(10), qMax(0, unit + 165));
}

TEST_F(CompaniesTest, SimultaneousSavesNeverStoreTheSameNumberOrName) {
    MessageRecorder messages;  // empty phones match: Yes
    AddCompany(1, "İlk");
    auto w = Open();
    // Another client stores number 2 between our check and our insert.
    TMasterDataWindow::SetBeforeWriteHook([&] {
        TMasterDataWindow::SetBeforeWriteHook({});
        AddCompany(2, "Öteki");
    });
    w->E_Adi->setText("Bizimki");
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "Bizimki Firma Bilgisi Kaydedildi.");
    // Numbers 1 and 2 exist when our write runs, so the number is taken at write time: 3, not the
    // 2 seen at check time.
    EXPECT_EQ(Scalar("SELECT T_FIRMAID FROM OS_FIRMA WHERE T_FIRMA_ADI = 'Bizimki'").toInt(), 3);

    // Another client stores the same name at the same moment.
    TMasterDataWindow::SetBeforeWriteHook([&] {
        TMasterDataWindow::SetBeforeWriteHook({});
        AddCompany(10, "Aynı Ad");
    });
    w->E_Adi->setText("Aynı Ad");
    w->BtnKaydetClick();
    // The name stored by the other client is found at write time, and the save is refused like any
    // duplicate.
    EXPECT_EQ(Warning(*w), "Firma Adı Daha Önceden Kaydedilmiş!");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA WHERE T_FIRMA_ADI = 'Aynı Ad'").toInt(), 1);
    EXPECT_EQ(w->E_Adi->text(), "Aynı Ad");
    // Cleared again in case a hook was left unrun, so no later test sees it.
    TMasterDataWindow::SetBeforeWriteHook({});
}

// Two users edit the same company in two windows; the later save finds the
// earlier one's change, asks with no lock held and does what the user chose.
TEST_F(CompaniesTest, AnotherUsersChangeIsShownAndTheUserChooses) {
    AddCompany(3, "Ada", "(532) 111 22 33");
    QList<MessageRequest> asked;
    QList<QMessageBox::StandardButton> answers;
    bool lockFree = true;
    // Records every question and answers from the queue, or Yes when it is empty. While a question
    // is open, the handler tries to take the account row at once from the test's own session; a
    // failure shows the window still held the lock.
    const MessageHandler previous = SetMessageHandler([&](const MessageRequest& r) {
        asked << r;
        try {  // another client can take the account's lock meanwhile
            Exec("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = 1 FOR UPDATE NOWAIT");
        } catch (const DbError&) {
            lockFree = false;
        }
        return answers.isEmpty() ? QMessageBox::Yes : answers.takeFirst();
    });
    auto mine = Open();
    // Both windows load company 3 before either saves, so each starts from the same values.
    mine->SatirTikla(RowOf(*mine, "Ada"));
    auto theirs = Open();
    theirs->SatirTikla(RowOf(*theirs, "Ada"));
    theirs->E_Tel->setText("5339998877");
    theirs->E_Not->setText("Onların notu");
    theirs->BtnKaydetClick();
    EXPECT_EQ(Warning(*theirs), "Ada Firma Bilgisi Güncellendi.");
    EXPECT_TRUE(asked.isEmpty()) << "a row nobody else changed saves without a question";

    // Take theirs: nothing is written, the form shows the row as it is now.
    mine->E_Yetkili->setText("Mehmet");
    // No takes the other user's row: the form is reloaded and nothing is written.
    answers << QMessageBox::No;
    mine->BtnKaydetClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].icon, QMessageBox::Question);
    EXPECT_TRUE(asked[0].text.contains("başka bir kullanıcı değiştirdi"))
        << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.contains("Telefon No : (533) 999 88 77"));
    EXPECT_TRUE(asked[0].text.contains("Not : Onların notu"));
    // The name field was not changed by theirs; only changed fields appear, as "title : value".
    EXPECT_FALSE(asked[0].text.contains("Firma Adı :")) << "only what changed is listed";
    EXPECT_TRUE(lockFree);
    EXPECT_EQ(Warning(*mine), "Kaydın güncel bilgileri forma alındı; kaydedilmedi.");
    EXPECT_EQ(mine->E_Tel->text(), "(533) 999 88 77");
    EXPECT_EQ(mine->E_Not->text(), "Onların notu");
    // Mine's own Mehmet is gone, because the form now holds the stored row, while company 3 stays
    // loaded.
    EXPECT_EQ(mine->E_Yetkili->text(), "");
    EXPECT_EQ(mine->E_ID->text(), "3");
    EXPECT_EQ(Scalar("SELECT T_YETKILIADI FROM OS_FIRMA WHERE T_FIRMAID = 3").toString(), "");

    // Now on their values, his own change saves without a question.
    mine->E_Yetkili->setText("Mehmet");
    mine->BtnKaydetClick();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Scalar("SELECT CONCAT(T_YETKILIADI, '|', T_TEL) FROM OS_FIRMA").toString(),
              "Mehmet|(533) 999 88 77");

    // Keep mine: written over theirs after the question.
    mine->SatirTikla(RowOf(*mine, "Ada"));
    theirs->SatirTikla(RowOf(*theirs, "Ada"));
    theirs->E_Not->setText("İkinci not");
    theirs->BtnKaydetClick();
    mine->E_Not->setText("Benim notum");
    answers << QMessageBox::Yes;
    mine->BtnKaydetClick();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(lockFree);
    EXPECT_EQ(Warning(*mine), "Ada Firma Bilgisi Güncellendi.");
    EXPECT_EQ(Scalar("SELECT T_NOT FROM OS_FIRMA WHERE T_FIRMAID = 3").toString(), "Benim notum");
    // Puts the previous handler back, so later tests answer through it.
    SetMessageHandler(previous);
}

struct ColourCase {
    const char* text;
    QColor colour;
};

TEST(PassiveColour, ReadsTheStoredForms) {
    // The fallback colour for any text that cannot be read.
    const QColor grey(0xD3, 0xD3, 0xD3);
    // Accepted forms are #RRGGBB, colour names with or without the cl prefix, $ followed by BGR
    // hex, and a decimal number of the same BGR value (33023 is 0x0080FF). Empty text, unknown
    // names, bad hex and negative numbers give the grey.
    const ColourCase cases[] = {
        {"#FFC0C0", QColor(0xFF, 0xC0, 0xC0)},
        {"silver", QColor(0xC0, 0xC0, 0xC0)},
        {"clSilver", QColor(0xC0, 0xC0, 0xC0)},
        {"clMoneyGreen", QColor(0xC0, 0xDC, 0xC0)},
        {"$000080FF", QColor(0xFF, 0x80, 0x00)},
        {"33023", QColor(0xFF, 0x80, 0x00)},
        {"", grey},
        {"kırmızımsı", grey},
        {"$zz", grey},
        {"-5", grey},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(RenkCevir(QString::fromUtf8(c.text)), c.colour) << c.text;
}

}  // namespace
