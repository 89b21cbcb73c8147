// The reliability suite: N real clients save into one account of a server this
// program starts, while the scenario kills what it kills; then the books are
// checked and one figure line per scenario is printed.
//
//   tavlora-stress [--clients N] [--saves K] [--scenario plain|kill|all|galera|full]
//   tavlora-stress client …   (started by the suite itself)
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <csignal>
#include <memory>
#include <vector>

#include "app/application.h"
#include "data/localserver.h"
#include "data/schema.h"
#include "stress.h"

using namespace tavlora;
using namespace tavlora::stress;

namespace {

// Names the root connection the suite uses to prepare and check the books.
const QString kAdmin = QStringLiteral("stress-admin");
const QString kDatabase = QStringLiteral("stres");
// The one account every client signs into and Check inspects.
constexpr qint64 kAccount = 1;

// One stdout stream shared by every report line.
QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

bool OpenAdmin(const QString& socket) {
    // An existing connection of this name is dropped first, so reopening after a server restart
    // gets a fresh handle.
    if (QSqlDatabase::contains(kAdmin)) QSqlDatabase::removeDatabase(kAdmin);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
    db.setHostName(QStringLiteral("localhost"));
    db.setUserName(QStringLiteral("root"));
    // Root connects over the given Unix socket; the suite always passes the first node's socket
    // here.
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
    if (!db.open()) {
        Out() << "admin connection: " << db.lastError().text() << Qt::endl;
        return false;
    }
    return true;
}

// Runs one statement on the admin connection; any failure ends the process with the error and the
// SQL.
void Admin(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
}

// A fresh database with one account and a user per client.
void PrepareBooks(int clients, bool overTcp) {
    // Every scenario starts from empty books in a freshly installed schema.
    Admin(QStringLiteral("DROP DATABASE IF EXISTS ") + kDatabase);
    SchemaInstaller installer(kAdmin, kDatabase);
    installer.Upgrade();
    installer.GrantClient(QStringLiteral("localhost"));
    if (overTcp) installer.GrantClient(QStringLiteral("127.0.0.1"));
    Admin(QStringLiteral("USE ") + kDatabase);
    Admin(QStringLiteral("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_IL) VALUES (?, ?, ?)"),
          {kAccount, QStringLiteral("Stres Ticaret"), QStringLiteral("İzmir")});
    for (int i = 1; i <= clients; ++i) {
        // User i signs in as k<i>@stres.test with password sifre<i>, the same values RunScenario
        // gives client i; the password is stored as its MD5 hash.
        Admin(QStringLiteral("INSERT INTO OS_KULLANICI (T_USERID, T_ADISOYADI, T_MAILADRES, "
                             "T_SIFRE, T_AKTIF, T_UYARI_SURESI) VALUES (?, ?, ?, "
                             "MD5(CONVERT(? USING utf8mb4)), 1, 5)"),
              {i, QStringLiteral("Kullanıcı %1").arg(i), QStringLiteral("k%1@stres.test").arg(i),
               QStringLiteral("sifre%1").arg(i)});
        // Links user i to the shared account.
        Admin(QStringLiteral("INSERT INTO OS_KULLANICI_HESAP (T_USERID, T_HESAPID, T_AKTIF, T_TUR) "
                             "VALUES (?, ?, 1, 1)"),
              {i, kAccount});
    }
}

// Returns the newline count of a journal, or 0 while the file does not exist yet. Box lines count
// too, so this measures activity rather than saves.
int JournalLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return int(f.readAll().count('\n'));
}

struct Scenario {
    QString name;
    bool killServer = false;  // twice during the burst (on a cluster: one node, once)
    bool killClient = false;  // the first client, mid-burst
};

// The servers a scenario runs on: one, reached through its socket, or the
// nodes of a cluster, reached over loopback ports with the clients spread
// over them (each client's list starts at another node).
struct Servers {
    QVector<LocalServer*> nodes;
    QVector<int> ports;  // empty: clients use the first node's socket
    // Admin work and checks always go through the first node.
    LocalServer& Admin() const { return *nodes.first(); }
    QStringList ClientTarget(int client) const {
        if (ports.isEmpty()) return {QStringLiteral("--socket"), nodes.first()->SocketPath()};
        QStringList hosts;
        for (int k = 0; k < ports.size(); ++k)
            hosts << QStringLiteral("127.0.0.1:%1").arg(ports[(client + k) % ports.size()]);
        return {QStringLiteral("--hosts"), hosts.join(QLatin1Char(','))};
    }
    // The server a kill hits: the only one, or a node that is not the first.
    LocalServer& Victim() const { return nodes.size() > 1 ? *nodes[1] : *nodes.first(); }
};

// Sends SIGKILL through the pid the server wrote, so the server gets no clean shutdown. An
// unreadable file or a non-positive pid kills nothing.
void KillServer(LocalServer& server) {
    QFile pidFile(server.PidPath());
    if (!pidFile.open(QIODevice::ReadOnly)) return;
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    if (pid > 0) ::kill(pid, SIGKILL);
}

// Returns 2 when a server cannot be reached or restarted, 1 when a client failed to finish or
// faults were found, and 0 otherwise.
int RunScenario(const Servers& servers, const Scenario& s, int clients, int saves) {
    if (!OpenAdmin(servers.Admin().SocketPath())) return 2;
    PrepareBooks(clients, !servers.ports.isEmpty());
    QTemporaryDir dir;
    // Setting TAVLORA_STRESS_KEEP keeps the journals and client output for inspection.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("TAVLORA_STRESS_KEEP"));
    QVector<QProcess*> procs;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= clients; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Clients run their windows on the offscreen platform, so no display is needed.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(dir.filePath(QStringLiteral("out%1.txt").arg(i)));
        p->setStandardErrorFile(dir.filePath(QStringLiteral("err%1.txt").arg(i)));
        const QStringList args =
            QStringList{QStringLiteral("client"), QStringLiteral("--client"), QString::number(i),
                        QStringLiteral("--saves"), QString::number(saves)} +
            servers.ClientTarget(i) +
            QStringList{
                QStringLiteral("--database"), kDatabase,
                QStringLiteral("--mail"),     QStringLiteral("k%1@stres.test").arg(i),
                QStringLiteral("--password"), QStringLiteral("sifre%1").arg(i),
                QStringLiteral("--journal"),  dir.filePath(QStringLiteral("j%1.txt").arg(i))};
        // Runs the same executable with "client" first, which takes main's client branch.
        p->start(QCoreApplication::applicationFilePath(), args);
        procs << p;
    }
    const int total = clients * saves;
    QList<double> serverKills;
    if (s.killServer)
        serverKills = servers.nodes.size() > 1 ? QList<double>{0.3} : QList<double>{0.25, 0.5};
    bool clientKilled = false;
    QList<qint64> finished;
    for (;;) {
        bool running = false;
        for (QProcess* p : procs) {
            // Waiting 20 ms per running process also paces the polling loop.
            p->waitForFinished(20);
            running |= p->state() != QProcess::NotRunning;
        }
        if (!running) break;
        int progress = 0;
        for (int i = 1; i <= clients; ++i)
            progress += JournalLines(dir.filePath(QStringLiteral("j%1.txt").arg(i)));
        // Each kill point is used once. The victim is restarted before polling goes on, and a
        // failed restart aborts the scenario.
        if (!serverKills.isEmpty() && progress >= serverKills.first() * total) {
            serverKills.removeFirst();
            LocalServer& victim = servers.Victim();
            KillServer(victim);
            QThread::msleep(300);  // the clients meet a dead server for a while
            QString error;
            if (!victim.Start(&error, 120000)) {
                Out() << "restart failed: " << error << Qt::endl;
                return 2;
            }
        }
        // The first client dies once, at half the planned total.
        if (s.killClient && !clientKilled && progress >= total / 2) {
            ::kill(pid_t(procs[0]->processId()), SIGKILL);
            clientKilled = true;
        }
    }
    const double seconds = clock.elapsed() / 1000.0;
    QVector<JournalEntry> journal;
    for (int i = 1; i <= clients; ++i) {
        QFile f(dir.filePath(QStringLiteral("j%1.txt").arg(i)));
        bool ended = false;
        if (f.open(QIODevice::ReadOnly)) {
            // Entries are numbered by the file they came from, i, which is also the client's user
            // id.
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                if (line.isEmpty()) continue;
                const JournalEntry e = ParseJournalLine(i, line);
                ended |= e.status == QLatin1String("END");
                journal << e;
            }
        }
        // Only a journal with an end line counts as finished; the first client, killed by the
        // scenario, is not reported.
        if (ended)
            finished << i;
        else if (!(s.killClient && i == 1)) {
            Out() << "client " << i << " did not finish (exit " << procs[i - 1]->exitCode()
                  << "):\n";
            QFile err(dir.filePath(QStringLiteral("err%1.txt").arg(i)));
            // Shows the last 2000 bytes of the client's error output.
            if (err.open(QIODevice::ReadOnly)) Out() << err.readAll().right(2000) << Qt::endl;
        }
    }
    // The processes are deleted only after every one of them has stopped.
    qDeleteAll(procs);
    // The admin connection is reopened, since a killed and restarted server leaves the old one
    // dead.
    if (!OpenAdmin(servers.Admin().SocketPath())) return 2;
    Admin(QStringLiteral("USE ") + kDatabase);
    const Findings f = Check(kAdmin, kAccount, journal, finished);
    Out() << f.FigureLine(s.name, clients, saves, seconds) << Qt::endl;
    // At most 20 detail lines are printed.
    for (const QString& d : f.details.mid(0, 20)) Out() << "  " << d << Qt::endl;
    const int expectedFinished = clients - (s.killClient ? 1 : 0);
    if (finished.size() < expectedFinished) return 1;
    // The run also fails when no save at all was reported done, so a run that achieved nothing
    // cannot pass.
    return f.Faults() == 0 && f.done > 0 ? 0 : 1;
}

// Same lookup the clients use: the value after the flag, or fallback.
QString Arg(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    // With "client" first, the program runs one client under the full application object;
    // otherwise it runs the suite under a console core application.
    if (raw.value(1) == QLatin1String("client")) {
        TavloraApplication app(argc, argv);
        return RunClient(raw);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Defaults to 8 clients, 500 saves each, and scenario all.
    const int clients = Arg(args, QStringLiteral("--clients"), QStringLiteral("8")).toInt();
    const int saves = Arg(args, QStringLiteral("--saves"), QStringLiteral("500")).toInt();
    const QString which = Arg(args, QStringLiteral("--scenario"), QStringLiteral("all"));

    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/tavlora-stress-XXXXXX"));
    base.setAutoRemove(!qEnvironmentVariableIsSet("TAVLORA_STRESS_KEEP"));
    const QStringList common{QStringLiteral("--innodb-buffer-pool-size=128M"),
                             QStringLiteral("--max-connections=300")};
    int result = 0;
    const bool full = which == QLatin1String("full");
    if (which != QLatin1String("galera")) {
        LocalServer server(base.path() + QStringLiteral("/one"));
        // The single server runs without a binary log.
        server.SetExtraOptions(common + QStringList{QStringLiteral("--skip-log-bin")});
        QString error;
        if (!server.Start(&error, 60000)) {
            Out() << error << Qt::endl;
            return 2;
        }
        const Servers one{{&server}, {}};
        QList<Scenario> scenarios;
        if (which == QLatin1String("plain") || which == QLatin1String("all") || full)
            scenarios << Scenario{QStringLiteral("one server"), false, false};
        if (which == QLatin1String("kill") || which == QLatin1String("all") || full)
            scenarios << Scenario{QStringLiteral("server killed twice, a client killed"), true,
                                  true};
        for (const Scenario& s : scenarios)
            result = std::max(result, RunScenario(one, s, clients, saves));
        // The admin connection is released before its server stops.
        QSqlDatabase::removeDatabase(kAdmin);
        server.Stop();
    }
    if (which == QLatin1String("galera") || full) {
        // Three nodes on loopback: client port, replication port and the two
        // transfer ports of each; the first starts the cluster, the others join it.
        const QString provider = QStringLiteral("/usr/lib/galera/libgalera_smm.so");
        // The cluster scenario needs the Galera library at this path and stops with 2 without it.
        if (!QFileInfo::exists(provider)) {
            Out() << "galera-4 is not installed (" << provider << ")" << Qt::endl;
            return 2;
        }
        std::vector<std::unique_ptr<LocalServer>> nodes;
        Servers cluster;
        // Ports derive from the process id so concurrent runs usually differ. Pid 12345 gives base
        // 26760 and client ports 26760–26762; node 2 then listens for the cluster on 26863,
        // incremental transfers on 26864 and full transfers on 26865.
        const int basePort = 24000 + int(QCoreApplication::applicationPid() % 2000) * 8;
        for (int n = 0; n < 3; ++n) {
            const int port = basePort + n;
            const int gcomm = basePort + 100 + n * 3;
            const QString nodeDir = base.path() + QStringLiteral("/node%1").arg(n + 1);
            // Each node's folders belong to the mysql user, under which the
            // node and its state transfers (an rsync daemon) run.
            {
                // The node is started once without cluster options and stopped again before its
                // folder is handed to the mysql user.
                LocalServer plain(nodeDir);
                plain.SetExtraOptions(common);
                QString error;
                if (!plain.Start(&error, 60000)) {
                    Out() << "node " << n + 1 << ": " << error << Qt::endl;
                    return 2;
                }
                plain.Stop();
                // Group and other get search permission on the base folder so the mysql user can
                // reach the node folders inside it.
                QFile::setPermissions(base.path(), QFile::permissions(base.path()) |
                                                       QFile::ExeGroup | QFile::ExeOther);
                QProcess::execute(QStringLiteral("chown"),
                                  {QStringLiteral("-R"), QStringLiteral("mysql:mysql"), nodeDir});
            }
            auto node = std::make_unique<LocalServer>(nodeDir);
            QStringList options = common;
            options << QStringLiteral("--user=mysql") << QStringLiteral("--skip-networking=0")
                    << QStringLiteral("--bind-address=127.0.0.1")
                    << QStringLiteral("--port=%1").arg(port)
                    << QStringLiteral("--binlog-format=ROW")
                    << QStringLiteral("--innodb-autoinc-lock-mode=2")
                    << QStringLiteral("--wsrep-on=ON")
                    << QStringLiteral("--wsrep-provider=") + provider
                    << QStringLiteral("--wsrep-cluster-name=tavlora-stress")
                    << QStringLiteral("--wsrep-node-address=127.0.0.1:%1").arg(gcomm)
                    << QStringLiteral(
                           "--wsrep-provider-options=gmcast.listen_addr=tcp://127.0.0.1:%1;"
                           "ist.recv_addr=127.0.0.1:%2")
                           .arg(gcomm)
                           .arg(gcomm + 1)
                    << QStringLiteral("--wsrep-sst-method=rsync")
                    << QStringLiteral("--wsrep-sst-receive-address=127.0.0.1:%1").arg(gcomm + 2);
            // The first node bootstraps a new cluster with an empty address, and the others join
            // through its cluster port, basePort + 100.
            if (n == 0)
                options << QStringLiteral("--wsrep-new-cluster")
                        << QStringLiteral("--wsrep-cluster-address=gcomm://");
            else
                options << QStringLiteral("--wsrep-cluster-address=gcomm://127.0.0.1:%1")
                               .arg(basePort + 100);
            node->SetExtraOptions(options);
            QString error;
            // A node gets three minutes to start or join; on failure the nodes already started are
            // stopped.
            if (!node->Start(&error, 180000)) {
                Out() << "node " << n + 1 << ": " << error << Qt::endl;
                for (auto& started : nodes) started->Stop();
                return 2;
            }
            // cluster keeps plain pointers while nodes owns the servers, so the pointers stay
            // valid until the nodes are stopped.
            cluster.nodes << node.get();
            cluster.ports << port;
            nodes.push_back(std::move(node));
        }
        result = RunScenario(
            cluster, Scenario{QStringLiteral("3-node Galera cluster, a node killed"), true, false},
            clients, saves);
        QSqlDatabase::removeDatabase(kAdmin);
        // Nodes are stopped in reverse order, so the first node goes last.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) (*it)->Stop();
    }
    return result;
}
