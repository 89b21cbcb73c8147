/*
 * Draws the main window's button icons at run time on a transparent square pixmap. ResimAl picks,
 * per Resim value, either a padlock or a coloured rounded tile with short white text. Every
 * coordinate is a fraction of the size, so the icons scale with it. Padlock strokes the shackle as
 * a path and fills a rounded body with a keyhole. Glyph fills a tile inset by 6% of the size and
 * centres bold text on it.
 */
#include "app/resimler.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tavlora {

namespace {
const QColor kInk(0x2f, 0x5d, 0x8a);
const QColor kAccent(0xe0, 0x8e, 0x2b);

void Padlock(QPainter& p, double s, bool open) {
    QPen pen(kInk, s * 0.09);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The open shackle moves left by 18% of the size and its right leg stops higher: at size 40
    // the shift is -7.2 px and the leg ends at y 14.4 instead of 19.2.
    const double shift = open ? -s * 0.18 : 0.0;
    QPainterPath shackle;
    shackle.moveTo(s * 0.30 + shift, s * 0.48);
    shackle.lineTo(s * 0.30 + shift, s * 0.32);
    // Starts at 180 degrees, the left side, and sweeps -180, clockwise over the top, so the
    // shackle ends above the right leg.
    shackle.arcTo(QRectF(s * 0.30 + shift, s * 0.10, s * 0.40, s * 0.40), 180, -180);
    shackle.lineTo(s * 0.70 + shift, open ? s * 0.36 : s * 0.48);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    // The open padlock's body uses the accent colour, the closed one the ink colour.
    p.setBrush(open ? kAccent : kInk);
    p.drawRoundedRect(QRectF(s * 0.18, s * 0.46, s * 0.64, s * 0.44), s * 0.08, s * 0.08);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.66), s * 0.06, s * 0.06);
}

void Glyph(QPainter& p, double s, const QString& text, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.2, s * 0.2);
    QFont f = p.font();
    f.setBold(true);
    // Longer texts get a smaller font: at size 40, "SMS" is 14 px (0.36 × 40 = 14.4, truncated)
    // and a single character is 20 px (20.8 truncated).
    f.setPixelSize(static_cast<int>(s * (text.size() > 1 ? 0.36 : 0.52)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, text);
}
}  // namespace

QIcon ResimAl(Resim resim, int size) {
    QPixmap pm(size, size);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // Each of the twelve Resim values has its own case; a value matching none would leave the
    // pixmap transparent.
    switch (resim) {
        case Resim::KilitKapali:
            Padlock(p, s, false);
            break;
        case Resim::KilitAcik:
            Padlock(p, s, true);
            break;
        case Resim::AlisSatis:
            Glyph(p, s, QStringLiteral("₺"), kInk);
            break;
        case Resim::Rapor:
            Glyph(p, s, QStringLiteral("R"), QColor(0x3a, 0x8a, 0x5c));
            break;
        case Resim::Tanimlama:
            Glyph(p, s, QStringLiteral("T"), QColor(0x7a, 0x4e, 0x9c));
            break;
        case Resim::Ayarlar:
            Glyph(p, s, QStringLiteral("A"), QColor(0x60, 0x6a, 0x74));
            break;
        case Resim::Sms:
            Glyph(p, s, QStringLiteral("SMS"), kAccent);
            break;
        case Resim::Gorevli:
            Glyph(p, s, QStringLiteral("G"), QColor(0x3a, 0x8a, 0x5c));
            break;
        case Resim::Kullanicilar:
            Glyph(p, s, QStringLiteral("K"), kInk);
            break;
        case Resim::Duyuru:
            Glyph(p, s, QStringLiteral("!"), kAccent);
            break;
        case Resim::HesapMakinesi:
            Glyph(p, s, QStringLiteral("±"), QColor(0x60, 0x6a, 0x74));
            break;
        case Resim::Yardim:
            Glyph(p, s, QStringLiteral("?"), kInk);
            break;
    }
    return QIcon(pm);
}

}  // namespace tavlora
