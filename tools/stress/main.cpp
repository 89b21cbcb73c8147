// The reliability suite: N real clients save into one account of a server this
// program starts, while the scenario kills what it kills; then the books are
// checked and one figure line per scenario is printed.
//
//   tavlora-stress [--clients N] [--saves K] [--scenario plain|kill|all]
//   tavlora-stress client …   (started by the suite itself)
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <csignal>

#include "app/application.h"
#include "data/localserver.h"
#include "data/schema.h"
#include "stress.h"

using namespace tavlora;
using namespace tavlora::stress;

namespace {

const QString kAdmin = QStringLiteral("stress-admin");
const QString kDatabase = QStringLiteral("stres");
constexpr qint64 kAccount = 1;

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

bool OpenAdmin(const QString& socket) {
    if (QSqlDatabase::contains(kAdmin)) QSqlDatabase::removeDatabase(kAdmin);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
    db.setHostName(QStringLiteral("localhost"));
    db.setUserName(QStringLiteral("root"));
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
    if (!db.open()) {
        Out() << "admin connection: " << db.lastError().text() << Qt::endl;
        return false;
    }
    return true;
}

void Admin(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
}

// A fresh database with one account and a user per client.
void PrepareBooks(int clients) {
    Admin(QStringLiteral("DROP DATABASE IF EXISTS ") + kDatabase);
    SchemaInstaller installer(kAdmin, kDatabase);
    installer.Upgrade();
    installer.GrantClient(QStringLiteral("localhost"));
    Admin(QStringLiteral("USE ") + kDatabase);
    Admin(QStringLiteral("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_IL) VALUES (?, ?, ?)"),
          {kAccount, QStringLiteral("Stres Ticaret"), QStringLiteral("İzmir")});
    for (int i = 1; i <= clients; ++i) {
        Admin(QStringLiteral("INSERT INTO OS_KULLANICI (T_USERID, T_ADISOYADI, T_MAILADRES, "
                             "T_SIFRE, T_AKTIF, T_UYARI_SURESI) VALUES (?, ?, ?, "
                             "MD5(CONVERT(? USING utf8mb4)), 1, 5)"),
              {i, QStringLiteral("Kullanıcı %1").arg(i), QStringLiteral("k%1@stres.test").arg(i),
               QStringLiteral("sifre%1").arg(i)});
        Admin(QStringLiteral("INSERT INTO OS_KULLANICI_HESAP (T_USERID, T_HESAPID, T_AKTIF, T_TUR) "
                             "VALUES (?, ?, 1, 1)"),
              {i, kAccount});
    }
}

int JournalLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return int(f.readAll().count('\n'));
}

struct Scenario {
    QString name;
    bool killServer = false;  // twice during the burst
    bool killClient = false;  // the first client, mid-burst
};

int RunScenario(LocalServer& server, const Scenario& s, int clients, int saves) {
    if (!OpenAdmin(server.SocketPath())) return 2;
    PrepareBooks(clients);
    QTemporaryDir dir;
    dir.setAutoRemove(!qEnvironmentVariableIsSet("TAVLORA_STRESS_KEEP"));
    QVector<QProcess*> procs;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= clients; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(dir.filePath(QStringLiteral("out%1.txt").arg(i)));
        p->setStandardErrorFile(dir.filePath(QStringLiteral("err%1.txt").arg(i)));
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("client"), QStringLiteral("--client"), QString::number(i),
                  QStringLiteral("--saves"), QString::number(saves), QStringLiteral("--socket"),
                  server.SocketPath(), QStringLiteral("--database"), kDatabase,
                  QStringLiteral("--mail"), QStringLiteral("k%1@stres.test").arg(i),
                  QStringLiteral("--password"), QStringLiteral("sifre%1").arg(i),
                  QStringLiteral("--journal"), dir.filePath(QStringLiteral("j%1.txt").arg(i))});
        procs << p;
    }
    const int total = clients * saves;
    QList<double> serverKills;
    if (s.killServer) serverKills = {0.25, 0.5};
    bool clientKilled = false;
    QList<qint64> finished;
    for (;;) {
        bool running = false;
        for (QProcess* p : procs) {
            p->waitForFinished(20);
            running |= p->state() != QProcess::NotRunning;
        }
        if (!running) break;
        int progress = 0;
        for (int i = 1; i <= clients; ++i)
            progress += JournalLines(dir.filePath(QStringLiteral("j%1.txt").arg(i)));
        if (!serverKills.isEmpty() && progress >= serverKills.first() * total) {
            serverKills.removeFirst();
            QFile pidFile(server.PidPath());
            if (pidFile.open(QIODevice::ReadOnly)) {
                const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
                if (pid > 0) ::kill(pid, SIGKILL);
            }
            QThread::msleep(300);  // the clients meet a dead server for a while
            QString error;
            if (!server.Start(&error, 60000)) {
                Out() << "restart failed: " << error << Qt::endl;
                return 2;
            }
        }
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
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                if (line.isEmpty()) continue;
                const JournalEntry e = ParseJournalLine(i, line);
                ended |= e.status == QLatin1String("END");
                journal << e;
            }
        }
        if (ended) finished << i;
        else if (!(s.killClient && i == 1)) {
            Out() << "client " << i << " did not finish (exit " << procs[i - 1]->exitCode()
                  << "):\n";
            QFile err(dir.filePath(QStringLiteral("err%1.txt").arg(i)));
            if (err.open(QIODevice::ReadOnly)) Out() << err.readAll().right(2000) << Qt::endl;
        }
    }
    qDeleteAll(procs);
    if (!OpenAdmin(server.SocketPath())) return 2;
    Admin(QStringLiteral("USE ") + kDatabase);
    const Findings f = Check(kAdmin, kAccount, journal, finished);
    Out() << f.FigureLine(s.name, clients, saves, seconds) << Qt::endl;
    for (const QString& d : f.details.mid(0, 20)) Out() << "  " << d << Qt::endl;
    const int expectedFinished = clients - (s.killClient ? 1 : 0);
    if (finished.size() < expectedFinished) return 1;
    return f.Faults() == 0 && f.done > 0 ? 0 : 1;
}

QString Arg(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (raw.value(1) == QLatin1String("client")) {
        TavloraApplication app(argc, argv);
        return RunClient(raw);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = Arg(args, QStringLiteral("--clients"), QStringLiteral("8")).toInt();
    const int saves = Arg(args, QStringLiteral("--saves"), QStringLiteral("500")).toInt();
    const QString which = Arg(args, QStringLiteral("--scenario"), QStringLiteral("all"));

    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/tavlora-stress-XXXXXX"));
    LocalServer server(base.path());
    server.SetExtraOptions({QStringLiteral("--innodb-buffer-pool-size=256M"),
                            QStringLiteral("--max-connections=300"),
                            QStringLiteral("--skip-log-bin")});
    QString error;
    if (!server.Start(&error, 60000)) {
        Out() << error << Qt::endl;
        return 2;
    }
    QList<Scenario> scenarios;
    if (which == QLatin1String("plain") || which == QLatin1String("all"))
        scenarios << Scenario{QStringLiteral("one server"), false, false};
    if (which == QLatin1String("kill") || which == QLatin1String("all"))
        scenarios << Scenario{QStringLiteral("server killed twice, a client killed"), true, true};
    int result = 0;
    for (const Scenario& s : scenarios) result = std::max(result, RunScenario(server, s, clients, saves));
    QSqlDatabase::removeDatabase(kAdmin);
    server.Stop();
    return result;
}
