// The program's own local server: first preparation, reuse by a second copy,
// recovery after a crash, nothing lost; vanished books are not replaced unasked;
// a disk too small is said in one sentence.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "app/localbooks.h"
#include "data/frmdata.h"
#include "data/localserver.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::MessageRecorder;

namespace {

qint64 PidOf(const LocalServer& s) {
    QFile f(s.PidPath());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().trimmed().toLongLong();
}

// Reads as the client user, the way the program does.
QVariant ClientScalar(const LocalServer& s, const QString& sql) {
    DbTarget t;
    t.socket = s.SocketPath();
    FrmData::SetTarget(t);
    FrmData data;
    EXPECT_TRUE(data.VeritabaniBaglan());
    Query& q = data.UniSQL;
    q.Add(sql);
    q.Open();
    return q.FieldCount() ? q.Value(0, 0) : QVariant();
}

TEST(LocalServer, PreparesReusesAndRecoversFromACrash) {
    QTemporaryDir dir(QStringLiteral("/tmp/tavlora-local-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    LocalServer server(dir.path() + "/tavlora");
    QString error;
    ASSERT_TRUE(server.Prepare(&error)) << error.toStdString();
    EXPECT_EQ(QFile::permissions(server.BaseDir()) & (QFile::ReadOther | QFile::ReadGroup), 0)
        << "the data folder must be private";
    EXPECT_EQ(ClientScalar(server, "SELECT T_VERSIYON FROM DOVRA_MODUL_VERSIYON WHERE T_MODUL = 7")
                  .toString(),
              kProgramVersion);
    EXPECT_EQ(
        ClientScalar(server,
                     "SELECT COUNT(*) FROM OS_KULLANICI WHERE T_MAILADRES = 'demo@tavlora.com.tr'")
            .toInt(),
        1);
    EXPECT_EQ(ClientScalar(server, "SELECT COUNT(*) FROM OS_KULLANICI_HESAP").toInt(), 2);

    // A second copy finds the running server and prepares nothing twice.
    const qint64 pid = PidOf(server);
    ASSERT_GT(pid, 0);
    LocalServer second(server.BaseDir());
    ASSERT_TRUE(second.Prepare(&error)) << error.toStdString();
    EXPECT_EQ(PidOf(second), pid);
    EXPECT_EQ(ClientScalar(server, "SELECT COUNT(*) FROM OS_KULLANICI").toInt(), 1);

    // Killed hard: the socket and pid files stay behind; the next start notices.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    for (int i = 0; i < 500 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i) QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(server.SocketPath()));
    EXPECT_FALSE(server.IsAnswering());
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    EXPECT_NE(PidOf(server), pid);
    EXPECT_EQ(ClientScalar(server, "SELECT COUNT(*) FROM OS_KULLANICI").toInt(), 1);
    server.Stop();
    EXPECT_FALSE(server.IsAnswering());
}

TEST(LocalServer, UnusableFolderIsReportedNotThrown) {
    QTemporaryDir dir(QStringLiteral("/tmp/tavlora-local-XXXXXX"));
    LocalServer server(dir.path() + "/x");
    // A data folder that is a file cannot be prepared.
    QFile blocker(dir.path() + "/x");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(server.Start(&error, 2000));
    EXPECT_FALSE(error.isEmpty());
}

// Points the user's folders (home, data, config) at a temporary place and
// puts the environment back afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const QByteArray& value) {
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }
    ~ScopedEnv() {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};

tavlora::testing::AdminResult Admin(const QStringList& args) {
    return tavlora::testing::RunAdminCommand(args);
}

TEST(LocalServer, VanishedBooksAreNotReplacedUnasked) {
    QTemporaryDir home(QStringLiteral("/tmp/tavlora-home-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    ScopedEnv env;
    env.Set("HOME", home.path().toUtf8());
    env.Set("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    env.Set("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    const QString base = home.path() + "/.local/share/tavlora";
    ASSERT_EQ(LocalServer::DefaultBaseDir(), base);
    ASSERT_EQ(LocalServer::DefaultRecordFile(), home.path() + "/.config/tavlora/localserver.ini");
    // No server outlives the test, whatever check fails on the way.
    struct StopAtEnd {
        QString dir;
        ~StopAtEnd() { LocalServer(dir).Stop(); }
    } stopAtEnd{base};

    MessageRecorder messages;
    DbTarget target;
    {
        LocalServer first;
        ASSERT_TRUE(StartLocalBooks(first, &target));
        EXPECT_TRUE(messages.Messages().isEmpty()) << "the first creation asks nothing";
        EXPECT_EQ(target.socket, first.SocketPath());
        EXPECT_TRUE(QFile::exists(LocalServer::DefaultRecordFile()));
        EXPECT_EQ(ClientScalar(first, "SELECT COUNT(*) FROM OS_FIRMA").toInt(), 12);
        ASSERT_TRUE(first.Stop());
    }

    // The disk is not mounted: the folder is not there.
    ASSERT_TRUE(QDir().rename(base, base + ".away"));
    {
        LocalServer again;
        messages.Answer(QMessageBox::No);
        EXPECT_FALSE(StartLocalBooks(again, &target));
        ASSERT_EQ(messages.Messages().size(), 1);
        const MessageRequest& asked = messages.Messages().first();
        EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(asked.defaultButton, QMessageBox::No) << "Enter must not create new books";
        EXPECT_TRUE(asked.text.contains(again.DataDir())) << asked.text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(base)) << "nothing created over the missing books";
        EXPECT_FALSE(again.IsRunning());
    }
    // The administration command refuses as well, and tells how to choose otherwise.
    tavlora::testing::AdminResult r = Admin({"--local", "list"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(base + "/data")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("--new-local-data")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(base));

    // Back in place: the books open as they were, without a question and
    // whatever the free space (nothing is created).
    ASSERT_TRUE(QDir().rename(base + ".away", base));
    messages.Clear();
    {
        LocalServer back;
        back.SetFreeSpaceProbe([](const QString&) { return qint64(1024); });
        ASSERT_TRUE(StartLocalBooks(back, &target));
        EXPECT_TRUE(messages.Messages().isEmpty());
        EXPECT_EQ(ClientScalar(back, "SELECT COUNT(*) FROM OS_FIRMA").toInt(), 12);
    }
    // A day's work, and the program's daily backup of it beside the data.
    ASSERT_EQ(Admin({"--local", "add-account", "--name", "Yedekten Dönen Hesap"}).code, 0);
    const QString backup = base + "/backups/tavlora-20261201-090000.sql.gz";
    ASSERT_TRUE(QDir().mkpath(base + "/backups"));
    r = Admin({"--local", "backup", "--out", backup});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Stopped by the administration command; a second stop finds nothing running.
    r = Admin({"--local", "stop"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(LocalServer().IsRunning());
    r = Admin({"--local", "stop"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("çalışmıyor")) << r.out.toStdString();

    // Only the data is gone: the question names the backup and how to load it,
    // and the administration command's flag brings the books back from it.
    ASSERT_TRUE(QDir(base + "/data").removeRecursively());
    messages.Clear();
    {
        LocalServer lost;
        messages.Answer(QMessageBox::No);
        EXPECT_FALSE(StartLocalBooks(lost, &target));
        ASSERT_EQ(messages.Messages().size(), 1);
        const QString text = messages.Messages().first().text;
        EXPECT_TRUE(text.contains("--new-local-data restore \"" + backup + "\""))
            << text.toStdString();
        EXPECT_FALSE(lost.HasData());
    }
    r = Admin({"--local", "--new-local-data", "restore", backup});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(
        ClientScalar(LocalServer(),
                     "SELECT COUNT(*) FROM OS_HESAP WHERE T_HESAP_ADI = 'Yedekten Dönen Hesap'")
            .toInt(),
        1);
    ASSERT_TRUE(LocalServer().Stop());

    // Gone for good: new books only when the user says so.
    ASSERT_TRUE(QDir(base).removeRecursively());
    messages.Clear();
    {
        LocalServer fresh;
        messages.Answer(QMessageBox::Yes);
        ASSERT_TRUE(StartLocalBooks(fresh, &target));
        EXPECT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(ClientScalar(fresh, "SELECT COUNT(*) FROM OS_KULLANICI").toInt(), 1);
        EXPECT_EQ(ClientScalar(fresh, "SELECT COUNT(*) FROM OS_HESAP").toInt(), 2);
        EXPECT_TRUE(fresh.Stop());
    }
}

// The free space of the disk is asked of a probe, so no disk has to be filled.
TEST(LocalServer, DiskTooSmallIsOneTurkishSentence) {
    QTemporaryDir dir(QStringLiteral("/tmp/tavlora-local-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    LocalServer server(dir.path() + "/tavlora");
    server.SetFreeSpaceProbe([](const QString&) { return qint64(40) * 1024 * 1024; });
    QString error;
    EXPECT_FALSE(server.Start(&error, 2000));
    EXPECT_EQ(error, server.NoSpaceText());
    EXPECT_TRUE(error.contains(server.BaseDir())) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("en az 256 MB"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(server.BaseDir()));
}

// The disk filled up while the folder was being made: the installer's log is
// replaced by the sentence; any other failure keeps its log.
TEST(LocalServer, FailedCreationOnAFullDiskIsOneTurkishSentence) {
    QTemporaryDir dir(QStringLiteral("/tmp/tavlora-local-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* log;
        qint64 freeAfter;
        bool spaceShort;
    };
    const Case cases[] = {
        {"[ERROR] InnoDB: Write to file ./ibdata1 failed: No space left on device", 1LL << 40,
         true},
        {"[ERROR] Aria engine: log initialization failed", 10LL * 1024 * 1024, true},
        {"[ERROR] Aria engine: log initialization failed", 1LL << 40, false},
    };
    const QString fakes = dir.path() + "/bin";
    QDir().mkpath(fakes);
    ScopedEnv env;
    env.Set("PATH", (fakes + ":" + qEnvironmentVariable("PATH")).toUtf8());
    for (const Case& c : cases) {
        QFile installer(fakes + "/mariadb-install-db");
        ASSERT_TRUE(installer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        installer.write(QStringLiteral("#!/bin/sh\nfor a; do case $a in --datadir=*) mkdir -p "
                                       "\"${a#--datadir=}\";; esac; done\necho '%1'\nexit 1\n")
                            .arg(c.log)
                            .toUtf8());
        installer.close();
        installer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        LocalServer server(dir.path() + "/tavlora");
        int probes = 0;
        server.SetFreeSpaceProbe(
            [&](const QString&) { return ++probes == 1 ? (qint64(1) << 40) : c.freeAfter; });
        QString error;
        EXPECT_FALSE(server.Start(&error, 2000));
        if (c.spaceShort) {
            EXPECT_EQ(error, server.NoSpaceText()) << c.log;
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.log))) << error.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(server.DataDir() + ".new")) << "half-made folder left";
        EXPECT_FALSE(server.HasData());
    }
}

}  // namespace
