/*
 * Extraction window on NoteWindow in Extraction use, with triextract.mdb as the work file. Its
 * ending writes the work file to a file whose path extractionPath builds from the data folder and
 * the first note's number.
 */
#include "exchange/T_extract.h"

#include "exchange/extraction.h"
#include "platform/ui/busy_cursor.h"

namespace borvex::exchange {

T_extract::T_extract(shell::AppContext& ctx, QWidget* parent)
    : NoteWindow(ctx,
                 {QStringLiteral("T_extract"), QStringLiteral("Extraction Bon Livraison"),
                  QStringLiteral("triextract.mdb"),
                  QStringLiteral("Saisir le N° de Bon Livraison à extraire "),
                  QStringLiteral("Fin d'extraction BL")},
                 NoteUse::Extraction, parent) {
    load([this] { openNotes(); });
}

void T_extract::Cmdfin_Click() {
    // Nothing is written when the work file did not open.
    if (!work_) return;
    Extraction done;
    {
        ui::BusyCursor busy;
        done = writeExtraction(*work_, extractionPath(ctx_.state.rep_don, firstNumber()));
    }
    if (!done.ok) {
        ctx_.messages.inform(done.message, ui::Icon::Exclamation);
        return;
    }
    // A table without rows gives the header line alone, with neither count nor end message.
    if (done.rows == 0) return;
    // The row count and the end message are shown as two separate messages.
    ctx_.messages.inform(QString::number(done.rows));
    ctx_.messages.inform(done.message);
}

}  // namespace borvex::exchange
