#include "ui/widgets.h"

namespace tavlora {

HtmlLabel::HtmlLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(true);
}

RollOutPanel::RollOutPanel(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kStripWidth);
}

void RollOutPanel::SetCaption(const QString& caption) {
    caption_ = caption;
}

void RollOutPanel::SetExpandedWidth(int width) {
    expandedWidth_ = width;
}

void RollOutPanel::RollOut() {
    rolledOut_ = true;
    setFixedWidth(expandedWidth_);
}

void RollOutPanel::RollIn() {
    rolledOut_ = false;
    setFixedWidth(kStripWidth);
}

CountBadge::CountBadge(QWidget* anchor) : QWidget(anchor) {}

void CountBadge::SetCount(int count) {
    count_ = count;
}

}  // namespace tavlora
