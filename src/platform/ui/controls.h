#pragma once
// Controls made with the name the windows and the tests know them by (objectName).

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace borvex::ui {

// A button that never acts as the window's default button (Enter stays in the boxes).
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption);
QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text = {});
// A box that takes `maxLength` characters: a code box is as wide as its longest code, a longer
// text box at least as wide as an average text of that length.
QLineEdit* namedBox(QWidget* parent, const QString& name, int maxLength);
QGroupBox* namedFrame(QWidget* parent, const QString& name, const QString& title = {});
QRadioButton* namedOption(QWidget* parent, const QString& name, const QString& caption);

}  // namespace borvex::ui
