#pragma once
// BandStrip, the layout of a window's command bands that take turns in one place: every band
// shown stands at the strip's left at its own width, and the strip is as wide (and as high) as
// its widest (highest) band, shown or hidden; with no band shown it keeps that width and takes no
// height. A band taking another's turn never changes what the strip asks of the window, even for
// the moment both are shown, so the window keeps the width it opened with whichever band is
// shown.

#include <QLayout>
#include <QList>

namespace borvex::shell {

class BandStrip : public QLayout {
public:
    BandStrip() = default;
    ~BandStrip() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    // The largest of the bands' sizes, hidden ones included (no height when none is shown), with
    // the margins.
    QSize largest(bool minimum) const;

    QList<QLayoutItem*> items_;
};

}  // namespace borvex::shell
