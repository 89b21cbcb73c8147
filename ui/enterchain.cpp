#include "ui/enterchain.h"

#include <QKeyEvent>
#include <QSet>
#include <QWidget>

namespace tavlora {

EnterChain::EnterChain(QObject* parent) : QObject(parent) {}

void EnterChain::Watch(QWidget* from, Step step) {
    if (!steps_.contains(from)) {
        from->installEventFilter(this);
        connect(from, &QObject::destroyed, this, [this](QObject* gone) { steps_.remove(gone); });
    }
    steps_.insert(from, std::move(step));
}

void EnterChain::Link(QWidget* from, QWidget* to) {
    Watch(from, {to, {}});
}

void EnterChain::Link(QWidget* from, std::function<void()> operation) {
    Watch(from, {nullptr, std::move(operation)});
}

void EnterChain::Chain(std::initializer_list<QWidget*> controls, std::function<void()> operation) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous) Link(previous, control);
        previous = control;
    }
    if (previous && operation) Link(previous, std::move(operation));
}

bool EnterChain::IsEnter(const QKeyEvent* event) {
    const int key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool EnterChain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent*>(event))) return false;
    const auto it = steps_.constFind(watched);
    if (it == steps_.constEnd()) return false;
    const Step step = *it;  // the operation may close the window and this chain with it
    if (step.operation)
        step.operation();
    else
        MoveOn(step);
    return true;
}

void EnterChain::MoveOn(const Step& step) {
    // A disabled or hidden field (E_FaturaNo while the number is generated) is
    // passed over to the one after it; an operation is never run this way.
    QWidget* target = step.next;
    QSet<QWidget*> seen;
    while (target && !(target->isEnabled() && target->isVisibleTo(target->window()))) {
        if (seen.contains(target)) return;
        seen.insert(target);
        target = steps_.value(target).next;
    }
    if (target) target->setFocus(Qt::TabFocusReason);
}

}  // namespace tavlora
