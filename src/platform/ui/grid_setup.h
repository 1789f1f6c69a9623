#pragma once
// The columns of a bound grid as windows declare them, and the set-up shared by the record
// windows and the windows that are only a grid.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/bound_grid.h"
#include "platform/ui/record_store.h"

namespace borvex::ui {

class MessageService;

struct GridColumn {
    QString field;
    QString caption;
    int widthTwips = 1500;  // the least width; the column widens to its contents
    QString format = {};    // display format of a number ("Fixed", "General Number", ...)
};

struct GridEditing {
    bool inPlace = false;         // cells may be overwritten
    bool append = false;          // rows may be added on the empty last line
    RecordStore* keys = nullptr;  // refuses an empty or duplicate key when set
    QString table;                // where rows are written (default: the keys' table)
};

// Gives a grid its columns (captions, widths, formats, rowid hidden, no header sort) and, when
// `editing` allows it, the table its cells are written to and the key check of each written row.
// Returns the grid's fields.
QStringList configureGrid(BoundGrid* grid, const QList<GridColumn>& columns,
                          const GridEditing& editing, MessageService& messages);

}  // namespace borvex::ui
