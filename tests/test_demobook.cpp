// The demo user's book: a small trading account that reads like a real one and
// holds together the way the program's own saves keep a book.
#include <QDate>

#include "data/schema.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::DbTest;

namespace {

class DemoBookTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SchemaInstaller installer(AdminConnection(), DatabaseName());
        installer.AddDemoData();
        account_ =
            Scalar("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAP_ADI = 'Anadolu Ticaret'").toInt();
    }
    // Every placeholder is the demo account.
    int Count(const QString& sql) {
        return Scalar(sql, QVariantList(sql.count(QLatin1Char('?')), account_)).toInt();
    }

    int account_ = 0;
};

TEST_F(DemoBookTest, HoldsCompaniesProductsInvoicesAndPayments) {
    ASSERT_GT(account_, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FIRMA WHERE T_HESAPID = ?"), 12);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_URUN WHERE T_HESAPID = ?"), 12);
    for (int kind : {0, 1}) {
        const QString tur = QString::number(kind);
        EXPECT_GE(Count("SELECT COUNT(*) FROM OS_FATURA WHERE T_HESAPID = ? AND T_TUR = " + tur), 5)
            << "invoices of kind " << kind;
        EXPECT_GE(Count("SELECT COUNT(*) FROM OS_ODEME WHERE T_HESAPID = ? AND T_TUR = " + tur), 3)
            << "payments of kind " << kind;
    }
    // Every movement falls in the last 90 days, counted from the day of installation.
    const QString oldest = QDate::currentDate().addDays(-90).toString(Qt::ISODate);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FATURA WHERE T_HESAPID = ? "
                     "AND T_FATURATAR NOT BETWEEN ? AND ?",
                     {account_, oldest, today})
                  .toInt(),
              0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_ODEME WHERE T_HESAPID = ? "
                     "AND T_ODEMETAR NOT BETWEEN ? AND ?",
                     {account_, oldest, today})
                  .toInt(),
              0);
    // Only the demo user's accounts: a second account stays empty for the user's own tries.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FIRMA WHERE T_HESAPID <> ?", {account_}).toInt(), 0);
}

TEST_F(DemoBookTest, IsConsistentTheWayTheProgramKeepsABook) {
    // The movement counter is the highest invoice or payment id, and no id is used twice.
    EXPECT_EQ(Count("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = ?"),
              Count("SELECT MAX(ID) FROM (SELECT T_FATURAID ID FROM OS_FATURA WHERE T_HESAPID = ? "
                    "UNION ALL SELECT T_ODEMEID FROM OS_ODEME WHERE T_HESAPID = ?) M"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURA F JOIN OS_ODEME O "
                    "ON O.T_HESAPID = F.T_HESAPID AND O.T_ODEMEID = F.T_FATURAID "
                    "WHERE F.T_HESAPID = ?"),
              0);
    // Every invoice has lines, all attached and saved; its amount is the sum of its lines.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURA F WHERE F.T_HESAPID = ? AND F.T_AKTIF = 1 AND "
                    "F.T_FATURATUTAR <> (SELECT IFNULL(SUM(D.T_TOPLAM_TUTAR), -1) "
                    "FROM OS_FATURADETAY D WHERE D.T_HESAPID = F.T_HESAPID "
                    "AND D.T_FATURAID = F.T_FATURAID AND D.T_AKTIF = 1)"),
              0);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM OS_FATURADETAY D WHERE D.T_HESAPID = ? AND (D.T_AKTIF <> 1 "
              "OR NOT EXISTS (SELECT 1 FROM OS_FATURA F WHERE F.T_HESAPID = D.T_HESAPID "
              "AND F.T_FATURAID = D.T_FATURAID))"),
        0);
    // Lines computed as the invoice window computes them, with the product's unit and rate.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM OS_FATURADETAY D JOIN OS_URUN U "
              "ON U.T_HESAPID = D.T_HESAPID AND U.T_URUNID = D.T_URUNID "
              "WHERE D.T_HESAPID = ? AND (D.T_BIRIMI <> U.T_BIRIMI "
              "OR D.T_KDVORAN <> CAST(U.T_KDVORAN AS SIGNED) "
              "OR D.T_TUTAR <> ROUND(D.T_MIKTAR * D.T_BIRIM_FIYAT, 2) "
              "OR D.T_KDV_TUTAR <> ROUND(D.T_MIKTAR * D.T_BIRIM_FIYAT * D.T_KDVORAN / 100, 2) "
              "OR ABS(D.T_TOPLAM_TUTAR - D.T_TUTAR - D.T_KDV_TUTAR) > 0.01 "
              "OR D.T_TOPLAM_TUTAR <= 0)"),
        0);
    // Units and rates are items of the code lists; companies of movements exist.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_URUN U WHERE U.T_HESAPID = ? AND (NOT EXISTS "
                    "(SELECT 1 FROM OS_GENELKOD G WHERE G.T_EKRAN = 'STOKBIRIM' "
                    "AND G.T_KOD = U.T_BIRIMI) OR NOT EXISTS (SELECT 1 FROM OS_GENELKOD G "
                    "WHERE G.T_EKRAN = 'KDVORANI' AND G.T_KODADI = U.T_KDVORAN))"),
              0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT T_FIRMAID FROM OS_FATURA WHERE T_HESAPID = ? "
                    "UNION ALL SELECT T_FIRMAID FROM OS_ODEME WHERE T_HESAPID = ?) M "
                    "WHERE NOT EXISTS (SELECT 1 FROM OS_FIRMA F WHERE F.T_HESAPID = ? "
                    "AND F.T_FIRMAID = M.T_FIRMAID AND F.T_AKTIF = 1)"),
              0);
    // The next generated invoice number follows the seeded ones.
    EXPECT_EQ(
        Count("SELECT MAX(T_FATURANO_SAYI) FROM OS_FATURA WHERE T_HESAPID = ? AND T_AKTIF = 1"),
        Count("SELECT COUNT(*) FROM OS_FATURA WHERE T_HESAPID = ? AND T_FATURANO_MANUELMI = 1"));
}

// Balances through the view the windows read: what each company owes or is
// owed, from its invoice lines and payments; suppliers are owed, customers owe.
TEST_F(DemoBookTest, BalancesFollowFromLinesAndPayments) {
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM OS_FIRMA F JOIN VIEW_OS_FIRMA_BORCALACAK V "
        "ON V.T_HESAPID = F.T_HESAPID AND V.T_FIRMAID = F.T_FIRMAID "
        "WHERE F.T_HESAPID = ? AND V.KALAN <> "
        "IFNULL((SELECT SUM(IF(A.T_TUR = 1, D.T_TOPLAM_TUTAR, -D.T_TOPLAM_TUTAR)) "
        "FROM OS_FATURA A JOIN OS_FATURADETAY D ON D.T_HESAPID = A.T_HESAPID "
        "AND D.T_FATURAID = A.T_FATURAID WHERE A.T_HESAPID = F.T_HESAPID "
        "AND A.T_FIRMAID = F.T_FIRMAID), 0) "
        "- IFNULL((SELECT SUM(IF(O.T_TUR = 1, O.T_ODEMETUTAR, -O.T_ODEMETUTAR)) FROM OS_ODEME O "
        "WHERE O.T_HESAPID = F.T_HESAPID AND O.T_FIRMAID = F.T_FIRMAID), 0)");
    EXPECT_EQ(Count(sql), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM VIEW_OS_FIRMA_BORCALACAK WHERE T_HESAPID = ?"), 12);
    // Suppliers (only purchases) are owed money, customers (only sales) owe it; one
    // company of each kind with a balance, and nobody paid more than was billed.
    const QString balances = QStringLiteral(
        "SELECT COUNT(*) FROM VIEW_OS_FIRMA_BORCALACAK V WHERE V.T_HESAPID = ? AND V.KALAN %1 0 "
        "AND EXISTS (SELECT 1 FROM OS_FATURA A WHERE A.T_HESAPID = V.T_HESAPID "
        "AND A.T_FIRMAID = V.T_FIRMAID AND A.T_TUR = %2)");
    EXPECT_GE(Count(balances.arg("<").arg(0)), 5);
    EXPECT_GE(Count(balances.arg(">").arg(1)), 6);
    EXPECT_EQ(Count(balances.arg(">").arg(0)), 0);
    EXPECT_EQ(Count(balances.arg("<").arg(1)), 0);
}

}  // namespace
