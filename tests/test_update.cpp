// The version check and the self-update against a real FTP server on loopback
// and the run's database.
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/ftp.h"
#include "app/runtime.h"
#include "app/update.h"
#include "data/config.h"
#include "data/oturum.h"
#include "dbtest.h"
#include "ftpserver.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::FtpServer;
using tavlora::testing::MessageRecorder;

namespace {

const QString kUser = QStringLiteral("dovra_upgrade");
const QString kPassword = QStringLiteral("Wn5rJx8!Gp2vQy+Hc");
const QString kQuestion = QStringLiteral(" Veriyon Farkı Vardır. Yeni veriyon indirilsin mi? ");
const QString kQuestionTitle = QStringLiteral("Versiyon İndirmeden İşleme Devam Edilemez!");
const QString kFailedText = QStringLiteral("Dosya Alınamadı\n(Kelvoupgare.exe)");
const QString kChecking = QStringLiteral("- Versiyon Kontrol Ediliyor.");
const QString kDownloading = QStringLiteral("- Yeni Versiyon İndiriliyor.");

// The update server of the whole run, holding DovraUpgrade/Kelvoupgare.exe.
FtpServer* g_server = nullptr;

// Starts one FtpServer before any test in the binary runs and deletes it after all of them have
// run. SetUp creates DovraUpgrade under the server root so each fixture can write ServedUpdater().
// g_server is set only after both assertions pass, so a failed start destroys the server through
// the unique_ptr and leaves the pointer null.
class FtpEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        auto server = std::make_unique<FtpServer>(kUser, kPassword);
        QString error;
        ASSERT_TRUE(server->Start(&error)) << error.toStdString();
        ASSERT_TRUE(QDir(server->Root()).mkpath(QStringLiteral("DovraUpgrade")));
        g_server = server.release();
    }
    void TearDown() override {
        delete g_server;
        g_server = nullptr;
    }
};
// Registering at namespace scope lets gtest own and run the environment without a custom main; the
// returned pointer is never read.
[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new FtpEnvironment);

// The on-disk file that the shared server hands out. Fixtures rewrite it in SetUp because cases
// such as MissingFile delete it and TheDownloadedUpdaterReallyRuns replaces it with a script.
QString ServedUpdater() {
    return g_server->Root() + QStringLiteral("/DovraUpgrade/Kelvoupgare.exe");
}

// Every byte value and both line endings, so a text-mode transfer would show.
QByteArray BinaryContent() {
    QByteArray bytes;
    // This makes 307200 bytes. Because 7 is odd, each 256-byte block holds every byte value, and
    // the i/256 term shifts each block so that no two blocks are alike: i=0 gives 0 and i=256
    // gives (1792+1)&0xFF = 1.
    for (int i = 0; i < 300 * 1024; ++i) bytes.append(static_cast<char>((i * 7 + i / 256) & 0xFF));
    bytes.append("\r\n\n\r");
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // An ASSERT in a void helper returns only from the helper, so a failed open is reported as a
    // failure but the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, so comparisons fail cleanly instead of
    // aborting.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesIn(const QString& folder) {
    // Hidden files are listed so that a stray dot-file left by a transfer would still show.
    // Sorting by name lets results be compared with literal lists.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// ---------------------------------------------------------------------------
// The FTP client on its own.

class FtpClientTest : public ::testing::Test {
protected:
    // Each test gets its own empty download folder, and the served file is rewritten with the same
    // binary content.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        WriteFile(ServedUpdater(), content_);
    }
    QString Local() const { return folder_.filePath(QStringLiteral("Kelvoupgare.exe")); }
    bool Get(FtpClient& client, const QString& host) {
        return FtpDosyaAl(client, QStringLiteral("Kelvoupgare.exe"), Local(), host,
                          QStringLiteral("/DovraUpgrade/"), kUser, kPassword);
    }

    QTemporaryDir folder_;
    const QByteArray content_ = BinaryContent();
};

// Besides an exact copy, the test requires that no temporary file is left beside the result and
// that every progress call runs on the application's thread. The final report must give the full
// size as both received and total.
TEST_F(FtpClientTest, BinaryFileArrivesWholeAndProgressIsReportedOnTheCallingThread) {
    FtpClient client;
    QList<QPair<qint64, qint64>> progress;
    bool otherThread = false;
    client.onProgress = [&](qint64 received, qint64 total) {
        // Once any call comes from another thread, the flag stays set.
        otherThread |= QThread::currentThread() != qApp->thread();
        progress.append({received, total});
    };
    ASSERT_TRUE(Get(client, g_server->Address())) << client.LastError().toStdString();
    EXPECT_EQ(ReadFile(Local()), content_);
    EXPECT_EQ(FilesIn(folder_.path()), QStringList{QStringLiteral("Kelvoupgare.exe")});
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().first, content_.size());
    EXPECT_EQ(progress.last().second, content_.size());
    // The counts only have to be non-decreasing, so repeated reports of the same count still pass.
    for (int i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
}

// The first progress call creates the target file while the transfer is still running. The client
// must then fail with an error that names that path, keep the other writer's bytes, and leave no
// partial file behind.
TEST_F(FtpClientTest, AFileThatAppearsDuringTheDownloadIsNotReplaced) {
    FtpClient client;
    client.onProgress = [&](qint64, qint64) {
        if (!QFile::exists(Local())) WriteFile(Local(), "someone else's");
    };
    EXPECT_FALSE(Get(client, g_server->Address()));
    EXPECT_TRUE(client.LastError().contains(Local())) << client.LastError().toStdString();
    EXPECT_EQ(ReadFile(Local()), QByteArray("someone else's"));
    EXPECT_EQ(FilesIn(folder_.path()), QStringList{QStringLiteral("Kelvoupgare.exe")});
}

// The listener accepts connections but never sends a greeting, so the client can only end through
// its 1-second timeouts. The 20 ms timer counts event-loop turns, and more than 5 ticks shows that
// Get kept processing the caller's events while it waited.
TEST_F(FtpClientTest, ASilentServerEndsInATimeOutWhileEventsGoOn) {
    QTcpServer silent;  // accepts, never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    FtpClient client;
    client.connectTimeoutSeconds = 1;
    client.responseTimeoutSeconds = 1;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_FALSE(Get(client, QStringLiteral("127.0.0.1:%1").arg(silent.serverPort())));
    EXPECT_FALSE(client.LastError().isEmpty());
    EXPECT_GT(ticks, 5) << "the calling thread's events stood still during the transfer";
    EXPECT_TRUE(FilesIn(folder_.path()).isEmpty());
}

TEST(FtpAddressTest, HostWithOrWithoutPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // A bare host gets port 21 and surrounding blanks are trimmed. An empty port, port 0, a port
    // above 65535, a scheme, a user part or a path is rejected.
    const Case cases[] = {
        {"guncelleme.tavlora.com.tr", true, "guncelleme.tavlora.com.tr", 21},
        {" 10.0.0.7:2121 ", true, "10.0.0.7", 2121},
        {"ftp-1.example:21", true, "ftp-1.example", 21},
        {"", false, "", 0},
        {"host:", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:0", false, "", 0},
        {"ftp://host", false, "", 0},
        {"user@host", false, "", 0},
        {"host/DovraUpgrade", false, "", 0},
    };
    // For rejected inputs only the error text is checked; the address fields are not looked at.
    for (const Case& c : cases) {
        FtpAddress address;
        QString error;
        EXPECT_EQ(ParseFtpAddress(QString::fromUtf8(c.text), &address, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(address.host, QString::fromUtf8(c.host)) << c.text;
            EXPECT_EQ(address.port, c.port) << c.text;
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.text;
        }
    }
}

TEST(TransferSizeTest, TurkishDecimalComma) {
    // Below 1024 the size stays in bytes. 1536/1024 = 1.5 gives "1,5 KB", and 3355443/1048576 ≈
    // 3.2 gives "3,2 MB", each with a comma and one decimal.
    EXPECT_EQ(TransferSizeText(512), QStringLiteral("512 bayt"));
    EXPECT_EQ(TransferSizeText(1536), QStringLiteral("1,5 KB"));
    EXPECT_EQ(TransferSizeText(3355443), QStringLiteral("3,2 MB"));
}

TEST(UpdateLeftoversTest, TheHandOverAndUnfinishedDownloadsButNothingElse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"update.ini", "Kelvoupgare.exe", "Kelvoupgare.exe.Ab12Cd.part",
                             "system.ini", "tavlora.ini", "Kelvoupgare.exe.bak"})
        WriteFile(folder.filePath(QString::fromUtf8(name)), "x");
    // Only update.ini, the updater and its .part download count as leftovers; system.ini,
    // tavlora.ini and the .bak copy must be ignored. The result is sorted because its order is not
    // part of the contract.
    QStringList found = UpdateLeftovers(folder.path());
    found.sort();
    EXPECT_EQ(found, (QStringList{folder.filePath(QStringLiteral("Kelvoupgare.exe")),
                                  folder.filePath(QStringLiteral("Kelvoupgare.exe.Ab12Cd.part")),
                                  folder.filePath(QStringLiteral("update.ini"))}));
}

// ---------------------------------------------------------------------------
// The version check inside the sign-in.

class UpdateTest : public DbTest {
public:
    using DbTest::Exec;

    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        // The trailing slash lets file names be appended directly, as Updater() does.
        program_ = folder_.path() + QLatin1Char('/');
        WriteFile(ServedUpdater(), content_);
        UseHost(g_server->Address());
        host_.parent = nullptr;
        // The host callbacks only record what the check asks for, so nothing is printed and no
        // real exit happens.
        host_.writeMessage = [this](const QString& t) { lines_.append(t); };
        host_.setMainWarning = [this](const QString& t) { warnings_.append(t); };
        host_.terminate = [this] { ++terminated_; };
        // This is a known starting value, so tests can see whether the check lowers it to 5, which
        // it does once a download begins.
        Oturum.UyariSuresi = 12;
    }
    void TearDown() override {
        // Clearing the setup keeps later tests from inheriting this fixture's folder and its
        // launcher lambda, which captures this.
        SetUpdateSetup(std::nullopt);
        DbTest::TearDown();
    }

    void UseHost(const QString& ftpHost) {
        // The launcher records each path it is asked to start and succeeds unless startError_ is
        // set. In that case it returns false with that text as the error, so no process is ever
        // launched.
        SetUpdateSetup(UpdateSetup{program_, ftpHost, [this](const QString& path, QString* error) {
                                       started_.append(path);
                                       if (!startError_.isEmpty()) *error = startError_;
                                       return startError_.isEmpty();
                                   }});
    }
    void SetRelease(const QString& version, const QString& size = QString(),
                    const QString& note = QString()) {
        // Only the module 7 row is changed, and that is the row the check reads, as the
        // OnlyAnotherModulesRow case shows.
        Exec(QStringLiteral("UPDATE DOVRA_MODUL_VERSIYON SET T_VERSIYON = ?, T_VERSIYON_BOYUT = ?, "
                            "T_VERSIYON_NOT = ? WHERE T_MODUL = 7"),
             {version, size, note});
    }
    QString Updater() const { return program_ + QStringLiteral("Kelvoupgare.exe"); }

    QTemporaryDir folder_;
    QString program_;
    const QByteArray content_ = BinaryContent();
    VersionCheckHost host_;
    QStringList lines_;
    QStringList warnings_;
    int terminated_ = 0;
    QStringList started_;
    QString startError_;
    // Kept in the fixture so that a server started inside a case's arrange lives until the test
    // ends.
    std::unique_ptr<FtpServer> otherServer_;
    // Records each message box the check shows and gives it the answer set with Answer.
    MessageRecorder messages_;
};

// With the release equal to the program's version, only the checking line appears. There is no
// box, no file, and the warning time stays at 12.
TEST_F(UpdateTest, EqualVersionsGoOnWithoutAQuestion) {
    EXPECT_EQ(VersiyonKontrol(host_), VersionCheckOutcome::Continue);
    EXPECT_EQ(lines_, QStringList{kChecking});
    EXPECT_TRUE(messages_.Messages().isEmpty());
    EXPECT_EQ(terminated_, 0);
    EXPECT_TRUE(warnings_.isEmpty());
    EXPECT_EQ(Oturum.UyariSuresi, 12);
    EXPECT_TRUE(FilesIn(program_).isEmpty());
}

// A release that differs from the program's, and an answer other than Yes.
struct RefusalCase {
    const char* name;
    // Runs on the fixture before the check and changes the release row so that it no longer
    // matches.
    std::function<void(UpdateTest&)> arrange;
    QMessageBox::StandardButton answer;
};

class RefusalTest : public UpdateTest, public ::testing::WithParamInterface<RefusalCase> {};

// No, a closed box (NoButton) and Cancel all count as refusal. There is exactly one Yes/No
// question box, terminate is called once, and nothing is downloaded, written or started.
TEST_P(RefusalTest, TheQuestionIsAskedAndAnyAnswerButYesEndsTheProgram) {
    GetParam().arrange(*this);
    messages_.Answer(GetParam().answer);
    EXPECT_EQ(VersiyonKontrol(host_), VersionCheckOutcome::Terminate);
    ASSERT_EQ(messages_.Messages().size(), 1);
    const MessageRequest& q = messages_.Messages().first();
    EXPECT_EQ(q.icon, QMessageBox::Question);
    EXPECT_EQ(q.title, kQuestionTitle);
    EXPECT_EQ(q.text, kQuestion);
    EXPECT_EQ(q.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(terminated_, 1);
    EXPECT_EQ(lines_, QStringList{kChecking});
    EXPECT_TRUE(warnings_.isEmpty());
    EXPECT_EQ(Oturum.UyariSuresi, 12);
    EXPECT_TRUE(FilesIn(program_).isEmpty());
    EXPECT_TRUE(started_.isEmpty());
}

// The comparison is exact: letter case and a trailing blank each count as a different version. A
// missing row, an inactive row (T_AKTIF = 0) or only another module's row also leads to the
// question. The last lambda supplies the test names.
INSTANTIATE_TEST_SUITE_P(
    Releases, RefusalTest,
    ::testing::Values(
        RefusalCase{"LetterCase", [](UpdateTest& t) { t.SetRelease(kProgramVersion.toUpper()); },
                    QMessageBox::No},
        RefusalCase{"NewerRelease",
                    [](UpdateTest& t) { t.SetRelease(QStringLiteral("v07-23.01.05")); },
                    QMessageBox::No},
        RefusalCase{"TrailingBlank",
                    [](UpdateTest& t) { t.SetRelease(kProgramVersion + QLatin1Char(' ')); },
                    QMessageBox::NoButton},
        RefusalCase{
            "NoReleaseRow",
            [](UpdateTest& t) { t.Exec(QStringLiteral("DELETE FROM DOVRA_MODUL_VERSIYON")); },
            QMessageBox::No},
        RefusalCase{"OnlyAnInactiveRow",
                    [](UpdateTest& t) {
                        t.Exec(QStringLiteral(
                            "UPDATE DOVRA_MODUL_VERSIYON SET T_AKTIF = 0 WHERE T_MODUL = 7"));
                    },
                    QMessageBox::Cancel},
        RefusalCase{"OnlyAnotherModulesRow",
                    [](UpdateTest& t) {
                        t.Exec(QStringLiteral(
                            "UPDATE DOVRA_MODUL_VERSIYON SET T_MODUL = 8 WHERE T_MODUL = 7"));
                    },
                    QMessageBox::No}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(UpdateTest, ADownloadWritesTheHandOverStartsTheUpdaterAndEnds) {
    SetRelease(QStringLiteral("v07-23.01.05"), QStringLiteral("12,4 MB"),
               QStringLiteral("Fatura ekranı düzeltmeleri\r\nYeni rapor"));
    // No answer is set here, yet the check goes on to download, so the recorder's default answer
    // is taken as accepting the update.
    EXPECT_EQ(VersiyonKontrol(host_), VersionCheckOutcome::Terminate);

    ASSERT_EQ(messages_.Messages().size(), 1) << "only the question";
    EXPECT_EQ(messages_.Messages().first().text, kQuestion);
    EXPECT_EQ(lines_, (QStringList{kChecking, kDownloading}));
    EXPECT_EQ(warnings_, QStringList{QStringLiteral("Versiyon indiriliyor. Ekranı Kapatmayınız!")});
    EXPECT_EQ(Oturum.UyariSuresi, 5);
    // The note's CRLF becomes a single blank so the value stays on one line, and oldupdate carries
    // the running program's version.
    EXPECT_EQ(QString::fromUtf8(ReadFile(program_ + QStringLiteral("update.ini"))),
              QStringLiteral("[updateversiyon]\n"
                             "oldupdate=v07-22.12.01\n"
                             "newupdate=v07-23.01.05\n"
                             "versiyonsize=12,4 MB\n"
                             "versiyonnot=Fatura ekranı düzeltmeleri Yeni rapor\n"
                             "uygulama=Tavlora.exe\n"));
    EXPECT_EQ(ReadFile(Updater()), content_);
    // The downloaded updater must be made executable and then handed to the launcher by its full
    // path.
    EXPECT_TRUE(QFileInfo(Updater()).isExecutable());
    EXPECT_EQ(started_, QStringList{Updater()});
    EXPECT_EQ(terminated_, 1);
    EXPECT_EQ(FilesIn(program_),
              (QStringList{QStringLiteral("Kelvoupgare.exe"), QStringLiteral("update.ini")}));
    // Both files left by a successful update are reported as leftovers, so a later start can find
    // and clean them.
    EXPECT_EQ(UpdateLeftovers(program_).size(), 2);
}

TEST_F(UpdateTest, AnInstalledProgramKeepsTheUpdateInTheUsersFolder) {
    // Run from a build folder the update lands next to the executable.
    EXPECT_EQ(GuncellemeKlasoru(), ProgramFolder());
    QTemporaryDir user;
    if (::geteuid() != 0) {  // an administrator may write anywhere
        // A read-only program folder must send the update to the user's folder instead.
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(AyarKlasoruSec(folder_.path(), user.path()), user.path() + QLatin1Char('/'));
        // Write permission is restored so QTemporaryDir can remove the folder at the end.
        QFile::setPermissions(folder_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Installed under /usr: the system's folder stays untouched, even for root.
    program_ = AyarKlasoruSec(QStringLiteral("/usr/bin"), user.path());
    ASSERT_EQ(program_, user.path() + QLatin1Char('/'));
    // SetUp captured the earlier program_ in the setup, so it is rebuilt for the user folder.
    UseHost(g_server->Address());
    SetRelease(QStringLiteral("v07-23.01.05"));
    EXPECT_EQ(VersiyonKontrol(host_), VersionCheckOutcome::Terminate);
    EXPECT_EQ(FilesIn(program_),
              (QStringList{QStringLiteral("Kelvoupgare.exe"), QStringLiteral("update.ini")}));
    EXPECT_EQ(started_, QStringList{Updater()});
    EXPECT_FALSE(QFile::exists(QStringLiteral("/usr/bin/update.ini")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/usr/bin/Kelvoupgare.exe")));
}

// A download that fails: the box, and the sign-in goes on with the old version.
struct FailureCase {
    const char* name;
    std::function<void(UpdateTest&)> arrange;
    // Part of the box's detail, so the user (or support) sees why.
    std::function<QString(UpdateTest&)> reason;
};

class FailureTest : public UpdateTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, TheErrorBoxIsShownAndTheSignInGoesOn) {
    SetRelease(QStringLiteral("v07-23.01.05"));
    GetParam().arrange(*this);
    // This is empty when no local updater exists, so the later comparison also proves that none
    // was created.
    const QByteArray before = ReadFile(Updater());
    EXPECT_EQ(VersiyonKontrol(host_), VersionCheckOutcome::Continue);

    // The first box is the question and the second is the error.
    ASSERT_EQ(messages_.Messages().size(), 2);
    const MessageRequest& box = messages_.Messages().last();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text, kFailedText);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    const QString reason = GetParam().reason(*this);
    EXPECT_TRUE(box.detail.contains(reason))
        << box.detail.toStdString() << "\n(expected: " << reason.toStdString() << ")";
    EXPECT_EQ(terminated_, 0);
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_EQ(lines_, (QStringList{kChecking, kDownloading}));
    EXPECT_EQ(Oturum.UyariSuresi, 5);
    // update.ini is written before the download starts, so it remains after a failed download.
    EXPECT_TRUE(QFile::exists(program_ + QStringLiteral("update.ini")));
    EXPECT_EQ(ReadFile(Updater()), before) << "a local updater is neither made nor touched";
    // Only the hand-over file and a pre-existing updater may be present; no partial download may
    // remain.
    for (const QString& name : FilesIn(program_))
        EXPECT_TRUE(name == QStringLiteral("update.ini") ||
                    name == QStringLiteral("Kelvoupgare.exe"))
            << name.toStdString();
}

// Each case's reason must appear in the box detail. A refused login shows the server's 530 and a
// missing file shows 550. An existing local file shows its path, a port with no listener shows the
// address tried, and an empty host mentions FtpHost.
INSTANTIATE_TEST_SUITE_P(
    Downloads, FailureTest,
    ::testing::Values(
        FailureCase{"WrongPassword",
                    [](UpdateTest& t) {
                        t.otherServer_ =
                            std::make_unique<FtpServer>(kUser, QStringLiteral("baska-sifre"));
                        QString error;
                        ASSERT_TRUE(t.otherServer_->Start(&error)) << error.toStdString();
                        t.UseHost(t.otherServer_->Address());
                    },
                    [](UpdateTest&) { return QStringLiteral("530"); }},
        FailureCase{"MissingFile", [](UpdateTest&) { QFile::remove(ServedUpdater()); },
                    [](UpdateTest&) { return QStringLiteral("550"); }},
        FailureCase{"ExistingLocalFile",
                    [](UpdateTest& t) { WriteFile(t.Updater(), "an older updater"); },
                    [](UpdateTest& t) { return t.Updater(); }},
        FailureCase{"ClosedPort",
                    [](UpdateTest& t) {
                        t.UseHost(QStringLiteral("127.0.0.1:%1").arg(FtpServer::FreePort()));
                    },
                    [](UpdateTest&) { return QStringLiteral("Adres: ftp://127.0.0.1:"); }},
        FailureCase{"NoServerConfigured", [](UpdateTest& t) { t.UseHost(QString()); },
                    [](UpdateTest&) { return QStringLiteral("FtpHost"); }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// When the launcher fails, the box detail is exactly its error text and the check continues
// instead of ending the program.
TEST_F(UpdateTest, AnUpdaterThatCannotStartLeavesTheUserOnTheOldVersion) {
    SetRelease(QStringLiteral("v07-23.01.05"));
    startError_ = QStringLiteral("execve: Permission denied");
    EXPECT_EQ(VersiyonKontrol(host_), VersionCheckOutcome::Continue);
    ASSERT_EQ(messages_.Messages().size(), 2);
    EXPECT_EQ(messages_.Messages().last().icon, QMessageBox::Critical);
    EXPECT_EQ(messages_.Messages().last().detail, startError_);
    EXPECT_EQ(terminated_, 0);
}

// The production way: the downloaded file is made executable and started on its own.
TEST_F(UpdateTest, TheDownloadedUpdaterReallyRuns) {
    SetRelease(QStringLiteral("v07-23.01.05"));
    // The served file is a shell script that writes a marker next to itself through $0, so the
    // marker appearing proves the downloaded file really ran.
    WriteFile(ServedUpdater(), "#!/bin/sh\necho started > \"$0.started\"\n");
    // A null launcher makes the check start the updater by its own means, not through the
    // recording lambda.
    SetUpdateSetup(UpdateSetup{program_, g_server->Address(), nullptr});
    EXPECT_EQ(VersiyonKontrol(host_), VersionCheckOutcome::Terminate);
    EXPECT_EQ(terminated_, 1);
    const QString marker = Updater() + QStringLiteral(".started");
    // The updater runs detached, so the test polls for up to 10 s while processing events.
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(marker) && !deadline.hasExpired()) QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(marker)) << "the updater did not run";

    QString error;
    // Starting a file that does not exist must fail with a non-empty error.
    EXPECT_FALSE(StartDetached(program_ + QStringLiteral("yok.exe"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
