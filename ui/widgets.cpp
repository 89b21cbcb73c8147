/*
 * Provides three widgets and a table factory that stand on their own. HtmlLabel sends every
 * activated link through one opener function shared by the whole process, and SetLinkOpener can
 * swap that function. RollOutPanel turns pointer entry and exit into rolledOut_. ApplyWidth then
 * sets the fixed width and the body's visibility from that flag, and resizeEvent lays the body out
 * right of the strip. CountBadge usually lives in its anchor's parent as a sibling of the anchor.
 * It watches the anchor and that parent through one event filter and places itself again whenever
 * either changes.
 */
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>

#include "ui/skin.h"

namespace tavlora {

namespace {
// A function-local static is built on first use and shared by every HtmlLabel. By default it hands
// the URL to QDesktopServices.
HtmlLabel::LinkOpener& Opener() {
    static HtmlLabel::LinkOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}
}  // namespace

HtmlLabel::HtmlLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The lambda reads Opener() at click time, so a swap also reaches labels built earlier. An
    // empty opener makes clicks do nothing.
    connect(this, &QLabel::linkActivated, this, [](const QString& link) {
        if (Opener()) Opener()(QUrl(link));
    });
}

HtmlLabel::LinkOpener HtmlLabel::SetLinkOpener(LinkOpener opener) {
    // The old opener is moved out before the new one is stored, so the caller can restore it later
    // by passing it back.
    LinkOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

// The body is a child of the panel and stays hidden until roll-out, so a new panel is just the
// strip.
RollOutPanel::RollOutPanel(QWidget* parent) : QWidget(parent), body_(new QWidget(this)) {
    body_->setObjectName(QStringLiteral("PanelBody"));
    body_->hide();
    setFixedWidth(kStripWidth);
}

void RollOutPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void RollOutPanel::SetExpandedWidth(int width) {
    // A width narrower than the strip would hide the caption itself.
    expandedWidth_ = std::max(width, static_cast<int>(kStripWidth));
    ApplyWidth();
}

void RollOutPanel::RollOut() {
    rolledOut_ = true;
    raise();  // over the window's content, which starts right of the strip
    ApplyWidth();
}

void RollOutPanel::RollIn() {
    rolledOut_ = false;
    ApplyWidth();
}

// This is the only place rolledOut_ becomes geometry. The resize that follows lets resizeEvent lay
// the body out again.
void RollOutPanel::ApplyWidth() {
    setFixedWidth(rolledOut_ ? expandedWidth_ : kStripWidth);
    body_->setVisible(rolledOut_);
    update();
}

void RollOutPanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    RollOut();
}

void RollOutPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    RollIn();
}

void RollOutPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The body fills everything right of the strip. While collapsed it gets a width of 0, and the
    // max keeps that width from going negative.
    body_->setGeometry(kStripWidth, 0, std::max(0, width() - kStripWidth), height());
}

void RollOutPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the rolled-out panel paints its surface and right border. The accent strip is painted
    // in both states.
    if (rolledOut_) {
        p.fillRect(rect(), Skin::Color(Skin::Role::Surface));
        p.setPen(Skin::Color(Skin::Role::Border));
        p.drawLine(width() - 1, 0, width() - 1, height());
    }
    p.fillRect(0, 0, kStripWidth, height(), Skin::Color(Skin::Role::Accent));
    if (caption_.isEmpty()) return;
    // Caption reads bottom to top along the strip.
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    // After translate(0, H) and rotate(-90), a point (x, y) lands at (y, H - x). The band's x
    // therefore runs up from the bottom edge, and its y spans the 34-pixel strip.
    p.translate(0, height());
    p.rotate(-90);
    // The band leaves 12 pixels at each end. For a height of 527 it is 503 pixels long, and a
    // longer caption is cut off with an ellipsis.
    const QRect band(12, 0, height() - 24, kStripWidth);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(caption_, Qt::ElideRight, band.width()));
}

CountBadge::CountBadge(QWidget* anchor)
    : QWidget(anchor && anchor->parentWidget() ? anchor->parentWidget() : anchor), anchor_(anchor) {
    setObjectName(QStringLiteral("Badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks belong to the anchor
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(12);
    setFont(f);
    // The parent is watched only for resizes, which change the clamp in Place. If the parent is
    // the anchor, it is already watched below.
    if (parentWidget() && parentWidget() != anchor_) parentWidget()->installEventFilter(this);
    if (anchor_) {
        anchor_->installEventFilter(this);
        // The badge is deleted along with its anchor.
        connect(anchor_, &QObject::destroyed, this, &QObject::deleteLater);
    }
    Place();
}

void CountBadge::SetCount(int count) {
    count_ = count;
    Place();
    update();
}

// The filter only repositions the badge and never consumes the event.
bool CountBadge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_) {
        switch (event->type()) {
            case QEvent::ParentChange:
                if (anchor_->parentWidget() && parentWidget() != anchor_->parentWidget()) {
                    // If the old parent is the anchor, the filter installed there is the anchor's
                    // own, so it must stay.
                    if (parentWidget() != anchor_) parentWidget()->removeEventFilter(this);
                    setParent(anchor_->parentWidget());
                    parentWidget()->installEventFilter(this);
                }
                Place();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
                Place();
                break;
            default:
                break;
        }
    } else if (watched == parentWidget() && event->type() == QEvent::Resize) {
        Place();
    }
    return QWidget::eventFilter(watched, event);
}

// Only a QAbstractButton with a non-null icon gives a valid rectangle. For example, geometry
// (100,40,60,40) with a 24×24 icon gives (118,48,24,24).
QRect CountBadge::AnchorIconRect() const {
    if (!anchor_) return QRect();
    // Buttons centre their icon; the badge keeps clear of it.
    QSize icon;
    if (const auto* button = qobject_cast<const QAbstractButton*>(anchor_.data()))
        icon = button->icon().isNull() ? QSize() : button->iconSize();
    if (!icon.isValid()) return QRect();
    const QRect g = anchor_->geometry();
    return QRect(g.x() + (g.width() - icon.width()) / 2, g.y() + (g.height() - icon.height()) / 2,
                 icon.width(), icon.height());
}

void CountBadge::Place() {
    const int h = kHeight;
    // The width is the text's advance plus 10, but never less than 18. A single digit therefore
    // gives an 18×18 circle.
    const int w = std::max(h, QFontMetrics(font()).horizontalAdvance(Text()) + 10);
    resize(w, h);
    if (!anchor_) return;
    QPoint topLeft;
    if (parentWidget() == anchor_.data()) {
        // When the badge lives inside the anchor, it sits at the anchor's top-right.
        topLeft = QPoint(anchor_->width() - w, 0);
    } else {
        // On the anchor's top-right corner, right of its icon, kept inside the parent.
        const QRect g = anchor_->geometry();
        const QRect icon = AnchorIconRect();
        // For example, an anchor at x=100, y=40, width 60 with w=18 gives x = 160 - 9 - 2 = 149
        // and y = 40 - 9 + 2 = 33. A centred 24-pixel icon ends at 141, so 143 does not move the
        // badge. Both values are then clamped into the parent.
        int x = g.right() + 1 - w / 2 - 2;
        if (icon.isValid()) x = std::max(x, icon.right() + 2);
        topLeft = QPoint(x, g.top() - h / 2 + 2);
        topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, parentWidget()->width() - w)));
        topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, parentWidget()->height() - h)));
    }
    move(topLeft);
    // The badge follows the anchor's own hidden flag. The raise keeps it above its siblings, the
    // anchor included.
    setVisible(!anchor_->isHidden());
    raise();
}

void CountBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // The half-pixel inset keeps the antialiased edge inside the widget. A radius of half the
    // height makes a pill, or a circle when the width equals the height.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    pill.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(pill, Skin::Color(Skin::Role::Badge));
    p.setPen(Skin::Color(Skin::Role::BadgeText));
    p.drawText(rect(), Qt::AlignCenter, Text());
}

// The view does not own the model, so the caller keeps the model alive for as long as the grid
// uses it.
QTableView* ListeIzgarasi(QWidget* parent, const QString& name, QAbstractItemModel* model,
                          int rowHeight) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWordWrap(false);
    return grid;
}

}  // namespace tavlora
