// tavlora-admin against the test run's server, on a database of its own.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "admin/admincommand.h"
#include "data/gerekli.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::TestSocket;

namespace {

using Result = tavlora::testing::AdminResult;

class AdminTest : public ::testing::Test {
protected:
    static QString Db() {
        return QStringLiteral("t_admin_%1").arg(QCoreApplication::applicationPid());
    }

    Result Admin(const QStringList& args) { return tavlora::testing::RunAdminOn(Db(), args); }

    static void SetUpTestSuite() {
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "admin-check");
        db.setHostName("localhost");
        db.setUserName("root");
        db.setConnectOptions("UNIX_SOCKET=" + TestSocket());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("DROP DATABASE IF EXISTS " + Db());
    }

    QVariant Scalar(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database("admin-check"));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_F(AdminTest, InstallsUsersAccountsAndLinksAndRefusesBadInput) {
    Result r = Admin({"install"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI").toInt(), 0)
        << "no demo unless asked";
    EXPECT_EQ(Scalar("SELECT T_VERSIYON FROM " + Db() +
                     ".DOVRA_MODUL_VERSIYON WHERE T_MODUL = 7 AND T_AKTIF = 1")
                  .toString(),
              kProgramVersion);
    // A second install is an upgrade with nothing to do.
    r = Admin({"install"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".DOVRA_MODUL_VERSIYON").toInt(), 1);

    r = Admin({"add-user", "--mail", "Ayşe.Yılmaz@Örnek.COM", "--password", "Gizli şifre", "--name",
               "Ayşe"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Scalar("SELECT T_MAILADRES FROM " + Db() + ".OS_KULLANICI").toString(),
              "ayşe.yılmaz@örnek.com");
    EXPECT_EQ(Scalar("SELECT T_SIFRE FROM " + Db() + ".OS_KULLANICI").toString(),
              SifreOzeti("Gizli şifre"));
    EXPECT_EQ(SifreOzeti("demo1234"), "6e9bece1914809fb8493146417e722f6");

    ASSERT_EQ(Admin({"add-account", "--name", "O'Brien Ticaret"}).code, 0);
    ASSERT_EQ(Admin({"add-account", "--name", "Ege Gıda"}).code, 0);
    r = Admin(
        {"link", "--mail", "ayşe.yılmaz@örnek.com", "--account", "O'Brien Ticaret", "--role", "2"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Scalar("SELECT T_TUR FROM " + Db() + ".OS_KULLANICI_HESAP").toInt(), 2);

    r = Admin({"list"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("O'Brien Ticaret")) << r.out.toStdString();

    struct Bad {
        QStringList args;
    };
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
        EXPECT_NE(r.code, 0) << b.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Nothing half-written by the refused commands.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_HESAP").toInt(), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_KULLANICI_HESAP").toInt(), 1);
}

TEST_F(AdminTest, NoServerGivenIsAUsageError) {
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(RunAdmin({"tavlora-admin", "list"}, o, e), 2);
    EXPECT_FALSE(err.isEmpty());
}

}  // namespace
