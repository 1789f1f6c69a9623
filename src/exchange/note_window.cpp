/*
 * Provides the window shared by the export and extraction screens. openNotes must run first,
 * because Cmdok_Click does nothing while the work file is unopened. Each accepted number goes
 * through takeDeliveryNote into tripro, and the grid then re-reads the whole table in rowid order.
 * The first number whose header was found is kept in firstNumber_ until the next openNotes clears
 * it.
 */
#include "exchange/note_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/text/codes.h"
#include "platform/ui/busy_cursor.h"
#include "sales/document_store.h"

namespace borvex::exchange {

QList<ui::GridColumn> exchangeRowColumns() {
    // Same columns and order as kExchangeRowsSql after its rowid; pro_ann has no caption.
    return {{"pro_ann", "", 400},
            {"imm_art", "Immatriculation", 1100},
            {"ref_art", "Référence", 1400},
            {"fou_cde", "Fournis", 800},
            {"num_dep", "dépôt", 600},
            {"tes_vte", "vendu", 500},
            {"num_vte", "N° Pièce", 800},
            {"dat_vte", "Date Pièce", 1000},
            {"dat_per", "Péremption", 1000},
            {"pro_li1", "Libellé", 3000}};
}

NoteWindow::NoteWindow(shell::AppContext& ctx, const Texts& texts, NoteUse use, QWidget* parent)
    : ReportWindow(ctx, texts.name, parent), texts_(texts), use_(use) {
    setWindowTitle(texts.caption);
    layout_ = new QVBoxLayout(this);
    QGroupBox* Frame6 = frame("Frame6", QString(), this);
    auto* row = new QHBoxLayout(Frame6);
    txtchoix = box("txtchoix", 0, Frame6);
    txtchoix->setMaximumWidth(90);
    Cmdok = button("Cmdok", "OK", Frame6);
    Cmdfin = button("Cmdfin", texts.finCaption, Frame6);
    row->addWidget(label("Label29", texts.prompt, Frame6));
    row->addWidget(txtchoix);
    row->addWidget(Cmdok);
    row->addWidget(Cmdfin);
    row->addStretch();
    layout_->addWidget(Frame6);
    DBGrid4 = grid("DBGrid4", QString(), exchangeRowColumns(), this);
    layout_->addWidget(DBGrid4, 1);
    // Stays hidden until a note has been taken.
    DBGrid4->hide();

    onLeave(txtchoix, [this] { return txtchoix_LostFocus(); });
    onClick(Cmdok, [this] { Cmdok_Click(); });
    onClick(Cmdfin, [this] { Cmdfin_Click(); });
    resize(860, 520);
}

QString NoteWindow::workPath() const {
    return ctx_.state.rep_tri + texts_.workFile;
}

void NoteWindow::openNotes() {
    const auto& s = ctx_.state;
    sales_ = db::Database::openPath(sales::salesDatabasePath(s));
    main_ = openRequired(s.rep_don, QStringLiteral("borvex.mdb"));
    work_ = openRequired(s.rep_tri, texts_.workFile);
    // Emptying tripro and firstNumber_ together starts a new file, so rows from an earlier load do
    // not carry over.
    clearExchangeTable(*work_);
    firstNumber_.clear();
    txtchoix->clear();
    txtchoix->setFocus();
}

bool NoteWindow::txtchoix_LostFocus() {
    if (txtchoix->text().isEmpty()) return true;
    // A text that is no number stays as typed (it finds no note).
    if (const auto number = noteNumber(txtchoix->text())) txtchoix->setText(*number);
    // A number that comes out as "000000" is refused: the box is emptied and false is returned.
    if (txtchoix->text() == QLatin1String("000000")) {
        txtchoix->clear();
        return false;
    }
    Cmdok->setFocus();
    return true;
}

void NoteWindow::Cmdok_Click() {
    if (!work_) return;
    const auto number = noteNumber(txtchoix->text());
    if (!number) {
        ctx_.messages.inform(kUnknownNote);
        txtchoix->setFocus();
        return;
    }
    NoteTaken taken;
    {
        // The busy cursor ends with this block, before any message is shown.
        ui::BusyCursor busy;
        taken = takeDeliveryNote(*sales_, *main_, *work_, *number, ctx_.state.cod_inst, use_);
    }
    // The first note found names the file, even when it brings no row.
    if (taken.headerFound && firstNumber_.isEmpty()) firstNumber_ = *number;
    if (!taken.refusal.isEmpty()) {
        ctx_.messages.inform(taken.refusal);
        txtchoix->setFocus();
        return;
    }
    DBGrid4->setQuery(work_->handle(), QString::fromLatin1(kExchangeRowsSql));
    DBGrid4->show();
    txtchoix->clear();
    txtchoix->setFocus();
}

}  // namespace borvex::exchange
