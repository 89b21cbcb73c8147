#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;
class QApplication;

namespace tavlora {

// The program's own look on Qt style sheets, with a hue offset for all windows
// and named sections for single controls.
namespace Skin {
void Apply(QApplication& app);
// Hue offset in degrees (THEME); repaints every window.
void SetHueOffset(int degrees);
int HueOffset();
// Named look of one control: "SLIDER_ON", "SLIDER_OFF", "TRANSPARENT" or "" (plain).
void SetSection(QWidget* widget, const QString& section);
QString Section(const QWidget* widget);

// The windows' designed type: Tahoma (or the nearest installed sans face) at
// a pixel size, so text keeps its size whatever the screen's resolution.
constexpr int kBasePixels = 19;
QFont Font(int pixels = kBasePixels, bool bold = false);

// Colours of the current look, for widgets that paint themselves.
enum class Role { Window, Surface, Border, Text, Accent, AccentDark, AccentSoft, Badge, BadgeText };
QColor Color(Role role);
}  // namespace Skin

}  // namespace tavlora
