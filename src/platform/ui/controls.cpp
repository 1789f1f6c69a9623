#include "platform/ui/controls.h"

namespace borvex::ui {

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* namedBox(QWidget* parent, const QString& name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    const QFontMetrics fm = box->fontMetrics();
    if (maxLength <= 15) {
        // Short codes: never wider than their longest value, never squeezed below it either
        // (a grid column would otherwise cut a 13-character reference to six).
        box->setMaximumWidth(fm.horizontalAdvance(QLatin1Char('X')) * (qMax(maxLength, 3) + 2));
        box->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('X')) * (qMax(maxLength, 2) + 1));
    } else
        box->setMinimumWidth(fm.averageCharWidth() * (maxLength + 2));
    return box;
}

QGroupBox* namedFrame(QWidget* parent, const QString& name, const QString& title) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    return frame;
}

QRadioButton* namedOption(QWidget* parent, const QString& name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

}  // namespace borvex::ui
