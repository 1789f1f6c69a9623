/*
 * Builds the dBase check window: reads the label table of the configured dBase folder once, keeps
 * the row count, and on failure shows the data error report and marks the load failed.
 */
#include "exchange/T_dbase.h"

#include "exchange/dbase_labels.h"
#include "platform/os/settings.h"
#include "platform/ui/error_report.h"

namespace borvex::exchange {

T_dbase::T_dbase(shell::AppContext& ctx, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("T_dbase"));
    setWindowTitle(QStringLiteral("Conversion DBASE"));
    const DbaseRead read = readLabelTable(ctx.settings.dbaseFolder());
    rows_ = int(read.rows.size());
    // On failure the read holds no rows, so rows_ is 0.
    if (!read.ok()) {
        failed_ = true;
        ui::erreur_donnees(ctx.messages, read.errorNumber, read.errorText);
    }
}

}  // namespace borvex::exchange
