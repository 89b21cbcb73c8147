#pragma once

#include <QObject>
#include <QSqlDatabase>

#include "data/config.h"
#include "data/query.h"
#include "data/querymodel.h"

namespace tavlora {

// The data module: the one connection and the query objects every window shares.
class FrmData : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kConnectionName = "UniBaglan";

    explicit FrmData(QObject* parent = nullptr);
    ~FrmData() override;

    // The single instance created at program start (nullptr before).
    static FrmData* Instance();

    // Where the connection goes; set once at start (tests point it elsewhere).
    static void SetTarget(const DbTarget& target);
    static const DbTarget& Target();

    // Opens the connection; false on any failure, never throws, keeps an open one.
    bool VeritabaniBaglan();
    // Why the last opening failed (the server's or client library's number and text).
    const DbError& LastConnectError() const { return lastConnectError_; }
    // Drops the session and opens a new one: the one way back after a lost
    // connection, for the statements and for the watchdog alike.
    bool Reconnect();
    void Disconnect();
    bool IsConnected() const;
    // A round trip that keeps the connection alive, reconnecting once when the
    // session was lost; throws DbError when the server cannot be reached.
    void Ping();
    QSqlDatabase Connection() const;

    Query UniSQL;
    Query UniBosta;
    Query UniGonder;
    Query UniGelir;
    Query UniGider;
    Query UniBorc;
    QueryModel* DataBosta;
    QueryModel* DataGelir;
    QueryModel* DataGider;
    QueryModel* DataBorc;

private:
    // Opens one server of the target; false with lastConnectError_ set.
    bool OpenServer(QSqlDatabase& db, const DbServer& server);

    DbError lastConnectError_{QString(), QString(), 0};
    int currentServer_ = 0;  // of the target's servers, the one in use or tried first
};

// The configured server as the user knows it: its host name, or the socket.
QString TargetText(const DbTarget& target);

// Shorthand for the program's data module.
inline FrmData* Data() {
    return FrmData::Instance();
}

}  // namespace tavlora
