/*
 * Runs the tavlora-admin command line: it parses and checks the options, picks a server (the local
 * server, started when needed, or one over TCP or a socket), then carries out one command on a
 * single named Qt SQL connection. Install and a successful restore go through SchemaInstaller.
 * Backup and restore first go to RunBackupCommand. The add-user, add-account and link helpers do
 * their checks and writes inside one InTransaction call each, sharing one Query on that
 * connection. Bad input is thrown as Usage and gives exit code 2, a DbError gives 1, and the
 * connection is removed before RunAdmin returns.
 */
#include "admin/admincommand.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>

#include "admin/backup.h"
#include "data/gerekli.h"
#include "data/localserver.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/transaction.h"

namespace tavlora {

namespace {

// Name of the one Qt SQL connection that RunAdmin registers and removes; every Query and
// InTransaction below uses it, so all statements of a run go through the same connection.
const QString kConnection = QStringLiteral("tavlora-admin");

// Printed to out with exit 0 for --help, and to err with exit 2 after a parse error, a wrong
// number of positional arguments or an unknown command; the option names here must stay in step
// with the ones RunAdmin registers.
const char* kUsage =
    "Usage: tavlora-admin [connection options] COMMAND [command options]\n"
    "\n"
    "Commands:\n"
    "  install [--demo] [--client-host H]   install or upgrade the schema, create the client user\n"
    "  add-user --mail M --password P [--name N] [--phone T] [--warning-ticks N]\n"
    "  add-account --name N [--address A] [--city C] [--district D] [--allow-duplicate]\n"
    "  link --mail M (--account NAME | --account-id ID) [--role CODE]\n"
    "  list                                  users, accounts and links\n"
    "  backup --out FILE                     compressed consistent dump (schema version inside)\n"
    "  restore FILE [--force]                load a backup (empty database; --force replaces)\n"
    "  stop                                  stop the local server (with --local)\n"
    "\n"
    "Connection options:\n"
    "  --local            the program's own local server (started when needed)\n"
    "  --local-dir DIR    a local server folder other than the default\n"
    "  --new-local-data   create new, empty local books where earlier data is missing\n"
    "  --host H --port P  a server over TCP (default port 3306)\n"
    "  --socket PATH      a server over a Unix socket\n"
    "  --admin-user U --admin-password P   administrative credentials (default root, empty)\n"
    "  --database NAME    database name (default system)\n";

// Thrown by the helpers for input the user must correct; RunAdmin catches it, prints message and
// returns 2. The QString copy lets the Turkish text be printed without going through the
// std::string what().
struct Usage : std::runtime_error {
    explicit Usage(const QString& m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

// The value is trimmed before the check, so a value of only spaces counts as missing and throws
// Usage; callers get the trimmed text.
QString Required(const QCommandLineParser& p, const QString& name) {
    const QString v = p.value(name).trimmed();
    if (v.isEmpty()) throw Usage(QStringLiteral("--%1 gerekli / is required").arg(name));
    return v;
}

// Returns the largest existing id plus one, and 1 for an empty table because IFNULL turns the NULL
// max into 0 (ids 1, 2, 5 give 6). FOR UPDATE holds the read rows locked until the caller's
// transaction ends. Table and column are pasted into the SQL text, not bound, so only fixed names
// may be passed.
qint64 NextId(Query& q, const QString& table, const QString& column) {
    // Closing and clearing first drops the earlier statement and its bindings from the shared
    // query; every helper below starts the same way.
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("SELECT IFNULL(MAX(%1), 0) + 1 NEWID FROM %2 FOR UPDATE")
              .arg(column, table));
    q.Open();
    return q.FieldByName(QStringLiteral("NEWID")).AsInteger();
}

// Looks the user up by exact mail; callers pass the address already put through MailKucukHarf. No
// row throws Usage, which leaves the caller's transaction through the exception.
qint64 UserIdByMail(Query& q, const QString& mail) {
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("SELECT T_USERID FROM OS_KULLANICI WHERE T_MAILADRES = :MAIL"));
    q.Bind(QStringLiteral("MAIL"), mail);
    q.Open();
    if (q.RecordCount() == 0)
        throw Usage(QStringLiteral("Kullanıcı yok / no such user: %1").arg(mail));
    return q.FieldByName(QStringLiteral("T_USERID")).AsInteger();
}

// Validates every option before touching the database. Then, in one transaction, it refuses an
// already registered mail, takes the next user id and inserts the row with the password digest. It
// prints "user <id> <mail>" and returns 0.
int AddUser(const QCommandLineParser& p, QTextStream& out) {
    const QString mail = MailKucukHarf(Required(p, QStringLiteral("mail")));
    const QString password = p.value(QStringLiteral("password"));
    static const QRegularExpression mailPattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!mailPattern.match(mail).hasMatch())
        throw Usage(QStringLiteral("Geçersiz mail adresi / invalid mail address: %1").arg(mail));
    // The password is not trimmed, so leading and trailing spaces become part of the digest.
    if (password.isEmpty()) throw Usage(QStringLiteral("--password gerekli / is required"));
    bool ok = true;
    // Without --warning-ticks the value is 5 and ok stays true; "abc" sets ok to false and "0"
    // fails the ticks < 1 test, both throwing Usage.
    const int ticks = p.isSet(QStringLiteral("warning-ticks"))
                          ? p.value(QStringLiteral("warning-ticks")).toInt(&ok)
                          : 5;
    if (!ok || ticks < 1)
        throw Usage(QStringLiteral("--warning-ticks: pozitif tamsayı / positive integer"));
    Query q(kConnection);
    // InTransaction hands back the lambda's return value, here the new user id; a Usage thrown
    // inside leaves through it to RunAdmin.
    const qint64 id = InTransaction(kConnection, [&] {
        q.Close();
        q.Clear();
        q.Add(QStringLiteral("SELECT COUNT(*) N FROM OS_KULLANICI WHERE T_MAILADRES = :MAIL"));
        q.Bind(QStringLiteral("MAIL"), mail);
        q.Open();
        if (q.FieldByName(QStringLiteral("N")).AsInteger() > 0)
            throw Usage(QStringLiteral("Bu mail adresi zaten kayıtlı / mail already registered: %1")
                            .arg(mail));
        const qint64 newId = NextId(q, QStringLiteral("OS_KULLANICI"), QStringLiteral("T_USERID"));
        q.Close();
        q.Clear();
        // New users start active (T_AKTIF 1) with color use off, the fixed passive color, theme 0
        // and the chosen warning ticks; only the SifreOzeti digest of the password is stored.
        q.Add(QStringLiteral(
            "INSERT INTO OS_KULLANICI (T_USERID, T_ADISOYADI, T_TELNO, T_MAILADRES, "
            "T_SIFRE, T_AKTIF, T_RENK_KULLANILSINMI, T_RENK_PASIF, T_UYARI_SURESI, T_THEME)"));
        q.Add(QStringLiteral(
            "VALUES (:ID, :NAME, :PHONE, :MAIL, :DIGEST, 1, 0, '#d9d9d9', :TICKS, 0)"));
        q.Bind(QStringLiteral("ID"), newId);
        q.Bind(QStringLiteral("NAME"), p.value(QStringLiteral("name")));
        q.Bind(QStringLiteral("PHONE"), p.value(QStringLiteral("phone")));
        q.Bind(QStringLiteral("MAIL"), mail);
        q.Bind(QStringLiteral("DIGEST"), SifreOzeti(password));
        q.Bind(QStringLiteral("TICKS"), ticks);
        q.Execute();
        return newId;
    });
    out << "user " << id << " " << mail << Qt::endl;
    return 0;
}

// Inserts one account under the next free id and prints "account <id> <name>". A name that already
// exists is refused unless --allow-duplicate is given.
int AddAccount(const QCommandLineParser& p, QTextStream& out) {
    const QString name = Required(p, QStringLiteral("name"));
    Query q(kConnection);
    const qint64 id = InTransaction(kConnection, [&] {
        // Taken first: it locks the accounts, so two runs cannot both pass the name check.
        const qint64 newId = NextId(q, QStringLiteral("OS_HESAP"), QStringLiteral("T_HESAPID"));
        if (!p.isSet(QStringLiteral("allow-duplicate"))) {
            // Compared by the server, so letter case follows the column's Turkish collation.
            q.Close();
            q.Clear();
            q.Add(QStringLiteral("SELECT T_HESAPID, T_HESAP_ADI FROM OS_HESAP"));
            q.Add(QStringLiteral("WHERE T_HESAP_ADI = :NAME ORDER BY T_HESAPID"));
            q.Bind(QStringLiteral("NAME"), name);
            q.Open();
            // The message shows the stored name and the lowest matching id (first row of the ORDER
            // BY). Under the collation the stored name can differ in letter case from the name
            // given.
            if (q.RecordCount() > 0)
                throw Usage(QStringLiteral("Bu adda bir hesap zaten var / an account of this name "
                                           "exists: %1 (id %2); --allow-duplicate ile yine de "
                                           "eklenir / adds it anyway")
                                .arg(q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString())
                                .arg(q.FieldByName(QStringLiteral("T_HESAPID")).AsInteger()));
        }
        q.Close();
        q.Clear();
        q.Add(
            QStringLiteral("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_ADRES, T_IL, T_ILCE)"));
        q.Add(QStringLiteral("VALUES (:ID, :NAME, :ADDRESS, :CITY, :DISTRICT)"));
        q.Bind(QStringLiteral("ID"), newId);
        q.Bind(QStringLiteral("NAME"), name);
        q.Bind(QStringLiteral("ADDRESS"), p.value(QStringLiteral("address")));
        q.Bind(QStringLiteral("CITY"), p.value(QStringLiteral("city")));
        q.Bind(QStringLiteral("DISTRICT"), p.value(QStringLiteral("district")));
        q.Execute();
        return newId;
    });
    out << "account " << id << " " << name << Qt::endl;
    return 0;
}

// Links a user, found by mail, to one account, found by id or by exact name, with a role code
// (default 1). It prints "link <mail> -> <account> (id, role)".
int Link(const QCommandLineParser& p, QTextStream& out) {
    const QString mail = MailKucukHarf(Required(p, QStringLiteral("mail")));
    const bool byId = p.isSet(QStringLiteral("account-id"));
    // Equal flags mean both or neither were given: both set is true == true and neither is false
    // == false, and each throws.
    if (byId == p.isSet(QStringLiteral("account")))
        throw Usage(
            QStringLiteral("--account ya da --account-id gerekli (biri) / "
                           "give one of --account and --account-id"));
    bool ok = true;
    // When picking by name the id stays 0 and ok stays true, so only a bad or non-positive
    // --account-id fails here; "12x" sets ok to false.
    const qint64 wantedId = byId ? p.value(QStringLiteral("account-id")).toLongLong(&ok) : 0;
    if (!ok || (byId && wantedId <= 0))
        throw Usage(QStringLiteral("--account-id: pozitif tamsayı / positive integer"));
    // given is the raw text the user typed; it is used for the name lookup and in the error
    // messages.
    const QString given =
        byId ? p.value(QStringLiteral("account-id")) : Required(p, QStringLiteral("account"));
    // ok is reused; it is already true here because the id check above threw otherwise.
    const int role =
        p.isSet(QStringLiteral("role")) ? p.value(QStringLiteral("role")).toInt(&ok) : 1;
    if (!ok) throw Usage(QStringLiteral("--role: tamsayı / integer"));
    Query q(kConnection);
    QString account;
    qint64 accountId = 0;
    // The user lookup, the account lookup, the name clash check and the write run in one
    // transaction.
    InTransaction(kConnection, [&] {
        const qint64 userId = UserIdByMail(q, mail);
        q.Close();
        q.Clear();
        q.Add(QStringLiteral("SELECT T_HESAPID, T_HESAP_ADI FROM OS_HESAP"));
        if (byId) {
            q.Add(QStringLiteral("WHERE T_HESAPID = :ID"));
            q.Bind(QStringLiteral("ID"), wantedId);
        } else {
            q.Add(QStringLiteral("WHERE T_HESAP_ADI = :NAME"));
            q.Bind(QStringLiteral("NAME"), given);
        }
        q.Open();
        // No row means no such account. Two or more rows can exist only for names added with
        // --allow-duplicate, and then the account must be picked with --account-id.
        if (q.RecordCount() != 1)
            throw Usage(q.RecordCount() == 0
                            ? QStringLiteral("Hesap yok / no such account: %1").arg(given)
                            : QStringLiteral("Bu adda birden çok hesap var; --account-id ile "
                                             "seçin / ambiguous account, use --account-id: %1")
                                  .arg(given));
        // The stored id and name are kept for the clash check and the printed line, not the typed
        // text.
        accountId = q.FieldByName(QStringLiteral("T_HESAPID")).AsInteger();
        account = q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString();
        // The user picks an account by its name, so names must differ per user.
        q.Close();
        q.Clear();
        // The H.T_HESAPID <> :ID test leaves this account itself out, so linking an already linked
        // account again passes the check.
        q.Add(
            QStringLiteral("SELECT COUNT(*) N FROM OS_KULLANICI_HESAP KH JOIN OS_HESAP H ON "
                           "H.T_HESAPID = KH.T_HESAPID"));
        q.Add(QStringLiteral(
            "WHERE KH.T_USERID = :USERID AND H.T_HESAP_ADI = :NAME AND H.T_HESAPID <> :ID"));
        q.Bind(QStringLiteral("USERID"), userId);
        q.Bind(QStringLiteral("NAME"), account);
        q.Bind(QStringLiteral("ID"), accountId);
        q.Open();
        if (q.FieldByName(QStringLiteral("N")).AsInteger() > 0)
            throw Usage(QStringLiteral("Kullanıcının bu adda başka bir hesabı var / user already "
                                       "has an account named %1")
                            .arg(account));
        q.Close();
        q.Clear();
        q.Add(
            QStringLiteral("INSERT INTO OS_KULLANICI_HESAP (T_USERID, T_HESAPID, T_AKTIF, T_TUR)"));
        // If the insert hits an existing key, the row is updated instead: a link with T_AKTIF 0
        // and role 1, linked again with --role 2, becomes active with role 2.
        q.Add(QStringLiteral(
            "VALUES (:USERID, :ID, 1, :ROLE) ON DUPLICATE KEY UPDATE T_AKTIF = 1, T_TUR = :ROLE"));
        q.Bind(QStringLiteral("USERID"), userId);
        q.Bind(QStringLiteral("ID"), accountId);
        q.Bind(QStringLiteral("ROLE"), role);
        q.Execute();
    });
    out << "link " << mail << " -> " << account << " (id " << accountId << ", role " << role << ")"
        << Qt::endl;
    return 0;
}

// Reads three result sets one after another on one query and outside any transaction: users
// (marked blocked when T_AKTIF is 0), accounts, then links (marked inactive when T_AKTIF is not
// 1). A DbError here is caught by RunAdmin.
int List(QTextStream& out) {
    Query q(kConnection);
    q.Add(
        QStringLiteral("SELECT K.T_USERID, K.T_MAILADRES, K.T_ADISOYADI, K.T_AKTIF FROM "
                       "OS_KULLANICI K ORDER BY K.T_USERID"));
    q.Open();
    out << "Users:" << Qt::endl;
    // First positions on the first row and Eof ends the loop; an empty table prints only the
    // heading.
    for (q.First(); !q.Eof(); q.Next())
        out << "  " << q.FieldByName(QStringLiteral("T_USERID")).AsInteger() << "\t"
            << q.FieldByName(QStringLiteral("T_MAILADRES")).AsString() << "\t"
            << q.FieldByName(QStringLiteral("T_ADISOYADI")).AsString()
            << (q.FieldByName(QStringLiteral("T_AKTIF")).AsInteger() == 0 ? "\t(engelli/blocked)"
                                                                          : "")
            << Qt::endl;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("SELECT T_HESAPID, T_HESAP_ADI FROM OS_HESAP ORDER BY T_HESAPID"));
    q.Open();
    out << "Accounts:" << Qt::endl;
    for (q.First(); !q.Eof(); q.Next())
        out << "  " << q.FieldByName(QStringLiteral("T_HESAPID")).AsInteger() << "\t"
            << q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString() << Qt::endl;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(
        "SELECT K.T_MAILADRES, H.T_HESAP_ADI, KH.T_TUR, KH.T_AKTIF FROM OS_KULLANICI_HESAP KH"));
    q.Add(
        QStringLiteral("JOIN OS_KULLANICI K ON K.T_USERID = KH.T_USERID JOIN OS_HESAP H ON "
                       "H.T_HESAPID = KH.T_HESAPID"));
    q.Add(QStringLiteral("ORDER BY K.T_MAILADRES, H.T_HESAP_ADI"));
    q.Open();
    out << "Links:" << Qt::endl;
    for (q.First(); !q.Eof(); q.Next())
        out << "  " << q.FieldByName(QStringLiteral("T_MAILADRES")).AsString() << " -> "
            << q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString() << " (role "
            << q.FieldByName(QStringLiteral("T_TUR")).AsInteger() << ")"
            << (q.FieldByName(QStringLiteral("T_AKTIF")).AsInteger() == 1 ? "" : " (inactive)")
            << Qt::endl;
    return 0;
}

// Returns 0 when the server at BaseDir is not running or was stopped, and 1 when Stop reports
// failure; both outcomes name the folder.
int StopLocal(LocalServer& server, QTextStream& out, QTextStream& err) {
    const QString where = server.BaseDir();
    if (!server.IsRunning()) {
        out << "Yerel sunucu çalışmıyor / local server is not running: " << where << Qt::endl;
        return 0;
    }
    if (!server.Stop()) {
        err << "Yerel sunucu durdurulamadı / local server did not stop: " << where << Qt::endl;
        return 1;
    }
    out << "Yerel sunucu durduruldu / local server stopped: " << where << Qt::endl;
    return 0;
}

}  // namespace

// Returns the same SifreOzeti digest that AddUser stores, under a name visible outside this file.
QString PasswordDigest(const QString& password) {
    return SifreOzeti(password);
}

// Each early exit returns 2 for a usage error or 1 for a server or start failure, before any SQL
// connection is made; past that point rc comes from the command or from the caught exception.
int RunAdmin(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser p;
    // Options after the command word are still parsed as options, so "add-user --mail M" works the
    // same as "--mail M add-user".
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // Flags that take no value; only whether they are set matters.
    for (const char* flag : {"local", "demo", "force", "allow-duplicate", "new-local-data"})
        p.addOption(QCommandLineOption(QString::fromLatin1(flag)));
    // Options that take a value; an unset one reads as an empty string.
    for (const char* opt :
         {"local-dir",      "host",     "port",          "socket",      "admin-user",
          "admin-password", "password", "database",      "client-host", "mail",
          "name",           "phone",    "warning-ticks", "account",     "account-id",
          "role",           "address",  "city",          "district",    "out"})
        p.addOption(
            QCommandLineOption(QString::fromLatin1(opt), QString(), QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // Unknown option names come back without dashes, so they get them back for the message: "x"
    // becomes "-x" and "mail2" becomes "--mail2". Other failures, such as a value missing after an
    // option, print the parser's own text.
    if (!p.parse(arguments)) {
        QStringList unknown = p.unknownOptionNames();
        for (QString& name : unknown)
            name.prepend(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"));
        if (!unknown.isEmpty())
            err << "Bilinmeyen seçenek / unknown option: " << unknown.join(QStringLiteral(", "))
                << Qt::endl;
        else
            err << "Geçersiz seçenek kullanımı / invalid option use: " << p.errorText() << Qt::endl;
        err << kUsage;
        return 2;
    }
    const QStringList positional = p.positionalArguments();
    // Help is checked before the positional count, so "--help" with no command prints the usage
    // and exits 0.
    if (p.isSet(QStringLiteral("help"))) {
        out << kUsage;
        return 0;
    }
    const QString command = positional.value(0);
    // restore takes its FILE as a second positional argument and every other command takes only
    // the command word: "restore a.gz" has 2, while "list extra" has 2 where 1 is expected and
    // gets the usage.
    const qsizetype expected = command == QStringLiteral("restore") ? 2 : 1;
    if (positional.size() != expected) {
        err << kUsage;
        return 2;
    }
    static const QStringList commands{QStringLiteral("install"),     QStringLiteral("add-user"),
                                      QStringLiteral("add-account"), QStringLiteral("link"),
                                      QStringLiteral("list"),        QStringLiteral("backup"),
                                      QStringLiteral("restore"),     QStringLiteral("stop")};
    if (!commands.contains(command)) {
        err << "Bilinmeyen komut / unknown command: " << command << Qt::endl << kUsage;
        return 2;
    }
    // The port defaults to 3306 and is accepted only from 1 to 65535; "0" or "abc" ends with exit
    // 2.
    int port = 3306;
    if (p.isSet(QStringLiteral("port"))) {
        bool ok = false;
        port = p.value(QStringLiteral("port")).toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            err << "--port: 1 ile 65535 arasında bir sayı olmalı / must be a number from 1 to "
                   "65535: "
                << p.value(QStringLiteral("port")) << Qt::endl;
            return 2;
        }
    }
    // An empty --database, given or not, falls back to "system".
    const QString database = p.value(QStringLiteral("database")).isEmpty()
                                 ? QStringLiteral("system")
                                 : p.value(QStringLiteral("database"));

    QString socket = p.value(QStringLiteral("socket"));
    // --local-dir alone also selects the local server.
    const bool local = p.isSet(QStringLiteral("local")) || p.isSet(QStringLiteral("local-dir"));
    // Checked before any server is started, so stop without --local exits 2 and touches nothing.
    if (command == QStringLiteral("stop") && !local) {
        err << "stop yalnızca yerel sunucu içindir / stop is for the local server: use --local"
            << Qt::endl;
        return 2;
    }
    if (local) {
        LocalServer server(p.isSet(QStringLiteral("local-dir"))
                               ? p.value(QStringLiteral("local-dir"))
                               : LocalServer::DefaultBaseDir());
        server.RememberDataIn(LocalServer::DefaultRecordFile());
        // stop returns here, before Start, so stopping never starts the server first.
        if (command == QStringLiteral("stop")) return StopLocal(server, out, err);
        if (p.isSet(QStringLiteral("new-local-data"))) server.AllowNewBooks();
        QString error;
        if (!server.Start(&error)) {
            err << error << Qt::endl;
            // DataMissing picks the hint: the start failed on missing earlier data, which
            // --new-local-data lets the server create empty.
            if (server.DataMissing())
                err << "Yeni, boş bir veritabanı için --new-local-data ekleyin / add "
                       "--new-local-data to create new, empty books there"
                    << Qt::endl;
            return 1;
        }
        // With the local server the connection always goes through its socket, replacing any
        // --socket value.
        socket = server.SocketPath();
    } else if (socket.isEmpty() && p.value(QStringLiteral("host")).isEmpty()) {
        err << "Sunucu belirtilmedi / no server given: use --host, --socket or --local" << Qt::endl;
        return 2;
    }

    if (command == QStringLiteral("backup") || command == QStringLiteral("restore")) {
        ServerAccess access;
        access.host = p.value(QStringLiteral("host"));
        access.socket = socket;
        access.port = port;
        // The admin user is set only when given, so ServerAccess keeps its own default user
        // otherwise.
        if (!p.value(QStringLiteral("admin-user")).isEmpty())
            access.user = p.value(QStringLiteral("admin-user"));
        access.password = p.value(QStringLiteral("admin-password"));
        access.database = database;
        // backup always returns its code here; restore returns only on failure and otherwise falls
        // through to the install steps.
        const int rc = RunBackupCommand(command, p, access, out, err);
        // A restored database then gets what install gives: this program's
        // newer schema versions and the client's user.
        if (command == QStringLiteral("backup") || rc != 0) return rc;
    }
    // install and a restore that got this far both upgrade the schema and grant the client user.
    const bool installs =
        command == QStringLiteral("install") || command == QStringLiteral("restore");

    // Stays 1 when the connection cannot be opened.
    int rc = 1;
    {
        // db lives only inside this block, so the handle is gone before removeDatabase below; Qt
        // warns when a connection still in use is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConnection);
        // With a socket the host is "localhost" and the UNIX_SOCKET option below makes the MySQL
        // driver use the socket instead of TCP.
        db.setHostName(socket.isEmpty() ? p.value(QStringLiteral("host"))
                                        : QStringLiteral("localhost"));
        db.setPort(port);
        db.setUserName(p.value(QStringLiteral("admin-user")).isEmpty()
                           ? QStringLiteral("root")
                           : p.value(QStringLiteral("admin-user")));
        db.setPassword(p.value(QStringLiteral("admin-password")));
        // The connection attempt gives up after 10 seconds.
        QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10");
        if (!socket.isEmpty()) options += QStringLiteral(";UNIX_SOCKET=") + socket;
        db.setConnectOptions(options);
        // Installs connect without a default database; the installer gets the database name
        // itself.
        if (!installs) db.setDatabaseName(database);
        if (!db.open()) {
            err << "Bağlanılamadı / cannot connect: " << db.lastError().text() << Qt::endl;
        } else {
            try {
                if (installs) {
                    SchemaInstaller installer(kConnection, database);
                    // Read before Upgrade so the printed line shows the version change, such as 3
                    // -> 5, or the same number twice when nothing was newer.
                    const int before = installer.CurrentVersion();
                    installer.Upgrade();
                    // With no --client-host the client user may connect from any host ("%") over
                    // TCP, or only from "localhost" over a socket.
                    const QString clientHost =
                        p.value(QStringLiteral("client-host")).isEmpty()
                            ? (socket.isEmpty() ? QStringLiteral("%") : QStringLiteral("localhost"))
                            : p.value(QStringLiteral("client-host"));
                    installer.GrantClient(clientHost);
                    // Demo data is added only with --demo and only when no users exist, so running
                    // install again does not add it twice.
                    if (p.isSet(QStringLiteral("demo")) && !installer.HasUsers())
                        installer.AddDemoData();
                    out << "schema " << database << ": version " << before << " -> "
                        << installer.CurrentVersion() << "; client user dovra_vt@" << clientHost
                        << Qt::endl;
                    rc = 0;
                } else if (command == QStringLiteral("add-user")) {
                    rc = AddUser(p, out);
                } else if (command == QStringLiteral("add-account")) {
                    rc = AddAccount(p, out);
                } else if (command == QStringLiteral("link")) {
                    rc = Link(p, out);
                } else {
                    // Only list reaches this branch: install and restore are taken above, backup
                    // and stop have returned, and unknown commands were refused.
                    rc = List(out);
                }
            } catch (const Usage& e) {
                err << e.message << Qt::endl;
                rc = 2;
            } catch (const DbError& e) {
                err << "Veritabanı hatası / database error: " << e.message() << Qt::endl;
                rc = 1;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(kConnection);
    return rc;
}

}  // namespace tavlora
