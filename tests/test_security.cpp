// The client's own login may do only what the windows do: whoever holds it
// cannot delete or change saved books, nor set an account's counter back.
#include "data/frmdata.h"
#include "data/query.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::DbTest;

namespace {

// Each test starts from account 1 with a counter of 5, saved invoice 5 with one saved line worth
// 30, a pending line of invoice 0 with T_AKTIF 2, payment 4, and two login rows of which only row
// 2 has a logout time.
class SecurityTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_HARDID) VALUES (1, 'Hesap', 5)");
        Exec(
            "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURATAR, "
            "T_FIRMAID, T_FATURATUTAR, T_AKTIF) VALUES (1, 5, 1, 'A1', '2026-12-01', 1, 30, 1)");
        // One saved line of invoice 5 and one pending line of user 1.
        Exec(
            "INSERT INTO OS_FATURADETAY (T_HESAPID, T_FATURAID, T_SIRA, T_URUNID, T_TOPLAM_TUTAR, "
            "T_AKTIF, T_CREATEUSER) VALUES (1, 5, 1, 1, 30, 1, 1), (1, 0, 2, 1, 12, 2, 1)");
        Exec(
            "INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, T_ODEMETAR, "
            "T_ODEMETUTAR) VALUES (1, 4, 1, 1, '2026-12-01', 10)");
        Exec(
            "INSERT INTO OS_KULLANICI_GIRIS (T_GIRISID, T_USERID, T_HESAP_ID) VALUES (1, 1, 1), "
            "(2, 1, 1)");
        Exec("UPDATE OS_KULLANICI_GIRIS SET T_CIKIS = NOW() WHERE T_GIRISID = 2");
    }

    // Runs a statement as the client; the server's error code, 0 when it ran.
    int AsClient(const QString& sql) {
        // Query runs on FrmData's connection, the client's own login, while Exec works as the
        // administrator.
        Query q(FrmData::kConnectionName);
        q.Add(sql);
        try {
            q.Execute();
            return 0;
        } catch (const DbError& e) {
            // A refusal without a server code counts as -1, so it still reads as refused.
            return e.nativeCode() ? e.nativeCode() : -1;
        }
    }
};

constexpr int kTriggerRefusal = 1644;  // SIGNAL of a trigger

TEST_F(SecurityTest, ClientCannotDestroySavedBooks) {
    // The refused statements touch saved invoice 5, its line, payment 4, the counter going down or
    // to NULL, the closed login row 2, or a table itself; the allowed ones edit pending rows,
    // raise the counter from 5 to 6 by text values, repeat that same raise, and close the open row
    // 1.
    struct Case {
        const char* sql;
        bool refused;
    } const cases[] = {
        {"DELETE FROM OS_FATURA WHERE T_HESAPID = 1 AND T_FATURAID = 5", true},
        {"UPDATE OS_FATURA SET T_FATURATUTAR = 0 WHERE T_FATURAID = 5", true},
        {"DELETE FROM OS_FATURADETAY WHERE T_FATURAID = 5", true},
        {"UPDATE OS_FATURADETAY SET T_TOPLAM_TUTAR = 0 WHERE T_FATURAID = 5", true},
        {"UPDATE OS_FATURADETAY SET T_FATURAID = 0, T_AKTIF = 2 WHERE T_FATURAID = 5", true},
        {"DELETE FROM OS_ODEME WHERE T_ODEMEID = 4", true},
        {"UPDATE OS_ODEME SET T_ODEMETUTAR = 0 WHERE T_ODEMEID = 4", true},
        {"UPDATE OS_HESAP SET T_HARDID = 4 WHERE T_HESAPID = 1", true},
        {"UPDATE OS_HESAP SET T_HARDID = NULL WHERE T_HESAPID = 1", true},
        {"UPDATE OS_HESAP SET T_HESAP_ADI = 'x' WHERE T_HESAPID = 1", true},
        {"UPDATE OS_KULLANICI_GIRIS SET T_CIKIS = NOW() WHERE T_GIRISID = 2", true},
        {"UPDATE OS_KULLANICI_GIRIS SET T_USERID = 9 WHERE T_GIRISID = 1", true},
        {"DELETE FROM OS_KULLANICI_GIRIS WHERE T_GIRISID = 1", true},
        {"DROP TABLE OS_ODEME", true},
        // What the windows do stays allowed.
        {"UPDATE OS_FATURADETAY SET T_MIKTAR = 2 WHERE T_FATURAID = 0 AND T_AKTIF = 2", false},
        {"UPDATE OS_HESAP SET T_HARDID = '6' WHERE T_HESAPID = '1'", false},
        {"UPDATE OS_HESAP SET T_HARDID = '6' WHERE T_HESAPID = '1'", false},
        {"UPDATE OS_KULLANICI_GIRIS SET T_CIKIS = NOW() WHERE T_GIRISID = 1", false},
        {"DELETE FROM OS_FATURA WHERE T_HESAPID = 1 AND T_AKTIF = 2 AND T_FATURAID = 0", false},
        {"DELETE FROM OS_FATURADETAY WHERE T_HESAPID = 1 AND T_AKTIF = 2 AND T_FATURAID = 0",
         false},
    };
    for (const auto& c : cases) {
        // Any non-zero code counts as a refusal here; the code itself is checked in the next test.
        const int code = AsClient(QString::fromUtf8(c.sql));
        if (c.refused)
            EXPECT_NE(code, 0) << c.sql;
        else
            EXPECT_EQ(code, 0) << c.sql;
    }
    // Read back as administrator: invoice 5 and its line total of 30 survive, payment 4 remains,
    // the counter holds the 6 of the allowed raise, and both login rows remain.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_FATURA WHERE T_FATURAID = 5").toInt(), 1);
    EXPECT_EQ(
        Scalar("SELECT SUM(T_TOPLAM_TUTAR) FROM OS_FATURADETAY WHERE T_FATURAID = 5").toDouble(),
        30.0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_ODEME").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1").toInt(), 6);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_KULLANICI_GIRIS").toInt(), 2);
}

// Lowering the counter from 5 to 0 must reach the client as the trigger's SIGNAL code, with its
// Turkish text as the message.
TEST_F(SecurityTest, RefusalsByTriggerSayWhatInTurkish) {
    Query q(FrmData::kConnectionName);
    q.Add(QStringLiteral("UPDATE OS_HESAP SET T_HARDID = 0 WHERE T_HESAPID = 1"));
    try {
        q.Execute();
        FAIL() << "counter set back";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), kTriggerRefusal);
        EXPECT_EQ(e.message(), QStringLiteral("Hareket sayacı geri alınamaz."));
    }
}

// Restores and support work as the administrator, whom the refusals do not bind.
TEST_F(SecurityTest, AdministratorIsNotBound) {
    // Lines go before their invoice, and the counter drops to 0, all accepted for the
    // administrator.
    Exec("DELETE FROM OS_FATURADETAY WHERE T_FATURAID = 5");
    Exec("DELETE FROM OS_FATURA WHERE T_FATURAID = 5");
    Exec("UPDATE OS_HESAP SET T_HARDID = 0 WHERE T_HESAPID = 1");
    EXPECT_EQ(Scalar("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1").toInt(), 0);
}

}  // namespace
