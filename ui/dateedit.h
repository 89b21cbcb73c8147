#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

#include "ui/inputfilters.h"

class QCalendarWidget;
class QFrame;

namespace tavlora {

// Text of a date edit with nothing typed: two blanks, point, two blanks, point, four blanks.
inline const QString kBosTarih = QStringLiteral("  .  .    ");

// Typing into the day.month.year mask: digits type over the blanks, the caret
// jumps the points, a point moves on to the next part (padding a single day or
// month digit: "1." gives "01."), Backspace blanks the place before the caret.
TusSonucu TarihTusFiltresi(const EditDurumu& state, QChar key);
// Delete key and cut: blanks the selection, or the place at the caret.
TusSonucu TarihSil(const EditDurumu& state);
// A pasted text that reads as a date ("05.01.2025", "5.1.2025", "2025-01-05",
// "05012025") gives the edit's text, anything else nothing.
std::optional<TusSonucu> TarihYapistir(const EditDurumu& state, const QString& pasted);
// The date of a mask text; invalid for an empty, partly typed or impossible date.
QDate TarihOku(const QString& text);

// Masked date edit dd.MM.yyyy (at most 10 characters) with a calendar drop-down.
// text() is always the mask: kBosTarih when empty, "05.01.2025" when filled.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // An invalid date clears the edit.
    void SetDate(const QDate& date);
    // Invalid unless a whole, real date stands in the edit.
    QDate Date() const;
    // Sets the empty text kBosTarih.
    void Clear();
    bool IsEmpty() const;

    // Opens the calendar below the edit (the drop-down button, F4, Alt+Down).
    void ShowCalendar();
    // The drop-down's calendar and its button, for the windows' set-up and tests.
    QCalendarWidget* Calendar() const { return calendar_; }
    QAction* CalendarButton() const { return button_; }

signals:
    // A day was picked in the calendar.
    void DateChosen(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void KeepMask();
    void Pick(const QDate& date);

    QAction* button_ = nullptr;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace tavlora
