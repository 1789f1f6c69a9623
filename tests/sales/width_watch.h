#pragma once
// WidthWatch: the widest a window became, and the widest minimum its layout asked for, while it
// was watched (every resize and layout request counted, also those that last only a moment).

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace borvex::testing {

class WidthWatch : public QObject {
public:
    explicit WidthWatch(QWidget* w) : QObject(w), w_(w) {
        note();
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) note();
        return false;
    }
    int widest = 0;
    int widestMinimum = 0;

private:
    void note() {
        widest = std::max(widest, w_->width());
        if (w_->layout())
            widestMinimum = std::max(widestMinimum, w_->layout()->minimumSize().width());
    }

    QWidget* w_;
};

}  // namespace borvex::testing
