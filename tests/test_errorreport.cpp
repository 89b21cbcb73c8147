// An error no handler caught ends that handler only: it is shown and the program goes on.
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "app/application.h"
#include "data/dberror.h"
#include "data/gerekli.h"
#include "data/query.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

// DbTest supplies the connection, the shared `data_` queries and the `Exec` and `Scalar` helpers;
// this fixture adds nothing but a suite name for the tests that need a database.
class ErrorReportTest : public DbTest {};

// A statement on a missing table fails inside a click handler: exactly one critical message must
// be recorded, and `reachedEnd` must stay false, so the failure left the handler at `Open` instead
// of running on. A second click then proves events are still dispatched.
TEST_F(ErrorReportTest, FailedStatementInAHandlerIsShownAndTheRestOfTheHandlerSkipped) {
    MessageRecorder messages;
    QPushButton button;
    bool reachedEnd = false;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // Closing and clearing the shared query first leaves this one statement as its whole text,
        // which the detail's ending is compared with below.
        Query& q = data_->UniSQL;
        q.Close();
        q.Clear();
        q.Add("SELECT * FROM NO_SUCH_TABLE");
        q.Open();
        reachedEnd = true;
    });
    // The click is delivered synchronously, so the handler has run and the message is recorded by
    // the time this returns.
    QTest::mouseClick(&button, Qt::LeftButton);
    // ASSERT stops here when nothing was recorded, before the `[0]` accesses below.
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Critical);
    // Turkish for the user; the server's words and the statement for whoever finds the fault.
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("Veritabanı işlemi tamamlanamadı. Tekrar deneyiniz; sorun sürerse "
                             "ayrıntıları sistem yöneticinize iletiniz."));
    // This checks the server's own wording of the error, so it depends on the server's message
    // text.
    EXPECT_TRUE(messages.Messages()[0].detail.contains("NO_SUCH_TABLE' doesn't exist"))
        << messages.Messages()[0].detail.toStdString();
    // The detail is laid out as the server message, a blank line, then the statement, the same
    // layout the table test checks.
    EXPECT_TRUE(messages.Messages()[0].detail.endsWith("\n\nSELECT * FROM NO_SUCH_TABLE"));
    EXPECT_FALSE(reachedEnd);

    // The program goes on: the next click runs again.
    QTest::mouseClick(&button, Qt::LeftButton);
    // One more message for one more click: the first failure left nothing behind that blocks later
    // handlers.
    EXPECT_EQ(messages.Messages().size(), 2);
}

// For each server error given as a code and message, `ClassifyDbError` must pick the expected
// class and `ErrorReportFor` the user's line; a case whose `line` is null reuses the line of the
// nearest earlier case that has one, so each class's text is written once.
TEST(ErrorReport, EachClassOfServerErrorHasItsTurkishLine) {
    // `server` is the server's message; `failure` is the expected class; `line` is the user text,
    // or null to keep the previous one.
    const struct {
        int code;
        const char* server;
        DbFailure failure;
        const char* line;
    } cases[] = {
        {1406, "Data too long for column 'T_FIRMA_ADI' at row 1", DbFailure::DataTooLong,
         "Girilen bir bilgi alanına sığmayacak kadar uzun; kayıt yapılmadı. Bilgiyi kısaltıp "
         "tekrar deneyiniz."},
        {1205, "Lock wait timeout exceeded; try restarting transaction", DbFailure::LockWait,
         "Aynı hesapta başka bir kullanıcı kayıt yapıyor; lütfen biraz sonra tekrar deneyiniz."},
        {1213, "Deadlock found when trying to get lock", DbFailure::Deadlock,
         "Kayıt, aynı anda yapılan başka bir kayıtla çakıştı ve yapılmadı. Lütfen tekrar "
         "deneyiniz."},
        {1114, "The table 'OS_FATURA' is full", DbFailure::StorageFull,
         "Sunucunun diski ya da tablosu dolu; işlem yapılamadı. Sistem yöneticinize haber "
         "veriniz."},
        {1021, "Disk full (/var/tmp); waiting for someone to free some space",
         DbFailure::StorageFull, nullptr},
        {3, "Error writing file './system/OS_FATURA.ibd' (Errcode: 28)", DbFailure::StorageFull,
         nullptr},
        {28, "No space left on device", DbFailure::StorageFull, nullptr},
        {1030, "Got error 28 \"No space left on device\" from storage engine InnoDB",
         DbFailure::StorageFull, nullptr},
        {1030, "Got error 168 from storage engine InnoDB", DbFailure::General, nullptr},
        {2006, "Server has gone away", DbFailure::ConnectionLost,
         "Sunucuya ulaşılamıyor; işlem yapılamadı. Ağ bağlantınızı kontrol edip biraz sonra "
         "tekrar deneyiniz."},
        {2013, "Lost connection to server during query", DbFailure::ConnectionLost, nullptr},
        {2002, "Can't connect to local server through socket", DbFailure::ConnectionLost, nullptr},
        {2003, "Can't connect to server on 'db' (111)", DbFailure::ConnectionLost, nullptr},
        {2055, "Lost connection to server at 'reading initial communication packet'",
         DbFailure::ConnectionLost, nullptr},
        {1927, "Connection was killed", DbFailure::ConnectionLost, nullptr},
        {1053, "Server shutdown in progress", DbFailure::ConnectionLost, nullptr},
        {4031, "The client was disconnected by the server because of inactivity",
         DbFailure::ConnectionLost, nullptr},
        {1062, "Duplicate entry '1-5' for key 'PRIMARY'", DbFailure::DuplicateKey,
         "Aynı bilgilerle kayıtlı başka bir kayıt var; kayıt yapılmadı. Listeyi yenileyip "
         "kontrol ediniz."},
        {1044, "Access denied for user 'dovra_vt'@'%' to database 'x'", DbFailure::AccessDenied,
         "Veritabanı kullanıcısının bu işlem için yetkisi yok. Sistem yöneticinize haber "
         "veriniz."},
        {1045, "Access denied for user 'dovra_vt'@'localhost' (using password: YES)",
         DbFailure::AccessDenied, nullptr},
        {1142, "DROP command denied to user 'dovra_vt'", DbFailure::AccessDenied, nullptr},
        {1143, "SELECT command denied to user 'dovra_vt' for column", DbFailure::AccessDenied,
         nullptr},
        {1064, "You have an error in your SQL syntax", DbFailure::General,
         "Veritabanı işlemi tamamlanamadı. Tekrar deneyiniz; sorun sürerse ayrıntıları sistem "
         "yöneticinize iletiniz."},
    };
    // Holds the most recent non-null line across iterations, so it can still hold another class's
    // line when a General case without a line comes up.
    QString line;  // a class's line, given at its first case
    for (const auto& c : cases) {
        const DbError e(QString::fromUtf8(c.server), QStringLiteral("INSERT ..."), c.code);
        // Both code and message count: the two 1030 cases differ only in message text, and the one
        // carrying error 28 and "No space left on device" is StorageFull while error 168 is
        // General.
        EXPECT_EQ(ClassifyDbError(c.code, e.message()), c.failure) << c.code << c.server;
        if (c.line) line = QString::fromUtf8(c.line);
        const ErrorReport report = ErrorReportFor(e);
        // The text is checked for every non-General case and for General cases with their own
        // line; the 1030 case with error 168 is skipped because `line` still holds the StorageFull
        // text from the case before it.
        if (ClassifyDbError(c.code, e.message()) != DbFailure::General || c.line) {
            EXPECT_EQ(report.text, line) << c.code;
        }
        // Every class gets the same detail layout: server message, blank line, statement.
        EXPECT_EQ(report.detail, QString::fromUtf8(c.server) + "\n\nINSERT ...") << c.code;
    }
    // The same lost-connection code that gives the connection-lost line above, once marked as an
    // unfinished write on COMMIT, gives `kUnfinishedWriteText` in its place.
    DbError cut(QStringLiteral("Lost connection to server during query"), "COMMIT", 2013);
    cut.SetUnfinishedWrite();
    EXPECT_EQ(ErrorReportFor(cut).text, kUnfinishedWriteText);
    // Pins the constant's wording, so editing the text shows up here as well.
    EXPECT_EQ(kUnfinishedWriteText,
              QStringLiteral("Sunucu bağlantısı koptu; son kayıt tamamlanmamış olabilir. "
                             "Listeyi yenileyip kontrol ediniz."));
}

// The real server must raise errors that `ClassifyDbError` sorts as the table expects; each
// statement is meant to fail, and `DROP TABLE` expecting AccessDenied means the test connection
// lacks that right.
TEST_F(ErrorReportTest, TheServerSaysWhatTheClassesExpect) {
    // One account and one company give the UPDATE a row to overflow and the INSERT a key (1, 1) to
    // collide with.
    Exec("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Hesap')");
    Exec("INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (1, 1, 'Ada')");
    const struct {
        const char* statement;
        DbFailure failure;
    } cases[] = {
        {"UPDATE OS_FIRMA SET T_TEL = REPEAT('9', 500) WHERE T_FIRMAID = 1",
         DbFailure::DataTooLong},
        {"INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) VALUES (1, 1, 'Eş')",
         DbFailure::DuplicateKey},
        {"DROP TABLE OS_FIRMA", DbFailure::AccessDenied},
        {"SELEC 1", DbFailure::General},
    };
    for (const auto& c : cases) {
        // `UniGonder` runs the statements through `Execute`, since none of them returns rows.
        Query& g = data_->UniGonder;
        g.Close();
        g.Clear();
        g.Add(QString::fromUtf8(c.statement));
        // `Execute` has to throw `DbError` for each case; returning normally is a failure of its
        // own.
        try {
            g.Execute();
            ADD_FAILURE() << "accepted: " << c.statement;
        } catch (const DbError& e) {
            // On a mismatch the native code and message are printed, which is what the table above
            // would need to learn.
            EXPECT_EQ(ClassifyDbError(e.nativeCode(), e.message()), c.failure)
                << c.statement << " -> " << e.nativeCode() << " " << e.message().toStdString();
        }
    }
}

// Buttons are compared with their '&' mnemonic markers removed, since the translated texts may
// carry them.
TEST(QtTurkish, StandardDialogsSpeakTurkish) {
    // The program's application object loads Qt's own Turkish catalogue.
    QMessageBox box(QMessageBox::Question, "Tavlora", "Soru", QMessageBox::Yes | QMessageBox::No);
    // A detailed text adds a details button to the box; exactly one button's text must contain
    // "Ayrıntı".
    box.setDetailedText("ayrıntı");
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Evet"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Hayır"));
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text().remove('&');
    EXPECT_EQ(texts.filter(QStringLiteral("Ayrıntı")).size(), 1) << texts.join('|').toStdString();
    QMessageBox ok(QMessageBox::Information, "Tavlora", "Bilgi", QMessageBox::Ok);
    EXPECT_EQ(ok.button(QMessageBox::Ok)->text().remove('&'), QStringLiteral("Tamam"));
}

// The pattern checks only the shape, four dot-separated groups of one to three digits, not that
// each group is at most 255.
TEST(MachineHelpers, AddressIsDottedAndNameIsNotEmpty) {
    EXPECT_FALSE(MakineAdi().isEmpty());
    EXPECT_TRUE(QRegularExpression("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$")
                    .match(MakineIpAdresi())
                    .hasMatch())
        << MakineIpAdresi().toStdString();
}

// `InternetVarMi` answers from whatever probe `SetInternetProbe` installed, so the test can fix
// both answers without a network.
TEST(MachineHelpers, InternetProbeCanBeReplaced) {
    SetInternetProbe([] { return false; });
    EXPECT_FALSE(InternetVarMi());
    SetInternetProbe([] { return true; });
    EXPECT_TRUE(InternetVarMi());
    // An empty function goes in last, so neither test lambda stays installed for later tests.
    SetInternetProbe({});
}

}  // namespace
