#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QWidget;

namespace tavlora {

// A window's Enter chain: Enter in a declared control is swallowed (nothing is
// inserted, no default button fires) and either moves the focus to the next
// control or runs an operation. Works on edits, combo boxes and date edits
// alike; undeclared controls keep their own Enter.
class EnterChain : public QObject {
    Q_OBJECT
public:
    explicit EnterChain(QObject* parent = nullptr);

    // Enter in `from` gives the focus to `to`.
    void Link(QWidget* from, QWidget* to);
    // Enter in `from` runs `operation`.
    void Link(QWidget* from, std::function<void()> operation);
    // Each control's Enter moves to the next; the last one's runs `operation` (if any).
    void Chain(std::initializer_list<QWidget*> controls, std::function<void()> operation = {});

    // Return or keypad Enter, with no Ctrl/Alt/Meta.
    static bool IsEnter(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step {
        QPointer<QWidget> next;
        std::function<void()> operation;
    };
    void Watch(QWidget* from, Step step);
    void MoveOn(const Step& step);

    QHash<QObject*, Step> steps_;
};

}  // namespace tavlora
