/*
 * Holds the input rules for money, quantity and letter case, and the adapter that makes a
 * QLineEdit obey such rules. The money and quantity rules are pure functions from text, caret and
 * selection to a new text and caret. KuralTak wraps a rule set in a KuralFiltresi that intercepts
 * keys, input-method text, cut, paste, Delete, the context menu and focus loss, and writes each
 * result back. Letter case instead uses a validator that rewrites every change.
 */
#include "ui/inputfilters.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>

#include "data/gerekli.h"
#include "ui/numbers.h"

namespace tavlora {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int DigitCount(const QString& text) {
    return static_cast<int>(std::count_if(text.cbegin(), text.cend(), IsDigit));
}

}  // namespace

// ---- Money --------------------------------------------------------------

TusSonucu ParaTusFiltresi(const QString& text, int caret, QChar key) {
    const int n = static_cast<int>(text.size());
    const int p = std::clamp(caret, 0, n);
    const TusSonucu unchanged{text, p, true};
    // Any Backspace empties the whole amount rather than removing one digit.
    if (key == kBackspaceKarakteri || key == kCtrlBackspaceKarakteri) return {QString(), 0, true};
    // The decimal separator only moves the caret to the first decimal, n-2.
    if (key == kOndalikAyirac) return n < 2 ? unchanged : TusSonucu{text, n - 2, true};
    if (!IsDigit(key)) return unchanged;

    // The last three characters are the separator and two decimals. So with n=6, carets 0 to 3 are
    // in the integer part, 4 and 5 in the decimals, and 6 in neither. p==0 also catches an empty
    // or too short text.
    if (p <= n - 3 || p == 0) {
        // In the integer part the digit always goes to its end.
        const QString integer = n < 3 ? QString() : text.left(n - 3);
        // The digit is appended to the integer digits wherever the caret stood in them, then
        // regrouped by SayiYaz.
        const QString grouped = SayiYaz(TemizSayi(integer + key), 0);
        // A digit that would pass kEnFazlaTamsayiHanesi integer digits is refused.
        if (DigitCount(grouped) > kEnFazlaTamsayiHanesi) return unchanged;
        // Grouped means 1.000 or more: then the decimals stay, else they reset.
        const QString last = text.right(2);
        const bool keep = text.contains(kBinlikAyirac) && last.size() == 2 && IsDigit(last[0]) &&
                          IsDigit(last[1]);
        const QString out = grouped + kOndalikAyirac + (keep ? last : QStringLiteral("00"));
        // The caret ends just before the separator, so further digits keep growing the integer
        // part.
        return {out, static_cast<int>(out.size()) - 3, true};
    }
    // In the decimals the digit types over the next one; after the last
    // decimal there is nothing to type over, so the text keeps its form.
    if (p >= n) return unchanged;
    QString out = text;
    out[p] = key;
    return {out, p + 1, true};
}

bool TutarBiciminde(const QString& text) {
    // Example: "0,50" and "1.234,50" pass; "01,00", "1234,00" and "1.234,5" fail. The digit count
    // minus the two decimals caps the integer part.
    static const QRegularExpression form(
        QStringLiteral("^(?:0|[1-9][0-9]{0,2}(?:\\.[0-9]{3})*),[0-9]{2}$"));
    return text.isEmpty() ||
           (form.match(text).hasMatch() && DigitCount(text) - 2 <= kEnFazlaTamsayiHanesi);
}

std::optional<QString> ParaYapistir(const QString& pasted) {
    QString t;
    // The kTlIsareti sign and all whitespace are dropped first.
    for (QChar c : pasted)
        if (c != kTlIsareti && !c.isSpace()) t += c;
    // Grouped by thousands or not grouped at all, at most two decimals.
    static const QRegularExpression amount(
        QStringLiteral("^(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,[0-9]{0,2})?$"));
    // Example: "1.234,5" and "1234" pass. "12.34" and "1,234.50" fail because a point must be
    // followed by exactly three digits.
    if (!amount.match(t).hasMatch()) return std::nullopt;
    const QString out = SayiYaz(TemizSayi(t), 2);
    // The normalized text is checked again, which applies the limit on integer digits.
    if (!TutarBiciminde(out)) return std::nullopt;
    return out;
}

// ---- Quantity -----------------------------------------------------------

bool MiktarBiciminde(const QString& text) {
    // Empty text, a lone comma and a trailing comma all match, so typing can pass through them.
    // Only the integer digits are counted against the limit.
    static const QRegularExpression form(QStringLiteral("^([0-9]*)(?:,[0-9]{0,2})?$"));
    const QRegularExpressionMatch m = form.match(text);
    return m.hasMatch() && m.capturedLength(1) <= kEnFazlaTamsayiHanesi;
}

TusSonucu MiktarTusFiltresi(const EditDurumu& state, QChar key) {
    const QString& text = state.text;
    const int n = static_cast<int>(text.size());
    const int p = std::clamp(state.caret, 0, n);
    const int selected = std::clamp(state.secim, 0, n - p);
    const TusSonucu unchanged{text, p, true};
    // The key replaces the selection, and the result is kept only if it is still a quantity, with
    // the caret after the key.
    auto inserted = [&] {
        const QString out = QString(text).replace(p, selected, key);
        return MiktarBiciminde(out) ? TusSonucu{out, p + 1, false} : unchanged;
    };

    if (key == kBackspaceKarakteri) {
        if (selected > 0) return {QString(text).remove(p, selected), p, false};
        if (p == 0) return {text, 0, false};
        return {QString(text).remove(p - 1, 1), p - 1, false};
    }
    if (key == kOndalikAyirac) {
        // Also refused where it would leave more than two digits behind it.
        if (text.contains(kOndalikAyirac)) return unchanged;
        // Example: "123" with the caret at 1 gives "1,23". At caret 0 it would give ",123", three
        // decimals, and is refused.
        return inserted();
    }
    if (IsDigit(key)) {
        // The whole text counts, not the caret: two decimals stand, no digit goes in.
        const qsizetype comma = text.indexOf(kOndalikAyirac);
        // Example: in "5,25" a digit is refused even with the caret at 0.
        if (comma >= 0 && n - comma - 1 >= 2) return unchanged;
        return inserted();
    }
    return unchanged;
}

// Runs on focus loss: "12," becomes "12" and a lone "," becomes empty.
QString MiktarCikisTemizligi(const QString& text) {
    const qsizetype comma = text.indexOf(kOndalikAyirac);
    if (comma >= 0 && comma == text.size() - 1) return text.left(comma);
    return text;
}

std::optional<TusSonucu> MiktarYapistir(const EditDurumu& state, const QString& pasted) {
    const QString t = pasted.trimmed();
    const int n = static_cast<int>(state.text.size());
    const int p = std::clamp(state.caret, 0, n);
    const int selected = std::clamp(state.secim, 0, n - p);
    const QString out = QString(state.text).replace(p, selected, t);
    // An empty paste or a result that is no longer a quantity gives nothing, and the edit stays as
    // it was. An accepted paste leaves the caret after the pasted text.
    if (t.isEmpty() || !MiktarBiciminde(out)) return std::nullopt;
    return TusSonucu{out, p + static_cast<int>(t.size()), true};
}

// ---- Letter case --------------------------------------------------------

QString BuyukHarf(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // i must become the dotted İ, which a plain toUpper does not give; ı becomes I. Example:
        // "istanbul ılık" gives "İSTANBUL ILIK".
        if (c == u'i')
            c = u'\u0130';
        else if (c == u'\u0131')
            c = u'I';
        else
            c = c.toUpper();
    }
    return out;
}

namespace {

// Rewrites the text as it is edited; the line edit runs it on every change,
// typed, pasted or dropped, and keeps the caret where it was.
class HarfDonusturucu : public QValidator {
public:
    HarfDonusturucu(bool upper, QObject* parent) : QValidator(parent), upper_(upper) {}
    // Input is never refused, only rewritten in place. upper_ chooses BuyukHarf or MailKucukHarf.
    State validate(QString& input, int&) const override {
        input = upper_ ? BuyukHarf(input) : MailKucukHarf(input);
        return Acceptable;
    }

private:
    bool upper_;
};

// ---- Adapter: a QLineEdit driven by an EditKurali -----------------------

class KuralFiltresi : public QObject {
public:
    KuralFiltresi(QLineEdit* edit, EditKurali kural)
        : QObject(edit), edit_(edit), kural_(std::move(kural)) {
        edit->setAcceptDrops(false);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A read-only edit keeps its own behaviour.
        if (watched != edit_ || edit_->isReadOnly()) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                return Key(static_cast<QKeyEvent*>(event));
            case QEvent::InputMethod:
                // Committed input-method text goes through the key rule one printable character at
                // a time, and the event is swallowed.
                for (QChar c : static_cast<QInputMethodEvent*>(event)->commitString())
                    if (c.isPrint()) Type(c);
                return true;
            case QEvent::MouseButtonRelease:
                // The X11 middle-click paste would bypass the rules.
                return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
            case QEvent::ContextMenu:
                Menu(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            case QEvent::FocusOut: {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // The exit rule is skipped when focus goes to a popup or another window, so
                // opening a menu does not rewrite a half-typed value. Returning false lets the
                // edit handle the focus loss too.
                if (kural_.cikis && reason != Qt::PopupFocusReason &&
                    reason != Qt::ActiveWindowFocusReason) {
                    const QString out = kural_.cikis(edit_->text());
                    if (out != edit_->text()) edit_->setText(out);
                }
                return false;
            }
            default:
                return false;
        }
    }

private:
    EditDurumu State() const {
        // With a selection, the caret is its start, so a rule sees the selection as secim
        // characters from the caret.
        return {edit_->text(),
                edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition(),
                edit_->selectionLength()};
    }

    void Apply(const TusSonucu& result, const EditDurumu& before) {
        // If nothing changed, the edit is left untouched, selection included. setText runs only
        // when the text differs.
        if (result.text == before.text && result.caret == before.caret) return;
        if (result.text != edit_->text()) edit_->setText(result.text);
        edit_->setCursorPosition(result.caret);
    }

    void Type(QChar c) {
        const EditDurumu before = State();
        Apply(kural_.tus(before, c), before);
    }

    bool Key(QKeyEvent* e) {
        const int key = e->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return false;  // the Enter chain's
        if (e->matches(QKeySequence::Paste)) return Paste();
        if (e->matches(QKeySequence::Cut)) return Cut();
        if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) return false;
        // Every text the edit held came from a rule; undo would step around them.
        if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) return true;
        // Backspace is tested before the word-deleting shortcuts below, so Ctrl+Backspace reaches
        // the rule as kCtrlBackspaceKarakteri. The Delete key, with any modifier, likewise goes to
        // Delete().
        if (key == Qt::Key_Backspace) {
            Type(e->modifiers() & Qt::ControlModifier ? kCtrlBackspaceKarakteri
                                                      : kBackspaceKarakteri);
            return true;
        }
        if (key == Qt::Key_Delete) return Delete();
        // These shortcuts are swallowed unless the rule allows the edit's own deletions.
        if (e->matches(QKeySequence::DeleteEndOfLine) ||
            e->matches(QKeySequence::DeleteStartOfWord) ||
            e->matches(QKeySequence::DeleteEndOfWord) ||
            e->matches(QKeySequence::DeleteCompleteLine))
            return !kural_.kendiSilmeleri;
        const QString text = e->text();
        // Moves, Tab, Escape and the like belong to the edit and the window.
        if (text.isEmpty() || !text[0].isPrint()) return false;
        // A printable key with Ctrl, Alt or Meta is swallowed, so a shortcut never types a letter.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return true;
        // A key text of several characters is typed one character at a time, each through the
        // rule.
        for (QChar c : text) Type(c);
        return true;
    }

    bool Delete() {
        // Without a sil rule, the edit's own Delete runs.
        if (!kural_.sil) return false;
        const EditDurumu before = State();
        Apply(kural_.sil(before), before);
        return true;
    }

    bool Cut() {
        if (!kural_.kes) return false;
        // With nothing selected, or a non-normal echo mode, the cut is swallowed and the clipboard
        // is left alone.
        if (!edit_->hasSelectedText() || edit_->echoMode() != QLineEdit::Normal) return true;
        // The selection is copied before the rule changes the text.
        QGuiApplication::clipboard()->setText(edit_->selectedText());
        const EditDurumu before = State();
        Apply(kural_.kes(before), before);
        return true;
    }

    bool Paste() {
        if (!kural_.yapistir) return false;
        const EditDurumu before = State();
        // A refused paste still swallows the key and leaves the text unchanged.
        if (const auto result = kural_.yapistir(before, QGuiApplication::clipboard()->text()))
            Apply(*result, before);
        return true;
    }

    void Menu(const QPoint& at) {
        // Each action tries the rule first and falls back to the edit's own cut, paste or delete
        // when the rule has none.
        QMenu menu(edit_);
        const bool selected = edit_->hasSelectedText();
        QAction* cut = menu.addAction(QStringLiteral("Kes"), [this] {
            if (!Cut()) edit_->cut();
        });
        cut->setEnabled(selected);
        menu.addAction(QStringLiteral("Kopyala"), edit_, &QLineEdit::copy)->setEnabled(selected);
        QAction* paste = menu.addAction(QStringLiteral("Yapıştır"), [this] {
            if (!Paste()) edit_->paste();
        });
        paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        QAction* del = menu.addAction(QStringLiteral("Sil"), [this] {
            if (!Delete()) edit_->del();
        });
        del->setEnabled(selected);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Tümünü Seç"), edit_, &QLineEdit::selectAll)
            ->setEnabled(!edit_->text().isEmpty());
        menu.exec(at);
    }

    QLineEdit* edit_;
    EditKurali kural_;
};

}  // namespace

void KuralTak(QLineEdit* edit, EditKurali kural) {
    // The edit owns the filter through its QObject parent; no pointer is kept here.
    new KuralFiltresi(edit, std::move(kural));
}

void ParaFiltresiTak(QLineEdit* edit) {
    EditKurali kural;
    kural.tus = [](const EditDurumu& s, QChar c) { return ParaTusFiltresi(s.text, s.caret, c); };
    // Single characters cannot be deleted: Delete and cut empty the amount.
    kural.sil = [](const EditDurumu&) { return TusSonucu{}; };
    kural.kes = kural.sil;
    kural.yapistir = [](const EditDurumu&, const QString& pasted) -> std::optional<TusSonucu> {
        const auto out = ParaYapistir(pasted);
        if (!out) return std::nullopt;
        // A paste leaves the caret before the separator and decimals, as typing does.
        return TusSonucu{*out, static_cast<int>(out->size()) - 3, true};
    };
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KuralTak(edit, std::move(kural));
}

void MiktarFiltresiTak(QLineEdit* edit) {
    // With no sil or kes, Delete and cut use the edit's own handling. cikis trims a trailing comma
    // when focus leaves.
    EditKurali kural;
    kural.tus = MiktarTusFiltresi;
    kural.yapistir = MiktarYapistir;
    kural.cikis = MiktarCikisTemizligi;
    kural.kendiSilmeleri = true;  // deleting never breaks the quantity rule
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KuralTak(edit, std::move(kural));
}

void BuyukHarfTak(QLineEdit* edit) {
    // The validator is a child of the edit and rewrites every change it sees.
    edit->setValidator(new HarfDonusturucu(true, edit));
}

void KucukHarfTak(QLineEdit* edit) {
    edit->setValidator(new HarfDonusturucu(false, edit));
}

}  // namespace tavlora
