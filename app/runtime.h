#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace tavlora {

// Program-wide services of the main window, each replaceable in tests.

// Asks the application to end (quits the event loop).
void ProgramiSonlandir();
using TerminateHandler = std::function<void()>;
// Replaces what ProgramiSonlandir does; an empty function restores quitting.
TerminateHandler SetTerminateHandler(TerminateHandler handler);

// Waits ms milliseconds after painting what is pending. Events keep flowing
// (painting, timers) but mouse and keyboard input and close requests are
// dropped, so the window shows its state and does not react meanwhile.
void Bekle(int ms);
using WaitHandler = std::function<void(int)>;
WaitHandler SetWaitHandler(WaitHandler handler);

// The current local date and time.
QDateTime Simdi();
using Clock = std::function<QDateTime()>;
Clock SetClock(Clock clock);

// Folder of system.ini, with a trailing separator: the executable's folder
// while it is writable, otherwise the user's configuration folder (an
// installed program).
QString AyarKlasoru();
// Tests point the folder elsewhere; an empty text restores the choice above.
void SetAyarKlasoru(const QString& folder);
// The choice itself: programFolder when it is a writable folder and not an
// installed program's (under /usr), else userFolder.
QString AyarKlasoruSec(const QString& programFolder, const QString& userFolder);
// Full path of system.ini.
QString SistemIniYolu();

// Folder of the self-update's files (update.ini, the downloaded updater), with
// a trailing separator: the executable's folder while it is writable, else the
// user's cache folder. Created when missing.
QString GuncellemeKlasoru();

}  // namespace tavlora
