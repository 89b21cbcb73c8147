// Hostile input through the text fields of the windows that save them:
// quotes, backslashes, NUL, emoji, right-to-left text, SQL fragments,
// wildcards and a 10,000-character paste. Each is stored exactly as the edit
// shows it (cut at the column with the window saying so), never a raw SQL
// error, never a value cut silently.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include "data/oturum.h"
#include "dbtest.h"
#include "forms/ualissatisislemleri.h"
#include "forms/ufirmaislemleri.h"
#include "forms/uodemeislemleri.h"
#include "forms/ustokkarti.h"
#include "ui/dateedit.h"
#include "ui/fieldlength.h"
#include "ui/picklist.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

// Every entry here goes through every field under test. Any entry longer than a field's maxLength
// takes the cut branch in SaveThrough, and all others must arrive whole.
QStringList HostileTexts() {
    // The NUL entry is built by appending characters, so the QString really holds a NUL between
    // "a" and "b" and has a size of 3.
    QString nul = QStringLiteral("a");
    nul += QChar(0);
    nul += QStringLiteral("b");
    return {
        QStringLiteral("O'Brien \"Ltd\" `x` \\"),
        QStringLiteral("C:\\Depo\\"),
        QStringLiteral("'; DROP TABLE OS_FIRMA; --"),
        QStringLiteral("\\'); DELETE FROM OS_URUN WHERE ('1'='1"),
        QStringLiteral("%_ yüzde_alt%"),
        QString::fromUtf8("Fındık 🌰 Kahve ☕ Ltd."),
        QString::fromUtf8("شركة التجارة עברית ABC"),
        QString::fromUtf8("İı Şş Ğğ Çç Öö Üü â"),
        nul,
        QStringLiteral("  leading and trailing  "),
        QString(10000, QLatin1Char('x')),
    };
}

// Pastes like a user: the whole text replaced through the clipboard.
QString Paste(QLineEdit* edit, const QString& text) {
    // The whole content is selected first, so the paste replaces it instead of inserting at the
    // cursor. The return value is what the edit holds afterwards, which can be shorter than the
    // clipboard text.
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->setText(text);
    edit->paste();
    return edit->text();
}

// Each test starts with account 1 and a session that belongs to it.
class HostileTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Account 1 is the account that every read-back query below filters on.
        Exec("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Hesap')");
        // The session is reset to a default TOturum first, so no setting from an earlier test
        // carries over.
        Oturum = TOturum{};
        Oturum.HesapID = 1;
        Oturum.KullaniciID = 3;
        Oturum.UyariSuresi = 5;
    }

    // Saves one hostile value through one field and reads the column back.
    template <typename Window>
    void SaveThrough(const char* field, const char* column, const QString& table,
                     const QString& nameColumn, const std::function<void(Window&)>& fill) {
        // n gives each saved record its own name, "Kayıt 1", "Kayıt 2" and so on. The read-back
        // query finds the row by name, so a repeated name could return the wrong row.
        int n = 0;
        for (const QString& text : HostileTexts()) {
            SCOPED_TRACE(std::string(field) + " <- " + text.left(40).toStdString());
            // The recorder covers only this one save, so a Critical box is tied to the text that
            // caused it.
            MessageRecorder messages;
            // A new window is made for each text, so nothing typed for the previous text is left
            // in it.
            Window w;
            w.show();
            // The template keyword is required because findChild is a member template called on a
            // dependent type.
            auto* edit = w.template findChild<QLineEdit*>(QString::fromLatin1(field));
            ASSERT_NE(edit, nullptr);
            const QString name = QStringLiteral("Kayıt %1").arg(++n);
            // E_Adi gets a unique name first. When E_Adi is itself the field under test, the paste
            // below overwrites it, and key then follows the shown text.
            w.E_Adi->setText(name);
            fill(w);
            // The label is cleared before the paste, so any length warning checked next can only
            // come from this paste.
            w.LblUyari->clear();
            const QString shown = Paste(edit, text);
            // Example: with maxLength 100, the 10,000-character entry must show exactly 100
            // characters, and the label must equal LengthWarning(100).
            if (text.size() > edit->maxLength()) {
                EXPECT_EQ(shown.size(), edit->maxLength());
                EXPECT_EQ(w.LblUyari->text(), LengthWarning(edit->maxLength())) << "a cut is said";
            } else {
                EXPECT_EQ(shown, text) << "taken whole";
            }
            // The row is looked up by the name the window actually saved: the pasted text when
            // E_Adi is tested, and the fixed name otherwise.
            const QString key = edit == w.E_Adi ? shown : name;
            w.BtnKaydetClick();
            EXPECT_TRUE(w.LblUyari->text().endsWith(QStringLiteral("Kaydedildi.")))
                << w.LblUyari->text().toStdString();
            for (const auto& m : messages.Messages())
                EXPECT_NE(m.icon, QMessageBox::Critical) << m.text.toStdString();
            // Column and table names can't be bound, so they are joined in with arg. Only the key
            // is bound with ?, so a hostile key never becomes part of the test's own SQL.
            const QVariant stored =
                Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE T_HESAPID = 1 AND %3 = ?")
                           .arg(QString::fromLatin1(column), table, nameColumn),
                       {key});
            // The comparison is exact, so leading spaces, a NUL or a cut end must survive the trip
            // through the database.
            EXPECT_EQ(stored.toString(), shown) << "stored verbatim";
        }
    }
};

TEST_F(HostileTest, CompanyFieldsStoreWhatTheUserSees) {
    Oturum.AktifForm = "FrmFirmaIslemleri";
    const std::pair<const char*, const char*> fields[] = {
        {"E_Adi", "T_FIRMA_ADI"},  {"E_Adres", "T_ADRES"},       {"E_Mail", "T_MAIL"},
        {"E_Il", "T_IL"},          {"E_Ilce", "T_ILCE"},         {"E_Not", "T_NOT"},
        {"E_VergiNo", "T_VERGIN"}, {"E_VergiDaire", "T_VERGID"}, {"E_Yetkili", "T_YETKILIADI"},
    };
    for (const auto& [field, column] : fields) {
        // The table is emptied for each field. SaveThrough restarts n at 0, so names from the
        // previous field's run would otherwise repeat.
        Exec("DELETE FROM OS_FIRMA");
        SaveThrough<FrmFirmaIslemleri>(field, column, QStringLiteral("OS_FIRMA"),
                                       QStringLiteral("T_FIRMA_ADI"), [](FrmFirmaIslemleri&) {});
    }
}

TEST_F(HostileTest, ProductFieldsStoreWhatTheUserSees) {
    Oturum.AktifForm = "FrmStokKarti";
    // The product window is given the first unit and the first VAT rate, so the save can go ahead.
    auto fill = [](FrmStokKarti& w) {
        w.ComboBirim->setCurrentIndex(0);
        w.ComboKdvOran->setCurrentIndex(0);
    };
    const std::pair<const char*, const char*> fields[] = {{"E_Adi", "T_URUN_ADI"},
                                                          {"E_Not", "T_NOT"}};
    for (const auto& [field, column] : fields) {
        Exec("DELETE FROM OS_URUN");
        SaveThrough<FrmStokKarti>(field, column, QStringLiteral("OS_URUN"),
                                  QStringLiteral("T_URUN_ADI"), fill);
    }
    // Both tables still exist after all the saves, so the DROP TABLE text was stored as data and
    // never run.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME IN ('OS_FIRMA', 'OS_URUN')")
                  .toInt(),
              2)
        << "no fragment ran as SQL";
}

// The trade windows' free texts: the invoice's number and note, the payment's
// note. Each hostile text goes into one saved movement.
TEST_F(HostileTest, InvoiceAndPaymentTextsStoreWhatTheUserSees) {
    // The invoice and payment windows both need a company and a product they can pick.
    Exec("INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (1, 1, 'Ada Ltd.')");
    Exec(
        "INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI, T_BIRIMI, T_KDVORAN) "
        "VALUES (1, 1, 'Kalem', 1, '20')");
    // Today's date is written in the dd.MM.yyyy form the date edit takes.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    auto pick = [](QComboBox* combo, int row) { combo->setCurrentIndex(row); };
    int n = 0;
    for (const QString& text : HostileTexts()) {
        SCOPED_TRACE(text.left(40).toStdString());
        MessageRecorder messages;
        ++n;
        {
            Oturum.AktifForm = "FrmAlisSatisIslemleri";
            FrmAlisSatisIslemleri w;
            w.show();
            // n % 2 alternates the invoice kind between rows 0 and 1 from one text to the next.
            pick(w.ComboIslemTuru, n % 2);
            w.DateFaturaTarihi->setText(today);
            pick(w.ComboFirma, w.ComboFirma->findText(QStringLiteral("Ada Ltd. (1)")));
            pick(w.ComboUrun, w.ComboUrun->findText(QStringLiteral("Kalem")));
            w.E_Miktar->setText(QStringLiteral("1"));
            w.E_BirimFiyat->setText(QStringLiteral("2,00"));
            // A line is added before the save, because the save is refused when there are no
            // lines.
            w.BtnEkleClick();
            // Both the number and the note are compared afterwards as they are shown, not as they
            // were pasted, because the edit may change or cut the text.
            const QString number = Paste(w.E_FaturaNo, text);
            const QString note = Paste(w.E_Not, text);
            EXPECT_LE(number.size(), w.E_FaturaNo->maxLength());
            EXPECT_LE(note.size(), w.E_Not->maxLength());
            w.BtnKaydetClick();
            ASSERT_FALSE(number.isEmpty());
            EXPECT_TRUE(
                w.LblUyari->text().endsWith(QString::fromUtf8(" Nolu Fatura Sisteme Kaydedildi.")))
                << w.LblUyari->text().toStdString();
            // The invoice is found again by its number, which is bound as a parameter.
            EXPECT_EQ(
                Scalar("SELECT T_NOT FROM OS_FATURA WHERE T_FATURANO = ?", {number}).toString(),
                note);
        }
        {
            Oturum.AktifForm = "FrmOdemeIslemleri";
            FrmOdemeIslemleri w;
            w.show();
            pick(w.ComboFirma, w.ComboFirma->findText(QStringLiteral("Ada Ltd. (1)")));
            pick(w.ComboIslemTuru, 0);
            pick(w.ComboOdemeTuru, 0);
            w.DateOdemeTar->setText(today);
            // Each payment gets its own amount, n,00, so the read-back by T_ODEMETUTAR = n finds
            // only this payment.
            w.E_Fiyat->setText(QStringLiteral("%1,00").arg(n));
            const QString note = Paste(w.E_Not, text);
            EXPECT_LE(note.size(), w.E_Not->maxLength());
            w.BtnKaydetClick();
            EXPECT_EQ(w.LblUyari->text(), QString::fromUtf8("Ödeme Sisteme Kaydedildi."));
            EXPECT_EQ(Scalar("SELECT T_NOT FROM OS_ODEME WHERE T_ODEMETUTAR = ?", {n}).toString(),
                      note);
        }
        // One recorder covers both windows, so a Critical box from either of them fails the text.
        for (const auto& m : messages.Messages())
            EXPECT_NE(m.icon, QMessageBox::Critical) << m.text.toStdString();
    }
}

}  // namespace
