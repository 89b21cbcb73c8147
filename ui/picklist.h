#pragma once

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QStringList>
#include <QVector>

class QCompleter;
class QStringListModel;

namespace tavlora {

// Letter case folded the Turkish way: İ and i fold to i, I and ı to ı, every
// other letter to its lower case. Two texts the database's Turkish,
// case-insensitive order holds equal fold to the same text (accents stay).
QString TurkceKatla(const QString& text);

// The rows of a list shown in the pick list's drop-down: those whose text
// holds what was typed, in the list's order.
class PickListMatches : public QAbstractProxyModel {
    Q_OBJECT
public:
    using QAbstractProxyModel::QAbstractProxyModel;

    // The folded texts of the source's rows, kept by the pick list.
    void SetKeys(const QVector<QString>* keys) { keys_ = keys; }
    // Keeps the rows whose folded text holds `folded` (all rows for an empty text).
    void Filter(const QString& folded);
    const QVector<int>& Rows() const { return rows_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;

private:
    const QVector<QString>* keys_ = nullptr;
    QVector<int> rows_;
};

// A drop-down list that only picks its items, and where typing any part of an
// item's text (Turkish letters and case as the database orders them) narrows
// the drop-down to the items holding it. Enter or leaving the field takes the
// item typed in full, else the first item shown, else goes back to the item
// chosen before: the text is always an item's or empty.
class PickList : public QComboBox {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);

    // Replaces the items; nothing is chosen afterwards.
    void SetItems(const QStringList& items);
    // The items the drop-down offers for a typed text (rows of the list).
    QVector<int> Matches(const QString& typed);
    // Settles the typed text on an item (see the class comment).
    void Settle();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Keeps the rows holding the typed text for the drop-down.
    void Narrow(const QString& typed);
    void Typed(const QString& text);
    void Pick(int row);

    QStringListModel* items_ = nullptr;
    QVector<QString> keys_;
    PickListMatches* matches_ = nullptr;
    QCompleter* completer_ = nullptr;
};

}  // namespace tavlora
