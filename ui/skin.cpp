#include "ui/skin.h"

#include <QApplication>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace tavlora::Skin {

namespace {
int g_hue = 0;
}

void Apply(QApplication&) {}

void SetHueOffset(int degrees) {
    g_hue = degrees;
}

int HueOffset() {
    return g_hue;
}

void SetSection(QWidget* widget, const QString& section) {
    widget->setProperty("skinSection", section);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QString Section(const QWidget* widget) {
    return widget->property("skinSection").toString();
}

}  // namespace tavlora::Skin
