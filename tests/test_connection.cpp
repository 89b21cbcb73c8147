// A lost connection and a held row lock, played against the real server: the
// server kills the client's session, or another session holds the account's row.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/oturum.h"
#include "data/transaction.h"
#include "dbtest.h"
#include "forms/ufirmaislemleri.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

// The text shown when no session can be opened at all.
const QString kServerGone = QStringLiteral(
    "Sunucuya ulaşılamıyor; işlem yapılamadı. Ağ bağlantınızı kontrol edip biraz sonra tekrar "
    "deneyiniz.");
// The text shown when a save waits too long for the account's row.
const QString kAnotherUserSaving = QStringLiteral(
    "Aynı hesapta başka bir kullanıcı kayıt yapıyor; lütfen biraz sonra tekrar deneyiniz.");

// Fixture with one account whose T_HARDID serves as a counter. Tests write it through the client's
// connection and read it through the test's own session, so a lost write shows as an unchanged 0.
class ConnectionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec(
            QStringLiteral("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_HARDID) VALUES "
                           "(1, 'Hesap', 0)"));
    }
    void TearDown() override {
        // Whatever a test left open on the administrator's session ends here.
        Exec(QStringLiteral("ROLLBACK"));
        // Sets the wait back to 10 seconds, so a shorter wait set by one test does not carry over.
        SetLockWaitSeconds(10);
        DbTest::TearDown();
    }

    // Asks the client's connection, not the test's, for its server session number.
    qint64 SessionId() {
        Query q(FrmData::kConnectionName);
        q.Add(QStringLiteral("SELECT CONNECTION_ID() ID"));
        q.Open();
        return q.FieldByName(QStringLiteral("ID")).AsInteger();
    }
    // The server ends the client's session, as a restart or an administrator would.
    void KillClientSession() { Exec(QStringLiteral("KILL %1").arg(SessionId())); }

    // Runs a single UPDATE through the client's UniGonder query. Close and Clear come first to
    // drop any earlier statement and binds.
    void SetCounter(int value) {
        Query& g = data_->UniGonder;
        g.Close();
        g.Clear();
        g.Add(QStringLiteral("UPDATE OS_HESAP SET T_HARDID = :N"));
        g.Bind(QStringLiteral("N"), value);
        g.Execute();
    }
    int Companies() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM OS_FIRMA")).toInt(); }
    int Counter() { return Scalar(QStringLiteral("SELECT T_HARDID FROM OS_HESAP")).toInt(); }

    // What `action` throws.
    template <typename Action>
    DbError Failure(Action&& action) {
        // Runs the action and returns the DbError it throws. With no throw the test is marked
        // failed and an empty error is returned, so the caller's checks can still run.
        try {
            action();
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return DbError(QString(), QString(), 0);
    }
};

TEST_F(ConnectionTest, ReadAfterTheServerDroppedTheSessionRunsAgainOnANewOne) {
    // Set before the kill, so the new session must come up with this wait too.
    SetLockWaitSeconds(3);
    const qint64 before = SessionId();
    KillClientSession();
    Query& q = data_->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("  SELECT T_HESAP_ADI, @@SESSION.innodb_lock_wait_timeout WAIT_S"));
    q.Add(QStringLiteral("  FROM OS_HESAP WHERE T_HESAPID = :ID"));
    q.Bind(QStringLiteral("ID"), 1);
    // The lost session is noticed, and the read runs again on a new one without an error.
    EXPECT_NO_THROW(q.Open());
    EXPECT_EQ(q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString(), QStringLiteral("Hesap"));
    // The new session is prepared like the first one.
    EXPECT_EQ(q.FieldByName(QStringLiteral("WAIT_S")).AsInteger(), 3);
    EXPECT_NE(SessionId(), before);
}

TEST_F(ConnectionTest, WriteCutOffIsNotSentAgainAndTheNextWriteWorks) {
    KillClientSession();
    // A write whose session was killed is not repeated: it fails as an unfinished write, and the
    // counter stays 0.
    const DbError e = Failure([&] { SetCounter(5); });
    EXPECT_TRUE(e.isConnectionLoss()) << e.nativeCode();
    EXPECT_TRUE(e.unfinishedWrite());
    EXPECT_EQ(ErrorReportFor(e).text, kUnfinishedWriteText);
    // The report's detail holds the statement that was cut off.
    EXPECT_TRUE(ErrorReportFor(e).detail.contains(QStringLiteral("UPDATE OS_HESAP")));
    EXPECT_EQ(Counter(), 0);

    // The next write opens a new session and succeeds.
    SetCounter(6);
    EXPECT_EQ(Counter(), 6);
}

TEST_F(ConnectionTest, UnitCutOffInTheMiddleLeavesNothingAndIsNotRunAgain) {
    int runs = 0;
    const DbError e = Failure([&] {
        // The session dies between the two updates of one unit.
        InTransaction(FrmData::kConnectionName, [&] {
            ++runs;
            SetCounter(1);
            KillClientSession();
            SetCounter(2);
        });
    });
    // The unit body ran once, and the first update was lost with the session, so 0 remains.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(e.unfinishedWrite());
    EXPECT_EQ(ErrorReportFor(e).text, kUnfinishedWriteText);
    EXPECT_EQ(Counter(), 0);

    InTransaction(FrmData::kConnectionName, [&] { SetCounter(3); });
    EXPECT_EQ(Counter(), 3);
}

TEST_F(ConnectionTest, CommitCutOffIsReportedAsUnfinished) {
    // The session dies after the last statement, so the loss shows at COMMIT.
    const DbError e = Failure([&] {
        InTransaction(FrmData::kConnectionName, [&] {
            SetCounter(1);
            KillClientSession();
        });
    });
    EXPECT_EQ(e.statement(), QStringLiteral("COMMIT"));
    EXPECT_TRUE(e.unfinishedWrite());
    EXPECT_EQ(ErrorReportFor(e).text, kUnfinishedWriteText);
    EXPECT_EQ(Counter(), 0);
    InTransaction(FrmData::kConnectionName, [&] { SetCounter(2); });
    EXPECT_EQ(Counter(), 2);
}

TEST_F(ConnectionTest, UnitAfterAnIdleDropStartsOnANewSession) {
    // Nothing of the unit was sent when the lost session showed: no reason to
    // bother the user.
    KillClientSession();
    EXPECT_NO_THROW(InTransaction(FrmData::kConnectionName, [&] { SetCounter(1); }));
    EXPECT_EQ(Counter(), 1);
}

TEST_F(ConnectionTest, ServerOutOfReachIsSaidAndTheNextActionWorksWhenItIsBack) {
    // Saves the target, so the real server can be restored later.
    const DbTarget saved = FrmData::Target();
    DbTarget gone = saved;
    // A socket path with no server behind it.
    gone.socket = QStringLiteral("/tmp/tavlora-no-such-server.sock");
    FrmData::SetTarget(gone);
    // Killing the session forces a reconnect, which now fails.
    KillClientSession();
    const DbError read = Failure([&] {
        Query& q = data_->UniSQL;
        q.Close();
        q.Clear();
        q.Add(QStringLiteral("SELECT T_HESAP_ADI FROM OS_HESAP"));
        q.Open();
    });
    EXPECT_EQ(ErrorReportFor(read).text, kServerGone);
    // With no session at all nothing is sent: not an unfinished write either.
    const DbError write = Failure([&] { SetCounter(4); });
    EXPECT_EQ(ErrorReportFor(write).text, kServerGone);
    const DbError unit =
        Failure([&] { InTransaction(FrmData::kConnectionName, [&] { SetCounter(5); }); });
    EXPECT_EQ(ErrorReportFor(unit).text, kServerGone);

    EXPECT_EQ(Counter(), 0);

    // With the target restored, both a single write and a unit reconnect and work.
    FrmData::SetTarget(saved);
    SetCounter(4);
    EXPECT_EQ(Counter(), 4);
    InTransaction(FrmData::kConnectionName, [&] { SetCounter(5); });
    EXPECT_EQ(Counter(), 5);
}

// Fixture for a save that meets a held account row: it fills the session Oturum and gives a fresh
// client session a one-second lock wait.
class LockWaitTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        Oturum = TOturum{};
        Oturum.HesapID = 1;
        Oturum.KullaniciID = 7;
        Oturum.UyariSuresi = 5;
        Oturum.AktifForm = QStringLiteral("FrmFirmaIslemleri");
        // The short wait the client's sessions get, shorter still for the test.
        SetLockWaitSeconds(1);
        // Reconnecting gives the client a session prepared with the one-second wait.
        ASSERT_TRUE(data_->Reconnect());
    }
};

TEST_F(LockWaitTest, SaveWhileAnotherUserHoldsTheAccountSaysSoAndWorksAfterwards) {
    // Another user's save, stopped half-way: it holds the account's row.
    Exec(QStringLiteral("START TRANSACTION"));
    Exec(QStringLiteral("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = 1 FOR UPDATE"));

    MessageRecorder messages;
    FrmFirmaIslemleri w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.E_Adi->setText(QStringLiteral("Ada Ltd."));
    // A real click on the save button, which waits one second for the row and then fails.
    QTest::mouseClick(w.BtnKaydet, Qt::LeftButton);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages.Messages()[0].text, kAnotherUserSaving);
    // The detail names the statement that waited, which holds FOR UPDATE.
    EXPECT_TRUE(messages.Messages()[0].detail.contains(QStringLiteral("FOR UPDATE")))
        << messages.Messages()[0].detail.toStdString();
    EXPECT_EQ(Companies(), 0);
    EXPECT_EQ(w.E_Adi->text(), QStringLiteral("Ada Ltd.")) << "the typed name is kept";

    // The other user's save ends; the same click saves.
    Exec(QStringLiteral("COMMIT"));
    messages.Clear();
    // The same form and the same name, with no retyping: this time the save goes through.
    QTest::mouseClick(w.BtnKaydet, Qt::LeftButton);
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(w.LblUyari->text(), QStringLiteral("Ada Ltd. Firma Bilgisi Kaydedildi."));
    EXPECT_EQ(Companies(), 1);
}

}  // namespace
