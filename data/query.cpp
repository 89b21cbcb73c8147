/*
 * Runs SQL text on a named Qt database connection and keeps the result for reading row by row and
 * field by field. Run drops the previous result, reopens a session lost earlier, and sends the
 * text through RunOnce. After a lost connection it sends the text once more, but only outside a
 * transaction and only for reads or writes marked repeatable. RunOnce keeps rows either through
 * ClientRows or as a copy in one ResultColumn per field. Field turns one value into text or a
 * number by the program's rules, throwing ConversionError when text cannot be read as a number.
 */
#include "data/query.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "data/connection.h"
#include "data/dberror.h"

namespace tavlora {

namespace {
// A statement that only reads can be sent again on a new session.
bool IsRead(const QString& text) {
    // The first word after blanks and opening parentheses decides, so "  ( select 1" captures
    // "select", which upper-cased is SELECT; text with no word, or any other first word, counts as
    // a write.
    static const QRegularExpression firstWord(QStringLiteral("^[\\s(]*(\\w+)"));
    const QString word = firstWord.match(text).captured(1).toUpper();
    return word == QStringLiteral("SELECT") || word == QStringLiteral("WITH") ||
           word == QStringLiteral("SHOW") || word == QStringLiteral("DESCRIBE") ||
           word == QStringLiteral("DESC") || word == QStringLiteral("EXPLAIN");
}
}  // namespace

DbError::DbError(const QString& message, const QString& statement, int nativeCode)
    : std::runtime_error(message.toStdString()),
      message_(message),
      statement_(statement),
      nativeCode_(nativeCode) {}

bool DbError::isConnectionLoss() const {
    return ClassifyDbError(nativeCode_) == DbFailure::ConnectionLost;
}

ConversionError::ConversionError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QString FloatText(double value) {
    if (value == 0.0) return QStringLiteral("0");  // also folds -0
    // Fifteen significant digits in 'g' form: 1234.56 gives "1234.56" and then "1234,56", while
    // very large values come out in exponent form, such as "1e+20".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString Field::AsString() const {
    if (value_.isNull()) return QString();
    switch (value_.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return FloatText(value_.toDouble());
        case QMetaType::QDate:
            return value_.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime dt = value_.toDateTime();
            // A date-time at exactly midnight reads as its date alone, without "00:00:00".
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
            return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
        case QMetaType::QTime:
            return value_.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QByteArray:
            return QString::fromUtf8(value_.toByteArray());
        default:
            return value_.toString();
    }
}

qint64 Field::AsInteger() const {
    if (value_.isNull()) return 0;
    switch (value_.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Fractions round to the nearest integer with halves away from zero: 2.5 gives 3 and
            // -2.5 gives -3.
            return std::llround(value_.toDouble());
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            bool ok = false;
            // Text is trimmed first, so " 42 " reads 42, while "4,2" or empty text throws a
            // ConversionError that names the field.
            const qint64 v = AsString().trimmed().toLongLong(&ok);
            if (!ok)
                throw ConversionError(
                    QStringLiteral("'%1' geçerli bir tamsayı değil (%2)").arg(AsString(), name_));
            return v;
        }
        default:
            return value_.toLongLong();
    }
}

double Field::AsFloat() const {
    if (value_.isNull()) return 0.0;
    switch (value_.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            QString text = AsString().trimmed();
            // Unlike AsInteger, blank text reads as 0.0 here instead of throwing.
            if (text.isEmpty()) return 0.0;
            // Turns FloatText's decimal comma back into a point: "1234,56" reads 1234.56, but
            // "1.234,56" becomes "1.234.56" and throws.
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (!ok)
                throw ConversionError(
                    QStringLiteral("'%1' geçerli bir sayı değil (%2)").arg(AsString(), name_));
            return v;
        }
        default:
            return value_.toDouble();
    }
}

Query::Query(QString connectionName) : connectionName_(std::move(connectionName)) {}

void Query::Close() {
    // The observer fires only when a result is actually dropped, so closing an already closed
    // query does not reset a listening grid.
    const bool hadResult = active_ || rowCount_ > 0;
    active_ = false;
    rows_.reset();
    data_.clear();
    // Also gives back the column stores' capacity instead of keeping the memory of a large earlier
    // result.
    data_.shrink_to_fit();
    rowCount_ = 0;
    columns_.clear();
    pos_ = 0;
    if (hadResult && observer_) observer_();
}

void Query::Clear() {
    lines_.clear();
    params_.clear();
    // The repeatable mark goes with the text, so the next statement built on this object is not
    // sent again unless it is marked again.
    repeatable_ = false;
}

Query& Query::Add(const QString& line) {
    lines_.append(line);
    return *this;
}

QString Query::Text() const {
    return lines_.join(QLatin1Char('\n'));
}

Query& Query::Bind(const QString& name, const QVariant& value) {
    // Binding the same name again replaces its value instead of adding a second entry; names are
    // compared case-sensitively.
    for (auto& p : params_) {
        if (p.first == name) {
            p.second = value;
            return *this;
        }
    }
    params_.append({name, value});
    return *this;
}

void Query::Open() {
    Run(true);
}

void Query::Execute() {
    Run(false);
}

void Query::Run(bool keepRows) {
    Close();
    const QString text = Text();
    // In a transaction the session holds the unit's earlier statements: a new
    // one would not, so nothing in it is sent again.
    const bool inUnit = InOpenTransaction(connectionName_);
    // Passing false keeps Qt from opening the connection here; opening again is left to Reconnect.
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // A session lost earlier is opened again before anything is sent.
    if (!db.isOpen() && (inUnit || !Reconnect(connectionName_))) throw ConnectionError(db, text);
    try {
        RunOnce(text, keepRows);
    } catch (DbError& e) {
        // Only a lost connection is handled here; any other failure, such as a duplicate key,
        // reaches the caller unchanged.
        if (!e.isConnectionLoss()) throw;
        if (!inUnit && (repeatable_ || IsRead(text))) {
            if (!Reconnect(connectionName_)) throw;
            // There is one retry only: a failure of this second run leaves RunOnce without the
            // unfinished-write mark.
            RunOnce(text, keepRows);
            return;
        }
        // The write may have reached the server or not. The next statement
        // opens a new session; the rest of a unit fails on the closed one.
        if (!inUnit) e.SetUnfinishedWrite();
        db.close();
        throw;
    }
}

void Query::RunOnce(const QString& text, bool keepRows) {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    // Rows are read once, front to back. NUMERIC values arrive as double, which Field and KindOf
    // treat as fractional numbers.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool ok;
    // Parameters are bound only when some were given: a text that contains ":x" but has no
    // bindings is sent as it stands.
    if (params_.isEmpty()) {
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        if (ok) {
            for (const auto& p : params_) q.bindValue(QLatin1Char(':') + p.first, p.second);
            ok = q.exec();
        }
    }
    if (!ok) throw ErrorOf(q.lastError(), text);
    // Execute and statements that are not SELECTs keep no rows and leave active_ false, so
    // FieldByName throws after them.
    if (keepRows && q.isSelect()) {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        for (int i = 0; i < n; ++i) columns_.append(rec.fieldName(i));
        // Only results without bound parameters are offered to ClientRows::Adopt. When it yields
        // nothing, the rows are copied column by column below.
        if (params_.isEmpty()) rows_ = ClientRows::Adopt(q);
        if (rows_) {
            rowCount_ = rows_->RowCount();
        } else {
            data_.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                data_.emplace_back(rec.field(i).metaType());
                // size() is -1 when the driver cannot tell, and then nothing is reserved; text
                // columns also use the row count to size their buffer.
                if (q.size() > 0) data_.back().Reserve(q.size());
            }
            while (q.next()) {
                for (int i = 0; i < n; ++i) data_[static_cast<size_t>(i)].Append(q.value(i));
                ++rowCount_;
            }
        }
        active_ = true;
        if (observer_) observer_();
    }
}

int Query::ColumnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Query::FieldByName(const QString& name) const {
    const int i = ColumnIndex(name);
    if (!active_ || i < 0)
        throw DbError(
            QStringLiteral("%1: Field '%2' not found")
                .arg(connectionName_.isEmpty() ? QStringLiteral("Query") : connectionName_, name),
            Text(), 0);
    // Past the last row a field reads as NULL, so AsString gives empty text and AsInteger gives 0
    // instead of an error.
    if (Eof()) return Field(name, QVariant());
    return Field(name, Value(static_cast<int>(pos_), i));
}

}  // namespace tavlora
