#pragma once
// The colours and the masked password boxes shared by the shell's windows.

#include <QColor>
#include <QString>
#include <initializer_list>
#include <utility>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace borvex::shell {

inline const QColor kPasswordGreen(0, 255, 0);

// Fills the widget's background; `text` (when valid) colours its captions.
void paintBackground(QWidget* w, const QColor& background, const QColor& text = QColor());

// A text box showing every character as "*"; green background when `green`.
QLineEdit* passwordBox(const QString& name, QWidget* parent, bool green = true);

QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent);
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent);
// A text box taking at most `maxLength` characters (0: no limit), as wide as the longest text it
// takes, so short codes stay short boxes.
QLineEdit* namedBox(const QString& name, int maxLength, QWidget* parent);

// The frame "Frame1" of the password windows: one label and its field per row.
QGroupBox* fieldFrame(const QString& caption, QWidget* parent,
                      std::initializer_list<std::pair<QLabel*, QWidget*>> rows);

// The buttons of a window, side by side on the right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace borvex::shell
