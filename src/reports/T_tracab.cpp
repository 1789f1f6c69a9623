/*
 * Selects implanted units for traceability by immatriculation, reference, client, patient and a
 * date range. The count and the rows are shown in DBGrid2, and three actions work on them: print
 * the listing, write labels, or copy the selection into the work table after the keep-or-empty
 * question. base_ chooses the window name and the unit file. selection_ holds the validated query
 * that all three actions reuse, so they are reachable only after cmdvalide_Click has shown the
 * action frame. Pick lists take the place of the criteria frame while open.
 */
#include "reports/T_tracab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "reports/labels.h"
#include "reports/listings.h"
#include "reports/work_copy.h"

namespace borvex::reports {

namespace {

// Used by the unit pick list and by the selection grid alike, so DBGrid2 always receives the
// fields selectionColumns names.
constexpr const char* kSelectionColumns = "rowid, pro_ann, imm_art, ref_art, pro_li1, reg_pat, reg_dat";

QList<ui::GridColumn> selectionColumns() {
    return {{"pro_ann", "", 400},           {"imm_art", "Immatriculation", 1200},
            {"ref_art", "Référence", 1500}, {"pro_li1", "Libellé", 3500},
            {"reg_pat", "PATIENT", 2500},   {"reg_dat", "Date", 1100}};
}

}  // namespace

// The base chooses both the window's name and, in load, the unit file opened as units_. main_
// serves articles and clients, and tri_ the work table and labels.
T_tracab::T_tracab(shell::AppContext& ctx, UnitBase base, QWidget* parent)
    : ReportWindow(ctx, base == UnitBase::Main ? QStringLiteral("T_tracab") : QStringLiteral("T_tracabv"),
                   parent),
      base_(base) {
    setWindowTitle(QStringLiteral("Sélection des produits"));
    build();
    load([this] {
        const auto& s = ctx_.state;
        main_ = openRequired(s.rep_don, QStringLiteral("borvex.mdb"));
        units_ = openRequired(s.rep_don, unitFileName(base_));
        tri_ = openRequired(s.rep_tri, QStringLiteral("tri.mdb"));
    });
}

void T_tracab::build() {
    auto* layout = new QVBoxLayout(this);
    Frame0 = new QWidget(this);
    Frame0->setObjectName("Frame0");
    auto* criteria = new QGridLayout(Frame0);

    // The immatriculation and reference groups span both criteria columns; client and patient rows
    // split them between option and box.
    criteria->addWidget(buildImmatriculationGroup(Frame0), 0, 0, 1, 2);
    criteria->addWidget(buildReferenceGroup(Frame0), 1, 0, 1, 2);

    // Client and patient.
    QGroupBox* Frame6 = frame("Frame6", QString(), Frame0);
    auto* f6 = new QVBoxLayout(Frame6);
    f6->addWidget(option("Option3", 0, "Un Client", Frame6));
    f6->addWidget(option("Option3", 1, "Tous les Clients", Frame6));
    Frame7 = frame("Frame7", QString(), Frame0);
    auto* f7 = new QHBoxLayout(Frame7);
    QPushButton* cmdclt = button("cmdclt", "&Client", Frame7);
    txtclt = box("txtclt", 6, Frame7);
    f7->addWidget(cmdclt);
    f7->addWidget(txtclt);
    criteria->addWidget(Frame6, 2, 0);
    criteria->addWidget(Frame7, 2, 1);
    QGroupBox* Frame8 = frame("Frame8", QString(), Frame0);
    auto* f8 = new QVBoxLayout(Frame8);
    f8->addWidget(option("Option4", 0, "Un Patient", Frame8));
    f8->addWidget(option("Option4", 1, "Tous les Patients", Frame8));
    Frame9 = frame("Frame9", QString(), Frame0);
    auto* f9 = new QHBoxLayout(Frame9);
    txtpat = box("txtpat", 30, Frame9);
    f9->addWidget(label({}, "Patient :", Frame9));
    f9->addWidget(txtpat);
    criteria->addWidget(Frame8, 3, 0);
    criteria->addWidget(Frame9, 3, 1);

    // Dates, sort, validation.
    QGroupBox* Frame11 = frame("Frame11", QString(), Frame0);
    auto* f11 = new QGridLayout(Frame11);
    Mskdeb = dateBox("Mskdeb", Frame11);
    Mskfin = dateBox("Mskfin", Frame11);
    f11->addWidget(label({}, "VEUILLEZ  CHOISIR  LES  DATES   :", Frame11), 0, 0, 1, 2);
    f11->addWidget(label({}, "Date début :", Frame11), 1, 0);
    f11->addWidget(Mskdeb, 1, 1);
    f11->addWidget(label({}, "Date fin :", Frame11), 2, 0);
    f11->addWidget(Mskfin, 2, 1);
    QGroupBox* Frame18 = frame("Frame18", "TRI DE LA SELECTION", Frame0);
    auto* f18 = new QVBoxLayout(Frame18);
    f18->addWidget(option("Option12", 0, "Par Référence", Frame18));
    f18->addWidget(option("Option12", 1, "Par Immatriculation", Frame18));
    f18->addWidget(option("Option12", 2, "Par Patient", Frame18));
    QGroupBox* Frame19 = frame("Frame19", QString(), Frame0);
    auto* f19 = new QHBoxLayout(Frame19);
    QPushButton* Cmdvalide = button("Cmdvalide", "&Valider", Frame19);
    QPushButton* Cmdannule = button("Cmdannule", "&Annuler", Frame19);
    f19->addWidget(Cmdvalide);
    f19->addWidget(Cmdannule);
    criteria->addWidget(Frame11, 0, 2, 2, 1);
    criteria->addWidget(Frame18, 2, 2, 1, 1);
    criteria->addWidget(Frame19, 3, 2);
    layout->addWidget(Frame0);

    // The action frame, the keep-or-empty question and the count.
    Frame20 = frame("Frame20", QString(), this);
    auto* f20 = new QHBoxLayout(Frame20);
    QPushButton* Cmdetiq = button("Cmdetiq", "&Génération étiquettes", Frame20);
    Cmdfic = button("Cmdfic", "&Génération  d'un fichier", Frame20);
    Cmdimp = button("Cmdimp", "&Editer", Frame20);
    Cmdquitte = button("Cmdquitte", "&Quitter", Frame20);
    for (QPushButton* b : {Cmdetiq, Cmdfic, Cmdimp, Cmdquitte}) f20->addWidget(b);
    buildKeepQuestion(this);
    Label17 = label("Label17", QString(), this);
    auto* actions = new QHBoxLayout;
    actions->addWidget(Frame20);
    actions->addWidget(Frame16);
    actions->addWidget(Label17, 1);
    layout->addLayout(actions);

    // The grids take the place of the criteria.
    DBGrid1 = grid("DBGrid1", QString(), articleColumns(), this, [this](const db::Record& r) {
        pickReference(r);
        backToCriteria(DBGrid1);
    });
    DBGrid2 = grid("DBGrid2", QString(), selectionColumns(), this,
                   [this](const db::Record& r) { pickUnit(r); });
    DBGrid3 = grid("DBGrid3", QString(),
                   {{"clt_cod", "Code ", 800}, {"clt_nom", "Nom", 3000}, {"clt_l5", "Ville", 2500}},
                   this, [this](const db::Record& r) { pickClient(r); });
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid3}) layout->addWidget(g, 1);

    for (const char* group : {"Option3", "Option4"}) {
        for (int i = 0; i < 2; ++i) {
            auto* o = findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(group).arg(i));
            // The group name is copied into the lambda because group points into a list that ends
            // with the loop. The inner [&] capture is used only while guarded runs it.
            connect(o, &QRadioButton::clicked, this, [this, g = QString(group)] {
                guarded([&] { g == "Option3" ? Option3_Click() : Option4_Click(); });
            });
        }
    }
    onClick(Cmdvalide, [this] { cmdvalide_Click(); });
    onClick(Cmdannule, [this] { closeWindow(); });
    onClick(Cmdquitte, [this] { closeWindow(); });
    onClick(buttonNamed("Cmddebimm"), [this] { openUnitPicker("DEBIMM"); });
    onClick(buttonNamed("Cmdfinimm"), [this] { openUnitPicker("FINIMM"); });
    onClick(buttonNamed("Cmdref"), [this] { openArticlePicker("REF1"); });
    onClick(buttonNamed("cmddebref"), [this] { openArticlePicker("REFD"); });
    onClick(buttonNamed("cmdfinref"), [this] { openArticlePicker("REFF"); });
    // Clients come from main_ in rowid order, and the grid is shown whatever setQuery returns.
    onClick(cmdclt, [this] {
        DBGrid3->setQuery(main_->handle(),
                          "SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient ORDER BY rowid");
        Frame0->hide();
        DBGrid3->show();
    });
    // Cmdfic only asks whether to keep or empty the work table; the copy itself runs in
    // Cmdok_Click.
    onClick(Cmdfic, [this] { askKeep(); });
    onClick(Cmdok, [this] { Cmdok_Click(); });
    onClick(Cmdimp, [this] { Cmdimp_Click(); });
    onClick(Cmdetiq, [this] { Cmdetiq_Click(); });

    // Defaults: all clients, all patients, and the sort by patient (Option12 index 2); with "all"
    // checked, the client and patient boxes stay hidden.
    check("Option3", 1);
    check("Option4", 1);
    check("Option12", 2);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame7, Frame9, Frame16,
                                                      Frame20, DBGrid1, DBGrid2, DBGrid3})
        w->hide();
    resize(900, 560);
}

// The box is cleared on every click, so switching to all clients drops a code typed earlier. With
// one client it takes the focus.
void T_tracab::Option3_Click() {
    const bool one = checkedIndex("Option3", 2) == 0;
    Frame7->setVisible(one);
    txtclt->clear();
    if (one) txtclt->setFocus();
}

void T_tracab::Option4_Click() {
    const bool one = checkedIndex("Option4", 2) == 0;
    Frame9->setVisible(one);
    txtpat->clear();
    if (one) txtpat->setFocus();
}

void T_tracab::openUnitPicker(const QString& mode) {
    mode_choix = mode;
    // The picker lists every unit; the selection counted stays what the buttons work on.
    DBGrid2->setQuery(units_->handle(),
                      QStringLiteral("SELECT %1 FROM strproduit ORDER BY pro_ann, imm_art, rowid")
                          .arg(kSelectionColumns));
    Frame0->hide();
    DBGrid2->show();
}

void T_tracab::openArticlePicker(const QString& mode) {
    mode_choix = mode;
    DBGrid1->setQuery(main_->handle(), kArticlePickerSql);
    Frame0->hide();
    DBGrid1->show();
}

void T_tracab::backToCriteria(QWidget* grid) {
    grid->hide();
    Frame0->show();
}

// The pick list replaced DBGrid2's query with every unit; once a selection exists, it is put back
// so the grid again shows what the actions work on.
void T_tracab::pickUnit(const db::Record& unit) {
    pickImmatriculation(unit);
    backToCriteria(DBGrid2);
    if (selection_)
        DBGrid2->setQuery(units_->handle(), selection_->sql(kSelectionColumns), selection_->params);
}

void T_tracab::pickClient(const db::Record& client) {
    txtclt->setText(client.text("clt_cod"));
    backToCriteria(DBGrid3);
}

void T_tracab::cmdvalide_Click() {
    ImplantedCriteria c;
    c.txtdebimm = txtdebimm->text();
    c.txtfinimm = txtfinimm->text();
    c.txtref = txtref->text();
    c.txtdebref = txtdebref->text();
    c.txtfinref = txtfinref->text();
    c.txtclt = txtclt->text();
    c.txtpat = txtpat->text();
    c.Mskdeb = Mskdeb->value();
    c.Mskfin = Mskfin->value();
    c.Option12 = checkedIndex("Option12", 3);
    const ImplantedSelection s = buildImplantedSelection(c);
    // The builder's client and patient values are written back before the refusal test, so the
    // boxes show what was checked.
    txtclt->setText(s.txtclt);
    txtpat->setText(s.txtpat);
    if (s.refusal) {
        ctx_.messages.inform(*s.refusal);
        Mskdeb->setFocus();
        return;
    }
    const int count = countUnits(*units_, s.query);
    // An empty selection closes the window after its message.
    if (count == 0) {
        ctx_.messages.inform(kNoUnitFound);
        closeWindow();
        return;
    }
    // selection_ and txt_sel are set only for a non-empty selection, so the actions that use them
    // always have one.
    selection_ = s.query;
    txt_sel = s.txt_sel;
    Frame0->hide();
    Frame20->show();
    Label17->setText(selectionCountText(count));
    DBGrid1->hide();
    DBGrid3->hide();
    DBGrid2->setQuery(units_->handle(), selection_->sql(kSelectionColumns), selection_->params);
    DBGrid2->show();
}

void T_tracab::Cmdok_Click() {
    {
        ui::BusyCursor busy;
        // The selection is read from the unit file at its path and copied into the work table of
        // tri_.
        copyToWorkTable(*tri_, emptyWorkTable(),
                        {{units_->path(), *selection_, implantedCopyColumns()}});
    }
    // The keep question and the file button disappear, so the file is generated once. Focus moves
    // to Cmdimp only while printing is still available.
    Frame16->hide();
    Cmdfic->hide();
    if (Cmdimp->isVisible()) Cmdimp->setFocus();
}

void T_tracab::Cmdimp_Click() {
    const QVector<db::Record> units =
        selectUnits(*units_, *selection_, "rowid, pro_ann, imm_art, ref_art, pro_li1, reg_pat, reg_dat");
    // The rows are read again from selection_; Label17 then shows the row count and the pages at
    // kUnitsPerPage rows each.
    Label17->setText(printCountText(units.size(), pageCount(units.size(), kUnitsPerPage)));
    const bool printed = printListing(ctx_, this, QStringLiteral("TRACABILITE"), [&](print::Printer& p) {
        printImplantedListing(p, units, txt_sel, ctx_.state.nom_soc);
    });
    if (!printed) {
        // A cancelled dialog or a failed print closes the window.
        closeWindow();
        return;
    }
    // A successful print hides Cmdimp, so the listing prints once; focus passes to Cmdfic if the
    // file has not been generated.
    Cmdimp->hide();
    if (Cmdfic->isVisible()) Cmdfic->setFocus();
}

void T_tracab::Cmdetiq_Click() {
    // The erase question comes before any writing and is passed to writeLabels as its erase flag.
    const bool erase = ctx_.messages.ask(kEraseLabelsQuestion, ui::Icon::Question);
    {
        ui::BusyCursor busy;
        // Label rules depend on the installation and on whether the units come from the virtual
        // base.
        writeLabels(*tri_, *main_, erase,
                    {{&*units_, *selection_,
                      labelRules(LabelCaller::Traceability, ctx_.state.cod_inst,
                                 base_ == UnitBase::Virtual)}},
                    ctx_.state.mon_soc);
    }
    // The normal cursor is restored explicitly before the text-file question is asked.
    ui::restoreNormalCursor();
    if (ctx_.messages.ask(kTextFileQuestion, ui::Icon::Question)) exportEtiqFile(ctx_, *tri_);
    // Writing labels also withdraws the file generation offer, as Cmdok_Click does.
    Frame16->hide();
    Cmdfic->hide();
    if (Cmdimp->isVisible()) Cmdimp->setFocus();
}

}  // namespace borvex::reports
