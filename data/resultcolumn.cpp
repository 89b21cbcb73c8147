/*
 * Stores one result column compactly by kind. Integers, dates and date-times share one 64-bit
 * array (dates as Julian day numbers, date-times as milliseconds since the epoch). Reals have
 * their own array, text is one joined string with end offsets, and anything else stays a QVariant.
 * KindOf picks the kind once from the column's type. Append converts each value into that layout,
 * and At rebuilds a QVariant for a row, with a per-row null flag restoring typed NULLs through
 * NullOf. Rows must be appended in order and read only below the number appended.
 */
#include "data/resultcolumn.h"

#include <QDate>
#include <QDateTime>

namespace tavlora {

ValueKind KindOf(QMetaType type) {
    switch (type.id()) {
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return ValueKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueKind::Real;
        case QMetaType::QString:
            return ValueKind::Text;
        case QMetaType::QDate:
            return ValueKind::Date;
        case QMetaType::QDateTime:
            return ValueKind::DateTime;
        default:  // unsigned 64-bit, blobs, times: kept as they came
            return ValueKind::Other;
    }
}

QVariant NullOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer:
            // A NULL comes back typed, so readers still see the column's kind; every integer NULL
            // returns as qlonglong, whatever narrower type the column had.
            return QVariant(QMetaType::fromType<qlonglong>());
        case ValueKind::Real:
            return QVariant(QMetaType::fromType<double>());
        case ValueKind::Text:
            return QVariant(QMetaType::fromType<QString>());
        case ValueKind::Date:
            return QVariant(QMetaType::fromType<QDate>());
        case ValueKind::DateTime:
            return QVariant(QMetaType::fromType<QDateTime>());
        case ValueKind::Other:
            break;
    }
    return {};
}

ResultColumn::ResultColumn(QMetaType type) : kind_(KindOf(type)) {}

void ResultColumn::Reserve(qsizetype rows) {
    expectedRows_ = rows;
    const auto n = static_cast<size_t>(rows);
    nulls_.reserve(n);
    switch (kind_) {
        case Kind::Integer:
        // Dates and date-times share the integer array, so they reserve there.
        case Kind::Date:
        case Kind::DateTime:
            integers_.reserve(n);
            break;
        case Kind::Real:
            reals_.reserve(n);
            break;
        case Kind::Text:
            textEnds_.reserve(n);
            break;
        case Kind::Other:
            others_.reserve(n);
    }
}

namespace {
// Reads the stored value in place; a conversion only for unexpected types.
template <typename T>
const T* Stored(const QVariant& value) {
    // Gives a pointer only on an exact type match; otherwise it gives nullptr and callers fall
    // back to a conversion.
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T*>(value.constData())
                                                        : nullptr;
}

qint64 IntegerOf(const QVariant& value) {
    if (const auto* v = Stored<int>(value)) return *v;
    if (const auto* v = Stored<qlonglong>(value)) return *v;
    if (const auto* v = Stored<uint>(value)) return *v;
    // Other integer types, such as bool or short, go through toLongLong.
    return value.toLongLong();
}
}  // namespace

void ResultColumn::Append(const QVariant& value) {
    const bool null = value.isNull();
    nulls_.push_back(null);
    switch (kind_) {
        case Kind::Integer:
            integers_.push_back(null ? 0 : IntegerOf(value));
            // Null rows still push a 0 here, so every array stays index-aligned with nulls_.
            break;
        case Kind::Real: {
            const auto* v = Stored<double>(value);
            reals_.push_back(null ? 0.0 : v ? *v : value.toDouble());
            break;
        }
        case Kind::Date:
            integers_.push_back(null ? 0 : value.toDate().toJulianDay());
            break;
        case Kind::DateTime:
            integers_.push_back(null ? 0 : value.toDateTime().toMSecsSinceEpoch());
            break;
        case Kind::Text:
            // Once the first rows tell the average length, size the buffer for
            // all of them rather than growing it step by step.
            if (textEnds_.size() == 256 && expectedRows_ > 256)
                text_.reserve(text_.size() / 256 * expectedRows_ * 9 / 8 + 64);
            if (!null) {
                if (const auto* v = Stored<QString>(value))
                    text_ += *v;
                else
                    text_ += value.toString();
            }
            // Every row adds an end offset, nulls included, so a null row and an empty one both
            // span nothing and only nulls_ tells them apart.
            textEnds_.push_back(text_.size());
            break;
        case Kind::Other:
            others_.push_back(value);
    }
}

QVariant ResultColumn::At(qsizetype row) const {
    const auto r = static_cast<size_t>(row);
    // Other values keep their own null state and are skipped by this check.
    if (kind_ != Kind::Other && nulls_[r]) return NullOf(kind_);
    switch (kind_) {
        case Kind::Integer:
            return QVariant(integers_[r]);
        case Kind::Real:
            return QVariant(reals_[r]);
        case Kind::Date:
            return QVariant(QDate::fromJulianDay(integers_[r]));
        case Kind::DateTime:
            // Rebuilt in local time: the instant is kept, but not the original time spec.
            return QVariant(QDateTime::fromMSecsSinceEpoch(integers_[r]));
        case Kind::Text: {
            // Row r runs from the previous end to its own: ends 3, 3, 8 make row 1 empty and row 2
            // the characters at 3 to 7.
            const qsizetype begin = r == 0 ? 0 : textEnds_[r - 1];
            return QVariant(text_.mid(begin, textEnds_[r] - begin));
        }
        case Kind::Other:
            return others_[r];
    }
    return {};
}

}  // namespace tavlora
