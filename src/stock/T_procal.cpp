/*
 * Runs the tracked-stock recount once from a small window. The constructor builds two frames,
 * connects the three buttons and opens borvex.mdb of the data folder, recording in loaded_ whether
 * that worked. Valider hides the launch buttons, runs recountTrackedStock under a busy cursor,
 * writes the outcome in Label7 and then shows Quitter. Abandon and Quitter both close the window
 * and delete it.
 */
#include "stock/T_procal.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "stock/stock_recount.h"

namespace borvex::stock {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With auto-default off, Enter does not press these buttons.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

T_procal::T_procal(shell::AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("T_procal");
    ui::init_fenetre(*this, QStringLiteral("Recalcul du stock"));
    auto* main = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    auto* v1 = new QVBoxLayout(Frame1);
    auto* title = new QLabel(QStringLiteral("RECALCUL DU STOCK DES PRODUITS SUIVIS "), Frame1);
    title->setStyleSheet("font-weight: bold");
    title->setAlignment(Qt::AlignHCenter);
    v1->addWidget(title);
    v1->addWidget(new QLabel(
        QStringLiteral("Nous allons recalculer le stock de chaque article Suivi "), Frame1));
    v1->addWidget(new QLabel(QStringLiteral("en fonction des produits non vendus que nous avons "
                                            "en stock (Prix non recalculés)"),
                             Frame1));
    auto* launch = new QHBoxLayout;
    launch->addWidget(new QLabel(QStringLiteral("Lancement du traitement"), Frame1));
    cmdvalide = button(Frame1, "cmdvalide", QStringLiteral("&Valider"));
    cmdabandon = button(Frame1, "cmdabandon", QStringLiteral("&Abandon"));
    launch->addWidget(cmdvalide);
    launch->addWidget(cmdabandon);
    launch->addStretch();
    v1->addLayout(launch);
    main->addWidget(Frame1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    auto* h2 = new QHBoxLayout(Frame2);
    Label7 = new QLabel(Frame2);
    Label7->setObjectName("Label7");
    Label7->setStyleSheet("font-weight: bold");
    Cmdquitte = button(Frame2, "Cmdquitte", QStringLiteral("&Quitter"));
    h2->addWidget(Label7, 1);
    h2->addWidget(Cmdquitte);
    main->addWidget(Frame2);
    // Quitter stays hidden until a recount has run.
    Cmdquitte->hide();

    connect(cmdvalide, &QPushButton::clicked, this, &T_procal::cmdvalide_Click);
    connect(cmdabandon, &QPushButton::clicked, this, &T_procal::cmdabandon_Click);
    connect(Cmdquitte, &QPushButton::clicked, this, &T_procal::Cmdquitte_Click);

    // A failed open leaves loaded_ false. loadFailed reports it and Valider then does nothing.
    loaded_ = ui::guarded(ctx_.messages, [this] {
        db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
    });
}

void T_procal::cmdvalide_Click() {
    if (!loaded_) return;
    // The launch buttons go before the run and never come back, so the recount cannot be started
    // twice from one opening.
    cmdabandon->hide();
    cmdvalide->hide();
    Label7->setText(kRecountRunning);
    ctx_.messages.inform(kRecountStartMessage);
    const bool done = ui::guarded(ctx_.messages, [&] {
        // The busy cursor ends with the lambda. The call below also covers a run that threw.
        ui::BusyCursor busy;
        recountTrackedStock(db_);
    });
    ui::restoreNormalCursor();
    // A failed recount has changed nothing (one transaction): the window says so and may be
    // closed.
    Label7->setText(done ? kRecountDone : kRecountStopped);
    // The end message follows only a successful run; guarded has already reported a failure.
    if (done) ctx_.messages.inform(kRecountEndMessage);
    Cmdquitte->show();
}

void T_procal::cmdabandon_Click() {
    close();
    // The window is deleted later, not at once, because this slot runs from one of its own
    // buttons' signals.
    deleteLater();
}

void T_procal::Cmdquitte_Click() {
    close();
    deleteLater();
}

}  // namespace borvex::stock
