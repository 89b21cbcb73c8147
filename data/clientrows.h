#pragma once

#include <QSqlQuery>
#include <QVariant>
#include <memory>
#include <vector>

#include "data/resultcolumn.h"

struct st_mysql_res;
struct st_mysql_rows;

namespace tavlora {

// The rows of a plain (unprepared) statement read in place from the client
// library's buffer, which the MySQL driver fills with the whole result anyway.
// A list of a hundred thousand rows then costs one pointer per row on top of
// that buffer instead of a second copy of every value, and opening it only
// walks the rows once. Values are converted when asked for, by the same rules
// as the copied results (ResultColumn).
class ClientRows {
public:
    // Takes over a SELECT run by exec(text) (a prepared statement's handle is
    // metadata without rows) when the driver kept its result in such a buffer
    // and every column is of a kind read here; otherwise nullptr: copy it.
    static std::unique_ptr<ClientRows> Adopt(QSqlQuery& query);

    qsizetype RowCount() const { return static_cast<qsizetype>(rows_.size()); }
    QVariant At(qsizetype row, int column) const;

private:
    ClientRows(QSqlQuery query, st_mysql_res* result, std::vector<ValueKind> kinds);
    void Seek(qsizetype row) const;

    QSqlQuery query_;  // owns the buffer; kept alive as long as the rows are read
    st_mysql_res* result_;
    std::vector<ValueKind> kinds_;
    std::vector<st_mysql_rows*> rows_;  // each row's place in the buffer
    // The row last sought: a grid reads a row's cells one after the other.
    mutable qsizetype current_ = -1;
    mutable char** values_ = nullptr;
    mutable unsigned long* lengths_ = nullptr;
};

}  // namespace tavlora
