#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>
#include <utility>

#include "data/clientrows.h"
#include "data/resultcolumn.h"

namespace tavlora {

// A failed statement: carries the statement text and the server's own words,
// so the general error report can show both.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& statement, int nativeCode);
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    int nativeCode() const { return nativeCode_; }
    // Deadlock: the server undid the whole unit, which may be run again.
    bool isDeadlock() const { return nativeCode_ == 1213; }
    // Another session held a row longer than this session waits.
    bool isLockWait() const { return nativeCode_ == 1205; }
    bool isDuplicateKey() const { return nativeCode_ == 1062; }
    // The session to the server is gone (or could not be opened).
    bool isConnectionLoss() const;
    // A write was cut off by the lost connection: it may or may not have been
    // committed, so it is not run again blindly.
    bool unfinishedWrite() const { return unfinishedWrite_; }
    void SetUnfinishedWrite() { unfinishedWrite_ = true; }

private:
    QString message_;
    QString statement_;
    int nativeCode_;
    bool unfinishedWrite_ = false;
};

// A text or number that cannot be converted, shown by the general error report.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Number text without grouping in the program's fixed format ("1234,56", "25").
QString FloatText(double value);

// One value of the current row, read by the client's rules: NULL reads as the
// empty text, 0 or 0.0; fractional numbers read as text in the fixed Turkish
// format; dates as "dd.MM.yyyy".
class Field {
public:
    Field() = default;
    Field(QString name, QVariant value) : name_(std::move(name)), value_(std::move(value)) {}

    bool IsNull() const { return value_.isNull(); }
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    const QVariant& Value() const { return value_; }

private:
    QString name_;
    QVariant value_;
};

// A statement object in the shape the whole program uses: close, clear, add
// lines, bind named parameters, open or execute, walk the rows, read fields by
// name. Every value is bound; a failure throws DbError with the server's text.
class Query {
public:
    explicit Query(QString connectionName = QString());

    void SetConnectionName(const QString& name) { connectionName_ = name; }
    const QString& ConnectionName() const { return connectionName_; }

    void Close();
    void Clear();
    Query& Add(const QString& line);
    QString Text() const;
    const QStringList& Lines() const { return lines_; }

    // Binds a named parameter (":NAME" in the text; the name is given without colon).
    Query& Bind(const QString& name, const QVariant& value);

    void Open();
    void Execute();
    // A write that does the same when run twice (the logout time, say): after a
    // lost connection it is run once more on a new session, like a read.
    // Cleared by Clear().
    void SetRepeatable(bool repeatable) { repeatable_ = repeatable; }
    bool Active() const { return active_; }

    int RecordCount() const { return static_cast<int>(rowCount_); }
    void First() { pos_ = 0; }
    void Next() { ++pos_; }
    bool Eof() const { return pos_ >= rowCount_; }
    int RecNo() const { return static_cast<int>(pos_); }
    void MoveTo(int row) { pos_ = row; }

    Field FieldByName(const QString& name) const;
    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const QStringList& FieldNames() const { return columns_; }
    QVariant Value(int row, int column) const {
        return rows_ ? rows_->At(row, column) : data_[static_cast<size_t>(column)].At(row);
    }

    // Called whenever the result set changes (a grid model listens here).
    void SetResultObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    void Run(bool keepRows);
    void RunOnce(const QString& text, bool keepRows);
    int ColumnIndex(const QString& name) const;

    QString connectionName_;
    QStringList lines_;
    QVector<std::pair<QString, QVariant>> params_;
    QStringList columns_;
    std::unique_ptr<ClientRows> rows_;  // the result read in place, or
    std::vector<ResultColumn> data_;    // its copy (prepared statements)
    qsizetype rowCount_ = 0;
    qsizetype pos_ = 0;
    bool active_ = false;
    bool repeatable_ = false;
    std::function<void()> observer_;
};

}  // namespace tavlora
