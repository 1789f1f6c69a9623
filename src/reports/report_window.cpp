/*
 * Implements the shared base of the report windows, plus a few free helpers. The object name set
 * by the constructor is the key closeWindow looks up in the registry. Option buttons are named
 * "group_index" so that checkedIndex and check can find them again with findChild. The
 * immatriculation, reference and keep-question builders store their frames and boxes in protected
 * fields, which the pickers and emptyWorkTable then read. Handlers run through guarded, which
 * reports data errors and resets the cursor; the free functions export the label file, print a
 * listing and supply shared grid columns.
 */
#include "reports/report_window.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "reports/etiq_file.h"
#include "reports/work_copy.h"
#include "stock/stock_entry_screen.h"

namespace borvex::reports {

ReportWindow::ReportWindow(shell::AppContext& ctx, const QString& name, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages) {
    // The name is also the registry key used by closeWindow, so it must match the name the window
    // was registered under.
    setObjectName(name);
}

void ReportWindow::dropGrids() {
    // findChildren returns a copy of the list, so deleting each grid, which removes it from its
    // parent, does not disturb the loop.
    for (ui::BoundGrid* g : findChildren<ui::BoundGrid*>()) delete g;
}

void ReportWindow::load(const std::function<void()>& body) {
    // loaded_ takes the value ui::guarded returns, and loadFailed reports its negation; the cursor
    // is reset after the guarded body returns.
    loaded_ = ui::guarded(ctx_.messages, body);
    ui::restoreNormalCursor();
}

db::Database ReportWindow::openRequired(const QString& folder, const QString& file) {
    // Nothing is caught here: a db::DbError goes to the caller, and inside load's body that fails
    // the whole load.
    return db::Database::open(folder, file);
}

std::optional<db::Database> ReportWindow::openOptional(const QString& folder,
                                                       const QString& file) {
    // Only db::DbError is caught and turned into a report plus nullopt; any other exception passes
    // on to the caller.
    try {
        return db::Database::open(folder, file);
    } catch (const db::DbError& e) {
        ui::erreur_donnees(ctx_.messages, e);
        return std::nullopt;
    }
}

void ReportWindow::closeWindow() {
    // Only when the registry holds this very instance under its name does the registry unload it;
    // an unregistered copy, or one shadowed by another instance of the same name, just closes
    // itself.
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

void ReportWindow::guarded(const std::function<void()>& body) {
    ui::guarded(ctx_.messages, body);
    ui::restoreNormalCursor();
}

void ReportWindow::onClick(QPushButton* b, std::function<void()> handler) {
    // The handler is copied into the lambda, so it lives as long as the connection, and `this` as
    // context drops the connection when the window is destroyed.
    connect(b, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
}

void ReportWindow::onLeave(QWidget* b, std::function<bool()> check) {
    focusChecks_.add(b, std::move(check));
}

QPushButton* ReportWindow::button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without this a focused button could become the default button and take the Enter key typed
    // in a box.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* ReportWindow::box(const QString& name, int maxLength, QWidget* parent) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (maxLength > 0) {
        b->setMaxLength(maxLength);
        // Width follows the length at 9 pixels a character plus 16, never under 60: length 8 gives
        // 88, length 1 gives 25 and so 60. A maxLength of 0 or less leaves both length and width
        // unlimited.
        b->setMaximumWidth(std::max(60, 9 * maxLength + 16));
    }
    return b;
}

ui::DateBox* ReportWindow::dateBox(const QString& name, QWidget* parent) {
    auto* b = new ui::DateBox(parent);
    b->setObjectName(name);
    b->setMaximumWidth(110);
    return b;
}

QLabel* ReportWindow::label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // An empty name leaves the label unnamed, so findChild cannot reach it by name.
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QGroupBox* ReportWindow::frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

QRadioButton* ReportWindow::option(const QString& group, int index, const QString& caption,
                                   QWidget* parent) {
    auto* o = new QRadioButton(caption, parent);
    // Group "Option2" with index 1 gives "Option2_1", the same pattern checkedIndex and check
    // rebuild to find the button.
    o->setObjectName(QStringLiteral("%1_%2").arg(group).arg(index));
    return o;
}

ui::BoundGrid* ReportWindow::grid(const QString& name, const QString& title,
                                  const QList<ui::GridColumn>& columns, QWidget* parent,
                                  std::function<void(const db::Record&)> onPick) {
    auto* g = new ui::BoundGrid(ctx_.messages, parent);
    g->setObjectName(name);
    ui::configureGrid(g, columns, {}, ctx_.messages);
    if (!title.isEmpty()) g->setTitle(title);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (onPick) {
        // g and onPick are copied into the lambda; the record is read from the grid's model at
        // activation time, so it reflects the rows shown then.
        connect(g, &ui::BoundGrid::rowActivated, this, [this, g, onPick](int row) {
            // The pick runs through guarded, so a data error while filling the box is reported
            // instead of escaping the signal.
            guarded([&] { onPick(g->queryModel()->record(row)); });
        });
    }
    return g;
}

int ReportWindow::checkedIndex(const QString& group, int count) const {
    // Indexes are tried from 0 upward and the first checked one wins; a missing button is skipped,
    // and a count of 0 or less gives -1.
    for (int i = 0; i < count; ++i) {
        const auto* o = findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(group).arg(i));
        if (o && o->isChecked()) return i;
    }
    return -1;
}

void ReportWindow::check(const QString& group, int index) {
    // An index with no button is ignored without any report.
    if (auto* o = findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(group).arg(index)))
        o->setChecked(true);
}

QPushButton* ReportWindow::buttonNamed(const QString& name) const {
    return findChild<QPushButton*>(name);
}

QGroupBox* ReportWindow::buildImmatriculationGroup(QWidget* parent) {
    QGroupBox* Frame1 = frame("Frame1", QString(), parent);
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(option("Option1", 0, "Tranche d' Immatriculation", Frame1), 0, 0);
    f1->addWidget(option("Option1", 1, "Toutes les Immatriculations", Frame1), 1, 0);
    Frame2 = frame("Frame2", QString(), Frame1);
    auto* f2 = new QGridLayout(Frame2);
    txtdebimm = box("txtdebimm", 8, Frame2);
    txtfinimm = box("txtfinimm", 8, Frame2);
    f2->addWidget(button("Cmddebimm", "&Debut Immat", Frame2), 0, 0);
    f2->addWidget(txtdebimm, 0, 1);
    f2->addWidget(button("Cmdfinimm", "&Fin    Immat", Frame2), 1, 0);
    f2->addWidget(txtfinimm, 1, 1);
    // The range frame spans both option rows in column 1, next to the two options.
    f1->addWidget(Frame2, 0, 1, 2, 1);
    // Connected to clicked rather than toggled, so it runs on user clicks only; setChecked does
    // not emit clicked.
    for (int i = 0; i < 2; ++i)
        connect(findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i)), &QRadioButton::clicked,
                this, [this] {
                    const bool range = checkedIndex("Option1", 2) == 0;
                    Frame2->setVisible(range);
                    // Both bounds are emptied on every click, even when the already checked option
                    // is clicked again.
                    txtdebimm->clear();
                    txtfinimm->clear();
                    if (range) txtdebimm->setFocus();
                });
    // Defaults to all immatriculations; since check does not emit clicked, Frame2 has to be hidden
    // by hand just after.
    check("Option1", 1);
    Frame2->hide();
    return Frame1;
}

QGroupBox* ReportWindow::buildReferenceGroup(QWidget* parent) {
    QGroupBox* Frame3 = frame("Frame3", QString(), parent);
    auto* f3 = new QGridLayout(Frame3);
    f3->addWidget(option("Option2", 0, "Une Référence", Frame3), 0, 0);
    f3->addWidget(option("Option2", 1, "Tranche de  Références", Frame3), 1, 0);
    f3->addWidget(option("Option2", 2, "Toutes les Références", Frame3), 2, 0);
    Frame4 = frame("Frame4", QString(), Frame3);
    auto* f4 = new QGridLayout(Frame4);
    txtref = box("txtref", 13, Frame4);
    f4->addWidget(button("Cmdref", "&Référence", Frame4), 0, 0);
    f4->addWidget(txtref, 0, 1);
    Frame5 = frame("Frame5", QString(), Frame3);
    auto* f5 = new QGridLayout(Frame5);
    txtdebref = box("txtdebref", 13, Frame5);
    txtfinref = box("txtfinref", 13, Frame5);
    f5->addWidget(button("cmddebref", "&Debut Réf", Frame5), 0, 0);
    f5->addWidget(txtdebref, 0, 1);
    f5->addWidget(button("cmdfinref", "&Fin     Réf", Frame5), 1, 0);
    f5->addWidget(txtfinref, 1, 1);
    // Frame4 and Frame5 share rows 0 to 2 in neighbouring columns; the option handler keeps at
    // most one of them visible.
    f3->addWidget(Frame4, 0, 1, 3, 1);
    f3->addWidget(Frame5, 0, 2, 3, 1);
    for (int i = 0; i < 3; ++i)
        connect(findChild<QRadioButton*>(QStringLiteral("Option2_%1").arg(i)), &QRadioButton::clicked,
                this, [this] {
                    const int chosen = checkedIndex("Option2", 3);
                    Frame4->setVisible(chosen == 0);
                    Frame5->setVisible(chosen == 1);
                    // All three boxes are emptied whatever the choice, so a reference typed for
                    // one mode never carries into another.
                    for (QLineEdit* b : {txtdebref, txtfinref, txtref}) b->clear();
                    if (chosen == 0) txtref->setFocus();
                    if (chosen == 1) txtdebref->setFocus();
                });
    for (QLineEdit* b : {txtref, txtdebref, txtfinref})
        onLeave(b, [b] {
            if (!b->text().isEmpty()) b->setText(b->text().toUpper());
            return true;
        });
    // Defaults to all references; as with Option1, both frames are hidden by hand because check
    // does not emit clicked.
    check("Option2", 2);
    Frame4->hide();
    Frame5->hide();
    return Frame3;
}

QGroupBox* ReportWindow::buildKeepQuestion(QWidget* parent) {
    Frame16 = frame("Frame16", QString(), parent);
    auto* f16 = new QHBoxLayout(Frame16);
    txtfic = box("txtfic", 1, Frame16);
    Cmdok = button("Cmdok", "OK", Frame16);
    f16->addWidget(label("Label18", "Voulez-vous conserver le fichier existant ?", Frame16));
    f16->addWidget(label("Label19", "(O)ui   (N)on", Frame16));
    f16->addWidget(txtfic);
    f16->addWidget(Cmdok);
    onLeave(txtfic, [this] {
        txtfic->setText(keepAnswer(txtfic->text()));
        // Only a valid answer moves the focus on to Cmdok; an emptied box lets the focus go
        // wherever it was going.
        if (!txtfic->text().isEmpty()) Cmdok->setFocus();
        return true;
    });
    Frame16->hide();
    return Frame16;
}

void ReportWindow::askKeep() {
    Frame16->show();
    // The preset "N" makes emptyWorkTable true unless the user changes the answer.
    txtfic->setText(QStringLiteral("N"));
    txtfic->setFocus();
}

bool ReportWindow::emptyWorkTable() const {
    // Exact comparison: "O" and an empty box both give false.
    return txtfic->text() == QLatin1String("N");
}

void ReportWindow::pickImmatriculation(const db::Record& unit) {
    // mode_choix must be set before the pick; both tests compare the same value, so at most one
    // box is filled.
    if (mode_choix == QLatin1String("DEBIMM")) txtdebimm->setText(unit.text("imm_art"));
    if (mode_choix == QLatin1String("FINIMM")) txtfinimm->setText(unit.text("imm_art"));
}

void ReportWindow::pickReference(const db::Record& article) {
    const QString ref = article.text("art_ref");
    if (mode_choix == QLatin1String("REF1")) txtref->setText(ref);
    if (mode_choix == QLatin1String("REFD")) txtdebref->setText(ref);
    if (mode_choix == QLatin1String("REFF")) txtfinref->setText(ref);
}

void exportEtiqFile(shell::AppContext& ctx, db::Database& tri) {
    QString path;
    {
        ui::BusyCursor busy;
        if (ctx.messages.ask(kOnDiskQuestion, ui::Icon::Question)) {
            ctx.messages.inform(kInsertDisk);
            // The drive or work folder is joined to the file name with no separator added.
            path = ctx.settings.removableDrive() + kEtiqFileName;
        } else {
            path = ctx.state.rep_tri + kEtiqFileName;
        }
    }
    QString failure;
    {
        ui::BusyCursor busy;
        // writeEtiqFile signals failure by a non-empty text, not by throwing; an empty text means
        // the file was written.
        failure = writeEtiqFile(tri, path);
    }
    // Reset after both busy scopes end, so the final message is shown with the normal cursor.
    ui::restoreNormalCursor();
    if (failure.isEmpty())
        ctx.messages.inform(kEtiqFileDone);
    else
        ctx.messages.inform(etiqFileFailed(path, failure), ui::Icon::Exclamation);
}

bool printListing(shell::AppContext& ctx, QWidget* parent, const QString& jobName,
                  const std::function<void(print::Printer&)>& draw) {
    return ui::guarded(ctx.messages, [&] {
        if (!shell::oneOf(ctx.state.cod_inst, {"KG", "KD"})) ctx.print.choix_imprimante(parent);
        // The printer is owned by the unique_ptr and destroyed when the lambda ends, after draw;
        // the function returns ui::guarded's result.
        const std::unique_ptr<print::Printer> printer = ctx.print.createPrinter(jobName);
        draw(*printer);
    });
}

QList<ui::GridColumn> unitListColumns() {
    return {{"pro_ann", "", 400},          {"imm_art", "Immatriculation", 1200},
            {"ref_art", "Référence", 1500}, {"lot_art", "N° Lot", 1200},
            {"fou_cde", "Fournis", 800},    {"num_dep", "dépôt", 600},
            {"tes_vte", "vendu", 600},      {"num_vte", "N° Pièce", 900},
            {"dat_vte", "Date Pièce", 1100}, {"dat_per", "Péremption", 1000},
            {"pro_li1", "Libellé", 3500}};
}

QList<ui::GridColumn> articleColumns() {
    return {{"art_ref", "Référence", 1500},     {"art_li1", "désignation", 3500},
            {"art_tip", "Code T.I.P.S.", 1500}, {"art_typ", "Type", 500},
            {"art_hom", "Hom.", 500},           {"art_ste", "Stér.", 500},
            {"art_fam", "Famille", 700},        {"art_fou", "Fournis.", 800},
            {"art_nho", "Homologation", 1300},  {"art_aig", "genre", 600},
            {"art_ori", "Origine", 700},        {"art_li2", "Désignation  Suite", 3000},
            {"art_memo", "Memo", 3000}};
}

void ReportWindow::showDepotName(db::Database& main, QLineEdit* box, QLabel* label) {
    const QString code = box->text();
    // An empty code leaves both the label and the box as they are.
    if (code.isEmpty()) return;
    if (const auto name = stock::depotName(main, code)) {
        label->setText(*name);
    } else {
        label->setText("Ce dépôt " + code + " n'existe pas");
        // The unknown code is cleared so it cannot be used, while the label keeps the message
        // naming it.
        box->clear();
    }
}

}  // namespace borvex::reports
