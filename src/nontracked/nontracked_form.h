#pragma once
// The few widget makers the non-tracked windows (T_veldanor, T_nsvges, T_nsvedt) build their
// frames with, and the guard their handlers run through.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "platform/ui/bound_grid.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/message_service.h"

namespace borvex::stock::form {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* box(QWidget* parent, const QString& name, int maxLength = 0);
QLabel* label(QWidget* parent, const QString& text, const QString& name = {});
QGroupBox* group(QWidget* parent, const QString& name, const QString& caption = {});
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption);
// A read-only grid of `columns` (the query's rowid hidden), hidden until shown.
ui::BoundGrid* grid(ui::MessageService& messages, QWidget* parent, const QString& name,
                    const QList<ui::GridColumn>& columns, const QString& title = {});

// Runs `handler` when the button is clicked; what it throws goes to the data error report.
void onClick(QPushButton* b, ui::MessageService& messages, std::function<void()> handler);

}  // namespace borvex::stock::form
