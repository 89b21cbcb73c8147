/*
 * Holds program-wide services that tests can replace: ending the program, waiting, the clock and
 * the settings folder. Each lives in a function-local static, and each Set function swaps in a new
 * value with std::exchange and returns the old one so a test can put it back. With an empty
 * handler the real behaviour runs: quitting the event loop, a timed local loop that blocks input,
 * or the system clock. The folder functions choose between the executable's folder and a per-user
 * folder, creating it on demand where the path is asked for.
 */
#include "app/runtime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "data/config.h"

namespace tavlora {

namespace {
TerminateHandler& TerminateSlot() {
    static TerminateHandler handler;
    return handler;
}
WaitHandler& WaitSlot() {
    static WaitHandler handler;
    return handler;
}
Clock& ClockSlot() {
    static Clock clock;
    return clock;
}
QString& FolderOverride() {
    static QString folder;
    return folder;
}

// Appends "/" only when it is missing, so "/opt/x" and "/opt/x/" both give "/opt/x/".
QString WithSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Drops user input and close requests while a wait runs.
class InputBlocker : public QObject {
public:
    // Returning true swallows an event before it reaches its target. A close request for a
    // top-level window is ignored and swallowed, so no window closes during a wait; close events
    // of child widgets and non-widgets pass on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            case QEvent::Close:
                if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
                    return false;
                event->ignore();
                return true;
            default:
                return false;
        }
    }
};
}  // namespace

void ProgramiSonlandir() {
    // A test's handler replaces quitting entirely.
    if (TerminateSlot()) {
        TerminateSlot()();
        return;
    }
    QCoreApplication::quit();
}

TerminateHandler SetTerminateHandler(TerminateHandler handler) {
    return std::exchange(TerminateSlot(), std::move(handler));
}

void Bekle(int ms) {
    if (WaitSlot()) {
        WaitSlot()(ms);
        return;
    }
    // Paint the line just written before the wait begins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    InputBlocker blocker;
    // Installed on the application object, so it sees the events of every object until it is
    // removed after the loop.
    qApp->installEventFilter(&blocker);
    QEventLoop loop;
    // The loop is the timer's context, so the single shot ends exactly this loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    qApp->removeEventFilter(&blocker);
}

WaitHandler SetWaitHandler(WaitHandler handler) {
    return std::exchange(WaitSlot(), std::move(handler));
}

QDateTime Simdi() {
    return ClockSlot() ? ClockSlot()() : QDateTime::currentDateTime();
}

Clock SetClock(Clock clock) {
    return std::exchange(ClockSlot(), std::move(clock));
}

QString AyarKlasoruSec(const QString& programFolder, const QString& userFolder) {
    const QFileInfo info(programFolder);
    // The system's program folders stay untouched even for an administrator,
    // who could write there.
    const QString path = info.canonicalFilePath() + QLatin1Char('/');
    const bool system = path.startsWith(QStringLiteral("/usr/")) ||
                        path.startsWith(QStringLiteral("/bin/")) ||
                        path.startsWith(QStringLiteral("/sbin/"));
    // A missing program folder gives an empty canonical path, but isDir is false there, so the
    // user folder is chosen anyway.
    if (info.isDir() && info.isWritable() && !system) return WithSeparator(programFolder);
    return WithSeparator(userFolder);
}

QString AyarKlasoru() {
    // A test's override wins and already ends in a separator.
    if (!FolderOverride().isEmpty()) return FolderOverride();
    return AyarKlasoruSec(ProgramFolder(),
                          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              QStringLiteral("/tavlora"));
}

void SetAyarKlasoru(const QString& folder) {
    FolderOverride() = folder.isEmpty() ? QString() : WithSeparator(folder);
}

QString GuncellemeKlasoru() {
    const QString folder = AyarKlasoruSec(
        ProgramFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                             QStringLiteral("/tavlora"));
    // The folder and its missing parents are created on each call; mkpath also succeeds when the
    // folder already exists.
    QDir().mkpath(folder);
    return folder;
}

QString SistemIniYolu() {
    const QString folder = AyarKlasoru();
    // Created here so system.ini can be written in a folder that exists.
    QDir().mkpath(folder);
    return folder + QStringLiteral("system.ini");
}

}  // namespace tavlora
