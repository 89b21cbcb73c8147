#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <vector>

namespace tavlora {

// How a result column's values are kept and given back, by the type the driver
// reports for it: every integer width as qlonglong, every fractional number as
// double. Unsigned 64-bit numbers, blobs and times stay as the driver gives them.
enum class ValueKind { Integer, Real, Text, Date, DateTime, Other };
ValueKind KindOf(QMetaType type);
// The NULL of a kind other than Other, typed like its values.
QVariant NullOf(ValueKind kind);

// One column of a result, stored compactly by kind (numbers in arrays, texts
// in one buffer), so a list of a hundred thousand rows stays small in memory.
// Values come back as QVariants on demand.
class ResultColumn {
public:
    explicit ResultColumn(QMetaType type);

    void Append(const QVariant& value);
    QVariant At(qsizetype row) const;
    void Reserve(qsizetype rows);

private:
    using Kind = ValueKind;

    Kind kind_;
    std::vector<bool> nulls_;
    std::vector<qint64> integers_;  // integers, julian days, msecs since epoch
    std::vector<double> reals_;
    QString text_;
    std::vector<qsizetype> textEnds_;
    std::vector<QVariant> others_;
    qsizetype expectedRows_ = 0;
};

}  // namespace tavlora
