#include "data/frmdata.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/connection.h"

namespace tavlora {

namespace {
FrmData* g_instance = nullptr;
DbTarget& TargetStorage() {
    static DbTarget target;
    return target;
}
}  // namespace

FrmData::FrmData(QObject* parent)
    : QObject(parent),
      UniSQL(kConnectionName),
      UniBosta(kConnectionName),
      UniGonder(kConnectionName),
      UniGelir(kConnectionName),
      UniGider(kConnectionName),
      UniBorc(kConnectionName),
      DataBosta(new QueryModel(&UniBosta, this)),
      DataGelir(new QueryModel(&UniGelir, this)),
      DataGider(new QueryModel(&UniGider, this)),
      DataBorc(new QueryModel(&UniBorc, this)) {
    g_instance = this;
    if (!QSqlDatabase::contains(kConnectionName))
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConnectionName);
    SetReopener(kConnectionName, [] { return g_instance && g_instance->Reconnect(); });
}

FrmData::~FrmData() {
    // Results read in the driver's buffers go before their connection.
    for (Query* q : {&UniSQL, &UniBosta, &UniGonder, &UniGelir, &UniGider, &UniBorc}) {
        q->SetResultObserver({});
        q->Close();
    }
    Disconnect();
    if (g_instance == this) {
        g_instance = nullptr;
        SetReopener(kConnectionName, {});
    }
    QSqlDatabase::removeDatabase(kConnectionName);
}

FrmData* FrmData::Instance() {
    return g_instance;
}

void FrmData::SetTarget(const DbTarget& target) {
    TargetStorage() = target;
}

const DbTarget& FrmData::Target() {
    return TargetStorage();
}

QSqlDatabase FrmData::Connection() const {
    return QSqlDatabase::database(kConnectionName, false);
}

bool FrmData::IsConnected() const {
    return Connection().isOpen();
}

namespace {
// Client error of a failed TLS set-up.
constexpr int kTlsRefused = 2026;

bool IsEncrypted(const QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next() &&
           !q.value(1).toString().isEmpty();
}
}  // namespace

QString TargetText(const DbTarget& target) {
    if (!target.socket.isEmpty()) return target.socket;
    if (target.host.contains(QLatin1Char(','))) return target.host;
    if (target.port != 3306) return target.host + QLatin1Char(':') + QString::number(target.port);
    return target.host;
}

bool FrmData::VeritabaniBaglan() {
    try {
        QSqlDatabase db = Connection();
        if (!db.isValid()) return false;
        if (db.isOpen()) return true;
        const DbTarget& t = Target();
        if (!t.socket.isEmpty()) return OpenServer(db, {QStringLiteral("localhost"), t.port});
        // A cluster's servers in turn, from the one in use (or the next one
        // after a loss) on.
        const QList<DbServer> servers = ServersOf(t);
        for (int k = 0; k < servers.size(); ++k) {
            const int i = (currentServer_ + k) % int(servers.size());
            if (OpenServer(db, servers[i])) {
                currentServer_ = i;
                return true;
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool FrmData::OpenServer(QSqlDatabase& db, const DbServer& server) {
    const DbTarget& t = Target();
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(t.user);
    db.setPassword(t.password);
    db.setDatabaseName(t.database);
    // A server that stops answering in the middle of a statement is taken
    // for lost after a minute instead of holding the window for good.
    QString options = QStringLiteral(
        "MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=60;MYSQL_OPT_WRITE_TIMEOUT=60");
    if (!t.socket.isEmpty()) options += QStringLiteral(";UNIX_SOCKET=") + t.socket;
    if (!t.tlsCa.isEmpty() && t.socket.isEmpty()) options += QStringLiteral(";SSL_CA=") + t.tlsCa;
    db.setConnectOptions(options);
    if (!db.open()) {
        lastConnectError_ = ConnectionError(db, QString());
        return false;
    }
    if (!t.tlsCa.isEmpty() && t.socket.isEmpty() && !IsEncrypted(db)) {
        // Never fall back to plain text when the office asked for TLS.
        db.close();
        lastConnectError_ =
            DbError(QStringLiteral("Sunucu şifreli (TLS) bağlantıyı kabul etmedi: %1")
                        .arg(server.host),
                    QString(), kTlsRefused);
        return false;
    }
    if (!PrepareSession(db, &lastConnectError_)) {
        db.close();
        return false;
    }
    return true;
}

bool FrmData::Reconnect() {
    Disconnect();
    // After a loss the next server of a cluster is tried first.
    ++currentServer_;
    return VeritabaniBaglan();
}

void FrmData::Disconnect() {
    QSqlDatabase db = Connection();
    if (db.isValid() && db.isOpen()) db.close();
}

void FrmData::Ping() {
    Query ping(kConnectionName);
    ping.Add(QStringLiteral("SELECT 1"));
    ping.Open();
}

}  // namespace tavlora
