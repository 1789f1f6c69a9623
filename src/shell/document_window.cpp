/*
 * Builds the common skeleton of a document window: a header frame, a line-entry frame, a column of
 * grids and a strip of command bands that take turns. It also builds the SQL that fills the unit,
 * client, article and document-line grids. Every handler hooked through onClick, onRowActivated,
 * onFocusIn or onFocusOut runs through act or the same depth counter. Nothing runs until load has
 * succeeded, and the outermost handler records which direct children are shown and which widget
 * has the focus. A picker's way-back bar restores that record. Browsing moves cursor_ under the
 * switches in rules_, and the show… methods arrange frames, bands and grids for each step of
 * header and line entry.
 */
#include "shell/document_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/prefix_match.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "platform/ui/picker_bar.h"
#include "platform/ui/record_store.h"
#include "shell/band_strip.h"
#include "shell/window_look.h"

namespace borvex::shell {

namespace {

// A handler running (nested ones counted), for the picker's way back.
struct Acting {
    // Counts while it is alive, so acting_ is above zero exactly while a handler body runs. act
    // and the focus-out checks read zero to know that they are the outermost handler.
    explicit Acting(int& depth) : depth_(depth) { ++depth_; }
    ~Acting() { --depth_; }
    int& depth_;
};

// Placeholders for an IN list; for example, n = 3 gives "?,?,?".
QString marks(int n) {
    return QStringList(n, QStringLiteral("?")).join(',');
}

// rowid always comes first, ahead of the grid's fields. For example, fields {a, b} give "SELECT
// rowid, a, b". The ORDER BY clauses below use rowid to break ties.
QString selectList(const QStringList& fields) {
    return QStringLiteral("SELECT rowid, ") + fields.join(QStringLiteral(", "));
}

QStringList fieldsOf(const QList<ui::GridColumn>& columns) {
    QStringList out;
    for (const ui::GridColumn& c : columns) out << c.field;
    return out;
}

// The horizontal row set on the box here is what bandButton later fills through layout(). The
// margins are 6 on the sides and 2 above and below.
QGroupBox* band(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QGroupBox(caption, parent);
    b->setObjectName(name);
    // A band of buttons keeps its own height when no grid fills the window below it.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(6, 2, 6, 2);
    return b;
}

// Auto-default is switched off so that the button is not turned into the default button that Enter
// presses.
QPushButton* bandButton(QGroupBox* band, const QString& name, const QString& caption) {
    QPushButton* b = namedButton(name, caption, band);
    b->setAutoDefault(false);
    band->layout()->addWidget(b);
    return b;
}

// A sunken panel, at least 70 wide, for values that are shown to the user rather than typed.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    QLabel* l = namedLabel(name, QString(), parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    return l;
}

// Field, caption and width of each unit column. configureGrid turns them into the grid's field
// list, in this order, and the picker's query selects exactly that list.
const QList<ui::GridColumn> kUnitColumns{
    {"pro_ann", "", 300},           {"imm_art", "Immatriculation", 1200},
    {"ref_art", "Référence", 1300}, {"fou_cde", "Fournis", 800},
    {"num_dep", "dépôt", 600},      {"tes_vte", "vendu", 500},
    {"num_vte", "N° Pièce", 800},   {"dat_vte", "Date Pièce", 1000},
    {"dat_per", "Péremption", 900}, {"lot_art", "N° lot", 1300},
    {"pro_li1", "Libellé", 3000}};

// The same units with the supplier's serial and reference (fou_imm, fou_ref) added and lot_art
// left out. Chosen when supplierSerials is set.
const QList<ui::GridColumn> kUnitSerialColumns{{"pro_ann", "", 300},
                                               {"imm_art", "Immatriculation", 1200},
                                               {"ref_art", "Référence", 1300},
                                               {"fou_imm", "immat/fourn", 1100},
                                               {"fou_ref", "référence/fourn", 1300},
                                               {"fou_cde", "Fournis", 800},
                                               {"num_dep", "dépôt", 600},
                                               {"tes_vte", "vendu", 500},
                                               {"num_vte", "N° Pièce", 800},
                                               {"dat_vte", "Date Pièce", 1000},
                                               {"dat_per", "Péremption", 900},
                                               {"pro_li1", "Libellé", 3000}};

const QList<ui::GridColumn> kArticleColumns{
    {"art_ref", "Référence", 1500}, {"art_li1", "Désignation ", 3500}, {"art_fam", "Famille", 700},
    {"art_tip", "TIPS", 1000},      {"art_lpp", "LPP", 1000},          {"art_aig", "aig", 400}};

}  // namespace

// ---- Queries ----

GridQuery unitPickerQuery(const UnitFilter& f, const QStringList& fields) {
    // One index leads, the narrowest the filter names: the reference (a few hundred units),
    // else the depot, else the state; "+" keeps the planner off the other columns' indexes
    // (every unit in stock shares tes_vte "N", and a main depot holds most of them).
    const bool byRef = !f.ref.isEmpty();
    // Traced with ref "R1" and depots {"D1"}: the conditions become "+num_dep IN (?)" and
    // "+tes_vte = ?" and "ref_art = ?", so only ref_art's index can lead. With no ref, "num_dep IN
    // (?)" leads and the state gets the "+".
    const bool byDepot = !byRef && !f.depots.isEmpty();
    QStringList where;
    QVariantList params;
    // Each value is appended in the same order as its condition, so every "?" meets its own value
    // in the joined WHERE clause.
    if (!f.depots.isEmpty()) {
        where << QStringLiteral("%1num_dep IN (%2)")
                     .arg(byDepot ? QString() : QStringLiteral("+"), marks(f.depots.size()));
        for (const QString& d : f.depots) params << d;
    }
    if (!f.state.isEmpty()) {
        where << QStringLiteral("%1tes_vte = ?")
                     .arg(byRef || byDepot ? QStringLiteral("+") : QString());
        params << f.state;
    }
    if (byRef) {
        where << QStringLiteral("ref_art = ?");
        params << f.ref;
    }
    if (!f.client.isEmpty()) {
        where << QStringLiteral("+clt_vte = ?");
        params << f.client;
    }
    // after is exclusive, while from and to are inclusive. All three compare imm_art and carry
    // "+", so none of them leads an index.
    if (!f.after.isEmpty()) {
        where << QStringLiteral("+imm_art > ?");
        params << f.after;
    }
    if (!f.from.isEmpty()) {
        where << QStringLiteral("+imm_art >= ?");
        params << f.from;
    }
    if (!f.to.isEmpty()) {
        where << QStringLiteral("+imm_art <= ?");
        params << f.to;
    }
    QString sql = selectList(fields) + QStringLiteral(" FROM strproduit");
    // With no condition at all, the whole table is listed.
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Every order ends on rowid, so rows with equal keys keep the same order from one query to the
    // next.
    switch (f.order) {
        case UnitFilter::Order::Table:
            sql += QStringLiteral(" ORDER BY rowid");
            break;
        case UnitFilter::Order::Immatriculation:
            sql += QStringLiteral(" ORDER BY pro_ann, imm_art, rowid");
            break;
        case UnitFilter::Order::SupplierSerial:
            sql += QStringLiteral(" ORDER BY fou_imm, rowid");
            break;
        case UnitFilter::Order::Expiry:
            sql += QStringLiteral(" ORDER BY dat_per, rowid");
            break;
    }
    return {sql, params};
}

// Unfiltered, in table order, with the same three fields as clientsNamedQuery.
GridQuery allClientsQuery() {
    return {QStringLiteral("SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient ORDER BY rowid"),
            {}};
}

// Clients whose name begins with name, through the clause and bounds built by prefix_match. Sorted
// by name rather than rowid.
GridQuery clientsNamedQuery(const QString& name) {
    return {QStringLiteral("SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient WHERE ") +
                db::beginsWithClause(QStringLiteral("clt_nom")) +
                QStringLiteral(" ORDER BY clt_nom"),
            db::beginsWithBounds(name)};
}

GridQuery articlePrefixQuery(const QString& prefix, const QStringList& fields) {
    return {selectList(fields) + QStringLiteral(" FROM strarticle WHERE ") +
                db::beginsWithClause(QStringLiteral("art_ref")) +
                QStringLiteral(" ORDER BY art_ref, rowid"),
            db::beginsWithBounds(prefix)};
}

// Articles whose art_aig is any of genres, with one placeholder per genre, bound in the list's
// order.
GridQuery articleGenresQuery(const QStringList& genres, const QStringList& fields) {
    QVariantList params;
    for (const QString& g : genres) params << g;
    return {selectList(fields) + QStringLiteral(" FROM strarticle WHERE art_aig IN (%1) ORDER BY "
                                                "rowid")
                                     .arg(marks(genres.size())),
            params};
}

// The lines of one document, with line '000' left out, ordered by fac_lg and then rowid. The table
// name is passed through Database::quoted before it goes into the text. number and year are bound
// in the order of fac_no and then fac_aa.
GridQuery documentLinesQuery(const QString& table, const QString& year, const QString& number,
                             const QStringList& fields) {
    return {selectList(fields) +
                QStringLiteral(" FROM %1 WHERE fac_no = ? AND fac_lg <> '000' AND fac_aa = ? "
                               "ORDER BY fac_lg, rowid")
                    .arg(db::Database::quoted(table)),
            {number, year}};
}

QList<ui::GridColumn> clientAndPatientColumns() {
    return {{"fac_nom", "Nom du client", 2500},
            {"fac_l1", "Adresse", 2500},
            {"fac_l5", "Ville", 2000},
            {"fac_pat", "Nom du patient", 2000}};
}

// With supplierSerials, the two supplier columns come right after the reference, with lower-case
// captions. Without it, they trail after "type" with capitalised captions.
QList<ui::GridColumn> linesColumns(bool supplierSerials) {
    QList<ui::GridColumn> c{{"fac_no", " B.T.", 700},
                            {"fac_lg", "Lig", 450},
                            {"fac_imm", "Immatriculation", 1200},
                            {"fac_ref", "Référence", 1300}};
    const QList<ui::GridColumn> serials{
        {"fac_fimm", supplierSerials ? "imm/fourn" : "Immat/fourn", 1100},
        {"fac_fref", supplierSerials ? "ref/fourn" : "Ref/fourn", 1200}};
    if (supplierSerials) c << serials;
    c << ui::GridColumn{"fac_ste", " strérilisation", 1000}
      << ui::GridColumn{"fac_dst", "date Stér.", 800}
      << ui::GridColumn{"fac_dpr", "date péremp", 900} << ui::GridColumn{"fac_li1", "libellé", 3000}
      << ui::GridColumn{"fac_id1", "", 1000} << ui::GridColumn{"fac_id2", "", 800}
      << ui::GridColumn{"fac_typ", "type", 450};
    if (!supplierSerials) c << serials;
    return c;
}

// ---- Pickers ----

UnitPicker::UnitPicker(ui::MessageService& messages, bool supplierSerials, QWidget* parent)
    : ui::BoundGrid(messages, parent) {
    setObjectName(supplierSerials ? QStringLiteral("DBGrid4lb") : QStringLiteral("DBGrid4"));
    // fields_ keeps the field list that configureGrid returns; every query this picker runs
    // selects exactly those fields.
    fields_ =
        ui::configureGrid(this, supplierSerials ? kUnitSerialColumns : kUnitColumns, {}, messages);
}

// Returns whether the query was set, not whether it found rows; hasUnits answers that.
bool UnitPicker::showUnits(QSqlDatabase db, const UnitFilter& filter) {
    const GridQuery q = unitPickerQuery(filter, fields_);
    return setQuery(db, q.sql, q.params);
}

// Also false before any query has been set.
bool UnitPicker::hasUnits() const {
    return queryModel() && queryModel()->rowCount() > 0;
}

// Empty when no query has been set.
QString UnitPicker::immatriculationAt(int row) const {
    return queryModel() ? queryModel()->value(row, QStringLiteral("imm_art")).toString()
                        : QString();
}

ArticlePicker::ArticlePicker(ui::MessageService& messages, QWidget* parent)
    : ui::BoundGrid(messages, parent) {
    setObjectName(QStringLiteral("DBGrid5"));
    // As for the unit picker, fields_ is what both article queries select.
    fields_ = ui::configureGrid(this, kArticleColumns, {}, messages);
}

bool ArticlePicker::showPrefix(QSqlDatabase db, const QString& prefix) {
    const GridQuery q = articlePrefixQuery(prefix, fields_);
    return setQuery(db, q.sql, q.params);
}

bool ArticlePicker::showGenres(QSqlDatabase db, const QStringList& genres) {
    const GridQuery q = articleGenresQuery(genres, fields_);
    return setQuery(db, q.sql, q.params);
}

// ---- Line entry ----

LineEntryFrame::LineEntryFrame(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("Frame2"));
    txtlg = namedBox("txtlg", 3, this);
    lbllg = valueLabel("lbllg", this);
    lbllg->setMinimumWidth(40);
    txtref = namedBox("txtref", 13, this);
    txtli1 = namedBox("txtli1", 40, this);
    txtli1->setMaximumWidth(QWIDGETSIZE_MAX);
    txtimm = namedBox("txtimm", 8, this);
    txtimmfin = namedBox("txtimmfin", 8, this);
    txtaig = namedBox("txtaig", 1, this);
    // The end-of-range box, the genre box and the memo start hidden.
    txtimmfin->hide();
    txtaig->hide();
    txtmemo = new QPlainTextEdit(this);
    txtmemo->setObjectName(QStringLiteral("txtmemo"));
    // Tab leaves the memo instead of being typed into it, so the tab order set at the end goes on
    // past it.
    txtmemo->setTabChangesFocus(true);
    txtmemo->setMaximumHeight(70);
    txtmemo->hide();
    for (QLabel** l :
         {&lblste, &lbldst, &lbldpr, &lbltyp, &Lblid1, &lblid2, &lblpvt, &lblfimm, &lblfref})
        *l = valueLabel(QString(), this);
    lblste->setObjectName("lblste");
    lbldst->setObjectName("lbldst");
    lbldpr->setObjectName("lbldpr");
    lbltyp->setObjectName("lbltyp");
    Lblid1->setObjectName("Lblid1");
    lblid2->setObjectName("lblid2");
    lblpvt->setObjectName("lblpvt");
    lblfimm->setObjectName("lblfimm");
    lblfref->setObjectName("lblfref");
    Label10 = namedLabel("Label10", QString(), this);
    Label11 = namedLabel("Label11", QString(), this);
    Label12 = namedLabel("Label12", QString(), this);
    Cmdref = namedButton("Cmdref", QStringLiteral("&Référence"), this);
    Cmdimm = namedButton("Cmdimm", QStringLiteral("&Immatric."), this);
    cmdtranche = namedButton("cmdtranche", QStringLiteral("&Tranche d'immat."), this);
    for (QPushButton* b : {Cmdref, Cmdimm, cmdtranche}) b->setAutoDefault(false);

    // One row per kind of data; the label of the line takes the room left.
    const auto caption = [this](const char* text) {
        return new QLabel(QString::fromUtf8(text), this);
    };
    // Every value label is capped at 180. The type label is then narrowed to between 30 and 40.
    for (QLabel* l : {lblste, lbldst, lbldpr, lbltyp, lblfimm, lblfref, Lblid1, lblid2, lblpvt})
        l->setMaximumWidth(180);
    lbltyp->setMinimumWidth(30);
    lbltyp->setMaximumWidth(40);
    auto* rows = new QVBoxLayout(this);
    auto* first = new QHBoxLayout;
    first->addWidget(caption("N° Ligne"));
    first->addWidget(txtlg);
    first->addWidget(lbllg);
    first->addSpacing(12);
    first->addWidget(Cmdref);
    first->addWidget(txtref);
    first->addWidget(txtli1, 1);
    rows->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addWidget(Cmdimm);
    second->addWidget(txtimm);
    second->addWidget(cmdtranche);
    second->addWidget(txtimmfin);
    second->addSpacing(12);
    second->addWidget(caption("Type :"));
    second->addWidget(lbltyp);
    second->addStretch();
    rows->addLayout(second);
    auto* third = new QHBoxLayout;
    third->addWidget(caption("Stérilisation"));
    third->addWidget(lblste);
    third->addWidget(lbldst);
    third->addWidget(caption("Péremption"));
    third->addWidget(lbldpr);
    third->addWidget(caption("Imm/Fabricant"));
    third->addWidget(lblfimm);
    third->addWidget(caption("Réf/Fournisseur"));
    third->addWidget(lblfref);
    third->addStretch();
    rows->addLayout(third);
    auto* fourth = new QHBoxLayout;
    for (auto [label, value] :
         {std::pair{Label10, Lblid1}, std::pair{Label11, lblid2}, std::pair{Label12, lblpvt}}) {
        label->setMinimumWidth(80);
        fourth->addWidget(label);
        fourth->addWidget(value);
    }
    fourth->addStretch();
    rows->addLayout(fourth);
    rows->addWidget(txtmemo);
    // extra_ starts empty, under the memo.
    extra_ = new QGridLayout;
    rows->addLayout(extra_);
    // Tab goes number, reference, immatriculation, label, memo. On screen the label comes before
    // the immatriculation, so the Tab order differs from the visual order.
    setTabOrder(txtlg, txtref);
    setTabOrder(txtref, txtimm);
    setTabOrder(txtimm, txtli1);
    setTabOrder(txtli1, txtmemo);
}

// Empties every box and value label. The captions Label10 to Label12 keep their text.
void LineEntryFrame::clear() {
    txtlg->clear();
    lbllg->clear();
    txtimm->clear();
    txtimmfin->clear();
    txtref->clear();
    for (QLabel* l : {lblste, lbldst, lbldpr}) l->clear();
    txtli1->clear();
    for (QLabel* l : {Lblid1, lblid2, lblpvt, lbltyp}) l->clear();
    txtaig->clear();
    lblfimm->clear();
    lblfref->clear();
    txtmemo->clear();
}

// Added line: the number box is hidden and the number is shown in lbllg through the "000" pattern.
void LineEntryFrame::openAdded(int number) {
    txtlg->hide();
    lbllg->show();
    lbllg->setText(text::format(double(number), QStringLiteral("000")));
}

// Inserted line: the proposal goes into the editable box, and the hidden lbllg gets the same
// number, so lbllg holds the number in both cases.
void LineEntryFrame::openInserted(int proposal) {
    txtlg->show();
    lbllg->hide();
    txtlg->setText(QString::number(proposal));
    lbllg->setText(text::format(double(proposal), QStringLiteral("000")));
}

void LineEntryFrame::showUnit(const UnitLineView& u) {
    txtref->setText(u.ref);
    txtimm->setText(u.imm);
    txtli1->setText(u.label);
    lblste->setText(u.ste);
    lbldst->setText(u.dst);
    lbldpr->setText(u.dpr);
    lbltyp->setText(u.type);
    // captions is optional. When it is absent, Label10 to Label12 keep what they showed; when
    // present, its first three entries are read.
    if (u.captions) {
        Label10->setText((*u.captions)[0]);
        Label11->setText((*u.captions)[1]);
        Label12->setText((*u.captions)[2]);
    }
    Lblid1->setText(u.id1);
    lblid2->setText(u.id2);
    lblpvt->setText(u.pvt);
    lblfimm->setText(u.fimm);
    lblfref->setText(u.fref);
}

// ---- The skeleton ----

DocumentWindow::DocumentWindow(AppContext& ctx, const QString& name, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages, this) {
    // From top to bottom: header frame, line frame, any panels that addPanel inserts after it, the
    // grid column, and then the band strip.
    setObjectName(name);
    auto* main = main_ = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    header_ = new QGridLayout(Frame1);
    main->addWidget(Frame1);
    Frame2 = new LineEntryFrame(this);
    main->addWidget(Frame2);
    grids_ = new QVBoxLayout;
    main->addLayout(grids_, 1);
    // While no grid is shown its room stays empty: the frames above keep their own height.
    main->addStretch(0);

    // The four standard bands share one strip. Only Frmopt is left shown below, so a new window
    // opens on browsing.
    auto* strip = strip_ = new BandStrip;
    Frmopt = band(this, QStringLiteral("Frmopt"), QStringLiteral("Options "));
    Frment = band(this, QStringLiteral("Frment"), QStringLiteral("Mise à jour entete"));
    cmdvalide = bandButton(Frment, QStringLiteral("cmdvalide"), QStringLiteral("&Valider"));
    cmdannule = bandButton(Frment, QStringLiteral("cmdannule"), QStringLiteral("&Annuler"));
    frmlig = band(this, QStringLiteral("frmlig"), QStringLiteral("Options sur les lignes"));
    Cmdinsertlig = bandButton(frmlig, QStringLiteral("Cmdinsertlig"), QStringLiteral("&Insérer"));
    Cmdajoutlig = bandButton(frmlig, QStringLiteral("Cmdajoutlig"), QStringLiteral("&Ajouter"));
    Cmdsuplig = bandButton(frmlig, QStringLiteral("Cmdsuplig"), QStringLiteral("&Supprimer"));
    Cmdquitlig = bandButton(frmlig, QStringLiteral("Cmdquitlig"), QStringLiteral("&Quitter"));
    frmmaj = band(this, QStringLiteral("frmmaj"), QStringLiteral("Mise à jour des lignes"));
    cmdValidlig = bandButton(frmmaj, QStringLiteral("cmdValidlig"), QStringLiteral("&Valider"));
    cmdAnnlig = bandButton(frmmaj, QStringLiteral("cmdAnnlig"), QStringLiteral("&Annuler"));
    for (QGroupBox* b : {Frmopt, Frment, frmlig, frmmaj}) strip->addWidget(b);
    main->addLayout(strip);

    Frame2->hide();
    Frment->hide();
    frmlig->hide();
    frmmaj->hide();
    connectBands();
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    // Closing while the header band or the line-update band is shown asks whether to abandon the
    // entry, and a No keeps the window open. Nothing is asked before load has succeeded.
    const bool entryOpen = (Frment && !Frment->isHidden()) || (frmmaj && !frmmaj->isHidden());
    if (loaded_ && entryOpen && !ctx_.messages.ask(ui::msg::kAbandonSaisie, ui::Icon::Question)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

DocumentWindow::~DocumentWindow() {
    dropGrids();
}

// pickers_ holds only grids that are also in allGrids_, so it is emptied before they are deleted.
// linesGrid_ is one of them, so it is reset.
void DocumentWindow::dropGrids() {
    pickers_.clear();
    for (ui::BoundGrid* g : std::as_const(allGrids_)) delete g;
    allGrids_.clear();
    linesGrid_ = nullptr;
}

void DocumentWindow::load(const std::function<void()>& setUp) {
    // loaded_ is what act, the focus-out checks and closeEvent test. If set-up is reported as
    // failed, every handler stays inert. The normal cursor is restored either way.
    loaded_ = ui::guarded(ctx_.messages, setUp);
    ui::restoreNormalCursor();
}

bool DocumentWindow::act(const std::function<void()>& body) {
    if (!loaded_) return false;
    // Pending edits in every grid are committed first; if any commit is refused, the handler is
    // skipped.
    for (ui::BoundGrid* g : std::as_const(allGrids_))
        if (!g->commitPending()) return false;
    // Only the outermost handler records the arrangement, so nested handlers keep the way back
    // their caller saw.
    if (acting_ == 0) rememberArrangement();
    const Acting acting(acting_);
    const bool done = ui::guarded(ctx_.messages, body);
    // The cursor is reset only when the body failed; a body that succeeds manages its own cursor.
    if (!done) ui::restoreNormalCursor();
    return done;
}

void DocumentWindow::onClick(QPushButton* button, std::function<void()> handler) {
    // handler is copied into the connection so that it outlives the caller. The button's checked
    // argument is not passed on.
    connect(button, &QPushButton::clicked, this, [this, handler] { act(handler); });
}

void DocumentWindow::onRowActivated(ui::BoundGrid* grid, std::function<void(int)> handler) {
    // row is captured by reference, which holds because act runs the body before it returns.
    connect(grid, &ui::BoundGrid::rowActivated, this,
            [this, handler](int row) { act([&] { handler(row); }); });
}

void DocumentWindow::onFocusIn(QWidget* widget, std::function<void()> handler) {
    // The event filter is installed once per widget; later calls only add to that widget's list of
    // handlers.
    if (!focusIn_.contains(widget)) widget->installEventFilter(this);
    focusIn_[widget].append(std::move(handler));
}

void DocumentWindow::onFocusOut(QWidget* box, ui::FocusChecks::Check check) {
    // Until load has succeeded, the check is skipped and reported as passed. Like act, it records
    // the arrangement when outermost, but it commits no grid edits.
    focusChecks_.add(box, [this, check]() {
        if (!loaded_) return true;
        if (acting_ == 0) rememberArrangement();
        const Acting acting(acting_);
        return check();
    });
}

void DocumentWindow::selectOnFocus(QLineEdit* box) {
    onFocusIn(box, [box] { box->selectAll(); });
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    // Focus that arrives while a focus-out check is running is ignored, so a check that moves the
    // focus does not start focus-in handlers.
    if (event->type() == QEvent::FocusIn && focusIn_.contains(watched) &&
        !ui::FocusChecks::running()) {
        QPointer<QObject> target(watched);
        // After the focus change is complete: the handler may move the focus on.
        QTimer::singleShot(0, this, [this, target] {
            // The box may have been deleted, or may have lost the focus, before the timer fired;
            // then nothing runs.
            if (!target || QApplication::focusWidget() != target) return;
            // A copy, so handlers added while these run do not change this pass.
            const QList<std::function<void()>> handlers = focusIn_.value(target);
            act([&] {
                // In the order they were set, while the box keeps the focus: once one has
                // passed it on, the others were for a box the user has left.
                for (const auto& handler : handlers) {
                    if (!target || QApplication::focusWidget() != target) return;
                    handler();
                }
            });
        });
    }
    // The event is never consumed here, so the box still receives its focus.
    return QWidget::eventFilter(watched, event);
}

QPushButton* DocumentWindow::addOption(const QString& name, const QString& caption) {
    // Options go into Frmopt in the order they are added.
    return bandButton(Frmopt, name, caption);
}

QGroupBox* DocumentWindow::addBand(const QString& name, const QString& caption) {
    // Extra bands join the strip hidden. Being in the strip, they count toward its width from the
    // start.
    QGroupBox* b = band(this, name, caption);
    strip_->addWidget(b);
    b->hide();
    return b;
}

QPushButton* DocumentWindow::addBandButton(QGroupBox* band, const QString& name,
                                           const QString& caption) {
    return bandButton(band, name, caption);
}

void DocumentWindow::addPanel(QWidget* panel) {
    // Each panel goes directly under Frame2, so the one added last sits nearest to it. Panels
    // start hidden.
    main_->insertWidget(main_->indexOf(Frame2) + 1, panel);
    panel->hide();
}

QLabel* DocumentWindow::makeDocumentTitle(const QString& caption) {
    // Bold, at 1.3 times the default point size. This also creates txtno, which titleRow and the
    // search methods use, so it must come before them.
    QLabel* title = namedLabel(QStringLiteral("Lbltypdoc"), caption, Frame1);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    txtno = namedBox(QStringLiteral("txtno"), 6, Frame1);
    return title;
}

QHBoxLayout* DocumentWindow::titleRow(QLabel* title, QWidget* date) {
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("N°"), Frame1));
    top->addWidget(txtno);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Du "), Frame1));
    top->addWidget(date);
    top->addStretch();
    return top;
}

// Row 1 of the header grid holds the caption or picker, the code and the name in columns 3 to 5.
// Rows 2 to 6 hold the five address lines in column 5. Column 5 gets twice the stretch of column
// 2. makeClientBoxes must run first.
void DocumentWindow::placeClientBoxes(QLabel* caption, QPushButton* picker,
                                      Qt::Alignment addressAlignment) {
    // The caption and the button take turns in one cell, which keeps the width of the wider.
    for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(picker)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    header_->addWidget(caption, 1, 3);
    header_->addWidget(picker, 1, 3);
    header_->addWidget(txtclt, 1, 4);
    header_->addWidget(Txtnom, 1, 5);
    for (int i = 0; i < 5; ++i) header_->addWidget(Txtl[i], 2 + i, 5, addressAlignment);
    header_->setColumnStretch(2, 1);
    header_->setColumnStretch(5, 2);
}

// Shows found in the label, or tells the user unknown and leaves the label as it was. Returns
// whether a value was found.
bool DocumentWindow::showFoundLabel(QLabel* label, const std::optional<QString>& found,
                                    const QString& unknown) {
    if (!found) {
        ctx_.messages.inform(unknown);
        return false;
    }
    label->setText(*found);
    return true;
}

QLineEdit* DocumentWindow::takeParamCode(ui::BoundGrid* list, int row, const QString& letter,
                                         const ParamCodeBoxes& boxes) {
    const db::Record r = list->queryModel()->record(row);
    // Letter "H" fills the surgeon pair, "E" the carrier pair, and any other letter the depot
    // pair. The box that was filled is returned so the caller can move on from it.
    const auto& [box, label] = letter == QLatin1String("H")   ? boxes.surgeon
                               : letter == QLatin1String("E") ? boxes.carrier
                                                              : boxes.depot;
    box->setText(r.text("num_par"));
    label->setText(r.text("lib_par"));
    return box;
}

void DocumentWindow::makeClientBoxes() {
    txtclt = namedBox(QStringLiteral("txtclt"), 6, Frame1);
    Txtnom = namedBox(QStringLiteral("Txtnom"), 30, Frame1);
    Txtnom->setMaximumWidth(QWIDGETSIZE_MAX);
    const char* addressNames[5] = {"Txtl1", "Txtl2", "txtl3", "txtl4", "txtl5"};
    for (int i = 0; i < 5; ++i) {
        Txtl[i] = namedBox(QString::fromLatin1(addressNames[i]), i == 4 ? 30 : 25, Frame1);
        Txtl[i]->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

FooterFrame* DocumentWindow::addFooter(const FooterLook& look) {
    Frame4 = new FooterFrame(look, this);
    addPanel(Frame4);
    return Frame4;
}

// On leaving each of five footer boxes, its text is read through read and written back: the two
// rates with "#0.00", the three amounts with "#####0.00". Every check returns true, so leaving a
// box is never refused. addFooter must run first, since Frame4 is read here.
void DocumentWindow::checkFooterNumbers(std::function<double(const QString&)> read,
                                        std::function<void()> carriageCharged) {
    const QString rate = QStringLiteral("#0.00");
    const QString amount = QStringLiteral("#####0.00");
    const std::pair<QLineEdit*, QString> numbers[] = {{Frame4->txtrem, rate},
                                                      {Frame4->txtesc, rate},
                                                      {Frame4->txtacpt, amount},
                                                      {Frame4->Txtexo, amount},
                                                      {Frame4->Txtport, amount}};
    for (const auto& [box, pattern] : numbers) {
        onFocusOut(box, [this, box = box, pattern = pattern, read, carriageCharged] {
            const double n = read(box->text());
            // Carriage charged: not paid by the sender.
            if (box == Frame4->Txtport && n != 0) {
                carriageCharged();
                Frame4->Option2[1]->setChecked(true);
            }
            box->setText(text::format(n, pattern));
            return true;
        });
    }
}

ui::BoundGrid* DocumentWindow::addClientPicker() {
    // The only grid added here that sorts on a header click.
    return addGrid(QStringLiteral("DBGrid3"),
                   {{"clt_cod", "Code", 800}, {"clt_nom", "Nom", 3500}, {"clt_l5", "Ville", 2500}},
                   {}, true);
}

ui::BoundGrid* DocumentWindow::addPaymentModePicker() {
    // The last three columns carry a display format; the others use the default.
    return addGrid(QStringLiteral("DBGrid8"),
                   {{"cde_rglt", "", 600},
                    {"lib_rglt", "Libelle", 2500},
                    {"A", "A", 400, "General Number"},
                    {"B", "B", 400, "General Number"},
                    {"C", "C", 400, "General Number"}},
                   QStringLiteral("LES MODES DE REGLEMENTS"));
}

ui::BoundGrid* DocumentWindow::makeGrid(const QString& name, const QList<ui::GridColumn>& columns) {
    // Every grid is created hidden in the grid column and listed in allGrids_, so act commits its
    // edits and hideGrids reaches it. makeGrid alone adds no way-back bar.
    auto* grid = new ui::BoundGrid(ctx_.messages, this);
    grid->setObjectName(name);
    ui::configureGrid(grid, columns, {}, ctx_.messages);
    grids_->addWidget(grid);
    grid->hide();
    allGrids_ << grid;
    return grid;
}

ui::BoundGrid* DocumentWindow::addGrid(const QString& name, const QList<ui::GridColumn>& columns,
                                       const QString& title, bool sortable) {
    // Unlike the lines grid, these grids get a picker bar that leads back.
    ui::BoundGrid* grid = makeGrid(name, columns);
    grid->setSortOnHeaderClick(sortable);
    grid->setTitle(title);
    addWayBack(grid);
    return grid;
}

ui::BoundGrid* DocumentWindow::addLinesGrid(const QString& name,
                                            const QList<ui::GridColumn>& columns) {
    // linesFields_ keeps the fields of these columns for showLines, which fills this grid.
    linesGrid_ = makeGrid(name, columns);
    linesGrid_->setSortOnHeaderClick(false);
    linesFields_ = fieldsOf(columns);
    return linesGrid_;
}

UnitPicker* DocumentWindow::addUnitPicker(bool supplierSerials) {
    auto* picker = new UnitPicker(ctx_.messages, supplierSerials, this);
    grids_->addWidget(picker);
    picker->hide();
    allGrids_ << picker;
    addWayBack(picker);
    return picker;
}

bool DocumentWindow::showUnitsAfterLine(UnitPicker* picker, QSqlDatabase db, UnitFilter filter) {
    // The filter's reference, start and order are replaced: the units of the reference typed in
    // the line, after its immatriculation, in immatriculation order. The result is whether any
    // unit is listed.
    filter.ref = Frame2->txtref->text();
    filter.after = Frame2->txtimm->text();
    filter.order = UnitFilter::Order::Immatriculation;
    picker->showUnits(db, filter);
    return picker->hasUnits();
}

ArticlePicker* DocumentWindow::addArticlePicker() {
    auto* picker = new ArticlePicker(ctx_.messages, this);
    grids_->addWidget(picker);
    picker->hide();
    allGrids_ << picker;
    addWayBack(picker);
    return picker;
}

// ---- The way back from a picker ----

void DocumentWindow::addWayBack(ui::BoundGrid* picker) {
    // The bar's action goes through act, so grid edits are committed before leaving. The QPointer
    // makes the action do nothing once the picker is gone.
    pickers_ << picker;
    QPointer<ui::BoundGrid> guarded(picker);
    ui::addPickerBar(picker, [this, guarded] {
        if (guarded) act([&] { leavePicker(guarded); });
    });
}

bool DocumentWindow::pickerShown() const {
    // Only grids with a way back count; the lines grid never does.
    for (ui::BoundGrid* g : pickers_)
        if (!g->isHidden()) return true;
    return false;
}

void DocumentWindow::rememberArrangement() {
    if (pickerShown()) return;  // a handler run from a picker: the way back stays the same
    // Records the shown state of each direct child widget, leaving out separate windows and picker
    // bars, and the focused widget if it lies inside this window.
    Arrangement a;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !qobject_cast<ui::PickerBar*>(w))
            a.shown << qMakePair(QPointer<QWidget>(w), !w->isHidden());
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) a.focus = focus;
    a.valid = true;
    beforePicker_ = a;
}

void DocumentWindow::leavePicker(ui::BoundGrid* picker) {
    // Without a record, only the header is brought back.
    picker->hide();
    if (!beforePicker_.valid) {
        // Shown by no handler of this window: back to the header at least.
        Frame1->show();
        return;
    }
    // All hiding comes before any showing, so the window never holds the old and the new widgets
    // at once. Widgets deleted since the record are skipped.
    for (const auto& [w, shown] : std::as_const(beforePicker_.shown))
        if (w && !shown) w->hide();
    for (const auto& [w, shown] : std::as_const(beforePicker_.shown))
        if (w && shown) w->show();
    // The focus returns to the widget that had it if that widget is still visible; otherwise it
    // goes to the next widget in tab order.
    if (beforePicker_.focus && beforePicker_.focus->isVisible())
        beforePicker_.focus->setFocus(Qt::OtherFocusReason);
    else
        focusNextChild();
}

bool DocumentWindow::showLines(QSqlDatabase db, const QString& table, const QString& year,
                               const QString& number) {
    // False when there is no lines grid or the query fails. Otherwise the first line, at column 1,
    // becomes current.
    if (!linesGrid_) return false;
    const GridQuery q = documentLinesQuery(table, year, number, linesFields_);
    if (!linesGrid_->setQuery(db, q.sql, q.params)) return false;
    if (linesGrid_->queryModel()->rowCount() > 0)
        linesGrid_->setCurrentIndex(linesGrid_->queryModel()->index(0, 1));
    return true;
}

QString DocumentWindow::currentLineCode() const {
    if (!linesGrid_ || !linesGrid_->queryModel() || linesGrid_->queryModel()->rowCount() == 0)
        return {};
    // With no current row (-1) the first line is used; the code is empty when there are no lines.
    const int row = std::max(linesGrid_->currentRecordRow(), 0);
    return linesGrid_->queryModel()->value(row, QStringLiteral("fac_lg")).toString();
}

// ---- Browsing ----

void DocumentWindow::addBrowseOptions() {
    cmdFirst = addOption(QStringLiteral("cmdFirst"), QStringLiteral("|<&Début"));
    CmdPrecede = addOption(QStringLiteral("CmdPrecede"), QStringLiteral("&Précédent"));
    CmdSuivant = addOption(QStringLiteral("CmdSuivant"), QStringLiteral("&Suivant"));
    cmdLast = addOption(QStringLiteral("cmdLast"), QStringLiteral("&Fin>|"));
    CmdAjout = addOption(QStringLiteral("CmdAjout"), QStringLiteral("&Créer"));
    CmdModifier = addOption(QStringLiteral("CmdModifier"), QStringLiteral("&Modifier"));
    // Each browse step runs through act like any other button.
    onClick(cmdFirst, [this] { browse(Step::First); });
    onClick(CmdPrecede, [this] { browse(Step::Previous); });
    onClick(CmdSuivant, [this] { browse(Step::Next); });
    onClick(cmdLast, [this] { browse(Step::Last); });
    onClick(CmdAjout, [this] { createDocument(); });
    onClick(CmdModifier, [this] { modifyDocument(); });
}

QPushButton* DocumentWindow::addPrintOption(const QString& caption) {
    cmdedt = addOption(QStringLiteral("cmdedt"), caption);
    onClick(cmdedt, [this] { printDocument(); });
    return cmdedt;
}

void DocumentWindow::addSearchAndQuit(const QString& searchCaption, const QString& quitCaption) {
    Cmdrec = addOption(QStringLiteral("Cmdrec"), searchCaption);
    Cmdquitte = addOption(QStringLiteral("Cmdquitte"), quitCaption);
    onClick(Cmdrec, [this] { startNumberSearch(); });
    onClick(Cmdquitte, [this] { closeWindow(); });
}

void DocumentWindow::browse(Step step) {
    // Does nothing without a cursor, or while editing when rules_.closedWhileEditing is set.
    if (!cursor_ || (rules_.closedWhileEditing && editing())) return;
    // Last may requery first, so that documents saved since are reached.
    if (step == Step::Last && rules_.requeryOnLast) cursor_->requery();
    if (cursor_->empty()) return;
    // A step ends a number search unless rules_.searchOutlivesBrowsing keeps it.
    if (!rules_.searchOutlivesBrowsing) searching_ = false;
    const bool back = step == Step::First || step == Step::Previous;
    // With stopPastEnds, a step toward an end that is already reached does nothing.
    if (rules_.stopPastEnds && (back ? cursor_->bof() : cursor_->eof())) return;
    switch (step) {
        case Step::First:
            cursor_->moveFirst();
            break;
        case Step::Last:
            cursor_->moveLast();
            break;
        case Step::Previous:
            if (rules_.stopPastEnds) {
                cursor_->movePrevious();
            } else {
                // Clamped step: at position 0 Previous does not move, and a fall past the start is
                // pulled back to the first.
                if (cursor_->position() > 0) cursor_->movePrevious();
                if (cursor_->bof()) cursor_->moveFirst();
            }
            break;
        case Step::Next:
            if (rules_.stopPastEnds) {
                cursor_->moveNext();
            } else {
                // For example, with count 5 and position 4, Next does not move, and the cursor
                // stays on the last document.
                if (cursor_->position() < cursor_->count() - 1) cursor_->moveNext();
                if (cursor_->eof()) cursor_->moveLast();
            }
            break;
    }
    // A document is shown only when the cursor rests on one.
    if (!cursor_->bof() && !cursor_->eof()) showDocument();
}

void DocumentWindow::showLast() {
    // Requires cursor_ to be set; unlike browse, this method does not check it.
    if (rules_.requeryOnLast) cursor_->requery();
    if (cursor_->empty()) return;
    cursor_->moveLast();
    showDocument();
}

void DocumentWindow::showNumber(const QString& number) {
    const QString where = QStringLiteral("fac_no = ?");
    const auto find = [&] {
        // latestOfNumber picks the last of several documents with the same number rather than the
        // first.
        return rules_.latestOfNumber ? cursor_->findLast(where, {number})
                                     : cursor_->findFirst(where, {number});
    };
    // When nothing is found and requeryWhenMissing is set, the cursor is requeried and searched
    // again within the same condition. If still missing, the user is told and the last document is
    // shown.
    if (find() || (rules_.requeryWhenMissing && (cursor_->requery(), find()))) {
        showDocument();
        return;
    }
    ctx_.messages.inform(rules_.unknownNumber);
    showLast();
}

bool DocumentWindow::showAfterDeletion(const QString& number) {
    // After a deletion: the first document whose number is above the deleted one, or the last
    // document when none is. False when no document is left.
    cursor_->requery();
    if (cursor_->empty()) return false;
    if (!cursor_->findFirst(QStringLiteral("fac_no > ?"), {number})) cursor_->moveLast();
    showDocument();
    return true;
}

void DocumentWindow::enableBrowsing(bool enabled) {
    // Buttons that were not created are skipped. Créer, print, search and quit are not touched,
    // while documentCommands_ follows the same switch.
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier})
        if (b) b->setEnabled(enabled);
    for (QPushButton* b : std::as_const(documentCommands_)) b->setEnabled(enabled);
}

void DocumentWindow::startNumberSearch() {
    if (rules_.closedWhileEditing && editing()) return;
    // The number box is left empty and focused, with searching_ set for what reads it next.
    hideLinesGrid();
    clearHeader();
    searching_ = true;
    setFocusTo(txtno);
}

void DocumentWindow::passNumberFocus(QWidget* whenCreating, QWidget* whenModifying) {
    // Focus landing on the number box while creating or modifying moves on to the given widget.
    // While browsing, it stays on the number box.
    onFocusIn(txtno, [this, whenCreating, whenModifying] {
        if (creating())
            setFocusTo(whenCreating);
        else if (modifying())
            setFocusTo(whenModifying);
    });
}

void DocumentWindow::showDocumentList(ui::BoundGrid* list) {
    // Only the list stays. Every frame and band is hidden, and the strip keeps its width with no
    // height.
    hideGrids();
    for (QWidget* w :
         std::initializer_list<QWidget*>{Frame1, Frame2, Frmopt, frmmaj, Frment, frmlig})
        w->hide();
    list->show();
}

void DocumentWindow::showListedDocument(ui::BoundGrid* list, int row) {
    txtno->setText(list->queryModel()->record(row).text(QStringLiteral("fac_no")));
    // Ends any search, then goes through showNumber, so the rules_ for finding a number apply.
    searching_ = false;
    showNumber(txtno->text());
}

bool DocumentWindow::showHeaderPicker(ui::BoundGrid* picker, QSqlDatabase db,
                                      const GridQuery& query) {
    // The header and its band are hidden before the query runs. If the query fails, the picker
    // stays hidden along with them.
    Frame1->hide();
    hideGrids();
    Frment->hide();
    if (!picker->setQuery(db, query.sql, query.params)) return false;
    picker->show();
    return true;
}

// ---- Bands ----

void DocumentWindow::connectBands() {
    // Each band button runs its handler through act, so pending grid edits are committed first.
    onClick(cmdvalide, [this] { saveHeader(); });
    onClick(cmdannule, [this] { cancelHeader(); });
    onClick(Cmdajoutlig, [this] { openLine(false); });
    onClick(Cmdinsertlig, [this] { openLine(true); });
    onClick(Cmdsuplig, [this] { deleteLine(); });
    onClick(Cmdquitlig, [this] { quitLines(); });
    onClick(cmdValidlig, [this] { saveLine(); });
    onClick(cmdAnnlig, [this] { cancelLine(); });
}

void DocumentWindow::showHeaderEntry() {
    hideGrids();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmopt, frmmaj, frmlig}) w->hide();
    Frment->show();
}

void DocumentWindow::showLinesAfterHeader() {
    // The lines grid keeps whatever state it had; only the line options band is shown.
    for (ui::BoundGrid* g : std::as_const(allGrids_))
        if (g != linesGrid_) g->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmopt, Frment}) w->hide();
    frmlig->show();
}

void DocumentWindow::showBrowsingView() {
    hideGrids();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, frmmaj, Frment}) w->hide();
    Frmopt->show();
}

void DocumentWindow::openLineEntry(bool insertion, int number) {
    // Insertion: the line number is typed and takes the focus. Addition: the number is shown, and
    // the reference takes the focus.
    Frmopt->hide();
    frmlig->hide();
    Frame2->clear();
    showEntryView();
    if (insertion) {
        Frame2->openInserted(number);
        setFocusTo(Frame2->txtlg);
    } else {
        Frame2->openAdded(number);
        setFocusTo(Frame2->txtref);
    }
}

bool DocumentWindow::lineStartGiven(int insertAt, const QString& numberMissing,
                                    const QString& referenceMissing) {
    // Each failure tells the user and puts the focus on the box that is missing a value. The
    // reference is required in both cases.
    if (Frame2->numberBoxShown() && insertAt == 0) {
        ctx_.messages.inform(numberMissing);
        setFocusTo(Frame2->txtlg);
        return false;
    }
    if (Frame2->txtref->text().isEmpty()) {
        ctx_.messages.inform(referenceMissing);
        setFocusTo(Frame2->txtref);
        return false;
    }
    return true;
}

void DocumentWindow::backToLineOptions() {
    showLineOptions();
    setFocusTo(Cmdajoutlig);
}

void DocumentWindow::hideGrids() {
    for (ui::BoundGrid* g : std::as_const(allGrids_)) g->hide();
}

void DocumentWindow::hideLinesGrid() {
    if (linesGrid_) linesGrid_->hide();
}

void DocumentWindow::showLineOptions() {
    Frmopt->hide();
    Frame2->hide();
    frmmaj->hide();
    frmlig->show();
}

void DocumentWindow::showEntryView() {
    // Every grid except the lines grid is hidden. Frmopt and frmlig are left as they were, so
    // openLineEntry hides them first.
    for (ui::BoundGrid* g : std::as_const(allGrids_))
        if (g != linesGrid_) g->hide();
    Frame1->show();
    Frame2->show();
    if (linesGrid_) linesGrid_->show();
    frmmaj->show();
}

void DocumentWindow::showPickerView(ui::BoundGrid* picker) {
    // Frame1, Frame2 and frmmaj are hidden; any other band stays as it was.
    Frame1->hide();
    Frame2->hide();
    frmmaj->hide();
    for (ui::BoundGrid* g : std::as_const(allGrids_))
        if (g != picker) g->hide();
    picker->show();
    picker->setFocus(Qt::OtherFocusReason);
}

void DocumentWindow::setFocusTo(QWidget* w) {
    // Hidden or disabled widgets are skipped, so a caller may name a box that the current view
    // leaves out.
    if (w && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void DocumentWindow::forwardFocus(QWidget* w) {
    // Leaves the focus alone when it is on a button, so the button that was just clicked keeps it.
    if (qobject_cast<QAbstractButton*>(QApplication::focusWidget())) return;
    setFocusTo(w);
}

void DocumentWindow::closeWindow() {
    // When this window is the one registered under its name, it is unloaded through the window
    // list; otherwise it is only closed.
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

}  // namespace borvex::shell
