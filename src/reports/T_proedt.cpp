/*
 * A window that selects units by many criteria and then works on the selection. build lays out the
 * criteria frame (Frame0), the action buttons and several hidden picker grids; a picker replaces
 * Frame0 until a row is chosen. cmdvalide_Click gathers the criteria, builds a selection and
 * counts matching units in borvex.mdb and virtuel.mdb. Cmdok_Click then copies the matching rows
 * into the tri.mdb work table that DBGrid2 shows. The outputs (listing, labels, expiry stamps,
 * removal and corrections) read selection_ or the work table, so they come after a validation.
 * virtualRows_ records which work-table rowids came from virtuel.mdb, so stamping and removal
 * leave those rows alone.
 */
#include "reports/T_proedt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/os/settings.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "reports/implanted_selection.h"
#include "reports/labels.h"
#include "reports/listings.h"
#include "reports/product_actions.h"
#include "stock/stock_entry_screen.h"

namespace borvex::reports {

namespace {

// The immatriculation picker reads all of strproduit in borvex.mdb. It selects the same fields as
// unitGridColumns because DBGrid2 shows both this picker and the work table.
constexpr const char* kUnitPickerSql =
    "SELECT rowid, pro_ann, imm_art, ref_art, lot_art, fou_cde, fou_imm, num_dep, tes_vte, "
    "num_vte, dat_vte, dat_per, pro_li1, reg_pat, clt_vte FROM strproduit "
    "ORDER BY pro_ann, imm_art, rowid";
// The parameter pickers bind the code kind to the placeholder: "D" for depots, "B" for depot
// families, and causeKind() for non-conformity causes.
constexpr const char* kParamSql =
    "SELECT rowid, num_par, lib_par FROM strparam WHERE cod_par = ? ORDER BY rowid";

QList<ui::GridColumn> unitGridColumns() {
    return {{"pro_ann", "", 400},           {"imm_art", "Immatriculation", 1200},
            {"ref_art", "Référence", 1500}, {"lot_art", "N° Lot", 1200},
            {"fou_cde", "Fournis", 800},    {"fou_imm", "Immat Fournisseur", 1300},
            {"num_dep", "dépôt", 600},      {"tes_vte", "vendu", 600},
            {"num_vte", "N° Pièce", 900},   {"dat_vte", "Date Pièce", 1100},
            {"dat_per", "Péremption", 1000}, {"pro_li1", "Libellé", 3500},
            {"reg_pat", "Patient", 2000},   {"clt_vte", "Client", 800}};
}

QList<ui::GridColumn> paramColumns() {
    return {{"num_par", "Code ", 800}, {"lib_par", "Libellé", 3500}};
}

// A row of a criteria frame: its caption and its box.
void row(QGridLayout* grid, int r, QWidget* caption, QWidget* field, int column = 0) {
    grid->addWidget(caption, r, column);
    grid->addWidget(field, r, column + 1);
}

}  // namespace

T_proedt::T_proedt(shell::AppContext& ctx, QWidget* parent)
    : ReportWindow(ctx, QStringLiteral("T_proedt"), parent), inst_(ctx.state.cod_inst) {
    setWindowTitle(QStringLiteral("Sélection des produits"));
    build();
    load([this] {
        const auto& s = ctx_.state;
        main_ = openRequired(s.rep_don, QStringLiteral("borvex.mdb"));
        tri_ = openRequired(s.rep_tri, QStringLiteral("tri.mdb"));
        // KA adds its virtual units; without the file the listing works on the others.
        if (inst_ == QLatin1String("KA"))
            virtual_ = openOptional(s.rep_don, QStringLiteral("virtuel.mdb"));
    });
}

void T_proedt::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildCriteria());
    buildActions(layout);
    buildGrids(layout);
    // connectCriteria finds buttons and radio buttons by object name and opens the grids, so it
    // must run after all three builders. showByInstallation touches widgets from all of them and
    // comes last.
    connectCriteria();
    showByInstallation();
    resize(1100, 720);
}

QWidget* T_proedt::buildCriteria() {
    Frame0 = new QWidget(this);
    Frame0->setObjectName("Frame0");
    auto* columns = new QGridLayout(Frame0);
    columns->setContentsMargins(0, 0, 0, 0);

    QGroupBox* Frame1 = buildImmatriculationGroup(Frame0);
    QGroupBox* Frame3 = buildReferenceGroup(Frame0);

    // Delivery and follow-up.
    QGroupBox* Frame6 = frame("Frame6", "Livraison", Frame0);
    auto* f6 = new QGridLayout(Frame6);
    Txtfoucde = box("Txtfoucde", 6, Frame6);
    Txtnumliv = box("Txtnumliv", 10, Frame6);
    mskdatliv = dateBox("mskdatliv", Frame6);
    mskdatdlv = dateBox("mskdatdlv", Frame6);
    row(f6, 0, label({}, "Fournisseur", Frame6), Txtfoucde);
    row(f6, 1, label({}, "N° Bon Livraison ", Frame6), Txtnumliv);
    row(f6, 2, label({}, "Date Livraison", Frame6), mskdatliv);
    row(f6, 3, label({}, "Date Livraison prévue", Frame6), mskdatdlv);
    QGroupBox* Frame7 = frame("Frame7", "Suivi des Produits", Frame0);
    auto* f7 = new QGridLayout(Frame7);
    txtregpat = box("txtregpat", 30, Frame7);
    txtnumvteb = box("txtnumvteb", 6, Frame7);
    txtnumvtel = box("txtnumvtel", 6, Frame7);
    txtnumvtef = box("txtnumvtef", 6, Frame7);
    txtdatf = box("txtdatf", 4, Frame7);
    row(f7, 0, label({}, "Nom Patient", Frame7), txtregpat);
    row(f7, 1, label({}, "N° Bon Transfert", Frame7), txtnumvteb);
    row(f7, 2, label({}, "N° Bon Livraison", Frame7), txtnumvtel);
    row(f7, 3, label({}, "N° Facture", Frame7), txtnumvtef);
    row(f7, 4, label({}, "Année Document", Frame7), txtdatf);
    f7->addWidget(option("Option3", 0, "Vendu (O)", Frame7), 0, 2);
    f7->addWidget(option("Option3", 1, "Non Vendu (N)", Frame7), 1, 2);
    f7->addWidget(option("Option3", 2, "Livré (L)", Frame7), 2, 2);
    f7->addWidget(option("Option3", 3, "Tous types", Frame7), 3, 2);

    // Unit type, with the detail of each type and the conformity.
    QGroupBox* Frame10 = frame("Frame10", "Type des Produits", Frame0);
    auto* f10 = new QGridLayout(Frame10);
    f10->addWidget(option("Option4", 0, "Tous Types", Frame10), 0, 0);
    f10->addWidget(option("Option4", 1, "Fabriqué", Frame10), 1, 0);
    f10->addWidget(option("Option4", 2, "Négoce", Frame10), 2, 0);
    f10->addWidget(option("Option4", 3, "Greffon", Frame10), 3, 0);
    // The Fabriqué, Négoce and Greffon detail frames, and the conformity frame, are hidden by
    // showByInstallation. Option4_Click shows the one matching the chosen type.
    Frame11 = frame("Frame11", "Fabriqué", Frame10);
    auto* f11 = new QGridLayout(Frame11);
    Txtinocer = box("Txtinocer", 10, Frame11);
    Txtpeecer = box("Txtpeecer", 10, Frame11);
    Txtregart = box("Txtregart", 10, Frame11);
    Txtnofart = box("Txtnofart", 10, Frame11);
    row(f11, 0, label({}, "Certif. Matière 1", Frame11), Txtinocer);
    row(f11, 1, label({}, "Certif. Matière 2", Frame11), Txtpeecer);
    row(f11, 2, label({}, "Regroupement", Frame11), Txtregart);
    row(f11, 3, label({}, "N° Ordre Fabrication", Frame11), Txtnofart);
    Frame13 = frame("Frame13", "Négoce", Frame10);
    auto* f13 = new QGridLayout(Frame13);
    Txtlotart = box("Txtlotart", 20, Frame13);
    row(f13, 0, label({}, "N° Lot", Frame13), Txtlotart);
    Frame12 = frame("Frame12", "Greffon", Frame10);
    auto* f12 = new QGridLayout(Frame12);
    Txtinocerg = box("Txtinocerg", 10, Frame12);
    txtceecerg = box("txtceecerg", 10, Frame12);
    Mskregartg = dateBox("Mskregartg", Frame12);
    row(f12, 0, label({}, "N° Donneur", Frame12), Txtinocerg);
    row(f12, 1, label({}, "N° Tissu", Frame12), txtceecerg);
    row(f12, 2, label({}, "Regroupement", Frame12), Mskregartg);
    Frame14 = frame("Frame14", "Conformité", Frame10);
    auto* f14 = new QGridLayout(Frame14);
    f14->addWidget(option("Option5", 0, "conforme et non-conforme", Frame14), 0, 0);
    f14->addWidget(option("Option5", 1, "conforme", Frame14), 1, 0);
    f14->addWidget(option("Option5", 2, "dérogé", Frame14), 2, 0);
    f14->addWidget(option("Option5", 3, "retouché", Frame14), 3, 0);
    f14->addWidget(option("Option5", 4, "rebuté", Frame14), 4, 0);
    Frame15 = frame("Frame15", QString(), Frame14);
    auto* f15 = new QGridLayout(Frame15);
    txtfabcau = box("txtfabcau", 3, Frame15);
    lblfabcau = label("lblfabcau", QString(), Frame15);
    // No pointer to this button is kept; connectCriteria finds it by its object name "Cmdfabcau".
    f15->addWidget(button("Cmdfabcau", "&Cause de non conformité", Frame15), 0, 0);
    f15->addWidget(txtfabcau, 0, 1);
    f15->addWidget(lblfabcau, 1, 0, 1, 2);
    f14->addWidget(Frame15, 0, 1, 5, 1);
    f10->addWidget(Frame11, 0, 1, 4, 1);
    f10->addWidget(Frame13, 0, 2, 4, 1);
    f10->addWidget(Frame12, 0, 3, 4, 1);
    f10->addWidget(Frame14, 0, 4, 4, 1);
    txtnumconf = box("txtnumconf", 13, Frame10);
    Label27 = label("Label27", "N° Conformite", Frame10);
    f10->addWidget(Label27, 4, 0);
    f10->addWidget(txtnumconf, 4, 1);

    // Sterilisation, expiry, entry date, depot and family.
    QGroupBox* Frame17 = frame("Frame17", QString(), Frame0);
    auto* f17 = new QGridLayout(Frame17);
    txtnumste = box("txtnumste", 10, Frame17);
    // The expiry criterion is a plain box, not a date box. Its text is managed by expiryOnFocus
    // and expiryOnLeave, and compared to kEmptyExpiry to know whether the criterion is in use.
    mskdatper = box("mskdatper", 7, Frame17);
    txtindste = box("txtindste", 1, Frame17);
    Label25 = label("Label25", "indice", Frame17);
    row(f17, 0, label({}, "N° Stérilisation :", Frame17), txtnumste);
    row(f17, 1, label({}, "date péremption <=", Frame17), mskdatper);
    row(f17, 2, Label25, txtindste);
    QGroupBox* Frame23 = frame("Frame23", "date de saisie", Frame0);
    auto* f23 = new QGridLayout(Frame23);
    txtdatcre = box("txtdatcre", 8, Frame23);
    row(f23, 0, txtdatcre, label({}, "AAAAMMJJ", Frame23));
    QGroupBox* depots = frame("FrameDepot", QString(), Frame0);
    auto* fd = new QGridLayout(depots);
    txtnumdep = box("txtnumdep", 0, depots);
    txtnumdep->setMaximumWidth(60);
    lblnumdep = label("lblnumdep", QString(), depots);
    txtfamd = box("txtfamd", 0, depots);
    cmdfamd = button("cmdfamd", "Famille dépôt", depots);
    lblfamd = label("lblfamd", QString(), depots);
    // The depot button, like Cmdfabcau, is reached later only through findChild("cmdnumdep").
    fd->addWidget(button("cmdnumdep", "dépôt", depots), 0, 0);
    fd->addWidget(txtnumdep, 0, 1);
    fd->addWidget(lblnumdep, 0, 2);
    fd->addWidget(cmdfamd, 1, 0);
    fd->addWidget(lblfamd, 1, 2);

    // TIPS / LPP and the sort.
    QGroupBox* Frame21 = frame("Frame21", "Sélection TIPS / LPP", Frame0);
    auto* f21 = new QGridLayout(Frame21);
    f21->addWidget(option("Option7", 0, "Un code T.I.P.S.", Frame21), 0, 0);
    f21->addWidget(option("Option7", 1, "Tous les  T.I.P.S.", Frame21), 1, 0);
    f21->addWidget(option("Option7", 2, "Un code LPP", Frame21), 2, 0);
    f21->addWidget(option("Option7", 3, "Tous les LPP", Frame21), 3, 0);
    Frame22 = frame("Frame22", QString(), Frame21);
    auto* f22 = new QGridLayout(Frame22);
    txttip = box("txttip", 21, Frame22);
    txtlpp = box("txtlpp", 7, Frame22);
    Cmdtips = button("Cmdtips", "T.I.P.S.", Frame22);
    cmdlpp = button("cmdlpp", "LPP", Frame22);
    Label23 = label("Label23", QString(), Frame22);
    row(f22, 0, Cmdtips, txttip);
    row(f22, 1, cmdlpp, txtlpp);
    f22->addWidget(Label23, 2, 0, 1, 2);
    f21->addWidget(Frame22, 0, 1, 4, 1);
    QGroupBox* Frame18 = frame("Frame18", "TRI DE LA SELECTION", Frame0);
    auto* f18 = new QVBoxLayout(Frame18);
    f18->addWidget(option("Option12", 0, "Par Référence", Frame18));
    f18->addWidget(option("Option12", 1, "Par Immatriculation", Frame18));
    f18->addWidget(option("Option12", 2, "Par Client/N° lot/Référence", Frame18));
    f18->addWidget(option("Option12", 3, "Par Immat Fournisseurs", Frame18));
    QGroupBox* Frame19 = frame("Frame19", QString(), Frame0);
    auto* f19 = new QVBoxLayout(Frame19);
    f19->addWidget(button("cmdvalide", "&Valider", Frame19));
    f19->addWidget(button("cmdannule", "&Annuler", Frame19));

    // Four grid columns: the three criteria columns on the left, with the sort choice and the
    // Valider/Annuler buttons stacked in column 3.
    columns->addWidget(Frame1, 0, 0);
    columns->addWidget(Frame3, 0, 1, 1, 2);
    columns->addWidget(Frame6, 1, 0);
    columns->addWidget(Frame7, 1, 1, 1, 2);
    columns->addWidget(Frame10, 2, 0, 1, 3);
    columns->addWidget(Frame17, 3, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(Frame23);
    middle->addWidget(depots);
    columns->addLayout(middle, 3, 1);
    columns->addWidget(Frame21, 3, 2);
    columns->addWidget(Frame18, 0, 3, 2, 1);
    columns->addWidget(Frame19, 2, 3, 2, 1);
    return Frame0;
}

void T_proedt::buildActions(QBoxLayout* layout) {
    // The selection/relaunch date pair used by cmdperok_Click to stamp the work units. It is shown
    // at start only for KB and reopened by cmdperime_Click.
    Frame24 = frame("Frame24", "date de sélection       /      date de relance", this);
    auto* f24 = new QHBoxLayout(Frame24);
    txtdatsel = box("txtdatsel", 8, Frame24);
    txtdatrel = box("txtdatrel", 8, Frame24);
    cmdperok = button("cmdperok", "&Ok", Frame24);
    cmdperabd = button("cmdperabd", "&Abandon", Frame24);
    for (QWidget* w : std::initializer_list<QWidget*>{txtdatsel, txtdatrel, cmdperok, cmdperabd})
        f24->addWidget(w);
    f24->addWidget(label({}, "AAAAMMJJ", Frame24));
    f24->addStretch();
    layout->addWidget(Frame24);

    Frame20 = frame("Frame20", QString(), this);
    auto* f20 = new QHBoxLayout(Frame20);
    cmdsupp = button("cmdsupp", "&Suppression", Frame20);
    cmdperime = button("cmdperime", "enreg. &Périmés", Frame20);
    Cmdetiq = button("Cmdetiq", "&Génération étiquettes", Frame20);
    Cmdfic = button("Cmdfic", "&Génération  d'un fichier", Frame20);
    Cmdimp = button("Cmdimp", "&Editer", Frame20);
    Cmdquitte = button("Cmdquitte", "&Quitter", Frame20);
    for (QPushButton* b : {cmdsupp, cmdperime, Cmdetiq, Cmdfic, Cmdimp, Cmdquitte}) f20->addWidget(b);
    buildKeepQuestion(this);
    cmdmaj001 = button("cmdmaj001", "Mise à Jour 001", this);
    cmdinv = button("cmdinv", "Retour 001", this);
    cmdkl = button("cmdkl", "Mise à Jour VELDANOR", this);
    Label17 = label("Label17", QString(), this);
    auto* actions = new QHBoxLayout;
    actions->addWidget(Frame20);
    actions->addWidget(Frame16);
    for (QPushButton* b : {cmdmaj001, cmdinv, cmdkl}) actions->addWidget(b);
    actions->addWidget(Label17, 1);
    layout->addLayout(actions);

    onClick(Cmdquitte, [this] { closeWindow(); });
    onClick(Cmdfic, [this] { askKeep(); });
    onClick(Cmdok, [this] { Cmdok_Click(); });
    onClick(Cmdimp, [this] { Cmdimp_Click(); });
    onClick(Cmdetiq, [this] { Cmdetiq_Click(); });
    onClick(cmdperime, [this] { cmdperime_Click(); });
    onClick(cmdperok, [this] { cmdperok_Click(); });
    // Abandon only hides the frame; nothing is written.
    onClick(cmdperabd, [this] { Frame24->hide(); });
    onClick(cmdsupp, [this] { cmdsupp_Click(); });
    onClick(cmdmaj001, [this] { correction_Click(Correction::Maj001, cmdmaj001); });
    onClick(cmdinv, [this] { correction_Click(Correction::Inv, cmdinv); });
    onClick(cmdkl, [this] { correction_Click(Correction::Kl, cmdkl); });
}

void T_proedt::buildGrids(QBoxLayout* layout) {
    // The three reference buttons share this grid and differ only by the mode that openPicker
    // stores ("REF1", "REFD" or "REFF").
    DBGrid1 = grid("DBGrid1", QString(), articleColumns(), this, [this](const db::Record& r) {
        pickReference(r);
        closePicker(DBGrid1);
    });
    // DBGrid2 plays two parts: the immatriculation picker over strproduit, and the work-table
    // view. Closing the picker and rebinding the grid are left to pickUnit.
    DBGrid2 = grid("DBGrid2", QString(), unitGridColumns(), this,
                   [this](const db::Record& r) { pickUnit(r); });
    DBGrid3 = grid("DBGrid3", "LES DEPOTS", paramColumns(), this, [this](const db::Record& r) {
        txtnumdep->setText(r.text("num_par"));
        lblnumdep->setText(r.text("lib_par"));
        closePicker(DBGrid3);
    });
    // Only the depot picker re-sorts when a column header is clicked.
    DBGrid3->setSortOnHeaderClick(true);
    DBGrid6 = grid("DBGrid6", "LES DEPOTS", paramColumns(), this, [this](const db::Record& r) {
        txtfamd->setText(r.text("num_par"));
        lblfamd->setText(r.text("lib_par"));
        closePicker(DBGrid6);
    });
    DBGrid4 = grid("DBGrid4", QString(), paramColumns(), this, [this](const db::Record& r) {
        txtfabcau->setText(r.text("num_par"));
        lblfabcau->setText(r.text("lib_par"));
        closePicker(DBGrid4);
    });
    DBGrid5 = grid("DBGrid5", QString(),
                   {{"cod_tips", "Code T.I.PS.", 1500}, {"lib_tips", "Libellé  du T.I.PS.", 5000}},
                   this, [this](const db::Record& r) {
                       txttip->setText(r.text("cod_tips"));
                       Label23->setText(r.text("lib_tips"));
                       closePicker(DBGrid5);
                   });
    DBGrid9 = grid("DBGrid9", QString(),
                   {{"lpp_code", "Code LPP", 1000},
                    {"lpp_tips", "Code TIPS", 1500},
                    {"lpp_lib", "Libellé   du  LPP", 5000}},
                   this, [this](const db::Record& r) {
                       txtlpp->setText(r.text("lpp_code"));
                       Label23->setText(r.text("lpp_tips"));  // the TIPS code of the LPP code
                       closePicker(DBGrid9);
                   });
    // Every grid starts hidden; openPicker shows one at a time in place of Frame0.
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid6, DBGrid4, DBGrid5, DBGrid9}) {
        layout->addWidget(g, 1);
        g->hide();
    }
}

void T_proedt::connectCriteria() {
    // Each radio button is looked up by the object name "<group>_<index>", for example
    // "Option4_0". Its handler runs through guarded, so a failure is reported rather than escaping
    // the slot.
    const auto onOptions = [this](const QString& group, int count, std::function<void()> handler) {
        for (int i = 0; i < count; ++i) {
            auto* o = findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(group).arg(i));
            connect(o, &QRadioButton::clicked, this, [this, handler] { guarded(handler); });
        }
    };
    onOptions("Option4", 4, [this] { Option4_Click(); });
    onOptions("Option5", 5, [this] { Option5_Click(); });
    onOptions("Option7", 4, [this] { Option7_Click(); });
    const auto clicked = [this](const char* name, std::function<void()> handler) {
        onClick(findChild<QPushButton*>(name), std::move(handler));
    };
    clicked("cmdvalide", [this] { cmdvalide_Click(); });
    clicked("cmdannule", [this] { closeWindow(); });
    // Both immatriculation bounds use the same grid and query and are told apart by the mode
    // "DEBIMM" or "FINIMM".
    clicked("Cmddebimm", [this] { openPicker(DBGrid2, *main_, kUnitPickerSql, {}, "DEBIMM"); });
    clicked("Cmdfinimm", [this] { openPicker(DBGrid2, *main_, kUnitPickerSql, {}, "FINIMM"); });
    clicked("Cmdref", [this] { openPicker(DBGrid1, *main_, kArticlePickerSql, {}, "REF1"); });
    clicked("cmddebref", [this] { openPicker(DBGrid1, *main_, kArticlePickerSql, {}, "REFD"); });
    clicked("cmdfinref", [this] { openPicker(DBGrid1, *main_, kArticlePickerSql, {}, "REFF"); });
    clicked("cmdnumdep", [this] { openPicker(DBGrid3, *main_, kParamSql, {"D"}); });
    clicked("cmdfamd", [this] { openPicker(DBGrid6, *main_, kParamSql, {"B"}); });
    // causeKind() is read at click time, so the cause list follows the conformity option currently
    // checked.
    clicked("Cmdfabcau", [this] { openPicker(DBGrid4, *main_, kParamSql, {causeKind()}); });
    clicked("Cmdtips", [this] {
        openPicker(DBGrid5, *main_, "SELECT rowid, cod_tips, lib_tips FROM strpartips ORDER BY rowid");
    });
    clicked("cmdlpp", [this] {
        openPicker(DBGrid9, *main_, "SELECT rowid, lpp_code, lpp_tips, lpp_lib FROM strlpp ORDER BY rowid");
    });

    // The supplier code and the three document numbers are padded to six digits on leave and never
    // refused.
    for (QLineEdit* b : {Txtfoucde, txtnumvteb, txtnumvtel, txtnumvtef})
        onLeave(b, [b] {
            b->setText(sixDigits(b->text()));
            return true;
        });
    onLeave(txtdatf, [this] {
        txtdatf->setText(yearBox(txtdatf->text()));
        return true;
    });
    onLeave(txtnumdep, [this] { return txtnumdep_LostFocus(); });
    onLeave(txtfabcau, [this] { return txtfabcau_LostFocus(); });
    // When expiryOnLeave refuses the text, the corrected text is still put back, the user is told,
    // and false is returned to refuse the leave.
    onLeave(mskdatper, [this] {
        const ExpiryCheck c = expiryOnLeave(mskdatper->text());
        mskdatper->setText(c.box);
        if (!c.refused) return true;
        ctx_.messages.inform(kExpiryRefused);
        return false;
    });
    // The filter is installed only on mskdatper, and eventFilter tests watched before acting.
    mskdatper->installEventFilter(this);
}

bool T_proedt::eventFilter(QObject* watched, QEvent* event) {
    // Entering the expiry box switches the criterion on ("00/2999": every unit with an expiry).
    if (watched == mskdatper && event->type() == QEvent::FocusIn)
        mskdatper->setText(expiryOnFocus(mskdatper->text()));
    return ReportWindow::eventFilter(watched, event);
}

void T_proedt::showByInstallation() {
    // Defaults: all sale states, all unit types, all conformity states, all LPP codes, and a sort
    // by client, lot and reference, with the expiry criterion off.
    check("Option3", 3);
    check("Option4", 0);
    check("Option5", 0);
    check("Option7", 3);
    check("Option12", 2);
    mskdatper->setText(kEmptyExpiry);
    // Removal needs both the installation code and cod_acc to be KA.
    const bool removal = inst_ == QLatin1String("KA") && ctx_.state.cod_acc == QLatin1String("KA");
    const bool conformity = shell::oneOf(inst_, {"KJ", "KB", "KF"});
    const bool kb = inst_ == QLatin1String("KB");
    cmdsupp->setVisible(removal);
    for (QWidget* w : std::initializer_list<QWidget*>{txtindste, Label25, txtnumconf, Label27, cmdfamd})
        w->setVisible(conformity);
    Frame24->setVisible(kb);
    cmdperime->setVisible(kb);
    // Hidden for every installation. Frame20 is shown by cmdvalide_Click, and the correction
    // buttons only when correctionFor picks them.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmdperok, cmdperabd, txtfamd, Frame11, Frame12, Frame13, Frame14,
             Frame15, Frame16, Frame22, Frame20, cmdmaj001, cmdinv, cmdkl})
        w->hide();
}

// ---- Criteria ----

void T_proedt::Option4_Click() {
    // For example, choosing Négoce (2) shows Frame13 only, empties the Fabriqué and Greffon boxes,
    // and puts focus on Txtlotart. Type 0 hides all four detail frames and empties every box.
    const int type = checkedIndex("Option4", 4);
    Frame11->setVisible(type == 1);
    Frame14->setVisible(type == 1);
    Frame13->setVisible(type == 2);
    Frame12->setVisible(type == 3);
    // Each type keeps its own boxes and empties the others'.
    if (type != 1)
        for (QLineEdit* b : {Txtinocer, Txtpeecer, Txtregart, Txtnofart}) b->clear();
    if (type != 2) Txtlotart->clear();
    if (type != 3) {
        Txtinocerg->clear();
        txtceecerg->clear();
        // The graft grouping is a date box, so it is reset to the empty date mask rather than
        // cleared.
        Mskregartg->setValue(text::kEmptyDateMask);
    }
    if (type == 1) Txtinocer->setFocus();
    if (type == 2) Txtlotart->setFocus();
    if (type == 3) Txtinocerg->setFocus();
}

void T_proedt::Option5_Click() {
    // Only dérogé, retouché and rebuté (indexes 2 to 4) take a cause. The first two choices hide
    // the cause frame and empty its code.
    const bool cause = checkedIndex("Option5", 5) >= 2;
    Frame15->setVisible(cause);
    if (!cause) txtfabcau->clear();
}

void T_proedt::Option7_Click() {
    // Both codes and the caption are emptied before the chosen box is shown, so a code picked
    // under one choice never survives a switch. The "all" choices (1 and 3) hide Frame22
    // altogether.
    for (QWidget* w : std::initializer_list<QWidget*>{txttip, txtlpp, Cmdtips, cmdlpp}) w->hide();
    txttip->clear();
    txtlpp->clear();
    Label23->clear();
    const int chosen = checkedIndex("Option7", 4);
    Frame22->setVisible(chosen == 0 || chosen == 2);
    txttip->setVisible(chosen == 0);
    Cmdtips->setVisible(chosen == 0);
    txtlpp->setVisible(chosen == 2);
    cmdlpp->setVisible(chosen == 2);
}

// Maps the conformity choice to the strparam code kind: dérogé gives Y, retouché X and rebuté Z.
// Any other choice gives an empty kind. The same kind is used for the picker and for checking a
// typed code.
QString T_proedt::causeKind() const {
    switch (checkedIndex("Option5", 5)) {
        case 2: return QStringLiteral("Y");
        case 3: return QStringLiteral("X");
        case 4: return QStringLiteral("Z");
        default: return QString();
    }
}

bool T_proedt::txtnumdep_LostFocus() {
    showDepotName(*main_, txtnumdep, lblnumdep);
    return true;
}

// An empty code is accepted as is. An unknown code is reported in the caption and emptied, and the
// method still returns true so focus moves on.
bool T_proedt::txtfabcau_LostFocus() {
    const QString code = txtfabcau->text();
    if (code.isEmpty()) return true;
    if (const auto name = stock::causeLabel(*main_, causeKind(), code)) {
        lblfabcau->setText(*name);
    } else {
        lblfabcau->setText("Cette cause " + code + " n'existe pas");
        txtfabcau->clear();
    }
    return true;
}

// The mode is replaced only when one is given, so the parameter pickers leave mode_choix as it
// was. If the query fails, the criteria stay in view and no grid appears.
void T_proedt::openPicker(ui::BoundGrid* g, db::Database& db, const QString& sql,
                          const QVariantList& params, const QString& mode) {
    if (!mode.isEmpty()) mode_choix = mode;
    if (!g->setQuery(db.handle(), sql, params)) return;
    Frame0->hide();
    g->show();
}

void T_proedt::closePicker(ui::BoundGrid* g) {
    g->hide();
    Frame0->show();
}

void T_proedt::pickUnit(const db::Record& unit) {
    pickImmatriculation(unit);
    closePicker(DBGrid2);
    // The grid serves the work table again (hidden until the next validation).
    if (selection_) DBGrid2->setQuery(tri_->handle(), workTableSql(workOrder_));
}

// A snapshot of every criterion, hidden ones included. Option4_Click, Option5_Click and
// Option7_Click empty the boxes of the choices not taken, so those hidden boxes do not narrow the
// selection.
ProductCriteria T_proedt::criteria() const {
    ProductCriteria c;
    c.txtdebimm = txtdebimm->text();
    c.txtfinimm = txtfinimm->text();
    c.txtref = txtref->text();
    c.txtdebref = txtdebref->text();
    c.txtfinref = txtfinref->text();
    c.Txtnumliv = Txtnumliv->text();
    c.mskdatliv = mskdatliv->value();
    c.mskdatdlv = mskdatdlv->value();
    c.Txtfoucde = Txtfoucde->text();
    c.txtnumdep = txtnumdep->text();
    c.Option3 = checkedIndex("Option3", 4);
    c.txtnumvteb = txtnumvteb->text();
    c.txtnumvtel = txtnumvtel->text();
    c.txtnumvtef = txtnumvtef->text();
    c.Option4 = checkedIndex("Option4", 4);
    c.Txtinocer = Txtinocer->text();
    c.Txtpeecer = Txtpeecer->text();
    c.Txtregart = Txtregart->text();
    c.Txtnofart = Txtnofart->text();
    c.Txtinocerg = Txtinocerg->text();
    c.txtceecerg = txtceecerg->text();
    c.Mskregartg = Mskregartg->value();
    c.Txtlotart = Txtlotart->text();
    c.Option5 = checkedIndex("Option5", 5);
    c.txtfabcau = txtfabcau->text();
    c.txtnumste = txtnumste->text();
    c.mskdatper = mskdatper->text();
    c.Option7 = checkedIndex("Option7", 4);
    c.txttip = txttip->text();
    c.txtlpp = txtlpp->text();
    c.txtdatcre = txtdatcre->text();
    c.txtindste = txtindste->text();
    c.txtnumconf = txtnumconf->text();
    c.txtfamd = txtfamd->text();
    c.txtdatrel = txtdatrel->text();
    c.txtdatsel = txtdatsel->text();
    c.txtregpat = txtregpat->text();
    c.txtdatf = txtdatf->text();
    c.Option12 = checkedIndex("Option12", 4);
    return c;
}

// ---- Selection and work copy ----

void T_proedt::cmdvalide_Click() {
    ProductCriteria c = criteria();
    // The relaunched-units question is asked only when the expiry criterion is in use, that is
    // when it differs from the empty mask.
    if (c.mskdatper != kEmptyExpiry)
        c.keepRelaunched = ctx_.messages.ask(kRelaunchedQuestion, ui::Icon::Question);
    const ProductSelection s = buildProductSelection(c);
    // The conformity number produced by buildProductSelection is written back so the box shows the
    // value the selection actually uses.
    txtnumconf->setText(s.txtnumconf);
    Frame0->hide();
    Frame20->show();
    for (ui::BoundGrid* g : {DBGrid1, DBGrid3, DBGrid4, DBGrid5, DBGrid6, DBGrid9}) g->hide();
    int count = countUnits(*main_, s.query);
    if (virtual_) count += countUnits(*virtual_, s.query);
    // With no unit found in either database, the user is told and the window closes.
    if (count == 0) {
        ctx_.messages.inform(kNoUnitFound);
        closeWindow();
        return;
    }
    // Cmdok_Click reads selection_, so selection_ must be stored before that call.
    selection_ = s;
    criteria_ = c;
    Label17->setText(selectionCountText(count));
    txtfic->setText(QStringLiteral("N"));
    Cmdok_Click();
    // A correction is offered only when the work table holds rows after the copy. correctionFor
    // then picks at most one of the three from the installation, the criteria, the selection and
    // two settings.
    const Correction shown =
        tri_->scalar("SELECT COUNT(*) FROM tripro").toInt() > 0
            ? correctionFor(inst_, c, s, ctx_.settings.correctionImmatriculationKA(),
                            ctx_.settings.correctionTransferSlipKL())
            : Correction::None;
    cmdmaj001->setVisible(shown == Correction::Maj001);
    cmdinv->setVisible(shown == Correction::Inv);
    cmdkl->setVisible(shown == Correction::Kl);
    Cmdfic->show();
    DBGrid2->show();
    Frame24->hide();
}

void T_proedt::Cmdok_Click() {
    // empty is passed to copyToWorkTable and also decides whether the recorded virtual ranges are
    // dropped, so the two stay in step.
    const bool empty = emptyWorkTable();
    std::vector<WorkCopySource> sources{{main_->path(), selection_->query,
                                         productCopyColumns(inst_, false),
                                         inst_ == QLatin1String("KB")}};
    if (virtual_)
        sources.push_back({virtual_->path(), selection_->query, productCopyColumns(inst_, true)});
    std::vector<CopiedRows> copied;
    {
        ui::BusyCursor busy;
        copied = copyToWorkTable(*tri_, empty, sources);
    }
    if (empty) virtualRows_.clear();
    // A second copied range exists only when virtual_ was a source. Ranges accumulate over copies
    // that keep the table, so isVirtualRow covers every virtual row present.
    if (copied.size() > 1) virtualRows_.push_back(copied[1]);
    // The sort order is kept in workOrder_ and reused by showWorkTable, pickUnit and Cmdimp_Click,
    // so all of them show the rows the same way.
    workOrder_ = workOrder(checkedIndex("Option12", 4));
    showWorkTable();
    Frame16->hide();
    Cmdfic->hide();
    if (Cmdimp->isVisible()) Cmdimp->setFocus();
}

void T_proedt::showWorkTable() {
    DBGrid2->setQuery(tri_->handle(), workTableSql(workOrder_));
}

// A linear scan of the recorded ranges; every row outside them came from borvex.mdb.
bool T_proedt::isVirtualRow(qint64 rowid) const {
    for (const CopiedRows& r : virtualRows_)
        if (r.contains(rowid)) return true;
    return false;
}

// ---- Outputs ----

void T_proedt::Cmdimp_Click() {
    // Rows are read in display order. The count line gives the row count and the page count for
    // the installation's rows per page.
    const QVector<db::Record> rows = tri_->select(workTableSql(workOrder_));
    Label17->setText(printCountText(rows.size(), pageCount(rows.size(), productRowsPerPage(inst_))));
    // Sort index 2 (client, lot, reference) selects the by-client layout of the listing.
    const bool byClient = checkedIndex("Option12", 4) == 2;
    const bool printed =
        printListing(ctx_, this, QStringLiteral("LISTE DES PRODUITS"), [&](print::Printer& p) {
            printProductListing(p, rows, selection_->txt_sel, ctx_.state.nom_soc, inst_, byClient);
        });
    // The window closes when nothing was printed. After a print only Cmdimp is hidden, so the
    // listing is printed once per validation.
    if (!printed) {
        closeWindow();
        return;
    }
    Cmdimp->hide();
}

void T_proedt::Cmdetiq_Click() {
    // The labels come from the stored selection query run against borvex.mdb and virtuel.mdb, not
    // from the work-table rows. The user chooses whether the existing labels are erased first.
    const bool erase = ctx_.messages.ask(kEraseLabelsQuestion, ui::Icon::Question);
    {
        ui::BusyCursor busy;
        std::vector<LabelSource> sources{
            {&*main_, selection_->query, labelRules(LabelCaller::ProductListing, inst_, false)}};
        if (virtual_)
            sources.push_back(
                {&*virtual_, selection_->query, labelRules(LabelCaller::ProductListing, inst_, true)});
        writeLabels(*tri_, *main_, erase, sources, ctx_.state.mon_soc);
    }
    ui::restoreNormalCursor();
    // The text-file export is optional and runs only after the labels have been written.
    if (ctx_.messages.ask(kTextFileQuestion, ui::Icon::Question)) exportEtiqFile(ctx_, *tri_);
    Frame16->hide();
    Cmdfic->hide();
    Cmdquitte->setFocus();
}

// ---- Writes to borvex.mdb ----

void T_proedt::cmdperime_Click() {
    // Both dates are prefilled with today as an AAAAMMJJ sort key, matching the hint next to the
    // boxes.
    Frame24->show();
    cmdperok->show();
    cmdperabd->show();
    txtdatsel->setText(text::todaySortKey());
    txtdatrel->setText(text::todaySortKey());
}

void T_proedt::cmdperok_Click() {
    {
        ui::BusyCursor busy;
        QSet<qint64> skip;
        // Each virtual range is expanded into its rowids, for example first 41 and last 43 give
        // 41, 42 and 43. The stamps then written to borvex.mdb leave those rows out.
        for (const CopiedRows& r : virtualRows_)
            for (qint64 id = r.first; id <= r.last; ++id) skip.insert(id);
        stampWorkUnits(*tri_, *main_, txtdatrel->text(), txtdatsel->text(), skip);
    }
    Frame24->hide();
}

void T_proedt::cmdsupp_Click() {
    // Without a current row, nothing is asked or removed.
    const int current = DBGrid2->currentRecordRow();
    if (current < 0) return;
    const db::Record row = DBGrid2->currentRecord();
    const QString imm = row.text("imm_art");
    if (!ctx_.messages.ask(removeQuestion(imm), ui::Icon::Question)) return;
    // A row copied from virtuel.mdb is never removed here; the user is only told. In every case
    // cmdvalide_Click then re-runs the selection, which asks the expiry question again and closes
    // the window if no unit remains.
    if (isVirtualRow(row.value("rowid").toLongLong())) {
        ctx_.messages.inform(kRemoveVirtual);
    } else if (removeUnsoldUnit(*main_, row.text("pro_ann"), imm, row.text("ref_art")) ==
               RemoveResult::Refused) {
        ctx_.messages.inform(kRemoveRefused);
    }
    // The selection is run again with the criteria as they stand.
    cmdvalide_Click();
}

void T_proedt::correction_Click(Correction correction, QPushButton* b) {
    // Only the Inv correction asks for confirmation. The button is hidden afterwards even when it
    // is declined, so each correction is offered once per validation.
    const bool go = correction != Correction::Inv || ctx_.messages.ask(kInvQuestion, ui::Icon::Question);
    if (go) {
        ui::BusyCursor busy;
        applyCorrection(*main_, correction, selection_->query);
    }
    ui::restoreNormalCursor();
    Frame16->hide();
    b->hide();
}

}  // namespace borvex::reports
