/*
 * Passes Qt's argument list and the standard streams to RunAdmin and returns its exit code.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "admin/admincommand.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tavlora::RunAdmin(app.arguments(), out, err);
}
