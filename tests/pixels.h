#pragma once

// Reading rendered widgets back: where something was drawn and in what tone.
#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>

namespace tavlora::testing {

// The smallest rectangle holding every pixel of `area` that `drawn` accepts.
inline QRect InkBounds(const QImage& image, const std::function<bool(const QColor&)>& drawn,
                       QRect area = QRect()) {
    if (area.isNull()) area = image.rect();
    area &= image.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (drawn(image.pixelColor(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The darkest tone of `area`: the colour of text drawn on a light background.
inline int DarkestLightness(const QImage& image, QRect area) {
    area &= image.rect();
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    return darkest;
}

}  // namespace tavlora::testing
