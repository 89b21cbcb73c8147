/*
 * Gives each test program a private MySQL database on the test run's server, reached over the Unix
 * socket named by TAVLORA_TEST_SOCKET, and resets it before each test. SetUpTestSuite opens the
 * administrator connection once, drops any leftover database of the same name, installs the schema
 * and grants the client user. SetUp then empties the listed tables, reloads the starting data and
 * connects a fresh FrmData as the client. Exec and Scalar go through the same administrator
 * connection. g_database is the shared state: it stays empty until installation succeeds, and
 * SetUp asserts that it is set.
 */
#include "dbtest.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "admin/admincommand.h"
#include "data/schema.h"

namespace tavlora::testing {

namespace {
QString g_database;
const QString kAdmin = QStringLiteral("test-admin");

// With no values the statement runs directly; otherwise it is prepared and the values are bound in
// order, so their count must match the ? placeholders. Any failure throws DbError with the
// driver's text, the statement and the native error code as an integer.
QSqlQuery RunAdmin(const QString& sql, const QVariantList& values) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        // If prepare failed, exec is skipped and the failure is reported through the same throw.
        ok = ok && q.exec();
    }
    if (!ok) throw DbError(q.lastError().text(), sql, q.lastError().nativeErrorCode().toInt());
    return q;
}

// Tables emptied before each test; the starting data is then loaded again.
const QStringList kTables{QStringLiteral("OS_KULLANICI"),
                          QStringLiteral("OS_HESAP"),
                          QStringLiteral("OS_KULLANICI_HESAP"),
                          QStringLiteral("OS_KULLANICI_GIRIS"),
                          QStringLiteral("OS_GENELKOD"),
                          QStringLiteral("OS_FORMLAR"),
                          QStringLiteral("DOVRA_MODUL_VERSIYON"),
                          QStringLiteral("OS_DUYURU"),
                          QStringLiteral("OS_DUYURU_USER"),
                          QStringLiteral("OS_HESAP_LISANS_SMS"),
                          QStringLiteral("OS_SMS_LOG"),
                          QStringLiteral("OS_FIRMA"),
                          QStringLiteral("OS_URUN"),
                          QStringLiteral("OS_FATURA"),
                          QStringLiteral("OS_FATURADETAY"),
                          QStringLiteral("OS_ODEME")};
}  // namespace

QString TestSocket() {
    const QString socket = qEnvironmentVariable("TAVLORA_TEST_SOCKET");
    return socket;
}

// The program name goes first, so the admin entry point sees an ordinary command line; its output
// and error text are captured into strings instead of the console.
AdminResult RunAdminCommand(QStringList args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    args.prepend(QStringLiteral("tavlora-admin"));
    const int code = ::tavlora::RunAdmin(args, o, e);
    return {code, out, err};
}

AdminResult RunAdminOn(const QString& database, QStringList args) {
    args << QStringLiteral("--socket") << TestSocket() << QStringLiteral("--database") << database;
    return RunAdminCommand(std::move(args));
}

const QString& DbTest::DatabaseName() {
    return g_database;
}
const QString& DbTest::AdminConnection() {
    return kAdmin;
}

void DbTest::SetUpTestSuite() {
    // Once a database is installed, later suites in the same program reuse it instead of
    // installing again.
    if (!g_database.isEmpty()) return;
    const QString socket = TestSocket();
    if (socket.isEmpty() || !QFileInfo::exists(socket))
        FAIL() << "The test database server is not running (TAVLORA_TEST_SOCKET="
               << socket.toStdString() << "); run the tests through ctest.";
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
    db.setHostName(QStringLiteral("localhost"));
    db.setUserName(QStringLiteral("root"));
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    // The name comes from the executable's base name and process id; for example, ledger_test with
    // pid 4321 gives t_ledger_test_4321, so programs running at the same time get separate
    // databases.
    const QString name = QStringLiteral("t_%1_%2")
                             .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName())
                             .arg(QCoreApplication::applicationPid());
    QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    try {
        SchemaInstaller installer(kAdmin, name);
        installer.Upgrade();
        installer.GrantClient(QStringLiteral("localhost"));
    } catch (const DbError& e) {
        FAIL() << e.message().toStdString() << "\n" << e.statement().toStdString();
    }
    // This is set only after installation succeeds; FAIL returns early, leaving it empty, so every
    // SetUp then fails its assertion.
    g_database = name;
}

void DbTest::SetUp() {
    ASSERT_FALSE(g_database.isEmpty());
    // USE selects the test database on the admin connection, so the unqualified table names below
    // and in Exec and Scalar resolve there.
    RunAdmin(QStringLiteral("USE `%1`").arg(g_database), {});
    for (const QString& t : kTables) RunAdmin(QStringLiteral("DELETE FROM ") + t, {});
    QFile seed(QStringLiteral(":/schema/002_starting_data.sql"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    QString sql = QString::fromUtf8(seed.readAll());
    // The version placeholder is replaced before the script is split into statements.
    sql.replace(QStringLiteral("@PROGRAM_VERSION@"), kProgramVersion);
    for (const QString& s : SchemaInstaller::SplitStatements(sql)) RunAdmin(s, {});

    DbTarget target;
    target.socket = TestSocket();
    target.database = g_database;
    // The target is set before FrmData is built, and the connection is made as the client user
    // rather than root.
    FrmData::SetTarget(target);
    data_ = std::make_unique<FrmData>();
    ASSERT_TRUE(data_->VeritabaniBaglan()) << "client user cannot connect";
}

void DbTest::TearDown() {
    data_.reset();
}

void DbTest::Exec(const QString& sql, const QVariantList& values) {
    RunAdmin(sql, values);
}

QVariant DbTest::Scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = RunAdmin(sql, values);
    // An empty result gives a null QVariant, which converts to 0 or an empty string.
    return q.next() ? q.value(0) : QVariant();
}

MessageRecorder::MessageRecorder() {
    // Every request is recorded, then answered from the queue in FIFO order; once the queue is
    // empty, the handler answers Yes when Yes is offered and Ok otherwise.
    previous_ = SetMessageHandler([this](const MessageRequest& r) {
        messages_.append(r);
        if (!answers_.isEmpty()) return answers_.takeFirst();
        return (r.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
}

MessageRecorder::~MessageRecorder() {
    SetMessageHandler(std::move(previous_));
}

}  // namespace tavlora::testing
