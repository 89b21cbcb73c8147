// The program's own local server: first preparation, reuse by a second copy,
// recovery after a crash, nothing lost.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "data/frmdata.h"
#include "data/localserver.h"
#include "dbtest.h"

using namespace tavlora;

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

}  // namespace
