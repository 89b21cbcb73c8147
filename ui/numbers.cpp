#include "ui/numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "data/query.h"

namespace tavlora {

namespace {

// Adds one to a text of decimal digits.
void Increment(QString& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
}

// The digits of |value| * 10^decimals rounded half away from zero. The value is
// first taken to 15 significant digits, the precision a double holds, so a
// binary neighbour of a decimal half (1.005 is stored as 1.00499999...) rounds
// the way the written number does.
QString RoundedDigits(double magnitude, int decimals) {
    if (magnitude == 0.0) return QStringLiteral("0");
    const QString s = QString::number(magnitude, 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = s.indexOf(u'e');
    QString mantissa = s.left(ePos);
    mantissa.remove(u'.');
    const int exponent = s.mid(ePos + 1).toInt();
    const int point = exponent + 1 + decimals;  // mantissa digits before the cut
    if (point < 0) return QStringLiteral("0");
    QString kept;
    bool up = false;
    if (point >= mantissa.size()) {
        kept = mantissa + QString(point - mantissa.size(), u'0');
    } else {
        kept = mantissa.left(point);
        up = mantissa[point] >= u'5';
    }
    if (up) Increment(kept);
    while (kept.size() > 1 && kept[0] == u'0') kept.remove(0, 1);
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

QString Grouped(const QString& integerDigits) {
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += kBinlikAyirac;
        out += integerDigits[i];
    }
    return out;
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

QString SayiYaz(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    decimals = std::clamp(decimals, 0, 15);
    QString digits = RoundedDigits(std::fabs(value), decimals);
    const bool zero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    if (digits.size() <= decimals) digits.prepend(QString(decimals + 1 - digits.size(), u'0'));
    QString out = Grouped(digits.left(digits.size() - decimals));
    if (decimals > 0) out += kOndalikAyirac + digits.right(decimals);
    if (value < 0 && !zero) out.prepend(u'-');
    return out;
}

std::optional<double> SayiOku(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^([+-]?)([0-9]*)(?:,([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    // Rebuilt in the C form that QString::toDouble reads on every machine.
    QString c = m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty()) c += u'.' + fraction;
    if (m.hasCaptured(4)) c += u'e' + m.captured(4);
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double TemizSayi(const QString& text) {
    QString kept;
    for (QChar c : text)
        if (IsAsciiDigit(c) || c == kOndalikAyirac) kept += c;
    if (kept.isEmpty()) return 0.0;
    // A sign never survives the clean-up, so the "0" always goes in front (",5" -> "0,5").
    kept.prepend(u'0');
    return SayiOku(kept).value_or(0.0);
}

double TutarOku(const QString& text) {
    QString t;
    for (QChar c : text)
        if (c != kTlIsareti && c != kBinlikAyirac && !c.isSpace()) t += c;
    if (const auto v = SayiOku(t)) return *v;
    throw ConversionError(QStringLiteral("'%1' geçerli bir sayı değil").arg(text));
}

QString TutarYaz(double value) {
    const QString number = SayiYaz(value, 2);
    if (number.isEmpty()) return {};
    return number + u' ' + kTlIsareti;
}

bool TutarBos(const QString& text) {
    return text.isEmpty() || text == QStringLiteral("0,00");
}

QString ParaHucre(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            // Texts come either in the program's format ("1234,56") or in the C
            // form a driver may hand over ("1234.56").
            const QString text = value.toString().trimmed();
            if (text.isEmpty()) return {};
            std::optional<double> v;
            if (text.contains(kOndalikAyirac)) {
                try {
                    v = TutarOku(text);
                } catch (const ConversionError&) {
                }
            } else {
                bool ok = false;
                const double d = text.toDouble(&ok);
                if (ok) v = d;
            }
            return v ? TutarYaz(*v) : text;
        }
        default: {
            bool ok = false;
            const double d = value.toDouble(&ok);
            return ok ? TutarYaz(d) : value.toString();
        }
    }
}

QString ParaDelegate::displayText(const QVariant& value, const QLocale&) const {
    return ParaHucre(value);
}

}  // namespace tavlora
