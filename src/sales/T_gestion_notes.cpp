// T_gestion: an invoice's or slip's client delivery notes still to invoice, taken in.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <cmath>

#include "partners/pickers.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "sales/T_gestion.h"
#include "sales/T_gestion_texts.h"
#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/footer.h"
#include "sales/line_entry.h"
#include "sales/note_integration.h"
#include "sales/numbering.h"
#include "sales/transfer_slips.h"
#include "shell/installation_groups.h"
#include "shell/menu_table.h"
#include "shell/print_opening.h"
#include "shell/window_look.h"

namespace borvex::sales {

using namespace gestion;

// ---- Delivery notes to invoice ----

// On an invoice or a consignment slip: the client's delivery notes not yet invoiced; false when
// there is none.
bool T_gestion::offerNotes() {
    // Only invoices and consignment slips take notes in. Any other kind, or a client without open
    // delivery notes, returns false and leaves the grids as they were.
    if (docKind_ != DocKind::Invoice && docKind_ != DocKind::Consignment) return false;
    if (openDeliveryNotes(db(), txtclt->text()).isEmpty()) return false;
    // integrateNote reads fac_aa and fac_no back from the selected row as the note's key, so both
    // columns must stay in this list.
    DBGrid9->setQuery(sql(),
                      openNotesSelect(QStringLiteral(
                          "h.rowid, h.fac_no, h.fac_datf, h.fac_pat, h.fac_refc, h.fac_ht, "
                          "h.fac_aa")),
                      {txtclt->text()});
    // Only the notes grid and its frame stay visible, with focus on Cmdintbl, until Cmdfinbl_Click
    // restores Frame1.
    hideGrids();
    Frame1->hide();
    DBGrid9->show();
    Frmbl->show();
    setFocusTo(Cmdintbl);
    return true;
}

void T_gestion::integrateNote(int row) {
    // Returns quietly when there is no model or the row is outside it, for example -1 when nothing
    // is selected.
    if (!DBGrid9->queryModel() || row < 0 || row >= DBGrid9->queryModel()->rowCount()) return;
    const db::Record r = DBGrid9->queryModel()->record(row);
    const DocumentKey note{r.text("fac_aa"), r.text("fac_no")};
    NoteIntegrated done;
    {
        // The busy cursor lasts only for the integration. The normal cursor is then restored
        // before any refusal is shown.
        ui::BusyCursor busy;
        done = integrateDeliveryNote(*store_, docKind_, key_, note);
    }
    ui::restoreNormalCursor();
    // A refused note is not requeried away: it stays listed and the refusal is shown.
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    // Requerying drops the note just taken in. When none remain, the frame closes itself as if
    // Cmdfinbl had been clicked.
    DBGrid9->requery();
    if (DBGrid9->queryModel()->rowCount() == 0) Cmdfinbl_Click();
}

// When dropEmptyNewDocument returns true, the document is gone, so it stops before refreshing the
// cursor, showing the document and opening the footer.
void T_gestion::Cmdfinbl_Click() {
    Frmbl->hide();
    DBGrid9->hide();
    Frame1->show();
    if (dropEmptyNewDocument()) return;
    cursor_->refresh();
    affiche_document();
    Frmopt->hide();
    openFooter();
}

}  // namespace borvex::sales
