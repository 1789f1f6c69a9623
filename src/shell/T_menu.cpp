#include "shell/T_menu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/os/companions.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "shell/window_look.h"

namespace borvex::shell {

namespace {

const QColor kPeach(255, 224, 192);

}  // namespace

Tmenu::Tmenu(AppContext& ctx, QString programFolder, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("Tmenu"));
    setWindowTitle(kDesignCaption);
    paintBackground(this, kPeach);
    startup_ = std::make_unique<Startup>(ctx_.state);
    MenuDispatcher::Hooks hooks;
    hooks.quit = [this] { close(); };
    hooks.starter = [this](const QString& program, const QString& folder) {
        return (starter ? starter : os::detachedStarter())(program, folder);
    };
    dispatcher_ = std::make_unique<MenuDispatcher>(ctx_, std::move(hooks));
    buildMenus();
    setCentralWidget(buildCentral());
    resize(900, 620);
}

Tmenu::~Tmenu() = default;

void Tmenu::buildMenus() {
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : menuTable()) {
        QMenu* parentMenu = e.parent.isEmpty() ? nullptr : menus.value(e.parent);
        if (e.kind == EntryKind::Submenu) {
            QMenu* m = parentMenu ? parentMenu->addMenu(e.caption) : menuBar()->addMenu(e.caption);
            m->setObjectName(e.name);
            m->menuAction()->setObjectName(e.name);
            // Windows may be registered after the menu is built: look again on each opening.
            connect(m, &QMenu::aboutToShow, this, &Tmenu::refreshMenus);
            menus.insert(e.name, m);
            actions_.insert(e.name, m->menuAction());
            continue;
        }
        QAction* a =
            parentMenu ? parentMenu->addAction(e.caption) : menuBar()->addAction(e.caption);
        a->setObjectName(e.name);
        const QString name = e.name;
        connect(a, &QAction::triggered, this, [this, name] { choose(name); });
        actions_.insert(e.name, a);
    }
}

QWidget* Tmenu::buildCentral() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* banner = new QGroupBox(QStringLiteral(" "), central);
    banner->setObjectName(QStringLiteral("Frame4"));
    auto* bannerLayout = new QHBoxLayout(banner);
    auto* product = new QLabel(QStringLiteral("BORVEX"), banner);
    product->setObjectName(QStringLiteral("Image1"));
    QFont big = product->font();
    big.setPointSize(24);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version du 8 Avril 2014"), banner);
    version->setObjectName(QStringLiteral("Label2"));
    logo_ = new QLabel(banner);
    logo_->setObjectName(QStringLiteral("Imglogo"));
    logo_->hide();
    bannerLayout->addWidget(product);
    bannerLayout->addStretch();
    bannerLayout->addWidget(logo_);
    bannerLayout->addStretch();
    bannerLayout->addWidget(version);
    layout->addWidget(banner);

    gridBox_ = new QGroupBox(QStringLiteral("LES DIFFERENTES SOCIETES"), central);
    gridBox_->setObjectName(QStringLiteral("DBGrid1_box"));
    auto* gridLayout = new QVBoxLayout(gridBox_);
    grid_ = new QTableView(gridBox_);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    gridModel_ = new QStandardItemModel(0, 4, grid_);
    gridModel_->setHorizontalHeaderLabels(
        {QStringLiteral("Intitulé de la société"), QStringLiteral("chemin access aux données"),
         QStringLiteral("mot passe"), QStringLiteral("nom dossier")});
    grid_->setModel(gridModel_);
    grid_->setColumnHidden(2, true);  // access codes are never shown
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 260);
    grid_->setColumnWidth(1, 300);
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { chooseDossier(index.row()); });
    gridLayout->addWidget(grid_);
    layout->addWidget(gridBox_);

    accessFrame_ = new QGroupBox(QStringLiteral("Accès"), central);
    accessFrame_->setObjectName(QStringLiteral("Frame6"));
    paintBackground(accessFrame_, QColor(255, 255, 128));
    auto* accessLayout = new QHBoxLayout(accessFrame_);
    auto* label = new QLabel(QStringLiteral("Mot de passe: "), accessFrame_);
    label->setObjectName(QStringLiteral("Label1"));
    txtmot_ = passwordBox(QStringLiteral("txtmot"), accessFrame_);
    connect(txtmot_, &QLineEdit::returnPressed, this, &Tmenu::controleAcces);
    accessLayout->addWidget(label);
    accessLayout->addWidget(txtmot_);
    accessLayout->addStretch();
    layout->addWidget(accessFrame_);

    choiceFrame_ = new QGroupBox(QStringLiteral("VELDANOR DIFFUSION"), central);
    choiceFrame_->setObjectName(QStringLiteral("Frame2"));
    paintBackground(choiceFrame_, QColor(192, 192, 255), QColor(0, 0, 255));
    auto* choiceLayout = new QVBoxLayout(choiceFrame_);
    tracked_ = new QRadioButton(QStringLiteral("Factures Produits Suivis"), choiceFrame_);
    tracked_->setObjectName(QStringLiteral("Option1_1"));
    nonTracked_ = new QRadioButton(QStringLiteral("Factures Articles Non Suivis"), choiceFrame_);
    nonTracked_->setObjectName(QStringLiteral("Option1_0"));
    tracked_->setChecked(true);
    connect(nonTracked_, &QRadioButton::toggled, this,
            [this](bool on) { dispatcher_->setNonTrackedChosen(on); });
    auto* ok = namedButton(QStringLiteral("Cmdok"), QStringLiteral("&Ok"), choiceFrame_);
    auto* abandon =
        namedButton(QStringLiteral("cmdnonok"), QStringLiteral("&Abandon"), choiceFrame_);
    connect(ok, &QPushButton::clicked, this, [this] {
        ui::guarded(ctx_.messages, [this] { dispatcher_->choiceOk(); });
        syncChoiceFrame();
    });
    connect(abandon, &QPushButton::clicked, this, [this] {
        dispatcher_->choiceAbandon();
        syncChoiceFrame();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(abandon);
    choiceLayout->addWidget(tracked_);
    choiceLayout->addWidget(nonTracked_);
    choiceLayout->addLayout(buttons);
    layout->addWidget(choiceFrame_, 0, Qt::AlignLeft);
    layout->addStretch();
    return central;
}

bool Tmenu::start() {
    if (started_) return true;
    started_ = true;
    gridBox_->hide();
    accessFrame_->hide();
    Startup::Mode mode;
    try {
        mode = startup_->begin(programFolder_);
    } catch (const StartupError& e) {
        ctx_.messages.inform(e.message(), ui::Icon::Critical);
        return false;
    }
    if (mode == Startup::Mode::SingleDossier) return lectureProfil();

    dispatcher_->setLoggedIn(false);
    gridModel_->setRowCount(0);
    for (const DossierRow& d : startup_->dossiers()) {
        gridModel_->appendRow({new QStandardItem(d.nom), new QStandardItem(d.chemin),
                               new QStandardItem(QString()), new QStandardItem(d.utilisateur)});
    }
    gridBox_->show();
    ui::init_fenetre(*this, kDesignCaption, ui::kNormal);
    refreshMenus();
    return true;
}

void Tmenu::chooseDossier(int row) {
    if (row < 0 || row >= startup_->dossiers().size()) return;
    startup_->chooseDossier(row);
    accessFrame_->show();
    txtmot_->clear();
    txtmot_->setFocus();
}

void Tmenu::controleAcces() {
    if (!accessFrame_->isVisibleTo(this)) return;
    QString typed = txtmot_->text();
    const Startup::Access access = startup_->checkAccess(typed);
    txtmot_->setText(typed);
    if (access == Startup::Access::Refused) {
        ctx_.messages.inform(kWrongAccessCode);
        accessFrame_->hide();
        return;
    }
    accessFrame_->hide();
    gridBox_->hide();
    dispatcher_->setLoggedIn(true);
    if (!lectureProfil()) {
        // The dossier's data cannot be read: back to the choice, nothing is lost.
        startup_->forgetDossier();
        dispatcher_->setLoggedIn(false);
        gridBox_->show();
        refreshMenus();
    }
}

bool Tmenu::lectureProfil() {
    ProfileResult profile;
    try {
        profile = startup_->readProfile();
    } catch (const StartupError& e) {
        ctx_.messages.inform(e.message(), ui::Icon::Critical);
        return false;
    }
    choiceFrame_->hide();
    logo_->hide();
    if (!profile.logoPath.isEmpty()) {
        QPixmap picture(profile.logoPath);
        if (!picture.isNull()) {
            logo_->setPixmap(picture);
            logo_->show();
        }
    }
    ui::init_fenetre(*this, profile.title, ui::kNormal);
    refreshMenus();
    if (!profile.plantedObjects.isEmpty())
        ui::erreur_donnees(ctx_.messages, db::err::kGeneric, profile.plantedObjects);
    return true;
}

void Tmenu::refreshMenus() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        it.value()->setEnabled(dispatcher_->isEnabled(it.key()));
}

void Tmenu::choose(const QString& entryName) {
    ui::guarded(ctx_.messages, [&] { dispatcher_->choose(entryName); });
    syncChoiceFrame();
}

void Tmenu::syncChoiceFrame() {
    choiceFrame_->setVisible(dispatcher_->choiceFrameShown());
}

void Tmenu::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started_ && !start()) close();
}

void Tmenu::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program with every other window; a grid row refused on
    // the way keeps the program open on it.
    if (!ctx_.windows.unloadAll()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

}  // namespace borvex::shell
