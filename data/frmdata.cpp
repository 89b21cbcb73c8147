#include "data/frmdata.h"

#include <QSqlError>
#include <QSqlQuery>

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
}

FrmData::~FrmData() {
    // Results read in the driver's buffers go before their connection.
    for (Query* q : {&UniSQL, &UniBosta, &UniGonder, &UniGelir, &UniGider, &UniBorc}) {
        q->SetResultObserver({});
        q->Close();
    }
    Disconnect();
    if (g_instance == this) g_instance = nullptr;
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
        QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10");
        if (!t.socket.isEmpty()) options += QStringLiteral(";UNIX_SOCKET=") + t.socket;
        db.setConnectOptions(options);
        if (!db.open()) return false;
        // Unicode texts throughout; the Turkish collation comes from the schema.
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
        return true;
    } catch (...) {
        return false;
    }
}

void FrmData::Disconnect() {
    QSqlDatabase db = Connection();
    if (db.isValid() && db.isOpen()) db.close();
}

void FrmData::Ping() {
    QSqlDatabase db = Connection();
    QSqlQuery q(db);
    if (!db.isOpen() || !q.exec(QStringLiteral("SELECT 1"))) {
        const QSqlError e = q.lastError();
        throw DbError(
            e.text().isEmpty() ? QStringLiteral("Veritabanı bağlantısı kapalı.") : e.text(),
            QStringLiteral("SELECT 1"), e.nativeErrorCode().toInt());
    }
}

}  // namespace tavlora
