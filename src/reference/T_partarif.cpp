/*
 * Maintains special client prices in strtarifclt, keyed by client code and article reference, with
 * each row keeping copies of the client name and the article label. A client or article is typed,
 * listed by code in DBGrid2 or DBGrid3, or searched by name or label. For a search, the name and
 * label buttons put kAllClients or kAllArticles in the code box, and leaving the name or label box
 * then lists the matches. Visu is rerouted to a print selection frame. Validating the selection
 * replaces DBGrid1's query and keeps the client and reference used, so rowsToPrint reads the same
 * rows.
 */
#include "reference/T_partarif.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "platform/ui/error_report.h"
#include "reference/special_prices.h"

namespace borvex::reference {

namespace {
// Columns listed by the name search in DBGrid2, and by the label search and reference listing in
// DBGrid3.
const QStringList kClientFields{"clt_cod", "clt_nom", "clt_l5"};
const QStringList kArticleFields{"art_ref", "art_li1", "art_pam", "art_pv1", "art_ttc"};
}  // namespace

T_partarif::T_partarif(shell::AppContext& ctx, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.par, QStringLiteral("T_partarif"), parent) {
    load([this] { setUp(); });
}

void T_partarif::setUp() {
    setWindowTitle("Tarifs Spéciux");
    openStore({"strtarifclt", {"tar_clt", "tar_ref"}, {}});
    // Store over strarticle keyed by art_ref. It backs DBGrid3 and gives the SQL of the reference
    // listing.
    articles_ =
        std::make_unique<ui::RecordStore>(db_, ui::RecordSpec{"strarticle", {"art_ref"}, {}});
    DBGrid1 = addGrid("DBGrid1", {{"tar_clt", "CLient", 705},
                                  {"tar_ref", "Article", 1500},
                                  {"tar_pvt", "Prix Spécial", 1005, "Fixed"},
                                  {"tar_nom", "Nom du Client", 3000},
                                  {"tar_lib", "Désignation Article", 3000}});
    DBGrid2 = addGrid(
        "DBGrid2",
        {{"clt_cod", "Code", 1005}, {"clt_nom", "Nom", 4005}, {"clt_l5", "Ville/Pays", 4005}});
    DBGrid3 = addGrid("DBGrid3",
                      {{"art_ref", "Référence", 1545},
                       {"art_li1", "Libellé", 3495},
                       {"art_pam", "P.Achat M.", 1005, "Fixed"},
                       {"art_pv1", "P.Vente HT", 1005, "Fixed"},
                       {"art_ttc", "P.Vente TTC", 1005, "Fixed"}},
                      {true, false, articles_.get(), {}});
    // DBGrid1 is the list and opens a row on double click. Activating a row of DBGrid2 or DBGrid3
    // fills the entry boxes instead.
    setListGrid(DBGrid1);
    connectDoubleClick(DBGrid1);
    connect(DBGrid2, &ui::BoundGrid::rowActivated, this, &T_partarif::pickClient);
    connect(DBGrid3, &ui::BoundGrid::rowActivated, this, &T_partarif::pickArticle);

    auto* f = fieldsLayout();
    QPushButton* Cmdrecclt = addButton("Cmdrecclt", "N° Client");
    QPushButton* Cmdrecnom = addButton("Cmdrecnom", "Nom");
    QPushButton* Cmdrecref = addButton("Cmdrecref", "Référence");
    QPushButton* Cmdreclib = addButton("Cmdreclib", "Libellé");
    txtclt = addLineEdit("txtclt", 6);
    Txtnom = addLineEdit("Txtnom", 30);
    txtref = addLineEdit("txtref", 13);
    txtlib = addLineEdit("txtlib", 30);
    Txtpv = addLineEdit("Txtpv", 0);
    Label3 = new QLabel(Frame1);
    Label3->setObjectName("Label3");
    f->addWidget(Cmdrecclt, 0, 0);
    f->addWidget(txtclt, 0, 1);
    f->addWidget(Cmdrecnom, 0, 2);
    f->addWidget(Txtnom, 0, 3);
    f->addWidget(Cmdrecref, 1, 0);
    f->addWidget(txtref, 1, 1);
    f->addWidget(Cmdreclib, 1, 2);
    f->addWidget(txtlib, 1, 3);
    f->addWidget(new QLabel("Tarif Spécial Client :", Frame1), 2, 0);
    f->addWidget(Txtpv, 2, 1);
    f->addWidget(Label3, 2, 2);
    f->setRowStretch(3, 1);  // the fields stay at the top when the list is hidden
    // The reference is forced to upper case as it is typed.
    connect(txtref, &QLineEdit::textEdited, this,
            [this](const QString& s) { txtref->setText(s.toUpper()); });
    // eventFilter catches focus entering the price box, to show the price basis.
    Txtpv->installEventFilter(this);

    // The print selection frame sits in the button band and stays hidden until openSelection.
    Frame2 = new QGroupBox("Sélection Edition", this);
    Frame2->setObjectName("Frame2");
    auto* s = new QGridLayout(Frame2);
    Txtclts = new QLineEdit(Frame2);
    Txtclts->setObjectName("Txtclts");
    Txtclts->setMaxLength(6);
    Txtrefs = new QLineEdit(Frame2);
    Txtrefs->setObjectName("Txtrefs");
    Txtrefs->setMaxLength(13);
    auto* Frame3 = new QGroupBox("Sélection", Frame2);
    Frame3->setObjectName("Frame3");
    auto* s3 = new QHBoxLayout(Frame3);
    auto* Cmdvalide_s = new QPushButton("&Valider", Frame3);
    Cmdvalide_s->setObjectName("Cmdvalide_s");
    auto* Cmdannule_s = new QPushButton("&Annuler", Frame3);
    Cmdannule_s->setObjectName("Cmdannule_s");
    s3->addWidget(Cmdannule_s);
    s3->addWidget(Cmdvalide_s);
    s->addWidget(new QLabel("N° Client :", Frame2), 0, 0);
    s->addWidget(Txtclts, 0, 1);
    s->addWidget(new QLabel("Référence :", Frame2), 1, 0);
    s->addWidget(Txtrefs, 1, 1);
    s->addWidget(Frame3, 0, 2, 2, 1);
    bandLayout_->insertWidget(0, Frame2);
    Frame2->hide();

    connect(Cmdrecclt, &QPushButton::clicked, this, [this] {
        // Lists every client by code, with French collation.
        showClients(
            "SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient ORDER BY clt_cod COLLATE FRENCH",
            {});
    });
    connect(Cmdrecnom, &QPushButton::clicked, this, [this] {
        // Puts the sentinel in the code box and focuses the name. Leaving the name box then
        // searches through leaveName.
        Txtnom->clear();
        txtclt->setText(kAllClients);
        Txtnom->setFocus();
    });
    connect(Cmdrecref, &QPushButton::clicked, this,
            [this] { showArticles(articles_->listSql("art_ref", kArticleFields), {}); });
    connect(Cmdreclib, &QPushButton::clicked, this, [this] {
        txtlib->clear();
        txtref->setText(kAllArticles);
        txtlib->setFocus();
    });
    // Every check here returns true, so none of them holds the focus; they only fill boxes or
    // start a lookup.
    focusChecks_.add(txtclt, [this] { return leaveClient(); });
    focusChecks_.add(Txtnom, [this] { return leaveName(); });
    focusChecks_.add(txtref, [this] { return leaveReference(); });
    focusChecks_.add(txtlib, [this] { return leaveLabel(); });
    focusChecks_.add(Txtclts, [this] {
        // The selection client is padded to 6 characters, as txtclt is.
        Txtclts->setText(text::padCode(Txtclts->text(), 6));
        return true;
    });
    focusChecks_.add(Txtrefs, [this] {
        Txtrefs->setText(Txtrefs->text().toUpper());
        return true;
    });
    // Visu opens the selection frame instead of the base list view.
    disconnect(Cmdvisu, &QPushButton::clicked, this, &RecordWindow::listView);
    connect(Cmdvisu, &QPushButton::clicked, this, &T_partarif::openSelection);
    connect(Cmdvalide_s, &QPushButton::clicked, this, &T_partarif::validateSelection);
    connect(Cmdannule_s, &QPushButton::clicked, this, &T_partarif::cancelSelection);
}

QWidget* T_partarif::keyBox(int i) const {
    return i == 0 ? txtclt : txtref;
}

QWidget* T_partarif::firstEditBox(bool creating) const {
    // A modified row starts at the price, since its key is fixed.
    return creating ? txtclt : Txtpv;
}

void T_partarif::clearFields() {
    for (QLineEdit* b : {txtclt, txtref, Txtnom, txtlib}) b->clear();
    // The price starts at 0 rather than empty.
    Txtpv->setText("0");
}

void T_partarif::showRow(const db::Record& row) {
    txtclt->setText(row.text("tar_clt"));
    txtref->setText(row.text("tar_ref"));
    Txtnom->setText(row.text("tar_nom"));
    txtlib->setText(row.text("tar_lib"));
    Txtpv->setText(text::format(row.value("tar_pvt"), "General Number"));
}

db::Record T_partarif::rowToWrite() {
    const std::optional<double> price = text::parseNumber(Txtpv->text());
    // A price that does not parse throws a type mismatch, so no row is built.
    if (!price) throw db::typeMismatch();
    db::Record r;
    r.set("tar_clt", txtclt->text());
    r.set("tar_ref", txtref->text());
    r.set("tar_nom", Txtnom->text());
    r.set("tar_lib", txtlib->text());
    r.set("tar_pvt", *price);
    return r;
}

bool T_partarif::checkFields() {
    if (txtclt->text().isEmpty()) {
        refuse(" Code Client obligatoire", txtclt);
        return false;
    }
    if (txtref->text().isEmpty()) {
        refuse(" Référence obligatoire", txtref);
        return false;
    }
    return true;
}

bool T_partarif::visuShown(Mode mode) const {
    // Visible while browsing, adding and modifying, until a print selection is validated.
    return !selectionOpen_ && !selectionDone_ && mode != Mode::ListView;
}

// Browsing brings back the list and hides both lookup grids and the selection frame.
void T_partarif::enterBrowse() {
    DBGrid1->show();
    DBGrid2->hide();
    DBGrid3->hide();
    Frame2->hide();
}

// Editing from a grid hides all three grids and Frame5.
void T_partarif::beforeModifyFromGrid(ui::BoundGrid*) {
    Frame5->hide();
    DBGrid1->hide();
    DBGrid2->hide();
    DBGrid3->hide();
}

// Only one lookup grid is shown at a time, with the list hidden.
void T_partarif::showClients(const QString& sql, const QVariantList& params) {
    DBGrid2->setQuery(db_.handle(), sql, params);
    DBGrid1->hide();
    DBGrid3->hide();
    DBGrid2->show();
}

void T_partarif::showArticles(const QString& sql, const QVariantList& params) {
    DBGrid3->setQuery(db_.handle(), sql, params);
    DBGrid1->hide();
    DBGrid2->hide();
    DBGrid3->show();
}

bool T_partarif::leaveClient() {
    // Acts only when a code is typed and the name is still empty. A client picked from DBGrid2
    // comes with its name and is not looked up again.
    if (!Txtnom->text().isEmpty() || txtclt->text().isEmpty()) return true;
    txtclt->setText(text::padCode(txtclt->text(), 6));
    DBGrid2->hide();
    if (const auto name = clientName(db_, txtclt->text())) {
        Txtnom->setText(*name);
    } else {
        ctx_.messages.inform(ui::msg::kCodeInexistant);
        txtclt->clear();
    }
    return true;
}

bool T_partarif::leaveName() {
    // Searches only when the code box holds the sentinel put there by the name button.
    if (txtclt->text() != kAllClients) return true;
    showClients(clientsByNameSql(kClientFields), beginsWithParams(Txtnom->text()));
    return true;
}

bool T_partarif::leaveReference() {
    // Acts only when the label is still empty, as leaveClient does for the name.
    if (!txtlib->text().isEmpty()) return true;
    txtref->setText(txtref->text().toUpper());
    DBGrid3->hide();
    if (const auto article = findArticle(db_, txtref->text())) {
        txtlib->setText(article->label);
        // A found article also proposes its priceHt as the special price.
        Txtpv->setText(text::format(article->priceHt, "General Number"));
    } else {
        ctx_.messages.inform("Cet article n'existe pas");
        txtref->clear();
    }
    return true;
}

bool T_partarif::leaveLabel() {
    if (txtref->text() != kAllArticles) return true;
    // Searches only when the reference box holds the sentinel put there by the label button.
    showArticles(articlesByLabelSql(kArticleFields), beginsWithParams(txtlib->text()));
    return true;
}

void T_partarif::pickClient(int row) {
    act([&] {
        const db::Record r = DBGrid2->queryModel()->record(row);
        txtclt->setText(r.text("clt_cod"));
        Txtnom->setText(r.text("clt_nom"));
        // While the selection frame is open, the picked client also fills the selection.
        if (Frame2->isVisible()) Txtclts->setText(r.text("clt_cod"));
        DBGrid2->hide();
    });
}

void T_partarif::pickArticle(int row) {
    act([&] {
        const db::Record r = DBGrid3->queryModel()->record(row);
        txtref->setText(r.text("art_ref"));
        txtlib->setText(r.text("art_li1"));
        // Picking an article also proposes its art_pv1 as the special price.
        Txtpv->setText(text::format(r.value("art_pv1"), "General Number"));
        if (Frame2->isVisible()) Txtrefs->setText(r.text("art_ref"));
        DBGrid3->hide();
    });
}

bool T_partarif::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on to the base filter after the basis is shown.
    if (watched == Txtpv && event->type() == QEvent::FocusIn) showBasis();
    return shell::RecordWindow::eventFilter(watched, event);
}

void T_partarif::showBasis() {
    // Label3 shows the price basis for the reference in txtref.
    act([&] { Label3->setText(priceBasisLabel(db_, txtref->text())); });
}

void T_partarif::openSelection() {
    // An entry under way is abandoned, unwritten.
    if (mode() == Mode::Create || mode() == Mode::Modify) setMode(Mode::Browse);
    // selectionOpen_ makes visuShown false, and the entry frame gives way to the selection frame.
    selectionOpen_ = true;
    Cmdvisu->hide();
    Frmopt->hide();
    Frmmaj->hide();
    Frame1->hide();
    Frame2->show();
    Txtclts->setFocus();
}

void T_partarif::cancelSelection() {
    selectionOpen_ = false;
    // Clearing the flag before updateVisu lets Visu come back.
    updateVisu();
    Frmopt->show();
    Frame1->hide();
    Frame2->hide();
}

void T_partarif::validateSelection() {
    act([&] {
        selectionOpen_ = false;
        // selectionDone_ keeps Visu hidden from now on. The client and reference are kept so that
        // rowsToPrint reruns the same query.
        selectionDone_ = true;
        selectionClient_ = Txtclts->text();
        selectionRef_ = Txtrefs->text();
        DBGrid1->setQuery(db_.handle(), selectionSql(selectionClient_, selectionRef_),
                          selectionParams(selectionClient_, selectionRef_));
        // The selection query carries these helper columns, which are hidden from view.
        for (const char* hidden : {"rowid", "art_tar", "art_exists"}) DBGrid1->hideField(hidden);
        DBGrid1->show();
        Frame5->show();
        DBGrid2->hide();
        DBGrid3->hide();
        Frame1->hide();
        Frame2->hide();
    });
}

QVector<db::Record> T_partarif::rowsToPrint() {
    // Same SQL and parameters as the grid after validation, so the printout matches what DBGrid1
    // shows.
    return db_.select(selectionSql(selectionClient_, selectionRef_),
                      selectionParams(selectionClient_, selectionRef_));
}

ui::ListPrintLayout T_partarif::listPrintLayout() const {
    ui::ListPrintLayout layout;
    layout.title = "LISTE DES TARIFS SPECIAUX";
    layout.headerFont = "Courier New";
    layout.fontAfterHeader = 10;
    layout.pageLimit = ui::kRowsOf57;
    layout.printRow = [](print::Printer& p, const db::Record& row, double y) {
        p.printAt(0, y, row.text("tar_clt") + " " + row.text("tar_nom"));
        p.printAt(4500, y, row.text("tar_ref"));
        p.printAt(6000, y, row.text("tar_lib"));
        // The price text comes from printedPrice, which reads the whole row.
        p.printAt(10000, y, printedPrice(row));
    };
    return layout;
}

}  // namespace borvex::reference
