/*
 * Reads a MySQL driver's SELECT result straight from the client library's row buffer instead of
 * copying it into Qt values. Adopt checks the driver, the statement and each column's kind, takes
 * over the query, and records every row's offset in one pass. At then seeks to a row, caches that
 * row's value and length arrays, and converts one cell when it is asked for.
 */
#include "data/clientrows.h"

#include <mysql.h>

#include <QDate>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>

namespace tavlora {

namespace {
// Gets the MYSQL_RES pointer from the driver's result handle. Returns null when the variant's type
// name differs from that of MYSQL_RES*.
MYSQL_RES* BufferOf(const QSqlQuery& query) {
    const QSqlResult* result = query.result();
    if (!result) return nullptr;
    const QVariant handle = result->handle();
    // Another driver, or no result set. By name: the driver registers the type itself.
    if (qstrcmp(handle.typeName(), QMetaType::fromType<MYSQL_RES*>().name()) != 0) return nullptr;
    return *static_cast<MYSQL_RES* const*>(handle.constData());
}

// Parses the whole span. ok is true only when from_chars succeeds and uses every character. For
// example, "12x" gives 12 with ok false.
template <typename T>
T Number(const char* text, unsigned long length, bool* ok) {
    T value{};
    const auto [end, error] = std::from_chars(text, text + length, value);
    *ok = error == std::errc() && end == text + length;
    return value;
}
}  // namespace

std::unique_ptr<ClientRows> ClientRows::Adopt(QSqlQuery& query) {
    MYSQL_RES* result = BufferOf(query);
    if (!result || !query.isSelect()) return nullptr;
    const QSqlRecord record = query.record();
    const unsigned int fields = mysql_num_fields(result);
    // The driver and the library must report the same number of columns, since At uses one column
    // index for both.
    if (static_cast<int>(fields) != record.count()) return nullptr;
    std::vector<ValueKind> kinds;
    kinds.reserve(fields);
    for (unsigned int i = 0; i < fields; ++i) {
        const ValueKind kind = KindOf(record.field(static_cast<int>(i)).metaType());
        // Date-times (time zone handling) and the rest differ by driver
        // version: those results are copied through the driver.
        if (kind == ValueKind::DateTime || kind == ValueKind::Other) return nullptr;
        if (mysql_fetch_field_direct(result, i)->type == MYSQL_TYPE_BIT) return nullptr;
        kinds.push_back(kind);
    }
    std::unique_ptr<ClientRows> rows(new ClientRows(std::move(query), result, std::move(kinds)));
    rows->rows_.reserve(mysql_num_rows(result));
    // Rewinds the buffer, then records each row's offset before fetching that row. The loop ends
    // when the fetch returns null at the end.
    mysql_data_seek(result, 0);
    for (MYSQL_ROW_OFFSET at = mysql_row_tell(result); mysql_fetch_row(result);
         at = mysql_row_tell(result))
        rows->rows_.push_back(at);
    return rows;
}

ClientRows::ClientRows(QSqlQuery query, st_mysql_res* result, std::vector<ValueKind> kinds)
    : query_(std::move(query)), result_(result), kinds_(std::move(kinds)) {}

void ClientRows::Seek(qsizetype row) const {
    // current_ starts at −1, so the first call always seeks. row must be between 0 and RowCount()
    // − 1, since it indexes rows_ unchecked.
    if (row == current_) return;
    mysql_row_seek(result_, rows_[static_cast<size_t>(row)]);
    values_ = mysql_fetch_row(result_);
    lengths_ = mysql_fetch_lengths(result_);
    current_ = row;
}

QVariant ClientRows::At(qsizetype row, int column) const {
    Seek(row);
    const ValueKind kind = kinds_[static_cast<size_t>(column)];
    const char* text = values_[column];
    // SQL NULL arrives as a null pointer. NullOf gives the null value for the column's kind.
    if (!text) return NullOf(kind);
    const unsigned long length = lengths_[column];
    bool ok = false;
    switch (kind) {
        case ValueKind::Integer:
            // As the driver: text that is no number reads as 0.
            return QVariant(Number<qlonglong>(text, length, &ok));
        case ValueKind::Real: {
            // As the driver: text that is no number reads as NULL.
            const double value = Number<double>(text, length, &ok);
            return ok ? QVariant(value) : NullOf(kind);
        }
        case ValueKind::Date:
            // Dates arrive as YYYY-MM-DD text. Text that does not parse gives an invalid QDate.
            return QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
        case ValueKind::Text:
        default:
            return QVariant(QString::fromUtf8(text, static_cast<qsizetype>(length)));
    }
}

}  // namespace tavlora
