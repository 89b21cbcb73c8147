// The program-wide services of the main window: the wait, the clock and the
// terminate request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app/runtime.h"

using namespace tavlora;

namespace {

// Counts paint events, so the test can tell whether the window was repainted before the wait began
// taking events.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Bekle must repaint first, then wait while timers still fire but key presses and close requests
// are dropped, not queued for later.
TEST(Bekle, PaintsFirstThenIgnoresInputAndCloseWhileWaiting) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* counter = new PaintCounter;
    counter->setMinimumSize(60, 30);
    auto* edit = new QLineEdit;
    layout->addWidget(counter);
    layout->addWidget(edit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();

    const int paintsBefore = counter->paints;
    int paintsAtFirstEvent = -1;
    bool closed = true;
    // The zero-delay timer fires inside the wait: it records the paint count seen then, and
    // close() returning false shows that closing is refused during the wait.
    QTimer::singleShot(0, [&] {
        paintsAtFirstEvent = counter->paints;
        closed = window.close();
    });
    // Posted before the wait, so the key press is pending when Bekle starts; had it been
    // delivered, the edit would hold "a".
    QCoreApplication::postEvent(
        edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    Bekle(20);

    EXPECT_GT(paintsAtFirstEvent, paintsBefore);  // painted before waiting; timers still run
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window.isVisible());
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QString());  // dropped, not delivered late

    // After the wait input is taken again.
    QCoreApplication::postEvent(
        edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("b"));
    EXPECT_TRUE(window.close());
}

TEST(Bekle, TestsReplaceTheWaitAndTheTerminateRequest) {
    QList<int> waits;
    int terminations = 0;
    // Each setter returns the handler it replaced; putting them back right after the calls keeps
    // later tests on the real wait and terminate.
    const WaitHandler previousWait = SetWaitHandler([&](int ms) { waits.append(ms); });
    const TerminateHandler previousTerminate = SetTerminateHandler([&] { ++terminations; });
    Bekle(1000);
    Bekle(2000);
    ProgramiSonlandir();
    SetWaitHandler(previousWait);
    SetTerminateHandler(previousTerminate);
    EXPECT_EQ(waits, QList<int>({1000, 2000}));
    EXPECT_EQ(terminations, 1);
}

TEST(Simdi, FollowsTheInjectedClock) {
    const QDateTime fixed(QDate(2024, 12, 1), QTime(14, 3, 5));
    // Restoring the returned clock brings Simdi back to the system time, checked to within one
    // second.
    const Clock previous = SetClock([&] { return fixed; });
    EXPECT_EQ(Simdi(), fixed);
    SetClock(previous);
    EXPECT_LE(qAbs(Simdi().secsTo(QDateTime::currentDateTime())), 1);
}

}  // namespace
