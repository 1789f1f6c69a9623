#include "articles/T_gencode.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "articles/messages.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/controls.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_setup.h"

namespace borvex::articles {

T_gencode::T_gencode(shell::AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("T_gencode");
    ui::init_fenetre(*this, QStringLiteral("EAN-CODE"));
    auto* layout = new QVBoxLayout(this);
    DBGrid2 = new ui::BoundGrid(ctx.messages, this);
    DBGrid2->setObjectName("DBGrid2");
    layout->addWidget(DBGrid2, 1);
    DBGrid2->setTitle(QStringLiteral("LES GENCODES"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    auto* buttons = new QHBoxLayout(Frame1);
    cmdmaj = ui::namedButton(Frame1, "cmdmaj", "&Mise à jour des Articles");
    cmdmajpro = ui::namedButton(Frame1, "cmdmajpro", "mise à &Jour des produits");
    cmdmajhis = ui::namedButton(Frame1, "cmdmajhis", "mise à jour de l'&Historique");
    Cmdquitte = ui::namedButton(Frame1, "Cmdquitte", "&Quitter");
    for (QPushButton* b : {cmdmaj, cmdmajpro, cmdmajhis, Cmdquitte}) buttons->addWidget(b);
    layout->addWidget(Frame1);
    connect(cmdmaj, &QPushButton::clicked, this, &T_gencode::updateArticles);
    connect(cmdmajpro, &QPushButton::clicked, this, &T_gencode::updateUnits);
    connect(cmdmajhis, &QPushButton::clicked, this, &T_gencode::updateArchive);
    connect(Cmdquitte, &QPushButton::clicked, this, &T_gencode::quit);
    // The first column sorts by code, any other by article then code.
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!loaded_ || !DBGrid2->queryModel()) return;
        const QString field = DBGrid2->queryModel()->fieldNames().value(section);
        showCodes(field == QLatin1String("ean_code") ? 0 : 1);
    });

    loaded_ = ui::guarded(ctx.messages, [&] {
        const QString folder = ctx.state.rep_don;  // the archive too lies in the data folder
        main_ = db::Database::open(folder, QStringLiteral("borvex.mdb"));
        gencode_ = db::Database::open(folder, QStringLiteral("gencode.mdb"));
        historic_ = db::Database::open(folder, QStringLiteral("historic.mdb"));
        keys_ = std::make_unique<ui::RecordStore>(gencode_, gencodeSpec());
        // Either field of a row may be changed in place; an empty or repeated code is refused.
        ui::configureGrid(DBGrid2,
                          {{"ean_code", "EAN-CODE", 2000}, {"ean_art", "Référence Articles", 2000}},
                          {true, false, keys_.get(), {}}, ctx.messages);
    });
    if (loaded_) {
        const ArticleQuery first = gencodeListQuery(0);
        loaded_ = DBGrid2->setQuery(gencode_.handle(), first.sql, first.params);  // reports
    }
    ui::restoreNormalCursor();
    resize(560, 520);
}

T_gencode::~T_gencode() {
    // The grid's model holds the connection: it goes before the database does.
    delete DBGrid2;
}

void T_gencode::showCodes(int sortColumn) {
    const ArticleQuery q = gencodeListQuery(sortColumn);
    if (DBGrid2->setQuery(gencode_.handle(), q.sql, q.params)) DBGrid2->show();
}

void T_gencode::runPass(db::Database& target, EanPass pass) {
    if (!loaded_ || !DBGrid2->commitPending()) return;
    // One pass at a time, and nothing typed meanwhile.
    DBGrid2->hide();
    Frame1->hide();
    const bool done = ui::guarded(ctx_.messages, [&] {
        ui::BusyCursor busy;
        runEanPass(target, gencode_, pass);
    });
    ui::restoreNormalCursor();
    if (!done) {
        // Nothing was written (one transaction): the window stays as it was.
        DBGrid2->show();
        Frame1->show();
        return;
    }
    ctx_.messages.inform(msg::kMiseAJourTerminee);
    quit();
}

void T_gencode::updateArticles() {
    runPass(main_, EanPass::Articles);
}

void T_gencode::updateUnits() {
    runPass(main_, EanPass::Units);
}

void T_gencode::updateArchive() {
    runPass(historic_, EanPass::Units);
}

void T_gencode::quit() {
    // The close writes the grid's pending edit first, and stops on a refusal.
    if (!close()) return;
    deleteLater();
}

}  // namespace borvex::articles
