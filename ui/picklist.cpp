/*
 * Turns an editable combo box into a searchable pick list. Typed text goes through Typed and
 * Narrow, which fold every item once into keys_ and let PickListMatches keep the rows whose key
 * holds the folded text. A QCompleter shows exactly those rows, and a chosen one comes back to
 * Pick, which sets the combo's current item. Enter and losing focus call Settle. keys_ is shared
 * by pointer with the proxy and must line up row for row with items_.
 */
#include "ui/picklist.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>

#include "ui/enterchain.h"

namespace tavlora {

// Example: "İSTANBUL" folds to "istanbul" and "IRMAK" to "ırmak", where a plain toLower would turn
// both capitals into "i".
QString TurkceKatla(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\u0130')
            folded += u'i';
        else if (c == u'I')
            folded += u'\u0131';
        else
            folded += c.toLower();
    }
    return folded;
}

// rows_ takes source row numbers in list order. With keys_ unset or empty there are no rows even
// for an empty text, and SetItems relies on this to empty the proxy.
void PickListMatches::Filter(const QString& folded) {
    beginResetModel();
    rows_.clear();  // keeps its capacity: one buffer for every keystroke
    const int n = keys_ ? static_cast<int>(keys_->size()) : 0;
    for (int row = 0; row < n; ++row)
        if (folded.isEmpty() || (*keys_)[row].contains(folded)) rows_.append(row);
    endResetModel();
}

// Indexes carry no internal pointer; mapToSource finds the source row from the row number alone
// through rows_.
QModelIndex PickListMatches::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rows_.size() || column != 0) return {};
    return createIndex(row, column);
}

QModelIndex PickListMatches::parent(const QModelIndex&) const {
    return {};
}

int PickListMatches::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PickListMatches::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QModelIndex PickListMatches::mapToSource(const QModelIndex& proxy) const {
    if (!proxy.isValid() || !sourceModel() || proxy.row() >= rows_.size()) return {};
    return sourceModel()->index(rows_[proxy.row()], 0);
}

// This is a linear search in rows_, so its cost grows with the number of rows shown.
QModelIndex PickListMatches::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid()) return {};
    const qsizetype at = rows_.indexOf(source.row());
    return at < 0 ? QModelIndex() : createIndex(static_cast<int>(at), 0);
}

PickList::PickList(QWidget* parent) : QComboBox(parent) {
    items_ = new QStringListModel(this);
    setModel(items_);
    setEditable(true);
    // NoInsert keeps typed text from ever becoming a new item.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // the combo's own inline completion scans the list per key
    // Sizing to the longest of 10,000 texts would measure them all.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);

    matches_ = new PickListMatches(this);
    matches_->setSourceModel(items_);
    matches_->SetKeys(&keys_);
    completer_ = new QCompleter(this);
    completer_->setModel(matches_);
    // Unfiltered mode shows every row of matches_ as it is, because the filtering has already been
    // done there.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(12);
    // Not the edit's own completer: the edit would feed it every key as a prefix
    // to scan for; the drop-down here is already the filtered rows.
    completer_->setWidget(lineEdit());
    if (auto* list = qobject_cast<QListView*>(completer_->popup())) list->setUniformItemSizes(true);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                // The index belongs to the completer's completion model, a proxy over matches_, so
                // it is mapped twice: first to matches_, then to a row of items_.
                const QModelIndex source =
                    qobject_cast<QAbstractProxyModel*>(completer_->completionModel())
                        ->mapToSource(index);
                const QModelIndex row = matches_->mapToSource(source);
                if (row.isValid()) Pick(row.row());
            });
    // textEdited fires for user edits only, so the setText calls in Pick and Settle never start a
    // new search.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { Typed(t); });
    // Enter while the drop-down is open reaches the edit through the completer:
    // it takes the row under the cursor, else the first one shown.
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
        QAbstractItemView* popup = completer_->popup();
        if (!popup->isVisible()) return;
        const QModelIndex current = popup->currentIndex();
        const int at = current.isValid() ? current.row() : 0;
        // The size check covers a drop-down that is open but shows no rows.
        if (at < matches_->Rows().size()) Pick(matches_->Rows()[at]);
    });
}

void PickList::SetItems(const QStringList& items) {
    // Blocks the combo's own signals while the list is swapped, so listeners see no change of the
    // current item.
    const QSignalBlocker quiet(this);
    completer_->popup()->hide();
    keys_.clear();  // folded on the first key typed: opening a window needs none
    // With keys_ just cleared, this empties the proxy before the list changes, so it never holds
    // old row numbers against the new list.
    matches_->Filter(QString());
    items_->setStringList(items);
    setCurrentIndex(-1);
    lineEdit()->clear();
}

void PickList::Narrow(const QString& typed) {
    // After SetItems keys_ is empty, so the first key typed folds the whole list at once. The size
    // check is the only test of whether keys_ is stale.
    if (keys_.size() != items_->rowCount()) {
        const QStringList& items = items_->stringList();
        keys_.reserve(items.size());
        for (const QString& item : items) keys_.append(TurkceKatla(item));
    }
    matches_->Filter(TurkceKatla(typed));
}

// This also narrows the drop-down's model, as a side effect.
QVector<int> PickList::Matches(const QString& typed) {
    Narrow(typed);
    return matches_->Rows();
}

void PickList::Typed(const QString& text) {
    // An empty field hides the drop-down instead of showing the whole list.
    if (text.isEmpty()) {
        completer_->popup()->hide();
        return;
    }
    Narrow(text);
    if (matches_->Rows().isEmpty()) {
        completer_->popup()->hide();
        return;
    }
    completer_->complete();
}

void PickList::Pick(int row) {
    completer_->popup()->hide();
    // setCurrentIndex on the row already chosen changes nothing, so the item's text has to be put
    // back over the typed text by hand.
    if (row == currentIndex()) {
        lineEdit()->setText(itemText(row));  // typed text back to the item's own
        return;
    }
    setCurrentIndex(row);
    // activated is emitted by hand because setCurrentIndex only reports the index change.
    emit activated(row);
}

void PickList::Settle() {
    const QString text = lineEdit()->text();
    // Example: with items "Ankara" and "Ankara Merkez", typing "ankara" picks "Ankara" by the
    // exact folded match, "merk" picks "Ankara Merkez" as the first one shown, and "xyz" goes back
    // to the earlier choice or to empty.
    if (currentIndex() >= 0 && text == itemText(currentIndex())) return;
    if (text.isEmpty()) {
        lineEdit()->setText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
        return;
    }
    const QString folded = TurkceKatla(text);
    const QVector<int> rows = Matches(text);
    for (int row : rows)
        if (keys_[row] == folded) return Pick(row);
    if (!rows.isEmpty()) return Pick(rows.first());
    completer_->popup()->hide();
    lineEdit()->setText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

void PickList::keyPressEvent(QKeyEvent* event) {
    // The text settles before the base class handles Enter, so whatever acts on Enter afterwards
    // sees an item's text.
    if (EnterChain::IsEnter(event)) Settle();
    QComboBox::keyPressEvent(event);
}

void PickList::focusOutEvent(QFocusEvent* event) {
    // Focus moving into a popup is not leaving the field, and settling then would cut the typing
    // short.
    if (event->reason() != Qt::PopupFocusReason) Settle();
    QComboBox::focusOutEvent(event);
}

}  // namespace tavlora
