#pragma once
// What the parts of AN_base share: its texts and a few small helpers of its controls.
#include <QComboBox>
#include <QPushButton>
#include <QStyle>

#include "shell/window_look.h"

namespace borvex::sales::setbase {

inline const QString kName = QStringLiteral("AN_base");
inline const QString kPrintWindow = QStringLiteral("T_btredt");
inline const QString kAfterEntry = QStringLiteral("EDT");
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kComponentsHeightWithStock = 4095 / kTwipsPerPixel;

inline QPushButton* pictureButton(const QString& name, QStyle::StandardPixmap picture,
                                  const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setIconSize(QSize(28, 28));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

inline QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = shell::namedButton(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

inline QComboBox* listBox(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);  // a typed text is taken as well as an entry
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(28);
    return c;
}

// Shows `text` in a list: its entry when it has one, else as typed.
inline void showInList(QComboBox* box, const QStringList& entries, const QString& text) {
    box->clear();
    box->addItems(entries);
    const int index = entries.indexOf(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(text);
}

}  // namespace borvex::sales::setbase
