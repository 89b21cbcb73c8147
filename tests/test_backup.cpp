// Backups and restores through tavlora-admin and the local default's daily
// backup, against the test run's server on a database of their own.
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/dailybackup.h"
#include "app/runtime.h"
#include "data/backup.h"
#include "data/schema.h"
#include "dbtest.h"
#include "mainwindow_fixture.h"

using namespace tavlora;
using tavlora::testing::TestSocket;

namespace {

// This is the name of the root connection that checks the database independently of the admin
// tool.
const QString kCheck = QStringLiteral("backup-check");

QString Db() {
    return QStringLiteral("t_backup_%1").arg(QCoreApplication::applicationPid());
}

// ServerAccess for the daily backup points at the same test server and database as the admin tool.
ServerAccess Access() {
    ServerAccess a;
    a.socket = TestSocket();
    a.database = Db();
    return a;
}

// The file is read whole in 64 KiB chunks. The loop ends at the first gzread result of zero or
// less, so a stream that ends early gives back only the bytes decoded so far.
QByteArray Gunzip(const QString& path) {
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "rb");
    QByteArray all;
    char buffer[65536];
    int n;
    while ((n = gzread(gz, buffer, sizeof buffer)) > 0) all.append(buffer, n);
    gzclose(gz);
    return all;
}

// Raw bytes are written as a gzip file. An empty array still produces a file with a gzip header
// and trailer, which the "an empty file" case relies on.
void Gzip(const QString& path, const QByteArray& bytes) {
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "wb");
    gzwrite(gz, bytes.constData(), static_cast<unsigned>(bytes.size()));
    gzclose(gz);
}

using Result = tavlora::testing::AdminResult;

class BackupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kCheck);
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + TestSocket());
        // The driver's error text is printed, since a failed open usually means the test server's
        // socket is missing.
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // The database is dropped and the connection is closed and removed. This happens in a function
    // where no QSqlDatabase copy outlives the removal.
    static void TearDownTestSuite() {
        QSqlQuery(QSqlDatabase::database(kCheck)).exec("DROP DATABASE IF EXISTS " + Db());
        QSqlDatabase::database(kCheck).close();
        QSqlDatabase::removeDatabase(kCheck);
    }

    // Each test starts from a fresh demo install, so Books() has data to compare and restores have
    // something to replace.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Exec("DROP DATABASE IF EXISTS " + Db());
        const Result r = Admin({"install", "--demo"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    Result Admin(const QStringList& args) { return tavlora::testing::RunAdminOn(Db(), args); }

    // Exec stops the test on a failed statement and prints the server's error. Scalar only records
    // the failure and goes on.
    void Exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(kCheck));
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QVariant Scalar(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(kCheck));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    // Every row of the tables that hold the books, as one comparable text.
    QString Books() {
        QStringList parts;
        for (const char* table :
             {"OS_KULLANICI", "OS_HESAP", "OS_KULLANICI_HESAP", "OS_GENELKOD", "OS_FIRMA",
              "OS_URUN", "OS_FATURA", "OS_FATURADETAY", "OS_ODEME", "DB_SCHEMA_VERSION"})
            parts << Scalar(QStringLiteral("CHECKSUM TABLE %1.%2").arg(Db(), table)).toString() +
                         QLatin1Char('=') +
                         Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(Db(), table))
                             .toString();
        parts << Scalar("SELECT GROUP_CONCAT(T_HESAP_ADI ORDER BY T_HESAPID) FROM " + Db() +
                        ".OS_HESAP")
                     .toString();
        return parts.join(QLatin1Char(' '));
    }

    // Changes to every kind of row a restore must take back.
    void ChangeTheBooks() {
        // An insert, an update and a delete, across three tables, cover each kind of change a
        // restore has to undo.
        Exec("INSERT INTO " + Db() +
             ".OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_CREATEUSER) VALUES "
             "(1, 9001, 'Sonradan Eklenen Şirket', 1)");
        Exec("UPDATE " + Db() + ".OS_HESAP SET T_HESAP_ADI = 'Değişti' WHERE T_HESAPID = 1");
        Exec("DELETE FROM " + Db() + ".OS_KULLANICI_HESAP");
    }

    // The backup always goes to the same path in the test's temporary folder, so a second call
    // overwrites the first.
    QString Backup() {
        const QString file = dir_.filePath(QStringLiteral("yedek.sql.gz"));
        const Result r = Admin({"backup", "--out", file});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return file;
    }

    QTemporaryDir dir_;
};

TEST_F(BackupTest, BackupChangeRestoreGivesTheBooksAsAtTheBackup) {
    const QString atBackup = Books();
    const QString file = Backup();
    BackupHeader header;
    QString error;
    // Only the header is read; the nullptr skips the second output ReadBackup offers.
    ASSERT_TRUE(ReadBackup(file, &header, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(header.schemaVersion, SchemaInstaller::LatestVersion());
    EXPECT_EQ(header.database, Db());
    // The decompressed file must start with the 17-byte text "-- Tavlora backup". This shows it is
    // gzip around a text dump with the program's header.
    EXPECT_EQ(Gunzip(file).left(17), QByteArray("-- Tavlora backup")) << "gzip-compressed";

    ChangeTheBooks();
    const QString changed = Books();
    ASSERT_NE(changed, atBackup);

    // A database that holds data is replaced only when asked to.
    Result r = Admin({"restore", file});
    // Without --force, a database holding data is refused with exit 1 and a "boş değil" message,
    // and the changed books stay as they are.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("boş değil"))) << r.err.toStdString();
    EXPECT_EQ(Books(), changed);

    r = Admin({"restore", file, "--force"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Books(), atBackup);
    // The view returns one row per company, so it came back with the tables.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + Db() + ".VIEW_OS_FIRMA_BORCALACAK").toInt(),
              Scalar("SELECT COUNT(*) FROM " + Db() + ".OS_FIRMA").toInt());
}

TEST_F(BackupTest, AnEmptyServerTakesTheBackupWithoutForce) {
    const QString atBackup = Books();
    const QString file = Backup();
    // Dropping the whole database leaves the server empty, so the restore must create the database
    // itself and needs no --force.
    Exec("DROP DATABASE " + Db());
    const Result r = Admin({"restore", file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Books(), atBackup);
    // The client's user may read the restored books.
    EXPECT_TRUE(Scalar("SHOW GRANTS FOR 'dovra_vt'@'localhost'").isValid());
}

// Files that must be refused whole, before anything on the server changes.
struct BadFile {
    const char* name;
    // make builds the bad file at the second path, using the good backup at the first path when
    // needed.
    std::function<void(const QString& good, const QString& bad)> make;
    const char* says;
};

TEST_F(BackupTest, ACutForeignOrNewerBackupIsRefusedAndChangesNothing) {
    const QString good = Backup();
    const QByteArray sql = Gunzip(good);
    const std::vector<BadFile> cases{
        {"gzip stream cut short",
         [](const QString& g, const QString& b) {
             QFile in(g);
             in.open(QIODevice::ReadOnly);
             const QByteArray bytes = in.readAll();
             QFile out(b);
             out.open(QIODevice::WriteOnly);
             // Keeping two thirds of the compressed bytes removes the gzip trailer, so the damage
             // is seen by the decompressor.
             out.write(bytes.left(bytes.size() * 2 / 3));
         },
         "yarıda kesilmiş"},
        {"dump cut short inside an intact gzip",
         [&sql](const QString&, const QString& b) { Gzip(b, sql.left(sql.size() * 2 / 3)); },
         "yarıda kesilmiş"},
        {"an empty file", [](const QString&, const QString& b) { Gzip(b, QByteArray()); },
         "Tavlora yedeği değil"},
        {"some other dump",
         [&sql](const QString&, const QString& b) { Gzip(b, sql.mid(sql.indexOf("-- MariaDB"))); },
         "Tavlora yedeği değil"},
        {"a statement the server refuses",
         [&sql](const QString&, const QString& b) {
             QByteArray broken = sql;
             // The bad statement sits before the first OS_GENELKOD insert. The load therefore
             // fails partway through, after earlier statements have already run.
             broken.insert(broken.indexOf("INSERT INTO `OS_GENELKOD`"), "BU SQL DEGIL;\n");
             Gzip(b, broken);
         },
         "yükleyemedi"},
        {"a newer schema",
         [&sql](const QString&, const QString& b) {
             QByteArray newer = sql;
             // The digits 99 are put in front of the stored number, so a version N becomes 99N,
             // above any version the installer knows.
             newer.replace("-- schema-version: ", "-- schema-version: 99");
             Gzip(b, newer);
         },
         "daha yeni"},
    };
    // The books are changed first, so a restore that went through anyway would bring back the
    // backup and fail the Books() comparison.
    ChangeTheBooks();
    const QString changed = Books();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = dir_.filePath(QStringLiteral("bozuk.sql.gz"));
        // The previous case's file is removed so nothing of it is left before make writes the next
        // one.
        QFile::remove(bad);
        c.make(good, bad);
        const Result r = Admin({"restore", bad, "--force"});
        // Each refusal must be exit 1, name its cause, say that nothing was changed, and leave the
        // changed books as they were.
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("hiçbir şey değiştirilmedi")))
            << r.err.toStdString();
        EXPECT_EQ(Books(), changed);
    }
}

TEST_F(BackupTest, UsageErrors) {
    // A missing --out or a missing file argument is a usage error (2). A named file that does not
    // exist is a runtime error (1).
    EXPECT_EQ(Admin({"backup"}).code, 2);
    EXPECT_EQ(Admin({"restore"}).code, 2);
    const Result r = Admin({"restore", dir_.filePath(QStringLiteral("yok.sql.gz"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("bulunamadı"))) << r.err.toStdString();
    // A backup that cannot be written leaves no file behind.
    const Result w = Admin({"backup", "--out", "/proc/tavlora-yedek.sql.gz"});
    EXPECT_EQ(w.code, 1);
}

// ---------------------------------------------------------------------------
// The folder of daily backups.

void Touch(const QString& path) {
    // Opening for writing creates an empty file. The folder logic goes by file names, so the empty
    // content is enough.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

TEST(BackupFolderTest, DueADayAfterTheNewestAndPrunedToSeven) {
    QTemporaryDir dir;
    const BackupFolder folder(dir.path());
    const QDateTime t0(QDate(2026, 3, 10), QTime(9, 30, 0));
    // With no backup in the folder, one is always due.
    EXPECT_TRUE(folder.Due(t0)) << "none yet";
    Touch(folder.PathFor(t0));
    EXPECT_EQ(QFileInfo(folder.PathFor(t0)).fileName(),
              QStringLiteral("tavlora-20260310-093000.sql.gz"));
    struct Case {
        qint64 secondsLater;
        bool due;
    };
    // Measured from the newest backup: 0 s and 23 h 59 min 59 s are not due, 24 h and nine days
    // are. Half an hour before it is not due; two hours before it is.
    for (const Case& c : {Case{0, false}, Case{23 * 3600 + 3599, false}, Case{24 * 3600, true},
                          Case{9 * 24 * 3600, true}, Case{-1800, false}, Case{-2 * 3600, true}})
        EXPECT_EQ(folder.Due(t0.addSecs(c.secondsLater)), c.due) << c.secondsLater;

    // There are now ten backups, on days 0 to 9, plus a file that is not a backup and a .part file
    // dated day 20.
    for (int day = 1; day <= 9; ++day) Touch(folder.PathFor(t0.addDays(day)));
    Touch(dir.filePath(QStringLiteral("notlar.txt")));
    Touch(folder.PathFor(t0.addDays(20)) + QStringLiteral(".part"));
    // Prune keeps the newest seven, days 3 to 9, giving 13 to 19 March. It leaves notlar.txt
    // alone, and Files counts neither that file nor the .part file.
    folder.Prune();
    QStringList kept;
    for (const QString& f : folder.Files()) kept << QFileInfo(f).fileName();
    ASSERT_EQ(kept.size(), 7);
    EXPECT_EQ(kept.first(), QStringLiteral("tavlora-20260313-093000.sql.gz"));
    EXPECT_EQ(kept.last(), QStringLiteral("tavlora-20260319-093000.sql.gz"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("notlar.txt"))));
    // Newest is day 9, not the later date in the .part file's name.
    EXPECT_EQ(*folder.Newest(), t0.addDays(9));
}

class DailyBackupTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        folder_ = dir_.filePath(QStringLiteral("backups"));
        SetDailyBackup(DailyBackupSetup{Access(), folder_});
        // SetClock returns the clock it replaces. TearDown puts it back, so later tests see real
        // time.
        previousClock_ = SetClock([this] { return now_; });
    }
    void TearDown() override {
        SetClock(previousClock_);
        SetDailyBackup(std::nullopt);
    }

    // Starts the sign-in's backup and waits for its end; false when none was due.
    bool Run(bool* ok = nullptr) {
        // GunlukYedekAl returns null when no backup is due or none is set up. Otherwise it returns
        // the job, and each warning text lands in warnings_.
        DailyBackupJob* job = GunlukYedekAl(nullptr, [this](const QString& t) { warnings_ << t; });
        if (!job) return false;
        QSignalSpy done(job, &DailyBackupJob::done);
        // The wait allows up to two minutes for the dump. done's first argument is the success
        // flag.
        EXPECT_TRUE(done.wait(120000));
        // The isEmpty guard keeps a timed-out wait from reading a signal that never came.
        if (ok && !done.isEmpty()) *ok = done.first().first().toBool();
        return true;
    }
    QStringList Names() { return QDir(folder_).entryList(QDir::Files, QDir::Name); }

    QString folder_;
    // A fixed start time makes the backup file names predictable.
    QDateTime now_{QDate(2026, 3, 10), QTime(9, 30, 0)};
    Clock previousClock_;
    QStringList warnings_;
};

TEST_F(DailyBackupTest, OncePerDayInTheBackgroundKeepingTheLastSeven) {
    bool ok = false;
    ASSERT_TRUE(Run(&ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("tavlora-20260310-093000.sql.gz")});
    QString error;
    EXPECT_TRUE(ReadBackup(QDir(folder_).filePath(Names().first()), nullptr, nullptr, &error))
        << error.toStdString();

    // Twenty hours after the first backup, none is due.
    now_ = now_.addSecs(20 * 3600);
    EXPECT_FALSE(Run()) << "the last one is not a day old";

    // Eight older ones from a long absence: the new one and six of them stay.
    for (int day = 2; day <= 9; ++day) Touch(BackupFolder(folder_).PathFor(now_.addDays(-day)));
    now_ = now_.addDays(1);
    // One day later, 12 March 05:30, is 44 hours after the 10 March backup, so a backup is due.
    ASSERT_TRUE(Run(&ok));
    EXPECT_TRUE(ok);
    const QStringList names = Names();
    ASSERT_EQ(names.size(), 7) << names.join(' ').toStdString();
    // The name carries the fake clock's time, not the real time.
    EXPECT_EQ(names.last(), QStringLiteral("tavlora-20260312-053000.sql.gz"));
    EXPECT_TRUE(warnings_.isEmpty());
}

TEST_F(DailyBackupTest, AFailureIsOneWarningLineAndLeavesNoFile) {
    ServerAccess broken = Access();
    // Nothing listens at this socket path, so the dump cannot connect.
    broken.socket = dir_.filePath(QStringLiteral("yok.sock"));
    SetDailyBackup(DailyBackupSetup{broken, folder_});
    bool ok = true;
    ASSERT_TRUE(Run(&ok));
    EXPECT_FALSE(ok);
    ASSERT_EQ(warnings_.size(), 1);
    EXPECT_TRUE(warnings_.first().startsWith(QStringLiteral("Günlük yedek alınamadı: ")));
    // The reason is folded into a single line starting with the fixed prefix.
    EXPECT_FALSE(warnings_.first().contains(QLatin1Char('\n')));
    // A failed run leaves no file, partial or otherwise, in the folder.
    EXPECT_TRUE(Names().isEmpty());
}

// The account choice starts the backup and goes on; the result arrives later.
class SignInBackupTest : public tavlora::testing::MainWindowTest,
                         public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        SetDailyBackup(std::nullopt);
        MainWindowTest::TearDown();
    }
};

TEST_P(SignInBackupTest, TheAccountChoiceStartsTheDailyBackupInTheBackground) {
    // The parameter picks the real socket or a path with no server behind it. Both runs expect the
    // sign-in to go on.
    const bool serverAnswers = GetParam();
    ServerAccess access;
    access.socket = serverAnswers ? TestSocket() : dir_.filePath(QStringLiteral("yok.sock"));
    access.database = DatabaseName();
    const QString folder = dir_.filePath(QStringLiteral("backups"));
    SetDailyBackup(DailyBackupSetup{access, folder});

    SignedIn();
    ASSERT_NE(Oturum.HesapID, 0) << "the account was entered";
    // The job is a child of the form, so the test finds it there instead of receiving it from a
    // call.
    auto* job = Form().findChild<DailyBackupJob*>();
    ASSERT_NE(job, nullptr);
    QSignalSpy done(job, &DailyBackupJob::done);
    ASSERT_TRUE(done.wait(120000));
    // Success, the file count and the warning label must all follow the parameter: one file and no
    // warning, or no file and the warning.
    EXPECT_EQ(done.first().first().toBool(), serverAnswers);
    EXPECT_EQ(BackupFolder(folder).Files().size(), serverAnswers ? 1 : 0);
    EXPECT_EQ(Form().LblUyari->text().startsWith(QStringLiteral("Günlük yedek alınamadı: ")),
              !serverAnswers)
        << Form().LblUyari->text().toStdString();
}

// The suite runs twice, with the server down and then up.
INSTANTIATE_TEST_SUITE_P(ServerUpOrDown, SignInBackupTest, ::testing::Bool());

TEST(DailyBackupOffTest, NothingForASharedServer) {
    SetDailyBackup(std::nullopt);
    // With no setup there is never a job, even when the parent and the warning callback are null.
    EXPECT_EQ(GunlukYedekAl(nullptr, nullptr), nullptr);
}

}  // namespace
