/*
 * Shows a Query's current result as a read-only Qt table. The constructor makes Reload the query's
 * result observer, so each new or dropped result resets the model and takes fresh row and column
 * counts. Cells are read straight from the query. Titles, alignments and display formatters are
 * kept by upper-cased field name, so they outlast reloads and match a field written in any case.
 */
#include "data/querymodel.h"

namespace tavlora {

QueryModel::QueryModel(Query* query, QObject* parent) : QAbstractTableModel(parent), query_(query) {
    // A Query holds a single observer, so a second model built on the same query takes the
    // notifications over from this one.
    query_->SetResultObserver([this] { Reload(); });
}

void QueryModel::Reload() {
    beginResetModel();
    // An inactive query, after Execute or Close, shows as an empty grid without columns.
    rows_ = query_->Active() ? query_->RecordCount() : 0;
    columns_ = query_->Active() ? query_->FieldCount() : 0;
    endResetModel();
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

int QueryModel::ColumnOf(const QString& field) const {
    const QStringList& names = query_->FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    // Bounds are checked against the counts taken at the last reload, not the query's current
    // ones.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
    const QString& name = query_->FieldNames()[index.column()];
    const QVariant value = query_->Value(index.row(), index.column());
    switch (role) {
        case Qt::DisplayRole: {
            const auto f = formatters_.constFind(name.toUpper());
            // A formatter receives the raw value; an empty function stored for a field falls back
            // to the default text.
            if (f != formatters_.constEnd() && *f) return (*f)(value);
            return Field(name, value).AsString();
        }
        case Qt::EditRole:
            return value;
        case Qt::TextAlignmentRole: {
            auto it = alignments_.constFind(name.toUpper());
            // Vertical centring is always added to the horizontal alignment that was set.
            if (it != alignments_.constEnd()) return QVariant::fromValue(*it | Qt::AlignVCenter);
            return {};
        }
        default:
            return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_) return {};
    const QString& name = query_->FieldNames()[section];
    // Without a title, the header shows the field name as the query returned it.
    if (role == Qt::DisplayRole) return titles_.value(name.toUpper(), name);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

void QueryModel::SetTitle(const QString& field, const QString& title) {
    titles_.insert(field.toUpper(), title);
    // SetAlignment and SetFormatter emit nothing, so cells already drawn keep their old look until
    // the view repaints or the query reloads.
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void QueryModel::SetAlignment(const QString& field, Qt::Alignment alignment) {
    alignments_.insert(field.toUpper(), alignment);
}

void QueryModel::SetFormatter(const QString& field, Formatter formatter) {
    formatters_.insert(field.toUpper(), formatter);
}

}  // namespace tavlora
