/*
 * Builds and drives the immatriculation trace window in three views that replace one another: the
 * search frame, the two unit lists, and the trace frame with one grid per entry of traceLists().
 * The constructor builds every widget first, then opens the databases in load: vente.mdb always
 * through openRequired, the unit file through openRequired on the main base but openOptional on
 * the virtual one, and historic.mdb through openOptional. A typed immatriculation is resolved when
 * the box loses focus, and a row picked in a list fills the box. Valider then queries each trace
 * grid with the immatriculation as parameter and shows only the grids that get rows.
 */
#include "reports/T_traimm.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QVBoxLayout>

#include "platform/ui/busy_cursor.h"
#include "shell/window_look.h"
#include "stock/immat_numbering.h"

namespace borvex::reports {

namespace {

const QColor kLightGreen(128, 255, 128);
const QColor kLightRed(255, 128, 128);

QList<ui::GridColumn> slipLineColumns() {
    return {{"fac_no", "N° B.T.", 800},       {"fac_lg", "N°Lig", 500},
            {"fac_imm", "Immatriculation", 1100}, {"fac_ref", "Référence", 1400},
            {"fac_ste", "N° strérilisation", 1300}, {"fac_dst", "date Stér.", 900},
            {"fac_dpr", "date péremp", 900},   {"fac_li1", "libellé", 3000},
            {"fac_id1", "", 1000},              {"fac_id2", "", 1000},
            {"fac_typ", "type", 500},           {"fac_fimm", "Immat/fourn", 1000},
            {"fac_fref", "Ref/fourn", 1200}};
}

QList<ui::GridColumn> documentLineColumns() {
    return {{"fac_no", "N°", 800},         {"fac_lg", "lig", 500},
            {"fac_imm", "Immat", 1000},    {"fac_ref", "Référence", 1400},
            {"fac_li1", "libellé", 3000},  {"fac_qte", "qté", 500},
            {"fac_pv", "PU HT", 900, "Fixed"}, {"fac_id1", "", 1000},
            {"fac_id2", "", 1000},         {"fac_ste", "N° strérilisation", 1300},
            {"fac_dst", "date Stér.", 900}, {"fac_dpr", "date péremp", 900},
            {"fac_li1_2", "libellé", 3000}, {"fac_typ", "type", 500},
            {"fac_fimm", "Immat/fourn", 1000}, {"fac_fref", "Ref/fourn", 1200}};
}

// Starts with rowid, then each column field in order; fac_li1_2 is read as an alias of fac_li1, so
// the document grid can show the libellé twice under two names, e.g. "rowid, fac_no, …, fac_li1 AS
// fac_li1_2, fac_typ, …".
QString selectOf(const QList<ui::GridColumn>& columns) {
    QStringList names{"rowid"};
    for (const ui::GridColumn& c : columns)
        names << (c.field == QLatin1String("fac_li1_2") ? QStringLiteral("fac_li1 AS fac_li1_2")
                                                        : c.field);
    return names.join(QStringLiteral(", "));
}

// Base is the palette role behind the cells, so the whole grid body takes the colour; it is used
// for the archive lists.
void tint(QWidget* grid, const QColor& colour) {
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, colour);
    grid->setPalette(p);
}

}  // namespace

T_traimm::T_traimm(shell::AppContext& ctx, UnitBase base, QWidget* parent)
    : ReportWindow(ctx, base == UnitBase::Main ? QStringLiteral("T_traimm")
                                               : QStringLiteral("T_traimmv"),
                   parent),
      base_(base) {
    setWindowTitle(base == UnitBase::Main ? QStringLiteral("Tracabilité d'une immatriculation")
                                          : QStringLiteral("Tracabilité d'une immatriculation virtuelle"));
    build();
    load([this] {
        const auto& s = ctx_.state;
        const QString salesFolder = shell::salesFolder(s);
        // Order matters only for the virtual twin: its unit file is opened last, through
        // openOptional, after the archive.
        if (base_ == UnitBase::Main) units_ = openRequired(s.rep_don, unitFileName(base_));
        sales_ = openRequired(salesFolder, QStringLiteral("vente.mdb"));
        // The archive and the virtual units may be missing: the window goes on without them.
        archive_ = openOptional(stock::unitArchiveFolder(s), QStringLiteral("historic.mdb"));
        if (base_ == UnitBase::Virtual) units_ = openOptional(s.rep_don, unitFileName(base_));
    });
}

void T_traimm::build() {
    auto* layout = new QVBoxLayout(this);
    Frame1 = frame("Frame1", QStringLiteral("Immatriculation à rechercher"), this);
    shell::paintBackground(Frame1, kLightGreen);
    QFont title = Frame1->font();
    title.setPointSizeF(12);
    title.setBold(true);
    Frame1->setFont(title);
    auto* search = new QHBoxLayout;
    QPushButton* Cmdimm = button("Cmdimm", "&Immatriculations", Frame1);
    txtimm = box("txtimm", 8, Frame1);
    lblimm = label("lblimm", QString(), Frame1);
    lblimm->setMinimumWidth(420);
    Frame2 = frame("Frame2", QString(), Frame1);
    shell::paintBackground(Frame2, kLightGreen);
    auto* buttons = new QHBoxLayout(Frame2);
    QPushButton* Cmdannule = button("Cmdannule", "&Annuler", Frame2);
    QPushButton* Cmdvalide = button("Cmdvalide", "&Valider", Frame2);
    buttons->addWidget(Cmdannule);
    buttons->addWidget(Cmdvalide);
    // Children inherit the frame's 12 pt bold title font, so each one is set back to plain 9.75 pt
    // and only the frame title stays large.
    for (QWidget* w : {static_cast<QWidget*>(Cmdimm), static_cast<QWidget*>(txtimm),
                       static_cast<QWidget*>(lblimm), static_cast<QWidget*>(Frame2)}) {
        QFont plain = w->font();
        plain.setPointSizeF(9.75);
        plain.setBold(false);
        w->setFont(plain);
    }
    search->addWidget(Cmdimm);
    search->addWidget(txtimm);
    search->addWidget(lblimm, 1);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(search);
    auto* right = new QHBoxLayout;
    right->addStretch();
    right->addWidget(Frame2);
    frameLayout->addLayout(right);
    // Maximum height keeps the search frame at its natural size; the grids, added with stretch 1,
    // take the rest of the window.
    Frame1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(Frame1, 0, Qt::AlignTop);

    // One callback for both lists: a unit picked among the archived ones fills the search box
    // exactly like a live one.
    const auto pick = [this](const db::Record& unit) { pickUnit(unit); };
    DBGrid1 = grid("DBGrid1", "LES PRODUITS", unitListColumns(), this, pick);
    DBGrid2 = grid("DBGrid2", "LES PRODUITS ARCHIVES", unitListColumns(), this, pick);
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2}) {
        g->setSortOnHeaderClick(true);
        layout->addWidget(g, 1);
    }

    Frame3 = frame("Frame3", QString(), this);
    auto* traces = new QVBoxLayout(Frame3);
    for (const TraceList& list : traceLists()) {
        // strbtrl, the slip table, gets the slip columns and every other table the document
        // columns; cmdvalide_Click makes the same choice, so that its SELECT list matches these
        // columns.
        const auto columns =
            list.table == QLatin1String("strbtrl") ? slipLineColumns() : documentLineColumns();
        ui::BoundGrid* g = grid(list.grid, list.title, columns, Frame3);
        if (list.archive) tint(g, kLightRed);
        // A list without lines leaves its place empty: the others keep theirs.
        QSizePolicy keep = g->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        g->setSizePolicy(keep);
        traceGrids_ << g;
    }
    // Each document kind above its archive: slips, notes, invoices.
    QList<ui::BoundGrid*> byPlace = traceGrids_;
    std::sort(byPlace.begin(), byPlace.end(),
              [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    for (ui::BoundGrid* g : byPlace) traces->addWidget(g, 1);
    layout->addWidget(Frame3, 1);

    onLeave(txtimm, [this] { return txtimm_LostFocus(); });
    onClick(Cmdimm, [this] { Cmdimm_Click(); });
    onClick(Cmdvalide, [this] { cmdvalide_Click(); });
    onClick(Cmdannule, [this] { closeWindow(); });

    // The window opens on the search frame alone, with the focus in the empty box.
    txtimm->clear();
    DBGrid1->hide();
    DBGrid2->hide();
    Frame3->hide();
    setTabOrder(txtimm, Cmdimm);
    setTabOrder(Cmdimm, Cmdvalide);
    setTabOrder(Cmdvalide, Cmdannule);
    resize(900, 620);
    txtimm->setFocus();
}

// An empty box is accepted without any lookup. Databases that are not open are passed as null, and
// the box takes found.box in place of what was typed. An unknown immatriculation is written in the
// label on the main base but raised as a message on the virtual one. It returns true in every
// case.
bool T_traimm::txtimm_LostFocus() {
    if (txtimm->text().isEmpty()) return true;
    const UnitLookUp found =
        lookUpUnit(units_ ? &*units_ : nullptr, archive_ ? &*archive_ : nullptr, txtimm->text(), base_);
    txtimm->setText(found.box);
    if (found.where != UnitLookUp::Where::Nowhere)
        lblimm->setText(found.label);
    else if (base_ == UnitBase::Main)
        lblimm->setText(kUnknownImmatriculation);
    else
        ctx_.messages.inform(kUnknownImmatriculation);
    return true;
}

void T_traimm::Cmdimm_Click() {
    // The search frame gives way to the lists, and it comes back at the end if neither list could
    // be shown, so the window is never left empty.
    Frame1->hide();
    if (units_) {
        DBGrid1->setQuery(units_->handle(), unitListSql());
        DBGrid1->show();
    }
    // The twin lists its virtual units only.
    if (base_ == UnitBase::Main && archive_) {
        DBGrid2->setQuery(archive_->handle(), unitListSql());
        DBGrid2->show();
    }
    if (!DBGrid1->isVisible() && !DBGrid2->isVisible()) Frame1->show();
}

// The picked row gives the immatriculation (imm_art) and its libellé (pro_li1), and the window
// returns to the search view.
void T_traimm::pickUnit(const db::Record& unit) {
    txtimm->setText(unit.text("imm_art"));
    lblimm->setText(unit.text("pro_li1"));
    DBGrid1->hide();
    DBGrid2->hide();
    Frame1->show();
}

void T_traimm::cmdvalide_Click() {
    // The busy cursor is set only for the virtual base and is released when busy goes out of scope
    // at the end of the method.
    std::optional<ui::BusyCursor> busy;
    if (base_ == UnitBase::Virtual) busy.emplace();
    DBGrid1->hide();
    DBGrid2->hide();
    Frame2->hide();
    Frame1->hide();
    // Every trace grid is hidden first, so no list from a former immatriculation stays on screen.
    for (ui::BoundGrid* g : traceGrids_) g->hide();
    const QString imm = txtimm->text();
    setWindowTitle(traceCaption(imm, lblimm->text()));
    const auto& lists = traceLists();
    for (int i = 0; i < traceGrids_.size(); ++i) {
        // Archive lists read historic.mdb and are skipped when it could not be opened; the other
        // lists read vente.mdb.
        db::Database* from = lists[i].archive ? (archive_ ? &*archive_ : nullptr) : &*sales_;
        if (!from) continue;
        ui::BoundGrid* g = traceGrids_[i];
        const auto columns =
            lists[i].table == QLatin1String("strbtrl") ? slipLineColumns() : documentLineColumns();
        // A grid is shown only when its query succeeds and returns at least one line; because the
        // grids keep their size when hidden, the visible ones stay where they are.
        if (g->setQuery(from->handle(), traceSql(lists[i].table, selectOf(columns)), {imm}) &&
            g->queryModel()->rowCount() > 0)
            g->show();
    }
    Frame3->show();
}

}  // namespace borvex::reports
