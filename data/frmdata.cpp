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

QString TargetText(const DbTarget& target) {
    if (!target.socket.isEmpty()) return target.socket;
    if (target.port != 3306) return target.host + QLatin1Char(':') + QString::number(target.port);
    return target.host;
}

bool FrmData::VeritabaniBaglan() {
    try {
        QSqlDatabase db = Connection();
        if (!db.isValid()) return false;
        if (db.isOpen()) return true;
        const DbTarget& t = Target();
        db.setHostName(t.socket.isEmpty() ? t.host : QStringLiteral("localhost"));
        db.setPort(t.port);
        db.setUserName(t.user);
        db.setPassword(t.password);
        db.setDatabaseName(t.database);
        // A server that stops answering in the middle of a statement is taken
        // for lost after a minute instead of holding the window for good.
        QString options = QStringLiteral(
            "MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=60;MYSQL_OPT_WRITE_TIMEOUT=60");
        if (!t.socket.isEmpty()) options += QStringLiteral(";UNIX_SOCKET=") + t.socket;
        db.setConnectOptions(options);
        if (!db.open()) {
            lastConnectError_ = ConnectionError(db, QString());
            return false;
        }
        if (!PrepareSession(db, &lastConnectError_)) {
            db.close();
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool FrmData::Reconnect() {
    Disconnect();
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
