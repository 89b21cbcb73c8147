#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace tavlora::bench {

// A throwaway server for the benchmarks with one database installed as the
// program expects it; FrmData is pointed at it as the client user.
class BenchDb {
public:
    static BenchDb& Instance();
    // Runs a statement as the administrator on the bench database.
    void Exec(const QString& sql);
    QVariant Scalar(const QString& sql);
    // Seeds once per process: name -> already seeded?
    bool Seeded(const QString& what);
    QString Database() const { return QStringLiteral("bench"); }
    // Stops the server if one was started.
    static void Shutdown();

private:
    BenchDb();
};

// A statement run bare on a connection, every value of every row read; a
// failure ends the run.
void ReadAll(const QSqlDatabase& db, const QString& sql);

}  // namespace tavlora::bench
