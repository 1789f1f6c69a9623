#include "platform/ui/grid_setup.h"

#include "platform/ui/message_service.h"

namespace borvex::ui {

namespace {
constexpr double kTwipsPerPixel = 15.0;
}

QStringList configureGrid(BoundGrid* grid, const QList<GridColumn>& columns,
                          const GridEditing& editing, MessageService& messages) {
    QStringList fields, captions{QString()};
    for (const GridColumn& c : columns) {
        fields << c.field;
        captions << (c.caption.isEmpty() ? QStringLiteral(" ") : c.caption);  // untitled column
        // Widths in twips, at the screen's 15 twips a pixel.
        grid->setColumnWidthHint(c.field, int(c.widthTwips / kTwipsPerPixel));
        if (!c.format.isEmpty()) grid->setFormat(c.field, c.format);
    }
    grid->setCaptions(captions);
    grid->hideField("rowid");
    grid->setSortOnHeaderClick(false);
    if (editing.inPlace || editing.append) {
        QueryModel::Editing e;
        e.table = !editing.table.isEmpty() ? editing.table
                  : editing.keys           ? editing.keys->definition().table
                                           : QString();
        e.fields = fields;
        e.appendRow = editing.append;
        if (RecordStore* keys = editing.keys) {
            e.validate = [keys, &messages](const db::Record& row, bool isNew) {
                const qint64 rowid = isNew ? -1 : row.value("rowid").toLongLong();
                const QString refusal = keys->checkCell(rowid, row);
                if (refusal.isEmpty()) return true;
                messages.inform(refusal);
                return false;
            };
        }
        grid->setEditing(e);
    }
    return fields;
}

}  // namespace borvex::ui
