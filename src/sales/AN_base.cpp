// AN_base: load, the list of definitions and components, the definition panel, the bill of
// materials and the printed list.
#include "sales/AN_base.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/print/print_service.h"
#include "platform/text/dates.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "sales/AN_base_parts.h"
#include "sales/set_list_print.h"
#include "shell/window_look.h"

namespace borvex::sales {

using namespace setbase;

AN_base::AN_base(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages, this) {
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Les Ancillaires"));
    build();
    connectHandlers();
    resize(1250, 780);
    // loaded_ takes the guard's outcome: after a failed Form_Load, loadFailed() answers true and
    // act() refuses every handler.
    loaded_ = ui::guarded(ctx_.messages, [this] { Form_Load(); });
    // Whatever the load did, the cursor is put back to normal before the constructor returns.
    ui::restoreNormalCursor();
}

AN_base::~AN_base() {
    // The grids' models read through the connection: they go first.
    for (ui::BoundGrid* g : findChildren<ui::BoundGrid*>()) delete g;
    files_.reset();
}

// ---- Load, list of definitions, components ----

void AN_base::Form_Load() {
    datJour_ = text::todayText();
    triJour_ = text::toSortKey(datJour_);
    // files_ must be open before anything calls db() or sql(), since both dereference it.
    files_ = openSetFiles(ctx_.state);
    refreshSetDefinitions(db());
    showSetList();
    // codAnc_ falls back to kNoSet, then takes the code of the current or first definition; with
    // no definitions it stays kNoSet and the components grid is filled for that.
    codAnc_ = kNoSet;
    if (const auto first = currentRow(DBGrid1)) codAnc_ = first->text("anc_code");
    showComponents();
    // With definitions the option and update bars stay hidden; with none, Modifier is disabled and
    // the option bar is opened directly.
    if (hasRows(DBGrid1)) {
        Frmopt->hide();
        frmmaj->hide();
    } else {
        CmdModifier->setEnabled(false);
        cmdopt_Click();
    }
    ctx_.state.gen.clear();
    DBGrid1->show();
    DBGrid2->show();
    Frame3->show();
}

void AN_base::showSetList() {
    setGrid(DBGrid1, setListQuery(fields_.value(DBGrid1)));
}

// The caption and the component lines of codAnc_.
void AN_base::showComponents(bool newestFirst) {
    nbrCmp_ = componentTotal(db(), codAnc_);
    DBGrid2->setTitle(nomenclatureCaption(codAnc_, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(codAnc_, newestFirst));
}

void AN_base::cmdopt_Click() {
    Frame3->hide();
    Frmopt->show();
    frmmaj->hide();
}

void AN_base::Cmdquitte_Click() {
    Frmopt->hide();
    Frame3->show();
}

void AN_base::Cmdfin_Click() {
    // When the registry holds this very window under its name, it is unloaded through the
    // registry; any other instance is just closed.
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

void AN_base::DBGrid1_DblClick(int row) {
    codAnc_ = DBGrid1->queryModel()->record(row).text("anc_code");
    showComponents();
}

// ---- Definition panel ----

DefinitionPanel AN_base::panelFromBoxes() const {
    DefinitionPanel p;
    p.code = txtanc_code->text();
    p.label = txtanc_lib->text();
    p.vat = Combo1->currentText();
    p.sales = Combo2->currentText();
    p.exportSales = Combo3->currentText();
    p.purchase = Combo4->currentText();
    p.stock = Combo5->currentText();
    // excludingTax is true unless the TTC option (index 1) is checked, so with neither option
    // checked the set counts as HT.
    p.excludingTax = !Option2[1]->isChecked();
    p.ht = txtanc_ht->text();
    p.ttc = txtanc_ttc->text();
    p.pa = txtanc_pa->text();
    return p;
}

void AN_base::showPanel(const DefinitionPanel& p) {
    // While filling_ is true, the Combo1 text-change handler wired in connectHandlers does
    // nothing, so refilling the lists reads no VAT rate and recomputes no price.
    filling_ = true;
    txtanc_code->setText(p.code);
    txtanc_lib->setText(p.label);
    showInList(Combo1, lists_.vat, p.vat);
    showInList(Combo2, lists_.sales, p.sales);
    showInList(Combo3, lists_.sales, p.exportSales);
    showInList(Combo4, lists_.purchase, p.purchase);
    showInList(Combo5, lists_.stock, p.stock);
    Option2[p.excludingTax ? 0 : 1]->setChecked(true);
    // setChecked does not emit clicked, so the enabling of the HT and TTC boxes is applied by
    // hand.
    Option2_Click(p.excludingTax ? 0 : 1);
    txtanc_ht->setText(p.ht);
    txtanc_ttc->setText(p.ttc);
    txtanc_pa->setText(p.pa);
    filling_ = false;
}

void AN_base::setFieldsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtanc_code, txtanc_lib, Combo1, Combo2,
                                                      Combo3, Combo4, Combo5, Option2[0],
                                                      Option2[1], txtanc_ht, txtanc_ttc, txtanc_pa})
        w->setEnabled(enabled);
}

void AN_base::Option2_Click(int index) {
    txtanc_ttc->setEnabled(index == 1);
    txtanc_ht->setEnabled(index == 0);
}

void AN_base::Combo1_Change() {
    // The rate is looked up by the first character of the chosen VAT entry, then the prices follow
    // it.
    txTva_ = setVatRate(db(), Combo1->currentText().left(1));
    calcul_prix();
}

void AN_base::calcul_prix() {
    // Outside the definition panel there are no amounts to recompute, yet the focus checks on the
    // amount boxes can still call this.
    if (Frame1->isHidden()) return;
    DefinitionPanel p = panelFromBoxes();
    // computeSetPrices rewrites the amounts of p from the typed ones and txTva_; only the three
    // amounts are written back.
    computeSetPrices(p, txTva_);
    txtanc_ht->setText(p.ht);
    txtanc_ttc->setText(p.ttc);
    txtanc_pa->setText(p.pa);
}

void AN_base::CmdModifier_Click() {
    const auto row = currentRow(DBGrid1);
    // Nothing happens with an empty list or when the definition can no longer be read.
    if (!row) return;
    codAnc_ = row->text("anc_code");
    const std::optional<db::Record> def = setDefinition(db(), codAnc_);
    if (!def) return;
    setGrid(DBGrid1, setDefinitionQuery(codAnc_, fields_.value(DBGrid1)));
    // afficher_fiche
    lists_ = definitionLists(db(), files_->compta());
    const DefinitionPanel panel = panelOf(*def, lists_);
    showPanel(panel);
    // The set's own rate, for the validation that follows as for any later change.
    txTva_ = setVatRate(db(), panel.vat.left(1));
    txtanc_code->setEnabled(false);
    DBGrid1->hide();
    DBGrid2->show();
    ctx_.state.gen.ajout = false;
    ctx_.state.gen.modif = true;
    Frame3->hide();
    Frmopt->hide();
    frmmaj->show();
    Frame1->show();
    // The bill-of-materials buttons stay hidden until a validation succeeds; the call just below
    // validates at once and shows them on success.
    for (QPushButton* b : {Cmdchoix, cmdchoixfin, cmdchoixsup}) b->hide();
    cmdvalide_Click();
}

void AN_base::cmdvalide_Click() {
    // The busy cursor lasts to the end of the method, so a refusal restores the normal cursor
    // itself before the message is shown.
    ui::BusyCursor busy;
    DefinitionPanel p = panelFromBoxes();
    const DefinitionSave saved = saveDefinition(db(), p, txTva_);
    if (!saved.ok()) {
        ui::restoreNormalCursor();
        ctx_.messages.inform(saved.refusal);
        if (saved.backToList)
            cmdannule_Click();
        else
            txtanc_lib->setFocus();
        return;
    }
    showPanel(p);
    // After a save the fields are locked and only the bill-of-materials buttons remain; deleting a
    // component is offered only in modify mode.
    setFieldsEnabled(false);
    frmmaj->hide();
    Cmdchoix->show();
    cmdchoixfin->show();
    cmdchoixsup->setVisible(ctx_.state.gen.modif);
    Cmdchoix->setFocus();
}

void AN_base::cmdannule_Click() {
    // Back to the list: the same refill as Form_Load, but the option bar is shown and the panels
    // opened by editing, picking or listing are hidden.
    showSetList();
    codAnc_ = kNoSet;
    if (const auto first = currentRow(DBGrid1)) codAnc_ = first->text("anc_code");
    showComponents();
    if (hasRows(DBGrid1)) {
        frmmaj->hide();
        Frmopt->show();
        CmdModifier->setEnabled(true);
    } else {
        CmdModifier->setEnabled(false);
        cmdopt_Click();
    }
    ctx_.state.gen.clear();
    DBGrid1->show();
    DBGrid2->show();
    DBGrid4->hide();
    Frame11->hide();
    Frame1->hide();
    setFieldsEnabled(true);
    CmdModifier->setFocus();
}

// ---- Bill of materials ----

void AN_base::Cmdchoix_Click() {
    const QString code = txtanc_code->text();
    setGrid(DBGrid3, componentArticlesQuery(QString()));
    nbrCmp_ = openNomenclature(db(), code, txtanc_lib->text());
    DBGrid2->setTitle(nomenclatureCaption(code, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(code));
    DBGrid2->show();
    Frame11->show();
    DBGrid3->show();
    selarticle->clear();
    selarticle->setFocus();
}

void AN_base::selarticle_Change() {
    setGrid(DBGrid3, componentArticlesQuery(selarticle->text()));
}

void AN_base::DBGrid3_DblClick(int row) {
    const QString code = txtanc_code->text();
    // A pick counts only while a definition is open in Frame1.
    if (code.isEmpty() || Frame1->isHidden()) return;
    const db::Record article = DBGrid3->queryModel()->record(row);
    // An empty answer from addComponent means the document is full; the components are refreshed
    // either way, newest first.
    if (addComponent(db(), code, txtanc_lib->text(), article.text("art_ref"),
                     article.text("art_li1"))
            .isEmpty())
        ctx_.messages.inform(msg::kDocumentFull);
    DBGrid3->hide();
    Frame11->hide();
    nbrCmp_ = componentTotal(db(), code);
    DBGrid2->setTitle(nomenclatureCaption(code, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(code, true));
}

void AN_base::cmdchoixsup_Click() {
    const QString code = txtanc_code->text();
    const int row = DBGrid2->currentRecordRow();
    // Without a current component row nothing is deleted; the line is found by its anc_lg number.
    if (row < 0) return;
    deleteComponent(db(), code, DBGrid2->queryModel()->record(row).text("anc_lg"));
    nbrCmp_ = componentTotal(db(), code);
    DBGrid2->setTitle(nomenclatureCaption(code, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(code));
    selarticle->clear();
}

void AN_base::cmdchoixfin_Click() {
    {
        ui::BusyCursor busy;
        nbrCmp_ = closeNomenclature(db(), txtanc_code->text());
        Frame1->hide();
    }
    cmdannule_Click();
}

// ---- List of definitions ----

void AN_base::Cmdvisu_Click() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Frame1, Frmopt, frmmaj, Frame3, DBGrid1, DBGrid2})
        w->hide();
    Frame5->show();
    setGrid(DBGrid4, setListQuery(fields_.value(DBGrid4)));
    DBGrid4->show();
}

void AN_base::Cmdquit_Click() {
    // Back from the list: the same refill as cmdannule_Click, but the main buttons come back in
    // place of the option bar.
    showSetList();
    codAnc_ = kNoSet;
    if (const auto first = currentRow(DBGrid1)) codAnc_ = first->text("anc_code");
    showComponents();
    CmdModifier->setEnabled(hasRows(DBGrid1));
    ctx_.state.gen.clear();
    DBGrid1->show();
    DBGrid2->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBGrid3, DBGrid4, Frame1, Frame5, Frame11, Frmopt, frmmaj})
        w->hide();
    Frame3->show();
}

void AN_base::Cmdimp_Click() {
    Frame5->hide();
    // The printer choice and the print run under the guard; a failure is reported through
    // ctx_.messages, and the steps after the guard still run.
    ui::guarded(ctx_.messages, [this] {
        ctx_.print.choix_imprimante(this, 0);
        ui::BusyCursor busy;
        ctx_.print.setOrientation(print::Orientation::Landscape);
        const std::unique_ptr<print::Printer> printer =
            ctx_.print.createPrinter(QStringLiteral("Les Ancillaires"));
        const shell::GridQuery q = setListQuery();
        printSetList(*printer, db().select(q.sql, q.params));
        printer->endDoc();
    });
    // Portrait is restored and the cursor reset whatever the print did, then the window returns to
    // the list.
    ctx_.print.setOrientation(print::Orientation::Portrait);
    ui::restoreNormalCursor();
    Cmdquit_Click();
}

}  // namespace borvex::sales
