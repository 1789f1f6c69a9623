#include "reports/report_window.h"

#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "reports/etiq_file.h"

namespace borvex::reports {

ReportWindow::ReportWindow(shell::AppContext& ctx, const QString& name, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages) {
    setObjectName(name);
}

void ReportWindow::dropGrids() {
    for (ui::BoundGrid* g : findChildren<ui::BoundGrid*>()) delete g;
}

void ReportWindow::load(const std::function<void()>& body) {
    loaded_ = ui::guarded(ctx_.messages, body);
    ui::restoreNormalCursor();
}

db::Database ReportWindow::openRequired(const QString& folder, const QString& file) {
    return db::Database::open(folder, file);
}

std::optional<db::Database> ReportWindow::openOptional(const QString& folder,
                                                       const QString& file) {
    try {
        return db::Database::open(folder, file);
    } catch (const db::DbError& e) {
        ui::erreur_donnees(ctx_.messages, e);
        return std::nullopt;
    }
}

void ReportWindow::closeWindow() {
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
    connect(b, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
}

void ReportWindow::onLeave(QWidget* b, std::function<bool()> check) {
    focusChecks_.add(b, std::move(check));
}

QPushButton* ReportWindow::button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* ReportWindow::box(const QString& name, int maxLength, QWidget* parent) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (maxLength > 0) {
        b->setMaxLength(maxLength);
        b->setMaximumWidth(std::max(60, 9 * maxLength + 16));
    }
    return b;
}

QLabel* ReportWindow::label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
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
        connect(g, &ui::BoundGrid::rowActivated, this, [this, g, onPick](int row) {
            guarded([&] { onPick(g->queryModel()->record(row)); });
        });
    }
    return g;
}

int ReportWindow::checkedIndex(const QString& group, int count) const {
    for (int i = 0; i < count; ++i) {
        const auto* o = findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(group).arg(i));
        if (o && o->isChecked()) return i;
    }
    return -1;
}

void ReportWindow::check(const QString& group, int index) {
    if (auto* o = findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(group).arg(index)))
        o->setChecked(true);
}

void exportEtiqFile(shell::AppContext& ctx, db::Database& tri) {
    QString path;
    {
        ui::BusyCursor busy;
        if (ctx.messages.ask(kOnDiskQuestion, ui::Icon::Question)) {
            ctx.messages.inform(kInsertDisk);
            path = ctx.settings.removableDrive() + kEtiqFileName;
        } else {
            path = ctx.state.rep_tri + kEtiqFileName;
        }
    }
    QString failure;
    {
        ui::BusyCursor busy;
        failure = writeEtiqFile(tri, path);
    }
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

}  // namespace borvex::reports
