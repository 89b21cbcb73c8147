#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace tavlora {

// What the version check needs of the sign-in it runs in.
struct VersionCheckHost {
    QWidget* parent = nullptr;
    // A line on the sign-in message memo ("- ..." texts).
    std::function<void(const QString&)> writeMessage;
    // The main window's own warning line.
    std::function<void(const QString&)> setMainWarning;
    // Tells the application to terminate (the sign-in stops after it).
    std::function<void()> terminate;
};

enum class VersionCheckOutcome { Continue, Terminate };

// Compares the program's version with the release row of module 7 and, on a
// difference, offers the download of the updater and hands over to it.
VersionCheckOutcome VersiyonKontrol(const VersionCheckHost& host);

// The hand-over: the updater program and its instructions, both in the program folder.
inline const QString kUpdaterFile = QStringLiteral("Kelvoupgare.exe");
inline const QString kUpdateIniFile = QStringLiteral("update.ini");

// Where an update lands and how the updater is started.
struct UpdateSetup {
    QString folder;   // with a trailing separator
    QString ftpHost;  // "host" or "host:port"
    // Starts the updater without waiting for it; false (and why) when it cannot run.
    std::function<bool(const QString& path, QString* error)> startUpdater;
};

// The program's own: its folder, [Update] FtpHost of tavlora.ini, a detached start.
UpdateSetup ProgramUpdateSetup();

// Tests point the check at their own folder, server and starter; std::nullopt
// restores the program's own. Returns the setup it replaced.
std::optional<UpdateSetup> SetUpdateSetup(std::optional<UpdateSetup> setup);

// Starts a program on its own, without parameters, in the current working
// folder; false and the system's reason when it cannot be started.
bool StartDetached(const QString& path, QString* error);

// The files an update may have left in a folder: the hand-over file, the
// updater and unfinished downloads.
QStringList UpdateLeftovers(const QString& folder);

}  // namespace tavlora
