#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

#include "data/query.h"

namespace tavlora {

// Read-only table model over a Query's rows: the grids' data source. Cells show
// the field text by the client's reading rules; a column may be given a money
// display instead (see SetMoneyColumn).
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QueryModel(Query* query, QObject* parent = nullptr);

    Query* query() const { return query_; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Column set-up kept across reloads: title, alignment, display text maker.
    void SetTitle(const QString& field, const QString& title);
    void SetAlignment(const QString& field, Qt::Alignment alignment);
    using Formatter = std::function<QString(const QVariant&)>;
    void SetFormatter(const QString& field, Formatter formatter);
    int ColumnOf(const QString& field) const;

private:
    void Reload();

    Query* query_;
    int rows_ = 0;
    int columns_ = 0;
    QHash<QString, QString> titles_;
    QHash<QString, Qt::Alignment> alignments_;
    QHash<QString, Formatter> formatters_;
};

}  // namespace tavlora
