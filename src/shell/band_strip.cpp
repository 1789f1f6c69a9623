/*
 * Lays out a window's command bands on top of one another at the strip's left edge. The size the
 * strip asks for is the largest that any band asks for, hidden bands included. Swapping which band
 * is shown therefore never changes the window's width. setGeometry then gives each shown band its
 * own width, fitted to the room, and the full height of the strip.
 */
#include "shell/band_strip.h"

#include <QWidget>
#include <algorithm>

namespace borvex::shell {

namespace {

// What a band asks, shown or not (a hidden widget's layout item asks nothing).
QSize bandSize(QLayoutItem* item, bool minimum) {
    QWidget* w = item->widget();
    if (!w) return minimum ? item->minimumSize() : item->sizeHint();
    const QSize hint = minimum ? w->minimumSizeHint() : w->sizeHint();
    return hint.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

}  // namespace

BandStrip::~BandStrip() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void BandStrip::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* BandStrip::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* BandStrip::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

QSize BandStrip::largest(bool minimum) const {
    QSize out(0, 0);
    bool shown = false;
    for (QLayoutItem* item : items_) {
        out = out.expandedTo(bandSize(item, minimum));
        shown = shown || !item->isEmpty();
    }
    // With no band shown the strip keeps its width but gives its height to what is above.
    if (!shown) out.setHeight(0);
    return out.grownBy(contentsMargins());
}

QSize BandStrip::sizeHint() const {
    return largest(false);
}

QSize BandStrip::minimumSize() const {
    return largest(true);
}

void BandStrip::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect room = rect.marginsRemoved(contentsMargins());
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // The band gets its hint, cut down to the room but never below its minimum. For example,
        // hint 400, room 300 and minimum 320 give 320. A band may run past the room rather than
        // shrink below its minimum.
        const int width =
            std::max(item->minimumSize().width(), std::min(item->sizeHint().width(), room.width()));
        item->setGeometry(QRect(room.topLeft(), QSize(width, room.height())));
    }
}

}  // namespace borvex::shell
