/*
 * Keeps the application's palette, style sheet and font in one place, with colours turned by one
 * hue offset. Color and Tone rotate fixed base colours by the offset, leaving greys and the badge
 * colours as they are. MakePalette and StyleSheet build the palette and the sheet from those
 * colours, and Restyle puts both on the application. Apply sets the Fusion style and the font
 * first. SetHueOffset calls Apply on the first call while a QApplication exists, and after that
 * restyles only when the offset changes. SetSection tags single widgets with a property that the
 * sheet's skinLook selectors match.
 */
#include "ui/skin.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

namespace tavlora::Skin {

namespace {

// The hue offset in degrees as last set. It can be any int and is brought into 0..359 only when a
// colour is shifted.
int g_hue = 0;
// Set by Restyle. Until it is set, SetHueOffset applies the whole skin instead of only restyling.
bool g_applied = false;

// Section names mapped to the style-sheet token of the look; the token keeps
// the plain look ("") selectable, which an empty property value would not be.
const char* const kSectionProperty = "skinSection";
const char* const kLookProperty = "skinLook";

// Any other section name, an empty one included, gets the plain look.
QString LookToken(const QString& section) {
    if (section == QLatin1String("SLIDER_ON")) return QStringLiteral("on");
    if (section == QLatin1String("SLIDER_OFF")) return QStringLiteral("off");
    if (section == QLatin1String("TRANSPARENT")) return QStringLiteral("clear");
    return QStringLiteral("plain");
}

// A role's base colour as "#rrggbb" text, with whether the hue offset turns it.
struct Base {
    const char* rgb;
    bool follows_hue;  // status colours keep their meaning whatever the theme
};

// Each base colour is written as "#rrggbb". Color parses it, and Shifted reads it back as HSV.
Base BaseOf(Role role) {
    switch (role) {
        case Role::Window:
            return {"#eef2f6", true};
        case Role::Surface:
            return {"#ffffff", true};
        case Role::Border:
            return {"#c3ced9", true};
        case Role::Text:
            return {"#1e2a36", true};
        case Role::Accent:
            return {"#2b7bb9", true};
        case Role::AccentDark:
            return {"#1c5684", true};
        case Role::AccentSoft:
            return {"#d7e7f4", true};
        case Role::Badge:
            return {"#e0433a", false};
        case Role::BadgeText:
            return {"#ffffff", false};
    }
    // This line is reached only for a Role value outside the cases above.
    return {"#000000", false};
}

QColor Shifted(const QColor& base) {
    // Greys, black and white have hue -1 in QColor and come back unchanged, so white surfaces
    // never take a tint.
    if (base.hsvHue() < 0) return base;  // grey: no hue to turn
    QColor c;
    // g_hue % 360 can be negative, so the sum is reduced and moved into 0..359. Example: base hue
    // 30 with offset -100 gives -70, then 290. An offset of 400 acts as 40. Saturation and value
    // are kept.
    c.setHsv(((base.hsvHue() + g_hue % 360) % 360 + 360) % 360, base.hsvSaturation(), base.value());
    return c;
}

// Used for colours that have no Role of their own; they turn with the hue like the roles that
// follow it.
QColor Tone(const char* rgb) {
    return Shifted(QColor(QLatin1String(rgb)));
}

QPalette MakePalette() {
    QPalette p;
    p.setColor(QPalette::Window, Color(Role::Window));
    p.setColor(QPalette::WindowText, Color(Role::Text));
    p.setColor(QPalette::Base, Color(Role::Surface));
    p.setColor(QPalette::AlternateBase, Tone("#f4f7fa"));
    p.setColor(QPalette::Text, Color(Role::Text));
    p.setColor(QPalette::Button, Tone("#f7f9fb"));
    p.setColor(QPalette::ButtonText, Color(Role::Text));
    p.setColor(QPalette::Highlight, Color(Role::Accent));
    // Highlighted text stays white whatever the hue.
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, Tone("#fdfdf2"));
    p.setColor(QPalette::ToolTipText, Color(Role::Text));
    p.setColor(QPalette::Link, Color(Role::Accent));
    p.setColor(QPalette::PlaceholderText, Tone("#8a97a5"));
    // Only these three roles get a disabled colour. They must come after the calls above, which
    // set each role for every colour group.
    p.setColor(QPalette::Disabled, QPalette::Text, Tone("#9aa5b1"));
    p.setColor(QPalette::Disabled, QPalette::WindowText, Tone("#9aa5b1"));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Tone("#9aa5b1"));
    return p;
}

// Placeholders @NAME@ are replaced by the colours of the current hue.
const char* const kSheet = R"(
QPushButton, QToolButton {
    background: @BUTTON@; color: @TEXT@; border: 1px solid @BORDER@;
    border-radius: 4px; padding: 3px 8px;
}
QPushButton:hover, QToolButton:hover { background: @ACCENT_SOFT@; border-color: @ACCENT@; }
QPushButton:pressed, QToolButton:pressed, QToolButton:checked { background: @ACCENT_SOFT2@; }
QPushButton:default { border-color: @ACCENT@; }
QPushButton:disabled, QToolButton:disabled { color: @DISABLED@; background: @WINDOW@; }
QToolButton::menu-indicator { image: none; }
QToolButton[compact="true"] { padding: 0; border-color: transparent; background: transparent; }
QToolButton[compact="true"]:hover { background: @ACCENT_SOFT@; border-color: @ACCENT@; }
QLineEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit, QTextEdit {
    background: @SURFACE@; color: @TEXT@; border: 1px solid @BORDER@; border-radius: 3px;
    padding: 2px 4px; selection-background-color: @ACCENT@; selection-color: #ffffff;
}
QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QPlainTextEdit:focus, QTextEdit:focus { border-color: @ACCENT@; }
QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled { background: @WINDOW@; color: @DISABLED@; }
QComboBox::drop-down, QDateEdit::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 18px; border: none;
}
QComboBox::down-arrow, QDateEdit::down-arrow, QSpinBox::down-arrow, QDoubleSpinBox::down-arrow {
    image: url(@ARROW_DOWN@);
}
QDateEdit::up-arrow, QSpinBox::up-arrow, QDoubleSpinBox::up-arrow { image: url(@ARROW_UP@); }
QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button,
QDoubleSpinBox::down-button, QDateEdit::up-button, QDateEdit::down-button {
    border: none; width: 16px;
}
QComboBox QAbstractItemView {
    background: @SURFACE@; border: 1px solid @BORDER@;
    selection-background-color: @ACCENT_SOFT@; selection-color: @TEXT@;
}
QTableView, QTreeView, QListView {
    background: @SURFACE@; alternate-background-color: @ALT_ROW@; color: @TEXT@;
    border: 1px solid @BORDER@; gridline-color: @GRID@;
    selection-background-color: @ACCENT_SOFT2@; selection-color: @TEXT@;
}
QHeaderView::section {
    background: @HEADER@; color: @TEXT@; border: none; padding: 4px;
    border-right: 1px solid @BORDER@; border-bottom: 1px solid @BORDER@; font-weight: bold;
}
QTableCornerButton::section { background: @HEADER@; border: none; }
QGroupBox {
    background: @SURFACE@; border: 1px solid @BORDER@; border-radius: 6px;
    margin-top: 14px; padding-top: 6px;
}
QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top center; padding: 0 6px;
    color: @ACCENT_DARK@;
}
QTabWidget::pane { border: 1px solid @BORDER@; background: @SURFACE@; top: -1px; }
QTabBar::tab {
    background: @HEADER@; color: @TEXT@; border: 1px solid @BORDER@;
    padding: 5px 16px; border-top-left-radius: 4px; border-top-right-radius: 4px;
}
QTabBar::tab:selected { background: @SURFACE@; border-bottom-color: @SURFACE@; color: @ACCENT_DARK@; }
QMenu { background: @SURFACE@; color: @TEXT@; border: 1px solid @BORDER@; padding: 4px; }
QMenu::item { padding: 6px 28px 6px 12px; border-radius: 3px; }
QMenu::item:selected { background: @ACCENT_SOFT@; color: @TEXT@; }
QMenu::item:disabled { color: @DISABLED@; }
QMenu::item:disabled:selected { background: transparent; }
QMenu::separator { height: 1px; background: @BORDER@; margin: 4px 8px; }
QToolTip {
    background: @TOOLTIP@; color: @TEXT@; border: 1px solid @BORDER@; padding: 3px;
    font-size: 15px;
}
QScrollBar:vertical { background: @WINDOW@; width: 12px; margin: 0; }
QScrollBar::handle:vertical { background: @BORDER@; min-height: 24px; border-radius: 5px; margin: 1px; }
QScrollBar::handle:vertical:hover { background: @ACCENT@; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar:horizontal { background: @WINDOW@; height: 12px; margin: 0; }
QScrollBar::handle:horizontal { background: @BORDER@; min-width: 24px; border-radius: 5px; margin: 1px; }
*[skinLook="on"] { background: #2e7d32; color: #ffffff; border: none; border-radius: 4px; }
*[skinLook="off"] { background: #c62828; color: #ffffff; border: none; border-radius: 4px; }
*[skinLook="plain"] {
    background: @PLAIN@; color: @TEXT@; border: 1px solid @BORDER@; border-radius: 4px;
}
*[skinLook="clear"] { background: transparent; border: none; }
)";

// Style sheets take arrow pictures from files only; they are drawn once per colour.
QString ArrowImage(bool up, const QColor& colour) {
    // The directory is static, so the files last as long as the program and go with the directory
    // at exit. When no temporary directory can be made, the sheet gets an empty picture path.
    static QTemporaryDir dir;
    if (!dir.isValid()) return QString();
    const QString path =
        dir.filePath(QStringLiteral("%1-%2.png").arg(up ? "up" : "down", colour.name().mid(1)));
    if (QFile::exists(path)) return path;
    // Draws a 10 by 6 pixel filled triangle on a transparent background, pointing up or down.
    QImage image(10, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPolygonF triangle =
        up ? QPolygonF{{0, 6}, {10, 6}, {5, 0}} : QPolygonF{{0, 0}, {10, 0}, {5, 6}};
    p.drawPolygon(triangle);
    p.end();
    image.save(path);
    return path;
}

// The sheet is built from the colours of the current offset, so it has to be rebuilt whenever the
// offset changes.
QString StyleSheet() {
    const QHash<QString, QColor> colours{
        {QStringLiteral("WINDOW"), Color(Role::Window)},
        {QStringLiteral("SURFACE"), Color(Role::Surface)},
        {QStringLiteral("BORDER"), Color(Role::Border)},
        {QStringLiteral("TEXT"), Color(Role::Text)},
        {QStringLiteral("ACCENT"), Color(Role::Accent)},
        {QStringLiteral("ACCENT_DARK"), Color(Role::AccentDark)},
        {QStringLiteral("ACCENT_SOFT"), Color(Role::AccentSoft)},
        {QStringLiteral("ACCENT_SOFT2"), Tone("#bcd7ec")},
        {QStringLiteral("BUTTON"), Tone("#f7f9fb")},
        {QStringLiteral("DISABLED"), Tone("#9aa5b1")},
        {QStringLiteral("ALT_ROW"), Tone("#f4f7fa")},
        {QStringLiteral("GRID"), Tone("#e1e7ed")},
        {QStringLiteral("HEADER"), Tone("#e3eaf1")},
        {QStringLiteral("TOOLTIP"), Tone("#fdfdf2")},
        {QStringLiteral("PLAIN"), Tone("#dfe5ec")},
    };
    QString sheet = QString::fromLatin1(kSheet);
    // The arrow placeholders go first because they are not in the colour table.
    sheet.replace(QStringLiteral("@ARROW_DOWN@"), ArrowImage(false, Color(Role::Text)));
    sheet.replace(QStringLiteral("@ARROW_UP@"), ArrowImage(true, Color(Role::Text)));
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it)
        sheet.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value().name());
    return sheet;
}

// Serves both the first styling and each later hue change; the palette goes on first, then the
// sheet built from the same colours.
void Restyle(QApplication& app) {
    app.setPalette(MakePalette());
    app.setStyleSheet(StyleSheet());
    g_applied = true;
}

}  // namespace

QColor Color(Role role) {
    const Base b = BaseOf(role);
    // Badge and BadgeText come back as written; every other role goes through Shifted.
    const QColor c(QLatin1String(b.rgb));
    return b.follows_hue ? Shifted(c) : c;
}

QFont Font(int pixels, bool bold) {
    // Where Tahoma is missing, Liberation Sans keeps nearly its widths, so
    // labels and columns fit as designed; DejaVu Sans is the last resort.
    // All three carry every Turkish letter.
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    // The style hint lets the font system choose a sans-serif face when none of the three families
    // is installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void Apply(QApplication& app) {
    // Fusion is used when this Qt has it; otherwise the platform's style stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    // Every window, message box and popup starts from the designed size.
    app.setFont(Font());
    Restyle(app);
}

void SetHueOffset(int degrees) {
    // Activation sets the offset again and again; only a change restyles.
    if (g_applied && degrees == g_hue) return;
    g_hue = degrees;
    // Without a QApplication, only the offset is stored. g_applied stays false, so a later call
    // with the same value still applies the skin.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (g_applied)
            Restyle(*app);
        else
            Apply(*app);
    }
}

int HueOffset() {
    return g_hue;
}

// A null widget is ignored.
void SetSection(QWidget* widget, const QString& section) {
    if (!widget) return;
    widget->setProperty(kSectionProperty, section);
    // The look token is set next to the section name, so the sheet's selectors match four fixed
    // words instead of every section name.
    widget->setProperty(kLookProperty, LookToken(section));
    // Property selectors are matched at polish time only.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // Repaints the widget with its new look at once.
    widget->update();
}

QString Section(const QWidget* widget) {
    // Empty for a null widget or for one never given a section.
    return widget ? widget->property(kSectionProperty).toString() : QString();
}

}  // namespace tavlora::Skin
