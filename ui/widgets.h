#pragma once

#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QTableView;

namespace tavlora {

// A label that renders simple HTML (bold, font size and colour, links) and
// opens links in the browser.
class HtmlLabel : public QLabel {
    Q_OBJECT
public:
    explicit HtmlLabel(QWidget* parent = nullptr);

    using LinkOpener = std::function<void(const QUrl&)>;
    // Replaces how links are opened (the browser by default); returns the previous opener.
    static LinkOpener SetLinkOpener(LinkOpener opener);
};

// A panel collapsed to a narrow strip that rolls out while the pointer rests on it.
// The strip shows the caption upright; the panel's own controls go into Body().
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

    // Holds the controls shown right of the strip while rolled out.
    QWidget* Body() const { return body_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyWidth();

    QString caption_;
    int expandedWidth_ = 300;
    bool rolledOut_ = false;
    QWidget* body_ = nullptr;
};

// A round count badge attached to the top-right corner of another widget, clear
// of the widget's icon. It shows every count, 0 included, and follows the
// widget when it moves.
class CountBadge : public QWidget {
    Q_OBJECT
public:
    explicit CountBadge(QWidget* anchor);
    void SetCount(int count);
    int Count() const { return count_; }
    QString Text() const { return QString::number(count_); }
    QWidget* Anchor() const { return anchor_; }
    static constexpr int kHeight = 18;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    // Where the anchor button draws its icon, in the parent's coordinates.
    QRect AnchorIconRect() const;

    int count_ = 0;
    QPointer<QWidget> anchor_;
};

// A work window's read-only list: whole rows picked one at a time, no row
// header, rows of a fixed height, titles centred, no horizontal scroll bar.
QTableView* ListeIzgarasi(QWidget* parent, const QString& name, QAbstractItemModel* model,
                          int rowHeight);

}  // namespace tavlora
