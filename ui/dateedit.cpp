/*
 * Keeps a line edit in the fixed dd.MM.yyyy shape and adds a calendar drop-down. The free
 * functions work on plain edit state (text, caret, selection) and return a new text and caret. The
 * constructor passes them to KuralTak, which runs them for typed keys, Delete, cut and paste.
 * KeepMask repairs any text set from code through textChanged. TarihOku turns a whole mask into a
 * QDate, and the calendar writes its pick back through SetDate.
 */
#include "ui/dateedit.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace tavlora {

namespace {

// Ten places: day, point, month, point, year. Every caret and selection below is clamped to this
// range.
constexpr int kLength = 10;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsPoint(int i) {
    return i == 2 || i == 5;
}

// Ten places, points at 2 and 5, each other place a digit or a blank.
bool IsMask(const QString& text) {
    if (text.size() != kLength) return false;
    for (int i = 0; i < kLength; ++i) {
        const QChar c = text[i];
        if (IsPoint(i) ? c != u'.' : !(IsDigit(c) || c == u' ')) return false;
    }
    return true;
}

// Only digit places are blanked, so the points survive. Places past the end are ignored, so a
// caret at 10 blanks nothing.
void Blank(QString& text, int from, int length) {
    for (int i = from; i < from + length && i < kLength; ++i)
        if (!IsPoint(i)) text[i] = u' ';
}

struct Place {
    QString text;
    int caret;
    int selected;
};

// A text that is not a mask is read as the empty mask, and the selection is cut so it never runs
// past place 10. The filters therefore always see ten well-formed places.
Place Normalized(const EditDurumu& state) {
    const int p = std::clamp(state.caret, 0, kLength);
    return {IsMask(state.text) ? state.text : kBosTarih, p,
            std::clamp(state.secim, 0, kLength - p)};
}

// A 16x16 calendar sign drawn in code: a white page, a red top band and rows of dots.
QIcon CalendarIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(80, 80, 80));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 12);
    painter.fillRect(2, 3, 12, 3, QColor(200, 60, 60));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3) painter.drawPoint(x, y);
    return QIcon(pixmap);
}

}  // namespace

TusSonucu TarihTusFiltresi(const EditDurumu& state, QChar key) {
    auto [text, p, selected] = Normalized(state);
    // A refused key returns the original text, so a selection blanked just before the refusal is
    // not kept.
    const TusSonucu unchanged{state.text, std::clamp(state.caret, 0, kLength), true};

    if (key == kBackspaceKarakteri || key == kCtrlBackspaceKarakteri) {
        if (selected > 0) {
            Blank(text, p, selected);
            return {text, p, true};
        }
        if (p == 0) return unchanged;
        int q = p - 1;
        // Example: with the caret at 3, just after the first point, q=2 is a point. Place 1 is
        // blanked and the caret lands at 1.
        if (IsPoint(q)) --q;
        Blank(text, q, 1);
        return {text, q, true};
    }
    if (IsDigit(key)) {
        // Example: empty mask, caret 0. '1' lands at 0 and the caret goes to 1. '2' lands at 1 and
        // the caret passes the point at 2 to reach 3, so no key is needed for the point.
        Blank(text, p, selected);
        if (IsPoint(p)) ++p;
        // At caret 10 there is no place left for the digit.
        if (p >= kLength) return unchanged;
        text[p++] = key;
        if (IsPoint(p)) ++p;
        return {text, p, true};
    }
    if (key == u'.' || key == u',' || key == u'/' || key == u'-') {
        // Past place 5 the caret is in the year, which has no next part.
        if (p > 5) return unchanged;
        // Carets 0 to 2 are in the day and 3 to 5 in the month. The caret goes to the start of the
        // following part, 3 or 6.
        const int part = p <= 2 ? 0 : 3;
        // "1." means the first: the single digit moves right behind a zero.
        if (p == part + 1 && IsDigit(text[part]) && text[part + 1] == u' ') {
            text[part + 1] = text[part];
            text[part] = u'0';
        }
        return {text, part + 3, true};
    }
    return unchanged;
}

TusSonucu TarihSil(const EditDurumu& state) {
    auto [text, p, selected] = Normalized(state);
    if (selected > 0) {
        Blank(text, p, selected);
    } else {
        // The caret stays where it is. On a point, the digit after the point is blanked instead.
        const int q = IsPoint(p) ? p + 1 : p;
        Blank(text, q, 1);
    }
    return {text, p, true};
}

std::optional<TusSonucu> TarihYapistir(const EditDurumu&, const QString& pasted) {
    // The state is ignored: a readable date replaces the whole text and the caret goes to the end.
    // The formats are tried in turn and the first valid one wins. A year outside 1 to 9999 is
    // refused because it would not fit four places.
    const QString t = pasted.trimmed();
    for (const char* format : {"d.M.yyyy", "d/M/yyyy", "d-M-yyyy", "yyyy-M-d", "ddMMyyyy"}) {
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid() && date.year() >= 1 && date.year() <= 9999)
            return TusSonucu{date.toString(QStringLiteral("dd.MM.yyyy")), kLength, true};
    }
    return std::nullopt;
}

QDate TarihOku(const QString& text) {
    // Any blank means the date is only partly typed. QDate gives an invalid date for an impossible
    // day such as 31.02.
    if (!IsMask(text) || text.contains(u' ')) return {};
    return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(kLength);
    setText(kBosTarih);
    EditKurali kural;
    kural.tus = TarihTusFiltresi;
    kural.sil = TarihSil;
    // Cut uses the same rule as Delete.
    kural.kes = TarihSil;
    kural.yapistir = TarihYapistir;
    KuralTak(this, std::move(kural));

    button_ = addAction(CalendarIcon(), QLineEdit::TrailingPosition);
    button_->setObjectName(QStringLiteral("BtnTakvim"));
    button_->setToolTip(QStringLiteral("Takvim"));
    connect(button_, &QAction::triggered, this, &DateEdit::ShowCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateEdit::KeepMask);
}

void DateEdit::KeepMask() {
    // Code that sets a free text (or clear()) still leaves the mask behind.
    if (IsMask(text())) return;
    // Example: setText("5.1.2025") leaves "05.01.2025". Text that is not a date empties the edit.
    const auto date = TarihYapistir({}, text());
    setText(date ? date->text : kBosTarih);
}

void DateEdit::SetDate(const QDate& date) {
    if (date.isValid() && date.year() >= 1 && date.year() <= 9999)
        setText(date.toString(QStringLiteral("dd.MM.yyyy")));
    else
        Clear();
}

QDate DateEdit::Date() const {
    return TarihOku(text());
}

void DateEdit::Clear() {
    setText(kBosTarih);
}

bool DateEdit::IsEmpty() const {
    return text() == kBosTarih;
}

void DateEdit::ShowCalendar() {
    // The popup is built on the first opening and kept as a child of the edit.
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setObjectName(QStringLiteral("TakvimPopup"));
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("Takvim"));
        calendar_->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setGridVisible(true);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::Pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::Pick);
    }
    const QDate current = Date();
    // An empty or partly typed date opens the calendar on today.
    calendar_->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    popup_->adjustSize();
    // The popup goes below the edit, or above it if it would pass the bottom of the free screen
    // area, and x is kept inside that area. std::max keeps the clamp's upper bound from falling
    // below its lower bound when the popup is wider than the area.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + popup_->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateEdit::Pick(const QDate& date) {
    // The popup is hidden and focus returns to the edit before DateChosen is emitted. Listeners
    // therefore read the new text.
    popup_->hide();
    SetDate(date);
    setFocus(Qt::PopupFocusReason);
    emit DateChosen(date);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    // F4 gets here because the rule filter passes keys without printable text on to the edit.
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        ShowCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // An empty edit puts the caret at 0, so the first digit goes into the day wherever the click
    // landed.
    if (IsEmpty()) setCursorPosition(0);
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (IsEmpty()) setCursorPosition(0);
}

}  // namespace tavlora
