#pragma once
// "Conversion DBASE": reads the first rows of the dBase label table when it loads, as a check
// that the table of the dBase folder is there and readable; no control, nothing written. A
// missing folder or table is shown by the data error report and the window is not kept.

#include <QWidget>

#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::exchange {

class T_dbase : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_dbase(shell::AppContext& ctx, QWidget* parent = nullptr);
    bool loadFailed() const override { return failed_; }
    int rowsRead() const { return rows_; }

private:
    bool failed_ = false;
    int rows_ = 0;
};

}  // namespace borvex::exchange
