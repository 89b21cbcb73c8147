// Offices that outgrow one server: several servers named in tavlora.ini are
// tried in order and the next one takes over after a lost connection; a
// server reached over a network can be required to speak TLS with a
// certificate of the office's own CA.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "data/config.h"
#include "data/frmdata.h"
#include "data/localserver.h"
#include "data/query.h"
#include "data/schema.h"
#include "dbtest.h"

using namespace tavlora;

namespace {

// Listening on port 0 lets the system pick a free port. The listener closes when probe goes out of
// scope, so the port is returned unused.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One server on a loopback port holding the books of "system", its account
// named after the server so a test can tell which one it reached.
struct TcpServer {
    // Each server listens only on loopback TCP at its own port, with a small buffer pool and no
    // binary log. The tls options are appended after these.
    TcpServer(const QString& dir, const QString& name, const QStringList& tls)
        : server(dir), port(FreePort()), name(name) {
        QStringList options{
            QStringLiteral("--skip-networking=0"), QStringLiteral("--bind-address=127.0.0.1"),
            QStringLiteral("--port=%1").arg(port), QStringLiteral("--innodb-buffer-pool-size=64M"),
            QStringLiteral("--skip-log-bin")};
        server.SetExtraOptions(options + tls);
    }
    // Prepare starts the server, installs the schema into "system" and grants the client user
    // access from 127.0.0.1. It then adds account 1 named after the server, which Reached() reads
    // back.
    void Prepare() {
        QString error;
        ASSERT_TRUE(server.Start(&error, 60000)) << error.toStdString();
        const QString admin = QStringLiteral("admin-") + name;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), admin);
            db.setHostName(QStringLiteral("localhost"));
            db.setUserName(QStringLiteral("root"));
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + server.SocketPath());
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            SchemaInstaller installer(admin, QStringLiteral("system"));
            installer.Upgrade();
            installer.GrantClient(QStringLiteral("127.0.0.1"));
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO `system`.OS_HESAP (T_HESAPID, "
                                              "T_HESAP_ADI) VALUES (1, '%1')")
                                   .arg(name)));
        }
        QSqlDatabase::removeDatabase(admin);
    }
    // Ends every session of the client user, as a restart of the node would.
    void DropClients() {
        const QString admin = QStringLiteral("kill-") + name;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), admin);
            db.setHostName(QStringLiteral("localhost"));
            db.setUserName(QStringLiteral("root"));
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + server.SocketPath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // All session ids are read before any KILL, so the listing query has finished before
            // the sessions are ended.
            q.exec(
                QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = "
                               "'dovra_vt'"));
            QStringList ids;
            while (q.next()) ids << q.value(0).toString();
            for (const QString& id : ids) QSqlQuery(db).exec(QStringLiteral("KILL ") + id);
        }
        QSqlDatabase::removeDatabase(admin);
    }
    // The address is host:port in the form the cluster host list parses.
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    LocalServer server;
    int port;
    QString name;
};

class ClusterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        const QString d = dir_->path();
        // Every openssl call runs in the temporary folder, so the key and certificate files land
        // there under the names passed.
        auto openssl = [&](const QStringList& args) {
            QProcess p;
            p.setWorkingDirectory(d);
            p.start(QStringLiteral("openssl"), args);
            ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0)
                << p.readAllStandardError().toStdString();
        };
        // These are self-signed CAs valid for two days with unencrypted keys. The second CA exists
        // only to have a certificate that does not sign A's.
        const QStringList ca{"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2"};
        openssl(ca + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-subj", "/CN=Ofis CA"});
        openssl(ca +
                QStringList{"-keyout", "other.key", "-out", "other.pem", "-subj", "/CN=Başka CA"});
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                 "server.csr", "-subj", "/CN=127.0.0.1"});
        // The server certificate is signed by the office CA, so a client trusting ca.pem accepts
        // it and one trusting other.pem does not.
        openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-CAcreateserial", "-out", "server.pem", "-days", "2"});
        // Only A is given TLS, so B serves as the plain server in the refusal cases.
        a_ = new TcpServer(d + "/a", "A",
                           {"--ssl-ca=" + d + "/ca.pem", "--ssl-cert=" + d + "/server.pem",
                            "--ssl-key=" + d + "/server.key"});
        b_ = new TcpServer(d + "/b", "B", {});
        a_->Prepare();
        b_->Prepare();
    }
    static void TearDownTestSuite() {
        for (TcpServer* s : {a_, b_}) {
            s->server.Stop();
            delete s;
        }
        delete dir_;
    }
    // A new FrmData per test, reset in TearDown, keeps connections from one test out of the next.
    void SetUp() override { data_ = std::make_unique<FrmData>(); }
    void TearDown() override { data_.reset(); }

    // Which server answers a statement of the program's own query layer.
    QString Reached() {
        // The query goes through the program's own connection, so any failover happens the way the
        // program would do it.
        Query q(FrmData::kConnectionName);
        q.Add(QStringLiteral("SELECT T_HESAP_ADI FROM OS_HESAP"));
        q.Open();
        return q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString();
    }
    static QString Ca(const char* name) { return dir_->filePath(QString::fromLatin1(name)); }
    // host can be a comma-separated list of servers; an empty ca means no TLS is required.
    static DbTarget Target(const QString& hosts, const QString& ca = {}) {
        DbTarget t;
        t.host = hosts;
        t.tlsCa = ca;
        return t;
    }

    static QTemporaryDir* dir_;
    static TcpServer* a_;
    static TcpServer* b_;
    std::unique_ptr<FrmData> data_;
};
QTemporaryDir* ClusterTest::dir_ = nullptr;
TcpServer* ClusterTest::a_ = nullptr;
TcpServer* ClusterTest::b_ = nullptr;

TEST_F(ClusterTest, ServersAreTriedInOrderAndTheNextTakesOverAfterALoss) {
    // Nothing listens on the first address, so the connection must skip it and land on A.
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(FreePort());
    FrmData::SetTarget(Target(closed + ", " + a_->Address() + " , " + b_->Address()));
    ASSERT_TRUE(data_->VeritabaniBaglan());
    EXPECT_EQ(Reached(), "A") << "the first server that answers";

    // Killing the client sessions on A makes the next read fail there and continue on B.
    a_->DropClients();
    EXPECT_EQ(Reached(), "B") << "a read after the loss goes on at the next server";

    // With B stopped, the search goes round the list again past the closed port to A. B is
    // restarted for the tests that follow.
    b_->server.Stop();
    EXPECT_EQ(Reached(), "A") << "round again past the closed port";
    QString error;
    ASSERT_TRUE(b_->server.Start(&error, 60000)) << error.toStdString();
}

TEST_F(ClusterTest, TlsIsUsedWithTheOfficeCaAndNeverDroppedSilently) {
    FrmData::SetTarget(Target(a_->Address(), Ca("ca.pem")));
    ASSERT_TRUE(data_->VeritabaniBaglan()) << data_->LastConnectError().message().toStdString();
    Query q(FrmData::kConnectionName);
    q.Add(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
    q.Open();
    // A non-empty Ssl_cipher shows the session really is encrypted.
    EXPECT_FALSE(q.FieldByName(QStringLiteral("Value")).AsString().isEmpty());
    data_->Disconnect();

    // A server certificate from another CA must be rejected. A server without TLS must be refused
    // too, rather than used without encryption.
    struct Case {
        const char* what;
        DbTarget target;
    } const refused[] = {
        {"a certificate of another CA", Target(a_->Address(), Ca("other.pem"))},
        {"a server without TLS", Target(b_->Address(), Ca("ca.pem"))},
    };
    for (const Case& c : refused) {
        FrmData::SetTarget(c.target);
        EXPECT_FALSE(data_->VeritabaniBaglan()) << c.what;
        EXPECT_FALSE(data_->IsConnected()) << c.what;
    }
    FrmData::SetTarget(Target(b_->Address(), Ca("ca.pem")));
    data_->VeritabaniBaglan();
    // The error for the plain server has to mention TLS, so the cause of the refusal is visible.
    EXPECT_TRUE(data_->LastConnectError().message().contains("TLS"));
}

TEST(ClusterSettings, ServerListsReadFromTheSettings) {
    // The cases show: 3306 is the default port, spaces around entries are trimmed, and empty
    // entries are skipped. "db1:abc" stays a whole host name and gets the default port.
    struct Case {
        const char* host;
        const char* servers;
    } const cases[] = {
        {"db1", "db1:3306"},
        {"db1:3307", "db1:3307"},
        {"db1, db2:3310 ,db3", "db1:3306 db2:3310 db3:3306"},
        {"db1,,db2", "db1:3306 db2:3306"},
        {"db1:abc", "db1:abc:3306"},
    };
    for (const Case& c : cases) {
        DbTarget t;
        t.host = QString::fromUtf8(c.host);
        QStringList got;
        for (const DbServer& s : ServersOf(t)) got << s.host + ":" + QString::number(s.port);
        EXPECT_EQ(got.join(' '), QString::fromUtf8(c.servers)) << c.host;
    }
    // A comma-separated value of the settings file reaches the target whole.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("tavlora"));
    {
        // The inner scope closes and flushes the file before AppSettings::Load reads it.
        QFile f(dir.filePath("tavlora/tavlora.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Database]\nHost=db1, db2:3307\nTls=/etc/ofis/ca.pem\n");
    }
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const AppSettings settings = AppSettings::Load();
    qputenv("XDG_CONFIG_HOME", saved);
    // "db1, db2:3307" arrives as one string with the space after the comma removed.
    EXPECT_EQ(settings.dbHost, "db1,db2:3307");
    EXPECT_EQ(settings.dbTlsCa, "/etc/ofis/ca.pem");
}

}  // namespace
