// The installed schema: defaults, keys that refuse the races of simultaneous
// saves, the balance view, collation, text conversions the statements rely on.
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/schema.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::DbTest;

namespace {

// The helpers insert rows with bound values through DbTest's Exec; columns not given, such as a
// company's T_AKTIF, are left to the schema's defaults.
class SchemaTest : public DbTest {
protected:
    void AddCompany(int account, int id, const QString& name) {
        Exec("INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (?, ?, ?)",
             {account, id, name});
    }
    // The invoice number is the id as text and the date is fixed; kind, total and T_AKTIF are what
    // the balance view reads.
    void AddInvoice(int account, int id, int company, int kind, double total, int active = 1) {
        Exec(
            "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURATAR, "
            "T_FIRMAID, T_FATURATUTAR, T_AKTIF) VALUES (?, ?, ?, ?, '2024-12-01', ?, ?, ?)",
            {account, id, kind, QString::number(id), company, total, active});
    }
    void AddPayment(int account, int id, int company, int kind, double amount, int active = 1) {
        Exec(
            "INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, T_ODEMETAR, "
            "T_ODEMETUTAR, T_AKTIF) VALUES (?, ?, ?, ?, '2024-12-01', ?, ?)",
            {account, id, company, kind, amount, active});
    }
    // The join matches both account and company id, so a company with the same number in another
    // account cannot be picked up; a missing view row fails the test and reads as 0.
    double Balance(int account, int company) {
        const QVariant v = Scalar(
            "SELECT V.KALAN FROM OS_FIRMA F JOIN VIEW_OS_FIRMA_BORCALACAK V "
            "ON V.T_HESAPID = F.T_HESAPID AND V.T_FIRMAID = F.T_FIRMAID "
            "WHERE F.T_HESAPID = ? AND F.T_FIRMAID = ?",
            {account, company});
        EXPECT_TRUE(v.isValid()) << "no view row for company " << company;
        return v.toDouble();
    }
};

// Neither insert gives T_AKTIF, so the 1 read back can only come from the column default.
TEST_F(SchemaTest, CompaniesAndProductsInsertedWithoutStatusAreActive) {
    AddCompany(1, 1, "Firma");
    Exec("INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI) VALUES (1, 1, 'Ürün')");
    EXPECT_EQ(Scalar("SELECT T_AKTIF FROM OS_FIRMA").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT T_AKTIF FROM OS_URUN").toInt(), 1);
}

// The account id is written as the text '-7' and must still match the shared rows: four VAT rates,
// and both Çek and Senet among the payment kinds.
TEST_F(SchemaTest, SharedListsAreFoundByMinusSevenWrittenAsText) {
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM OS_GENELKOD WHERE T_HESAPID = '-7' AND T_EKRAN = 'KDVORANI'")
            .toInt(),
        4);
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM OS_GENELKOD WHERE T_HESAPID = '-7' AND T_EKRAN = 'ODEMETURU' "
               "AND T_KODADI IN ('Çek', 'Senet')")
            .toInt(),
        2);
}

// T_CIKIS starts as NULL; the update stores a dotted date joined to the time as text, and the
// column must take it as a moment within 5 seconds of NOW().
TEST_F(SchemaTest, LogoutTimeAcceptsTheTextFormOfTheServerClock) {
    Exec("INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) VALUES (1, 1, 1)");
    EXPECT_TRUE(Scalar("SELECT T_CIKIS FROM OS_KULLANICI_GIRIS").isNull());
    Exec(
        "UPDATE OS_KULLANICI_GIRIS SET T_CIKIS = (SELECT CONCAT( DATE_FORMAT(CURDATE(),'%Y.%m.%d') "
        ",' ',CURTIME()) ) "
        " WHERE T_GIRISID = 1 AND  T_HESAP_ID = 1 AND  T_USERID = 1");
    EXPECT_EQ(
        Scalar("SELECT TIMESTAMPDIFF(SECOND, T_CIKIS, NOW()) < 5 FROM OS_KULLANICI_GIRIS").toInt(),
        1);
    // A literal in the same dotted form must read back as the same moment when formatted in
    // day.month.year order.
    Exec("UPDATE OS_KULLANICI_GIRIS SET T_CIKIS = '2024.12.01 14:03:05'");
    EXPECT_EQ(Scalar("SELECT DATE_FORMAT(T_CIKIS, '%d.%m.%Y %H:%i:%s') FROM OS_KULLANICI_GIRIS")
                  .toString(),
              "01.12.2024 14:03:05");
}

TEST_F(SchemaTest, AnnouncementWithoutEndKeepsNullValidity) {
    Exec(
        "INSERT INTO OS_DUYURU (T_DUYURU_ID, T_HESAPID, T_KONU, T_GECERLILIKTAR) VALUES (1, 0, "
        "'x', NULL)");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_DUYURU WHERE T_GECERLILIKTAR IS NULL").toInt(), 1);
}

// Each function the statements call must evaluate on the server: NVL picks 3 over NULL, the date
// round-trips from day.month.year text, and nested CONCAT turns 7 into text, giving 'Ada (7)'.
TEST_F(SchemaTest, StatementFunctionsExist) {
    EXPECT_EQ(Scalar("SELECT NVL(NULL, 3)").toInt(), 3);
    EXPECT_EQ(
        Scalar("SELECT DATE_FORMAT(STR_TO_DATE('01.12.2024','%d.%m.%Y'), '%Y-%m-%d')").toString(),
        "2024-12-01");
    EXPECT_EQ(Scalar("SELECT CONCAT(CONCAT(CONCAT('Ada',' ('),7),')')").toString(), "Ada (7)");
}

// Sales (kind 1) raise a company's balance and collections lower it; purchases (kind 0) lower it
// and payments to the supplier raise it. Company 1: 1000.50 − 400.25 = 600.25; company 2:
// −25659.55 + 659.55 = −25000.00. The 999 rows with T_AKTIF 2 or 0 add nothing.
TEST_F(SchemaTest, BalanceFollowsTheSignRuleOverActiveRowsOfTheCompanyOnly) {
    AddCompany(1, 1, "Müşteri");
    AddCompany(1, 2, "Tedarikçi");
    AddCompany(1, 3, "Hareketsiz");
    AddCompany(2, 1, "Başka hesabın firması");
    AddInvoice(1, 1, 1, 1, 1000.50);   // sale: the customer owes us
    AddPayment(1, 2, 1, 1, 400.25);    // collection
    AddInvoice(1, 3, 2, 0, 25659.55);  // purchase: we owe the supplier
    AddPayment(1, 4, 2, 0, 659.55);    // payment to the supplier
    AddInvoice(1, 5, 1, 1, 999, 2);    // not a saved invoice
    AddPayment(1, 6, 1, 1, 999, 0);    // not a recorded payment
    AddInvoice(2, 7, 1, 1, 5);         // same company number, other account
    EXPECT_DOUBLE_EQ(Balance(1, 1), 600.25);
    EXPECT_DOUBLE_EQ(Balance(1, 2), -25000.00);
    // A company without movements still has a row, reading 0.
    EXPECT_DOUBLE_EQ(Balance(1, 3), 0.0);
    // Account 2's company 1 sees only its own invoice of 5, none of account 1's rows.
    EXPECT_DOUBLE_EQ(Balance(2, 1), 5.0);
    // One row per company across both accounts: four.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VIEW_OS_FIRMA_BORCALACAK").toInt(), 4);
}

// Each duplicate below repeats, inside account 1, an id or a name already stored, with 'ADA' and
// 'ÇAY' matching the stored names only when case is ignored.
TEST_F(SchemaTest, KeysRefuseDuplicateIdsAndNames) {
    AddCompany(1, 1, "Ada");
    AddInvoice(1, 1, 1, 1, 10);
    AddPayment(1, 2, 1, 1, 10);
    Exec("INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI) VALUES (1, 1, 'Çay')");
    // The duplicate line keeps account, invoice and position but names another product, so it is
    // refused although the product differs.
    Exec(
        "INSERT INTO OS_FATURADETAY (T_HESAPID, T_FATURAID, T_SIRA, T_URUNID) VALUES (1, 0, 1, 1)");
    // The duplicate login row changes user and account but keeps id 1, so the id alone must be
    // enough for the key to refuse it.
    Exec("INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) VALUES (1, 1, 1)");
    const char* duplicates[] = {
        "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (1, 1, 'Başka')",
        "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (1, 2, 'Ada')",
        "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (1, 2, 'ADA')",
        "INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI) VALUES (1, 1, 'Kahve')",
        "INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI) VALUES (1, 2, 'ÇAY')",
        "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURATAR, T_FIRMAID) "
        "VALUES (1, 1, 0, 'X', '2024-01-01', 1)",
        "INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, T_ODEMETAR) VALUES (1, 2, "
        "1, 0, '2024-01-01')",
        "INSERT INTO OS_FATURADETAY (T_HESAPID, T_FATURAID, T_SIRA, T_URUNID) VALUES (1, 0, 1, 2)",
        "INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) VALUES (1, 2, 2)",
    };
    // An accepted insert fails the test; a DbError passes only when it reports a duplicate key,
    // not some other refusal.
    for (const char* sql : duplicates) {
        try {
            Exec(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isDuplicateKey()) << sql << ": " << e.what();
        }
    }
    // Same id or name in another account is fine.
    EXPECT_NO_THROW(AddCompany(2, 1, "Ada"));
}

// The collation does not pad, so a trailing blank makes 'Ada ' a different name: it is stored
// beside 'Ada', and the lookup for 'Ada' counts one row.
TEST_F(SchemaTest, NamesDifferingByATrailingBlankAreDifferent) {
    AddCompany(1, 1, "Ada");
    EXPECT_NO_THROW(AddCompany(1, 2, "Ada "));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA WHERE T_FIRMA_ADI = 'Ada'").toInt(), 1);
}

// Pairs of names as a Turkish reader compares them, each tried both ways: the
// second stored beside the first, and found by the first.
TEST_F(SchemaTest, NamesCompareAsTurkishReadersDo) {
    struct Pair {
        const char* a;
        const char* b;
        // True when the two spellings must count as one name.
        bool same;
    };
    const Pair pairs[] = {
        {"İZMİR", "izmir", true},
        {"IŞIK", "ışık", true},
        {"KARADENİZ GIDA LTD. ŞTİ.", "Karadeniz Gıda Ltd. Şti.", true},
        {"Fındık İçi Çiğ", "fındık içi çiğ", true},
        {"Kâğıt", "Kağıt", true},
        {"Çam", "Cam", false},
        {"Dağ", "Dag", false},
        {"Işık", "Isik", false},
        {"Kır", "Kir", false},
        {"Ödemiş", "Odemis", false},
        {"Şeker", "Seker", false},
        {"Ümit", "Umit", false},
        {"Ada", "Ada ", false},
    };
    for (const Pair& p : pairs) {
        // Each pair runs in both orders, so a match that holds one way only would fail.
        for (const auto& [first, second] : {std::pair{p.a, p.b}, std::pair{p.b, p.a}}) {
            Exec("DELETE FROM OS_FIRMA");
            AddCompany(1, 1, first);
            EXPECT_EQ(
                Scalar("SELECT COUNT(*) FROM OS_FIRMA WHERE T_FIRMA_ADI = ?", {second}).toInt(),
                p.same ? 1 : 0)
                << first << " / " << second;
            // The second spelling is stored under id 2 unless the key refuses it as a duplicate; a
            // refusal must happen exactly when the pair counts as one name.
            bool stored = true;
            try {
                AddCompany(1, 2, second);
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isDuplicateKey()) << e.what();
                stored = false;
            }
            EXPECT_EQ(stored, !p.same) << first << " / " << second;
        }
    }
}

// A database installed before the Turkish letters were compared right: names
// that become one name stop the upgrade before anything is changed; once they
// are told apart the upgrade converts every text column but mail and digest.
TEST_F(SchemaTest, UpgradeOfAnOlderDatabaseStopsOnNamesThatBecomeOne) {
    // The old database takes the test database's name with a suffix and is made anew, its default
    // the accent-sensitive Turkish collation.
    const QString name = DatabaseName() + QStringLiteral("_old");
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    Exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                        "COLLATE utf8mb4_uca1400_turkish_nopad_as_ci")
             .arg(name));
    SchemaInstaller installer(AdminConnection(), name);
    // Only versions up to 3 are applied, leaving the database as it stood before version 4 changed
    // the collation.
    installer.Upgrade(3);
    const QString db = QStringLiteral("`%1`.").arg(name);
    // A later version that landed first does not hide this one.
    const int latest = SchemaInstaller::LatestVersion();
    Exec("INSERT INTO " + db + "DB_SCHEMA_VERSION (VERSION) VALUES (?)", {latest});
    auto collation = [&](const char* table, const char* column) {
        return Scalar(
                   "SELECT COLLATION_NAME FROM information_schema.COLUMNS WHERE "
                   "TABLE_SCHEMA = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?",
                   {name, table, column})
            .toString();
    };
    Exec("INSERT INTO " + db + "OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Hesap')");
    // In account 1 these two company names, and below the two product names, differ only by case
    // and become one name under the new collation; account 2's copy clashes with nothing.
    Exec("INSERT INTO " + db +
         "OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES "
         "(1, 1, 'Karadeniz Gıda'), (1, 2, 'KARADENİZ GIDA'), (2, 1, 'KARADENİZ GIDA')");
    Exec("INSERT INTO " + db +
         "OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI) VALUES (1, 1, 'İncir'), (1, 2, 'incir')");

    // Each refused upgrade must name the clashing kind of name and account 1, record no version 4
    // and leave both sampled columns on the old collation, so nothing was converted.
    auto refused = [&](const char* what) {
        try {
            installer.Upgrade();
            ADD_FAILURE() << "the upgrade merged two names";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("Aynı sayılan adlar var")) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(what))) << e.what();
            EXPECT_TRUE(e.message().contains("hesap 1")) << e.what();
        }
        EXPECT_EQ(
            Scalar("SELECT COUNT(*) FROM " + db + "DB_SCHEMA_VERSION WHERE VERSION = 4").toInt(),
            0);
        EXPECT_EQ(collation("OS_KULLANICI", "T_ADISOYADI"), "utf8mb4_uca1400_turkish_nopad_as_ci");
        EXPECT_EQ(collation("OS_FIRMA", "T_FIRMA_ADI"), "utf8mb4_uca1400_turkish_nopad_as_ci");
    };
    refused("firma adı");
    // Renaming company 2 clears the company clash; the products still clash, so the next refusal
    // names them.
    Exec("UPDATE " + db + "OS_FIRMA SET T_FIRMA_ADI = 'KARADENİZ GIDA 2' WHERE T_FIRMAID = 2");
    refused("ürün adı");
    Exec("UPDATE " + db + "OS_URUN SET T_URUN_ADI = 'İncir (kuru)' WHERE T_URUNID = 2");
    // With both clashes gone the upgrade applies at least one version and records 4;
    // CurrentVersion then reports the latest, and another call applies nothing.
    EXPECT_GE(installer.Upgrade(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + db + "DB_SCHEMA_VERSION WHERE VERSION = 4").toInt(),
              1);
    EXPECT_EQ(installer.CurrentVersion(), latest);
    EXPECT_EQ(installer.Upgrade(), 0);

    // Counts collated columns outside the new collation, leaving out T_MAILADRES and T_SIFRE; none
    // may remain, and those two must be binary so they compare byte for byte.
    const QVariant asCi = Scalar(
        "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? "
        "AND COLLATION_NAME IS NOT NULL AND COLLATION_NAME <> "
        "'utf8mb4_uca1400_turkish_nopad_ai_ci' AND COLUMN_NAME NOT IN ('T_MAILADRES', 'T_SIFRE')",
        {name});
    EXPECT_EQ(asCi.toInt(), 0);
    EXPECT_EQ(collation("OS_KULLANICI", "T_MAILADRES"), "utf8mb4_bin");
    EXPECT_EQ(collation("OS_KULLANICI", "T_SIFRE"), "utf8mb4_bin");
    EXPECT_EQ(Scalar("SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA "
                     "WHERE SCHEMA_NAME = ?",
                     {name})
                  .toString(),
              "utf8mb4_uca1400_turkish_nopad_ai_ci");
    // The lower-case search finds account 1's 'Karadeniz Gıda' and account 2's 'KARADENİZ GIDA':
    // two rows.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + db + "OS_FIRMA WHERE T_FIRMA_ADI = 'karadeniz gıda'")
                  .toInt(),
              2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + db + "VIEW_OS_FIRMA_BORCALACAK").toInt(), 3);
    EXPECT_THROW(
        Exec("INSERT INTO " + db +
             "OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (1, 3, 'karadeniz gıda')"),
        DbError);
    Exec(QStringLiteral("DROP DATABASE `%1`").arg(name));
}

TEST_F(SchemaTest, NamesSortInTurkishAlphabeticalOrder) {
    const QStringList names{"Zeytin", "Çınar", "Ilgın",  "Işık", "İpek", "Cam",
                            "Şeker",  "Su",    "Ödemiş", "Ova",  "Ümit", "Un"};
    int id = 0;
    for (const QString& n : names) AddCompany(1, ++id, n);
    QStringList sorted;
    QSqlQuery q(QSqlDatabase::database(AdminConnection()));
    ASSERT_TRUE(q.exec("SELECT T_FIRMA_ADI FROM OS_FIRMA ORDER BY T_FIRMA_ADI"));
    while (q.next()) sorted << q.value(0).toString();
    EXPECT_EQ(sorted, (QStringList{"Cam", "Çınar", "Ilgın", "Işık", "İpek", "Ova", "Ödemiş", "Su",
                                   "Şeker", "Un", "Ümit", "Zeytin"}));
}

// Numbers 1 to 10 are stored as text with T_FATURANO_MANUELMI 1; MAX over T_FATURANO_SAYI must be
// 10, compared as a number, where as text '9' would win, so the next is 11.
TEST_F(SchemaTest, GeneratedInvoiceNumbersGrowNumericallyPastNine) {
    AddCompany(1, 1, "Ada");
    for (int n = 1; n <= 10; ++n)
        Exec(
            "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURANO_MANUELMI, "
            "T_FATURATAR, T_FIRMAID) VALUES (1, ?, 1, ?, 1, '2024-12-01', 1)",
            {n, QString::number(n)});
    // A typed number, however large, does not move the generated sequence.
    Exec(
        "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURANO_MANUELMI, "
        "T_FATURATAR, T_FIRMAID) VALUES (1, 11, 1, '99A', 0, '2024-12-01', 1)");
    // The filter on T_FATURANO_MANUELMI = 1 leaves out '99A', which carries the flag 0.
    EXPECT_EQ(Scalar("SELECT MAX(T_FATURANO_SAYI)+1 FROM OS_FATURA WHERE T_HESAPID = 1 "
                     "AND T_FATURANO_MANUELMI = 1 AND T_AKTIF = 1")
                  .toLongLong(),
              11);
}

TEST_F(SchemaTest, UpgradeOfAnInstalledDatabaseAppliesNothing) {
    SchemaInstaller installer(AdminConnection(), DatabaseName());
    EXPECT_EQ(installer.CurrentVersion(), SchemaInstaller::LatestVersion());
    EXPECT_EQ(installer.Upgrade(), 0);
    EXPECT_GE(SchemaInstaller::LatestVersion(), 2);
}

// A statement ends at a semicolon closing a line, which is dropped: the leading whole-line comment
// goes, the inline -- comment stays, the quoted 'a;b' is not split, and the last statement needs
// no semicolon.
TEST(SchemaText, StatementsSplitAtLineEndSemicolonsAndSkipComments) {
    const QStringList s = SchemaInstaller::SplitStatements(
        "-- head\nCREATE TABLE A (\n  X INT -- inline kept\n);\n\nINSERT INTO A VALUES "
        "('a;b');\nSELECT 1");
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], "CREATE TABLE A (\n  X INT -- inline kept\n)");
    EXPECT_EQ(s[1], "INSERT INTO A VALUES ('a;b')");
    EXPECT_EQ(s[2], "SELECT 1");
}

}  // namespace
