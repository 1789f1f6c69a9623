/*
 * Builds the window shared by the period reports: the choice of dates and clients, Valider and
 * Annuler, then a page view with Début, Fin, Page Suivante and Edition. Each button calls a
 * handler that subclasses implement. Those handlers read period and client, then use
 * periodAccepted, emptyEdition or showPages, which swaps the choice for the hidden page view. The
 * window opens on the choice with every client selected.
 */
#include "reports/period_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/ui/date_box.h"

namespace borvex::reports {

PeriodWindow::PeriodWindow(shell::AppContext& ctx, const QString& name, const QString& title,
                           const QString& caption, int pageWidth)
    : ReportWindow(ctx, name) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    FrmVisu = frame("FrmVisu", "Choix Visu/edition", this);
    auto* fv = new QHBoxLayout(FrmVisu);
    QPushButton* debut = button("CmdDébut", "&Début", FrmVisu);
    QPushButton* fin = button("Cmdfin", "&Fin", FrmVisu);
    QPushButton* suite = button("Cmdsuite", "&Page Suivante", FrmVisu);
    QPushButton* imp = button("Cmdimp", "&Edition", FrmVisu);
    for (QPushButton* b : {debut, fin, suite, imp}) fv->addWidget(b);
    FrmVisu->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    layout->addWidget(FrmVisu);

    Frame1 = frame("Frame1", QString(), this);
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(label("Label1", caption, Frame1), 0, 0, 1, 4);
    f1->addWidget(label("Label2", "Date début :", Frame1), 1, 0);
    Mskdeb = dateBox("Mskdeb", Frame1);
    f1->addWidget(Mskdeb, 1, 1);
    f1->addWidget(label("Label3", "Date fin :", Frame1), 2, 0);
    Mskfin = dateBox("Mskfin", Frame1);
    f1->addWidget(Mskfin, 2, 1);
    QGroupBox* Frame2 = frame("Frame2", QString(), Frame1);
    auto* f2 = new QVBoxLayout(Frame2);
    f2->addWidget(option("Option1", 1, "Tous les Clients", Frame2));
    // Both options share the name Option1, with indexes 1 and 0; the connect loop below finds them
    // as Option1_0 and Option1_1.
    f2->addWidget(option("Option1", 0, "Un Client", Frame2));
    f1->addWidget(Frame2, 1, 2, 2, 1);
    Frame3 = frame("Frame3", QString(), Frame1);
    auto* f3 = new QHBoxLayout(Frame3);
    f3->addWidget(label("Label4", "Code Client :", Frame3));
    Txtcli = box("Txtcli", 6, Frame3);
    f3->addWidget(Txtcli);
    f1->addWidget(Frame3, 1, 3, 2, 1);
    layout->addWidget(Frame1);

    Frame7 = frame("Frame7", QString(), this);
    auto* f7 = new QHBoxLayout(Frame7);
    QPushButton* valide = button("cmdvalide", "&Valider", Frame7);
    QPushButton* annule = button("cmdannule", "&Annuler", Frame7);
    f7->addWidget(valide);
    f7->addWidget(annule);
    layout->addWidget(Frame7);

    view_ = new print::PageView(this);
    view_->setObjectName("pageView");
    // Wide enough for the whole page once shown (the window grows then), within the screen.
    int pagePixels = int(std::ceil(pageWidth / print::kScreenTwipsPerPixel));
    // Capped at the screen's available width less 40 pixels when the window already has a screen;
    // otherwise the full page width stays.
    if (const QScreen* shown = screen())
        pagePixels = std::min(pagePixels, shown->availableGeometry().width() - 40);
    view_->setMinimumWidth(pagePixels);
    layout->addWidget(view_, 1);

    for (int i = 0; i < 2; ++i)
        connect(findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i)),
                &QRadioButton::clicked, this, [this] { Option1_Click(); });
    // Leaving the code box rewrites it six digits long, so 12 becomes 000012.
    onLeave(Txtcli, [this] {
        Txtcli->setText(clientCode(Txtcli->text()));
        return true;
    });
    onClick(valide, [this] { cmdvalide_Click(); });
    onClick(annule, [this] { closeWindow(); });
    onClick(debut, [this] { CmdDebut_Click(); });
    onClick(suite, [this] { Cmdsuite_Click(); });
    onClick(imp, [this] { Cmdimp_Click(); });
    onClick(fin, [this] {
        FrmVisu->hide();
        closeWindow();
    });

    FrmVisu->hide();
    Frame3->hide();
    view_->hide();
    // Every client is checked and 000000 is typed; the code box stays hidden until Un Client is
    // chosen.
    check("Option1", 1);
    Txtcli->setText(kAllClients);
    // The inner area the pages were laid out for: 8340 x 9225 twips.
    resize(8340 / 15, 9225 / 15);
}

void PeriodWindow::Option1_Click() {
    // Index 0 is Un Client; either choice resets the code to 000000.
    const bool one = checkedIndex("Option1", 2) == 0;
    Frame3->setVisible(one);
    Txtcli->setText(kAllClients);
    if (one) {
        Txtcli->setFocus();
        // The selection waits for the event loop, after the focus change is handled, so typing
        // replaces the whole 000000.
        QTimer::singleShot(0, Txtcli, [b = Txtcli] { b->selectAll(); });
    }
}

PeriodChoice PeriodWindow::period() const {
    return {Mskdeb->value(), Mskfin->value()};
}

QString PeriodWindow::client() const {
    return clientCode(Txtcli->text());
}

bool PeriodWindow::periodAccepted() {
    const QStringList errors = period().errors();
    if (errors.isEmpty()) return true;
    for (const QString& e : errors) ctx_.messages.inform(e);
    ctx_.messages.inform(msg::kAbandoned);
    closeWindow();
    return false;
}

void PeriodWindow::emptyEdition() {
    ctx_.messages.inform(msg::kEmptyEdition);
    closeWindow();
}

void PeriodWindow::showPages() {
    Frame1->hide();
    Frame7->hide();
    // The view is emptied first, so pages drawn by an earlier validation do not remain.
    view_->clear();
    view_->show();
    FrmVisu->show();
}

}  // namespace borvex::reports
