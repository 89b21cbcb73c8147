#pragma once

#include <QLabel>
#include <QWidget>

namespace tavlora {

// A label that renders simple HTML (bold, font size and colour, links) and
// opens links in the browser.
class HtmlLabel : public QLabel {
    Q_OBJECT
public:
    explicit HtmlLabel(QWidget* parent = nullptr);
};

// A panel collapsed to a narrow strip that rolls out while the pointer rests on it.
class RollOutPanel : public QWidget {
    Q_OBJECT
public:
    explicit RollOutPanel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetExpandedWidth(int width);
    int ExpandedWidth() const { return expandedWidth_; }
    bool IsRolledOut() const { return rolledOut_; }
    void RollOut();
    void RollIn();
    static constexpr int kStripWidth = 34;

private:
    QString caption_;
    int expandedWidth_ = 300;
    bool rolledOut_ = false;
};

// A round count badge attached to the corner of another widget.
class CountBadge : public QWidget {
    Q_OBJECT
public:
    explicit CountBadge(QWidget* anchor);
    void SetCount(int count);
    int Count() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace tavlora
