#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>
#include <optional>

namespace tavlora {

// The program's one number format, fixed in code so that every machine reads
// and writes amounts the same way whatever its regional settings.
inline constexpr QChar kOndalikAyirac = u',';
inline constexpr QChar kBinlikAyirac = u'.';
inline constexpr QChar kTlIsareti = u'\u20BA';  // ₺

// Largest number of integer digits an amount or quantity edit takes: keeps
// every typed value exact in a double and inside DECIMAL(18,2).
inline constexpr int kEnFazlaTamsayiHanesi = 13;

// value grouped by thousands with exactly `decimals` decimals ("#,##0.00" for
// 2, "#,##0" for 0), rounded half away from zero on the decimal value (1,005
// gives 1,01). No minus sign on a value that rounds to zero. Empty for NaN/inf.
QString SayiYaz(double value, int decimals);

// Reads a number written in the fixed format without grouping: optional sign,
// digits with at most one ",", optional exponent ("1234,56", "-12", ",5",
// "12,", "1,5e3"). No value when the text is no number.
std::optional<double> SayiOku(const QString& text);

// Keeps digits and commas only and reads the rest; 0 when that fails.
double TemizSayi(const QString& text);

// Reads a shown amount ("1.234,56 ₺") or a typed amount or quantity back.
// Throws ConversionError (data/query.h) when the text is empty or no number.
double TutarOku(const QString& text);

// Amount display text: "#,##0.00", a blank and "₺" (1234.5 -> "1.234,50 ₺").
QString TutarYaz(double value);

// An amount edit counts as not filled in when empty or exactly "0,00".
bool TutarBos(const QString& text);

// Grid money cell "#,##0.00 ₺"; NULL shows empty. Fits QueryModel::SetFormatter.
QString ParaHucre(const QVariant& value);

// The same money display for any item view (e.g. a grid over another model).
class ParaDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

}  // namespace tavlora
