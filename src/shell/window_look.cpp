/*
 * Builds the shell windows' widgets. Each factory creates a widget parented to the given widget,
 * so Qt deletes it with its parent. It also sets the object name, so callers can find the widget
 * with findChild, and then returns it. buttonRow's layout has no parent until the caller adds it.
 */
#include "shell/window_look.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace borvex::shell {

void paintBackground(QWidget* w, const QColor& background, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    if (text.isValid()) p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    // Without auto-fill, the Window colour is not painted behind this widget.
    w->setAutoFillBackground(true);
}

QLineEdit* passwordBox(const QString& name, QWidget* parent, bool green) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    if (green) {
        QPalette p = box->palette();
        // Base is the colour of the entry area behind the typed text.
        p.setColor(QPalette::Base, kPasswordGreen);
        box->setPalette(p);
    }
    return box;
}

QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* namedBox(const QString& name, int maxLength, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // A zero or negative maxLength sets neither a length limit nor a width cap.
    if (maxLength > 0) {
        box->setMaxLength(maxLength);
        // The cap is the width of "W" times max(maxLength, 4) + 2: maxLength 2 gives 6 widths, and
        // maxLength 10 gives 12.
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                             (qMax(maxLength, 4) + 2));
    }
    return box;
}

QGroupBox* fieldFrame(const QString& caption, QWidget* parent,
                      std::initializer_list<std::pair<QLabel*, QWidget*>> rows) {
    auto* frame = new QGroupBox(caption, parent);
    // Every frame gets the same name, so two frames in one window cannot be told apart by
    // findChild.
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    // Labels go in column 0 and fields in column 1, one row per pair in list order.
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    return frame;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge.
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace borvex::shell
