#pragma once

#include <QString>
#include <functional>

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

}  // namespace tavlora
