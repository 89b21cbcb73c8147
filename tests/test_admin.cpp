// tavlora-admin against the test run's server, on a database of its own.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/gerekli.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::TestSocket;

namespace {

using Result = tavlora::testing::AdminResult;

// Each test drives the admin tool against one database and checks the tool's effects through a
// separate root connection named "admin-check". It never goes through the tool's own output.
class AdminTest : public ::testing::Test {
protected:
    // The process id keeps test binaries that share the server apart. For example, pid 4242 gives
    // t_admin_4242. Every call returns the same name, so the SQL text built in the tests names the
    // database the tool wrote to.
    static QString Db() {
        return QStringLiteral("t_admin_%1").arg(QCoreApplication::applicationPid());
    }

    // The tool is pointed at Db(). The returned Result carries the exit code and the captured out
    // and err text that the assertions read.
    Result Admin(const QStringList& args) { return tavlora::testing::RunAdminOn(Db(), args); }

    // The named connection is opened once for the whole suite, as root over the test server's Unix
    // socket. SetUp and Scalar later look it up by name, so it must exist before any test runs.
    static void SetUpTestSuite() {
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "admin-check");
        db.setHostName("localhost");
        db.setUserName("root");
        db.setConnectOptions("UNIX_SOCKET=" + TestSocket());
        ASSERT_TRUE(db.open());
    }

    // Every test installs from nothing.
    void SetUp() override {
        // The result is not checked. IF EXISTS makes the very first test, on a server without the
        // database, behave like the later ones.
        QSqlQuery(QSqlDatabase::database("admin-check")).exec("DROP DATABASE IF EXISTS " + Db());
    }

    // Scalar gives the first column of the first row. With no row it returns an invalid QVariant,
    // which toInt turns into 0 and toString into an empty string.
    QVariant Scalar(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database("admin-check"));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_F(AdminTest, InstallsUsersAccountsAndLinksAndRefusesBadInput) {
    Result r = Admin({"install"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A plain install leaves the user table empty; the demo user only comes with --demo.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI").toInt(), 0)
        << "no demo unless asked";
    EXPECT_EQ(Scalar("SELECT T_VERSIYON FROM " + Db() +
                     ".DOVRA_MODUL_VERSIYON WHERE T_MODUL = 7 AND T_AKTIF = 1")
                  .toString(),
              kProgramVersion);
    // A second install is an upgrade with nothing to do.
    r = Admin({"install"});
    ASSERT_EQ(r.code, 0);
    // A row count of exactly one shows that the repeated install recorded no second version row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".DOVRA_MODUL_VERSIYON").toInt(), 1);

    // The mail has capitals, including the Turkish Ö, and the password contains a space and
    // non-ASCII letters. This checks how both are normalised and stored.
    r = Admin({"add-user", "--mail", "Ayşe.Yılmaz@Örnek.COM", "--password", "Gizli şifre", "--name",
               "Ayşe"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The stored mail is lower-cased, for example Örnek.COM becomes örnek.com.
    EXPECT_EQ(Scalar("SELECT T_MAILADRES FROM " + Db() + ".OS_KULLANICI").toString(),
              "ayşe.yılmaz@örnek.com");
    // The password column holds SifreOzeti's digest, not the typed text.
    EXPECT_EQ(Scalar("SELECT T_SIFRE FROM " + Db() + ".OS_KULLANICI").toString(),
              SifreOzeti("Gizli şifre"));
    // This pins the digest of one fixed input, so any change to SifreOzeti's output fails here
    // even when the stored and computed digests still agree.
    EXPECT_EQ(SifreOzeti("demo1234"), "6e9bece1914809fb8493146417e722f6");

    // The apostrophe in the name checks that the tool quotes account names in its SQL.
    ASSERT_EQ(Admin({"add-account", "--name", "O'Brien Ticaret"}).code, 0);
    ASSERT_EQ(Admin({"add-account", "--name", "Ege Gıda"}).code, 0);
    r = Admin(
        {"link", "--mail", "ayşe.yılmaz@örnek.com", "--account", "O'Brien Ticaret", "--role", "2"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The --role value is stored as given in T_TUR.
    EXPECT_EQ(Scalar("SELECT T_TUR FROM " + Db() + ".OS_KULLANICI_HESAP").toInt(), 2);

    r = Admin({"list"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("O'Brien Ticaret")) << r.out.toStdString();

    struct Bad {
        QStringList args;
    };
    // The cases are: a mail already taken, a malformed mail, a missing password, an account
    // without a name, a link to an unknown user, a link to an unknown account, and an unknown
    // command.
    const Bad bad[] = {
        {{"add-user", "--mail", "ayşe.yılmaz@örnek.com", "--password", "x"}},  // taken
        {{"add-user", "--mail", "not-a-mail", "--password", "x"}},
        {{"add-user", "--mail", "b@c.com"}},
        {{"add-account"}},
        {{"link", "--mail", "nobody@x.com", "--account", "Ege Gıda"}},
        {{"link", "--mail", "ayşe.yılmaz@örnek.com", "--account", "Yok"}},
        {{"frobnicate"}},
    };
    for (const Bad& b : bad) {
        r = Admin(b.args);
        // The joined arguments are printed so a failure names the case.
        EXPECT_NE(r.code, 0) << b.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Nothing half-written by the refused commands.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_HESAP").toInt(), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI_HESAP").toInt(), 1);
}

// The demo user comes with the demo book, written once however often install runs.
TEST_F(AdminTest, DemoInstallSeedsTheDemoBookOnce) {
    // The same checks run after each of two installs. Equal counts the second time show the demo
    // data is not added again.
    for (int run = 0; run < 2; ++run) {
        const Result r = Admin({"install", "--demo"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI").toInt(), 1);
        // These are fixed sizes of the demo data. Invoices are only checked as at least ten.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_FIRMA").toInt(), 12);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_URUN").toInt(), 12);
        EXPECT_GE(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_FATURA").toInt(), 10);
    }
}

// Account names compare as the server compares them (Turkish letter case);
// a second account of a taken name is added only when asked for, and then
// reached by its id.
TEST_F(AdminTest, AccountNamesAreUniqueUnlessAskedAndLinksTakeAnId) {
    ASSERT_EQ(Admin({"install"}).code, 0);
    ASSERT_EQ(Admin({"add-user", "--mail", "can@ornek.com.tr", "--password", "x"}).code, 0);
    Result r = Admin({"add-account", "--name", "Işık Gıda Pazarlama"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(Admin({"add-account", "--name", "Bilgi Kırtasiye"}).code, 0);
    const QString accounts = "SELECT COUNT(*) FROM " + Db() + ".OS_HESAP";
    // The count is taken after both accounts exist, so the final check counts only the rows added
    // by the loop.
    const int before = Scalar(accounts).toInt();

    struct Case {
        const char* name;
        bool taken;
    };
    // Taken names differ only in letter case under Turkish rules. Names with a different letter,
    // or with a suffix, are new.
    const Case cases[] = {
        {"Işık Gıda Pazarlama", true},
        {"IŞIK GIDA PAZARLAMA", true},
        {"ışık gıda pazarlama", true},
        {"Isik Gida Pazarlama", false},  // ı and i are different letters
        {"Işık Gıda Pazarlama A.Ş.", false},
        {"BİLGİ KIRTASİYE", true},  // İ is the capital of i
        {"bilgi kırtasiye", true},
        {"BILGI KIRTASIYE", false},  // I is the capital of ı
    };
    int added = 0;
    for (const Case& c : cases) {
        r = Admin({"add-account", "--name", c.name});
        if (c.taken) {
            // Exit code 2 together with the --allow-duplicate hint marks a name refusal rather
            // than another failure.
            EXPECT_EQ(r.code, 2) << c.name;
            EXPECT_TRUE(r.err.contains("--allow-duplicate")) << r.err.toStdString();
        } else {
            EXPECT_EQ(r.code, 0) << c.name << r.err.toStdString();
            ++added;
        }
    }
    // Only the three cases marked false add a row, so the table grows by exactly three.
    EXPECT_EQ(Scalar(accounts).toInt(), before + added);

    r = Admin({"add-account", "--name", "IŞIK GIDA PAZARLAMA", "--allow-duplicate"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Both accounts match this name under the server's comparison, so MAX picks the newer id, the
    // duplicate just added.
    const int second = Scalar("SELECT MAX(T_HESAPID) FROM " + Db() +
                              ".OS_HESAP WHERE T_HESAP_ADI = 'IŞIK GIDA PAZARLAMA'")
                           .toInt();
    // With two accounts of that name, linking by name is refused with code 2 and a pointer to
    // --account-id.
    r = Admin({"link", "--mail", "can@ornek.com.tr", "--account", "Işık Gıda Pazarlama"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--account-id")) << r.err.toStdString();
    r = Admin({"link", "--mail", "can@ornek.com.tr", "--account-id", QString::number(second)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The only link row points to the duplicate, not the first account of that name.
    EXPECT_EQ(Scalar("SELECT T_HESAPID FROM " + Db() + ".OS_KULLANICI_HESAP").toInt(), second);

    // The bad extras are: an id that is not a number, zero, an id with no account, an id and a
    // name together, and neither of them.
    const QStringList badLinks[] = {
        {"--account-id", "abc"},
        {"--account-id", "0"},
        {"--account-id", "999"},
        {"--account-id", QString::number(second), "--account", "Işık Gıda Pazarlama"},
        {},
    };
    for (const QStringList& extra : badLinks) {
        r = Admin(QStringList{"link", "--mail", "can@ornek.com.tr"} + extra);
        EXPECT_EQ(r.code, 2) << extra.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Still exactly the one link made by id.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI_HESAP").toInt(), 1);
}

// Mistyped command lines are refused before anything is reached, in both languages.
TEST_F(AdminTest, MistypedCommandLinesAreRefusedInBothLanguages) {
    struct Case {
        QStringList args;
        const char* says;
    };
    // The cases are: a port that is not a number, a port of zero, a port above 65535, an unknown
    // global option, an option the command does not take, and stop given a socket without --local.
    // Each expected text is what the message must contain.
    const Case cases[] = {
        {{"--host", "db.example", "--port", "abc", "list"}, "--port"},
        {{"--host", "db.example", "--port", "0", "list"}, "--port"},
        {{"--host", "db.example", "--port", "70000", "list"}, "--port"},
        {{"--host", "db.example", "--frobnicate", "list"}, "Bilinmeyen seçenek / unknown option"},
        {{"--host", "db.example", "list", "--mail"}, "Geçersiz seçenek"},
        {{"--socket", "/nonexistent", "stop"}, "--local"},
    };
    for (const Case& c : cases) {
        // No database target is added here. Code 2 shows each line is refused while parsing, so
        // the host db.example is never contacted.
        const Result r = tavlora::testing::RunAdminCommand(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
}

TEST_F(AdminTest, NoServerGivenIsAUsageError) {
    // Without a host or socket there is nothing to connect to, which counts as a usage error (2),
    // not a runtime failure.
    const Result r = tavlora::testing::RunAdminCommand({"list"});
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(r.err.isEmpty());
}

}  // namespace
