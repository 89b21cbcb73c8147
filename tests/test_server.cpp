// Starts or stops the throwaway database server of a test run.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "data/localserver.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: tavlora_test_server start|stop DIR" << Qt::endl;
        return 2;
    }
    tavlora::LocalServer server(args[2]);
    if (args[1] == QStringLiteral("stop")) {
        server.Stop();
        QDir(args[2]).removeRecursively();
        return 0;
    }
    // A fresh server every run: whatever an earlier run left is thrown away.
    server.Stop();
    QDir(args[2]).removeRecursively();
    server.SetExtraOptions(
        {QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
         QStringLiteral("--innodb-doublewrite=0"), QStringLiteral("--innodb-buffer-pool-size=256M"),
         QStringLiteral("--max-connections=300"), QStringLiteral("--skip-log-bin")});
    QString error;
    if (!server.Start(&error, 60000)) {
        err << error << Qt::endl;
        return 1;
    }
    return 0;
}
