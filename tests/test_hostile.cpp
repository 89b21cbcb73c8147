// Hostile input through the text fields of the windows that save them:
// quotes, backslashes, NUL, emoji, right-to-left text, SQL fragments,
// wildcards and a 10,000-character paste. Each is stored exactly as the edit
// shows it (cut at the column with the window saying so), never a raw SQL
// error, never a value cut silently.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "data/oturum.h"
#include "dbtest.h"
#include "forms/ufirmaislemleri.h"
#include "forms/ustokkarti.h"
#include "ui/fieldlength.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

QStringList HostileTexts() {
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
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->setText(text);
    edit->paste();
    return edit->text();
}

class HostileTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Hesap')");
        Oturum = TOturum{};
        Oturum.HesapID = 1;
        Oturum.KullaniciID = 3;
        Oturum.UyariSuresi = 5;
    }

    // Saves one hostile value through one field and reads the column back.
    template <typename Window>
    void SaveThrough(const char* field, const char* column, const QString& table,
                     const QString& nameColumn, const std::function<void(Window&)>& fill) {
        int n = 0;
        for (const QString& text : HostileTexts()) {
            SCOPED_TRACE(std::string(field) + " <- " + text.left(40).toStdString());
            MessageRecorder messages;
            Window w;
            w.show();
            auto* edit = w.template findChild<QLineEdit*>(QString::fromLatin1(field));
            ASSERT_NE(edit, nullptr);
            const QString name = QStringLiteral("Kayıt %1").arg(++n);
            w.E_Adi->setText(name);
            fill(w);
            w.LblUyari->clear();
            const QString shown = Paste(edit, text);
            if (text.size() > edit->maxLength()) {
                EXPECT_EQ(shown.size(), edit->maxLength());
                EXPECT_EQ(w.LblUyari->text(), LengthWarning(edit->maxLength())) << "a cut is said";
            } else {
                EXPECT_EQ(shown, text) << "taken whole";
            }
            const QString key = edit == w.E_Adi ? shown : name;
            w.BtnKaydetClick();
            EXPECT_TRUE(w.LblUyari->text().endsWith(QStringLiteral("Kaydedildi.")))
                << w.LblUyari->text().toStdString();
            for (const auto& m : messages.Messages())
                EXPECT_NE(m.icon, QMessageBox::Critical) << m.text.toStdString();
            const QVariant stored =
                Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE T_HESAPID = 1 AND %3 = ?")
                           .arg(QString::fromLatin1(column), table, nameColumn),
                       {key});
            EXPECT_EQ(stored.toString(), shown) << "stored verbatim";
        }
    }
};

TEST_F(HostileTest, CompanyFieldsStoreWhatTheUserSees) {
    Oturum.AktifForm = "FrmFirmaIslemleri";
    const std::pair<const char*, const char*> fields[] = {
        {"E_Adi", "T_FIRMA_ADI"},     {"E_Adres", "T_ADRES"},       {"E_Mail", "T_MAIL"},
        {"E_Il", "T_IL"},             {"E_Ilce", "T_ILCE"},         {"E_Not", "T_NOT"},
        {"E_VergiNo", "T_VERGIN"},    {"E_VergiDaire", "T_VERGID"}, {"E_Yetkili", "T_YETKILIADI"},
    };
    for (const auto& [field, column] : fields) {
        Exec("DELETE FROM OS_FIRMA");
        SaveThrough<FrmFirmaIslemleri>(field, column, QStringLiteral("OS_FIRMA"),
                                       QStringLiteral("T_FIRMA_ADI"), [](FrmFirmaIslemleri&) {});
    }
}

TEST_F(HostileTest, ProductFieldsStoreWhatTheUserSees) {
    Oturum.AktifForm = "FrmStokKarti";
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
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME IN ('OS_FIRMA', 'OS_URUN')")
                  .toInt(),
              2)
        << "no fragment ran as SQL";
}

}  // namespace
