/*
 * Prints the transfer slips numbered from ctx_.state.num_deb to num_fin. The mode is read from
 * ctx_.state.mode_edt once, in the constructor. In kAfterEntry the range boxes are hidden and the
 * caller's numbers are used; otherwise those numbers are cleared and Valider takes them from the
 * boxes. Loading runs inside ui::guarded, and loaded_, reported through loadFailed, keeps Valider
 * inert after a failed load. The entry window is hidden while this one is open and, in
 * kAfterEntry, shown again by whichever of Annuler or the title bar closes it.
 */
#include "sales/T_btredt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/print/print_service.h"
#include "platform/text/codes.h"
#include "platform/text/number_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "shell/window_look.h"

namespace borvex::sales {

namespace {

const QString kName = QStringLiteral("T_btredt");
const QString kEntryWindow = QStringLiteral("T_btrges");
const QString kReprint = QStringLiteral("RED");
const QString kAfterEntry = QStringLiteral("EDT");

}  // namespace

T_btredt::T_btredt(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages, this) {
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Edition / Réédition des Bons de transfert"));
    mode_ = ctx.state.mode_edt;
    inst_ = slipInstallation(ctx.state);

    Frame1 = new QGroupBox(QStringLiteral("SELECTION DES N° BONS DE TRANSFERT A REEDITER"), this);
    Frame1->setObjectName("Frame1");
    txtfirstfac = shell::namedBox("txtfirstfac", 6, Frame1);
    txtlastfac = shell::namedBox("txtlastfac", 6, Frame1);
    const char* captions[3] = {"Trié par n° ligne", "Trié par référence", "Récap/référence/lot"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(captions[i]), Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    }
    // The recap option stays hidden unless the installation turns it on during the load.
    Option1[0]->setChecked(true);
    Option1[2]->hide();
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(new QLabel(QStringLiteral("N° Bon Début :"), Frame1), 0, 0);
    f1->addWidget(txtfirstfac, 0, 1);
    f1->addWidget(new QLabel(QStringLiteral("N° Bon Fin :"), Frame1), 1, 0);
    f1->addWidget(txtlastfac, 1, 1);
    for (int i = 0; i < 3; ++i) f1->addWidget(Option1[i], i, 2);
    f1->setColumnStretch(2, 1);

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName("Frame4");
    txtexpfa = shell::namedBox("txtexpfa", 1, Frame4);
    auto* f4 = new QHBoxLayout(Frame4);
    f4->addWidget(new QLabel(QStringLiteral("Nbre d'exemplaires"), Frame4));
    f4->addWidget(txtexpfa);
    f4->addStretch();

    frmmaj = new QGroupBox(this);
    frmmaj->setObjectName("frmmaj");
    cmdAnnule = shell::namedButton("cmdAnnule", QStringLiteral("&Annuler"), frmmaj);
    cmdValide = shell::namedButton("cmdValide", QStringLiteral("&Valider"), frmmaj);
    auto* buttons = new QHBoxLayout(frmmaj);
    buttons->addStretch();
    buttons->addWidget(cmdAnnule);
    buttons->addWidget(cmdValide);
    frmmaj->hide();

    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addWidget(Frame4);
    main->addWidget(frmmaj);
    main->addStretch();
    setTabOrder(txtfirstfac, txtlastfac);
    setTabOrder(txtlastfac, txtexpfa);
    setTabOrder(txtexpfa, cmdValide);

    // Leaving the first number pads it to six characters and copies it into the last, so a single
    // slip needs only one number typed.
    focusChecks_.add(txtfirstfac, [this] {
        txtfirstfac->setText(text::padCode(txtfirstfac->text().trimmed(), 6));
        txtlastfac->setText(txtfirstfac->text());
        return true;
    });
    focusChecks_.add(txtlastfac, [this] {
        txtlastfac->setText(text::padCode(txtlastfac->text().trimmed(), 6));
        return true;
    });
    connect(cmdValide, &QPushButton::clicked, this, [this] {
        if (loaded_) cmdValide_Click();
    });
    connect(cmdAnnule, &QPushButton::clicked, this, [this] { cmdAnnule_Click(); });

    loaded_ = ui::guarded(ctx_.messages, [this] {
        store_.emplace(openSalesDocuments(ctx_.state));
        Option1[2]->setVisible(inst_.recapOption());
        const QString code = inst_.pictureCode();
        header_ = programPicture(ctx_.state.rep_prg, QStringLiteral("ent_"), code);
        footer_ = programPicture(ctx_.state.rep_prg, QStringLiteral("pied_"), code);
        // hidEntry_ is set only when this window hid the entry window, so closing never shows one
        // that was not open.
        if (QWidget* entry = ctx_.windows.find(kEntryWindow); entry && entry->isVisible()) {
            entry->hide();
            hidEntry_ = true;
        }
        frmmaj->show();
        if (mode_ == kAfterEntry) {
            txtfirstfac->hide();
            txtlastfac->hide();
            txtexpfa->setText(QStringLiteral("1"));
            txtexpfa->setFocus();
        } else {
            ctx_.state.num_deb.clear();
            ctx_.state.num_fin.clear();
            txtfirstfac->setFocus();
        }
    });
    ui::restoreNormalCursor();
    resize(sizeHint().expandedTo(QSize(460, 240)));
}

T_btredt::~T_btredt() {
    store_.reset();
}

// The recap sort counts only while its option is visible, so a checked but hidden button falls
// back to line order.
SlipSort T_btredt::sortOption() const {
    if (Option1[1]->isChecked()) return SlipSort::ByReference;
    if (Option1[2]->isChecked() && Option1[2]->isVisibleTo(Frame1)) return SlipSort::Recap;
    return SlipSort::ByLine;
}

void T_btredt::cmdValide_Click() {
    // In range mode both numbers are padded to six characters and compared as text, and a last
    // number below the first keeps the window open. Printing runs guarded, and the window closes
    // afterwards whether it worked or not.
    if (mode_ != kAfterEntry) {
        ctx_.state.num_deb = text::padCode(txtfirstfac->text().trimmed(), 6);
        ctx_.state.num_fin = text::padCode(txtlastfac->text().trimmed(), 6);
        if (ctx_.state.num_fin < ctx_.state.num_deb) {
            ctx_.messages.inform(kRangeReversed);
            txtfirstfac->setFocus();
            return;
        }
    }
    ui::guarded(ctx_.messages, [this] { imprime_bons(); });
    cmdAnnule_Click();
}

// The driver: the print dialog (not in KG and KD), then the slips of the range in portrait.
void T_btredt::imprime_bons() {
    const QString copies = txtexpfa->text();
    SlipPrintOptions options;
    options.sort = sortOption();
    // The digit typed; 0 for an empty box or anything else.
    options.copies = copies.size() == 1 && copies[0].isDigit() ? copies.toInt() : 0;
    options.inst = inst_;
    options.footerText = ctx_.state.pied_doc;
    options.headerPicture = header_;
    options.footerPicture = footer_;
    // The printer dialog is skipped for installations that print without one.
    if (!inst_.printsWithoutDialog()) ctx_.print.choix_imprimante(this, 0);
    ctx_.print.setOrientation(print::Orientation::Portrait);
    ui::BusyCursor busy;
    const std::unique_ptr<print::Printer> printer =
        ctx_.print.createPrinter(QStringLiteral("Bons de transfert"));
    printSlips(*printer, store_->db(), ctx_.state.num_deb, ctx_.state.num_fin, options);
    // num_edt keeps the last number of the range printed.
    ctx_.state.num_edt = ctx_.state.num_fin;
}

void T_btredt::cmdAnnule_Click() {
    ui::restoreNormalCursor();
    // closing_ lets this path run only once: close() below leads to closeEvent, which then leaves
    // the entry window alone. A window registered under its name is unloaded through the registry;
    // any other is closed.
    if (closing_) return;
    closing_ = true;
    if (mode_ == kAfterEntry && hidEntry_)
        if (QWidget* entry = ctx_.windows.find(kEntryWindow)) entry->show();
    hidEntry_ = false;
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

void T_btredt::closeEvent(QCloseEvent* event) {
    // Closing by the title bar gives the entry window back as Annuler does.
    if (!closing_ && mode_ == kAfterEntry && hidEntry_)
        if (QWidget* entry = ctx_.windows.find(kEntryWindow)) entry->show();
    hidEntry_ = false;
    QWidget::closeEvent(event);
}

}  // namespace borvex::sales
