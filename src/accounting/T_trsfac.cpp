/*
 * Transfers a period's invoices to accounting through a sequence of panels shown and hidden on one
 * window. load opens the sales documents, attaches compta.mdb as cpta, creates the single print
 * job and shows either the package choice (Frame3) or the period (Frame1). selectPeriod refuses a
 * period holding unprinted documents. Otherwise it lists the documents to post and records key_,
 * emptyJournal_ and leaveTransferred_ for transfer. After posting, transfer prints the left-out
 * pieces, then either exports the package file through exportFile, which may print the journal and
 * copy the file, or finishes.
 */
#include "accounting/T_trsfac.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "accounting/export_copy.h"
#include "accounting/journal_export.h"
#include "accounting/journal_listing.h"
#include "accounting/run_listing.h"
#include "platform/db/attachment.h"
#include "platform/print/print_service.h"
#include "platform/print/printer.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"
#include "shell/record_window.h"
#include "shell/window_look.h"

namespace borvex::accounting {

namespace {

// Closing messages. kAbandoned is used only for Cmdfin on the choice panel. kFinished is used for
// the other two abandon buttons and for the end of a run without a package.
const QString kFinished = QStringLiteral("Transfert terminé");
const QString kAbandoned = QStringLiteral("Traitement abandonné");
const QString kNothingToPost = QStringLiteral("Aucune facture à transférer en compta");
// The format of the debit and credit totals shown in Label3 and Label4.
const QString kTotalsFormat = QStringLiteral("### ### ##0.00");

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

}  // namespace

T_trsfac::T_trsfac(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages, this) {
    setObjectName(QStringLiteral("T_trsfac"));
    setWindowTitle(QStringLiteral("Transfert "));
    // options_ must be set before load, which reads package and redoButton from it.
    options_ = transferOptions(ctx.state, ctx.settings);
    build();
    // failed_ starts true and becomes false only when load completes without error. selectPeriod
    // and transfer do nothing while it stays true.
    failed_ = !ui::guarded(ctx_.messages, [this] { load(); });
    // The normal cursor comes back whether load succeeded or not.
    ui::restoreNormalCursor();
}

T_trsfac::~T_trsfac() {
    // The grid's model holds the connection: it goes before the database does.
    delete DBGrid1;
    // printer_ is null when load failed before creating it.
    if (printer_) printer_->endDoc();
}

void T_trsfac::build() {
    auto* main = new QVBoxLayout(this);

    Frame3 = frame("Frame3", {}, this);
    auto* choice = new QVBoxLayout(Frame3);
    cmdnew = shell::namedButton("cmdnew", "&Nouveau transfert", Frame3);
    cmdccmx = shell::namedButton(
        "cmdccmx", "&Refaire fichier CCMX à partir du dernier transfert existant", Frame3);
    cmdsage = shell::namedButton(
        "cmdsage", "&Refaire fichier SAGE à partir du dernier transfert existant", Frame3);
    cmdkor = shell::namedButton(
        "cmdkor", "&Refaire fichier SAGE à partir du dernier transfert existant", Frame3);
    Cmdfin = shell::namedButton("Cmdfin", "&Abandon", Frame3);
    for (QPushButton* b : {cmdnew, cmdccmx, cmdsage, cmdkor, Cmdfin}) choice->addWidget(b);
    main->addWidget(Frame3);

    Frame1 = frame("Frame1", {}, this);
    auto* period = new QGridLayout(Frame1);
    period->addWidget(
        shell::namedLabel("Label1", "TRANSFERT DE LA FACTURATION EN COMPTABILITE", Frame1), 0, 0, 1,
        2);
    period->addWidget(
        shell::namedLabel(
            "Label2", "Nous allons transférer les factures dont la date est inférieure ou égale à ",
            Frame1),
        1, 0);
    Mskdat = new ui::DateBox(Frame1);
    Mskdat->setObjectName("Mskdat");
    // Sized on a sample text plus 16 pixels for the box's frame.
    Mskdat->setFixedWidth(Mskdat->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                          16);
    period->addWidget(Mskdat, 1, 1);
    Label5 = shell::namedLabel(
        "Label5", "Nous allons retransférer toutes les ventes du mois/année de la date saisie",
        Frame1);
    period->addWidget(Label5, 2, 0, 1, 2);
    cmdok = shell::namedButton("cmdok", "&Ok", Frame1);
    cmdannule = shell::namedButton("cmdannule", "&Abandon", Frame1);
    period->addLayout(shell::buttonRow({cmdok, cmdannule}), 3, 0, 1, 2);
    main->addWidget(Frame1);

    DBGrid1 = new ui::BoundGrid(ctx_.messages, this);
    DBGrid1->setObjectName("DBGrid1");
    gridFields_ = ui::configureGrid(DBGrid1,
                                    {{"fac_no", "N° FACTURE", 1200},
                                     {"fac_datf", "DATE FACTURE", 1300},
                                     {"fac_clt", "N° CLIENT", 1200},
                                     {"fac_nom", "Nom Client", 3000},
                                     {"fac_ttc", "Montant ", 1300, "General Number"}},
                                    {}, ctx_.messages);
    // Room for a dozen documents and every column: the window otherwise stays the height of
    // its first frame and shows one row.
    DBGrid1->setMinimumHeight(DBGrid1->verticalHeader()->defaultSectionSize() * 12 +
                              DBGrid1->horizontalHeader()->sizeHint().height());
    // Wide enough for about a hundred average characters.
    DBGrid1->setMinimumWidth(DBGrid1->fontMetrics().averageCharWidth() * 100);
    main->addWidget(DBGrid1, 1);

    Frame4 = frame("Frame4", {}, this);
    auto* refusal = new QVBoxLayout(Frame4);
    QLabel* Label6 =
        shell::namedLabel("Label6", "Veuillez les imprimer avant de faire le transfert", Frame4);
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    refusal->addWidget(Label6);
    main->addWidget(Frame4);

    Frame2 = frame("Frame2", "TOTAUX DU TRANSFERT :", this);
    auto* totals = new QVBoxLayout(Frame2);
    Label3 = shell::namedLabel("Label3", {}, Frame2);
    Label4 = shell::namedLabel("Label4", {}, Frame2);
    totals->addWidget(Label3);
    totals->addWidget(Label4);
    main->addWidget(Frame2);

    cmdvalide = shell::namedButton("cmdvalide", "&Transfert", this);
    cmdabandon = shell::namedButton("cmdabandon", "&Abandon", this);
    main->addLayout(shell::buttonRow({cmdvalide, cmdabandon}));

    // Every panel starts hidden, including all three redo buttons. load shows Frame3 or Frame1,
    // and each later step shows the next panel.
    for (QWidget* w : {static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame1),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(DBGrid1),
                       static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Frame2),
                       static_cast<QWidget*>(cmdvalide), static_cast<QWidget*>(cmdabandon),
                       static_cast<QWidget*>(cmdccmx), static_cast<QWidget*>(cmdsage),
                       static_cast<QWidget*>(cmdkor)})
        w->hide();

    connect(cmdnew, &QPushButton::clicked, this, &T_trsfac::newTransfer);
    // The three redo buttons share one slot. Only the one that load showed can be clicked.
    for (QPushButton* b : {cmdccmx, cmdsage, cmdkor})
        connect(b, &QPushButton::clicked, this, &T_trsfac::redo);
    connect(Cmdfin, &QPushButton::clicked, this, [this] { finish(kAbandoned); });
    // Abandon on the period panel closes with kFinished, the same message as after a run.
    connect(cmdannule, &QPushButton::clicked, this, [this] { finish(kFinished); });
    connect(cmdabandon, &QPushButton::clicked, this, [this] { finish(kFinished); });
    connect(cmdok, &QPushButton::clicked, this, &T_trsfac::selectPeriod);
    connect(cmdvalide, &QPushButton::clicked, this, &T_trsfac::transfer);
    // A text that is no date keeps the focus; an empty box may be left.
    focusChecks_.add(Mskdat, [this] { return Mskdat->isEmptyDate() || Mskdat->isDate(); });
}

void T_trsfac::load() {
    // The sales store is opened first because the attachment goes onto its database. Backslashes
    // in the folder are turned into slashes.
    store_.emplace(sales::openSalesDocuments(ctx_.state));
    db::attach(store_->db(), QString(ctx_.state.rep_don + "compta.mdb").replace('\\', '/'),
               QStringLiteral("cpta"));
    // Unless lists print without a dialog, the printer is chosen before the job is created.
    if (!shell::listPrintWithoutDialog(ctx_.state)) ctx_.print.choix_imprimante(this);
    // One print job serves the whole window. listing_ writes the left-out pieces on it, and
    // printJournal writes on it later.
    printer_ = ctx_.print.createPrinter(windowTitle().trimmed());
    listing_ = std::make_unique<RunListing>(*printer_);
    if (options_.package) {
        Frame3->show();
        // Beside new transfer and abandon, only the redo button named in the options is shown.
        findChild<QPushButton*>(options_.redoButton)->show();
    } else {
        Frame1->show();
    }
}

void T_trsfac::newTransfer() {
    Frame3->hide();
    Frame1->show();
    // Label5 appears only in month mode, where the whole month of the typed date is transferred
    // again.
    Label5->setVisible(options_.settings.monthMode);
    Mskdat->setFocus();
}

QString T_trsfac::periodKey() const {
    // Mskdat's text is read as dd/MM/yyyy, and the period key is derived from that date.
    return accounting::periodKey(QDate::fromString(Mskdat->value(), QStringLiteral("dd/MM/yyyy")));
}

void T_trsfac::selectPeriod() {
    // Nothing runs after a failed load, since store_ may then be empty.
    if (failed_) return;
    // A text that is not a valid date keeps the user in the box.
    if (!Mskdat->isDate()) {
        Mskdat->setFocus();
        return;
    }
    ui::guarded(ctx_.messages, [this] {
        ui::BusyCursor busy;
        const QString key = periodKey();
        const PeriodDocuments documents =
            accounting::selectPeriod(store_->db(), options_.settings, key, false);
        // Unprinted documents block the run. The grid lists them under the Frame4 notice, and no
        // Transfert button is shown.
        if (!documents.unprinted.isEmpty()) {
            const DocumentQuery q = periodQuery(options_.settings, key, false, true, gridFields_);
            DBGrid1->setQuery(store_->db().handle(), q.sql, q.params);
            Frame1->hide();
            DBGrid1->show();
            Frame4->show();
            return;
        }
        // The busy cursor is still active here, so it is restored before the message shows.
        const auto nothingToPost = [this] {
            ui::restoreNormalCursor();
            ctx_.messages.inform(kNothingToPost);
        };
        if (documents.toPost.isEmpty()) return nothingToPost();
        // Reset on each selection so that an answer given for an earlier period does not carry
        // over.
        leaveTransferred_ = false;
        if (options_.asksToComplete) {
            ui::restoreNormalCursor();
            leaveTransferred_ = ctx_.messages.ask(
                QStringLiteral("Voulez-vous compléter le dernier transfert? "), ui::Icon::Question);
            // Completing takes only the month's documents not yet transferred: when the last
            // transfer took them all, there is nothing to post.
            if (leaveTransferred_ &&
                accounting::selectPeriod(store_->db(), options_.settings, key, true)
                    .toPost.isEmpty())
                return nothingToPost();
        }
        // The journal is emptied by the run itself: abandoning here keeps the last transfer.
        emptyJournal_ = !leaveTransferred_;
        // key_ is stored only once the period has passed every check. transfer posts exactly this
        // period.
        key_ = key;
        const DocumentQuery q =
            periodQuery(options_.settings, key, leaveTransferred_, false, gridFields_);
        // The grid now lists what the run will post; with leaveTransferred_, only the documents
        // not yet transferred.
        DBGrid1->setQuery(store_->db().handle(), q.sql, q.params);
        Frame1->hide();
        DBGrid1->show();
        cmdabandon->show();
        cmdvalide->show();
    });
}

void T_trsfac::transfer() {
    // The run must follow a successful selectPeriod, which is what makes cmdvalide visible.
    if (failed_ || !cmdvalide->isVisible()) return;
    TransferResult result;
    const bool posted = ui::guarded(ctx_.messages, [&] {
        const QString& key = key_;
        // Only the KM installation announces each invoice, read from the same selection that the
        // run then posts.
        if (options_.settings.installation == QLatin1String("KM")) {
            // Told before the run: no message waits while the run holds the files.
            const PeriodDocuments documents =
                accounting::selectPeriod(store_->db(), options_.settings, key, leaveTransferred_);
            for (const db::Record& header : documents.toPost)
                ctx_.messages.inform(QStringLiteral("Transfert Facture N° ") +
                                     header.text("fac_no"));
        }
        ui::BusyCursor busy;
        // With emptyJournal_ false, completing keeps the previous journal's entries.
        result =
            runTransfer(store_->db(), options_.settings, key, emptyJournal_, leaveTransferred_);
    });
    if (!posted) return;  // reported; every file as it was
    // Posted: a second run would post the month again. Abandon stays, should the export stop.
    cmdvalide->hide();
    // Clients removed since invoicing, unbalanced pieces, pieces without a rate and untransferred
    // documents are reported. The pieces and documents go to the print job's listing.
    for (const QString& client : result.missingClients)
        ctx_.messages.inform(QStringLiteral("le client ") + client +
                             QStringLiteral(" a été supprimé "));
    for (const Piece& piece : result.unbalanced) listing_->pieceLeftOut(piece);
    for (const Piece& piece : result.withoutRate) listing_->pieceLeftOut(piece);
    listing_->untransferred(result.untransferred);
    // The listing's page is closed, so a journal printed later starts on a fresh page.
    printer_->newPage();
    // With a package the file is exported, and exportFile closes the window itself. Without one,
    // the run ends here.
    if (options_.package)
        exportFile(*options_.package);
    else
        finish(kFinished);
}

// Redo writes the file again from the existing journal, without posting anything.
void T_trsfac::redo() {
    Frame3->hide();
    exportFile(*options_.package);
}

void T_trsfac::exportFile(Package package) {
    ExportResult result;
    // An export error is reported inside guarded, and the window stays open.
    if (!ui::guarded(ctx_.messages, [&] {
            ui::BusyCursor busy;
            result = exportJournal(store_->db(), package, ctx_.state.rep_tri);
        }))
        return;
    ui::restoreNormalCursor();
    for (const QString& removed : result.removed) ctx_.messages.inform(removed);
    if (!result.refusal.isEmpty()) {
        // "Aucune ecriture", or the file that could not be written (the old one kept).
        ctx_.messages.inform(result.refusal);
        return;
    }
    // The journal print is guarded on its own, so a print error still lets the totals show and the
    // file be copied.
    if (ctx_.messages.ask(QStringLiteral("Voulez-vous éditer le journal à transférer ? "),
                          ui::Icon::Question))
        ui::guarded(ctx_.messages, [&] { printJournal(package); });
    Frame2->show();
    Label3->setText(QStringLiteral("DEBIT  : ") + text::format(result.totals.debit, kTotalsFormat));
    Label4->setText(QStringLiteral("CREDIT : ") +
                    text::format(result.totals.credit, kTotalsFormat));
    // The package's done message is shown after the totals.
    ctx_.messages.inform(packageFile(package).doneMessage);
    // The job ends here unless the journal ended it. No empty line is drawn on a page of its
    // own: it would only print a blank sheet.
    if (package == Package::Sage || package == Package::Kor) printer_->newPage();
    printer_->endDoc();
    // The copy happens after the print job has ended, and the window closes whatever the copy's
    // outcome.
    copyFile(package);
    closeWindow();
}

void T_trsfac::printJournal(Package package) {
    ui::BusyCursor busy;
    const QVector<JournalEntry> entries = journalEntries(store_->db());
    const ListingHeading heading{ctx_.state.nom_soc, QDateTime::currentDateTime()};
    // Ciel always gets the detailed journal. Other packages ask first, and a No prints the recap
    // by account.
    const bool detailed =
        package == Package::Ciel ||
        ctx_.messages.ask(QStringLiteral("edition détaillée ? (si NON édition d'un récap) "),
                          ui::Icon::Question);
    if (detailed) {
        accounting::printJournal(*printer_, heading, entries);
        return;
    }
    db::Database& db = store_->db();
    // The recap looks up each account's label in strplan. An account with no row gets an empty
    // label.
    printRecap(*printer_, heading, recapLines(options_.settings.installation, entries),
               [&db](const QString& account) {
                   const auto row =
                       db.selectOne("SELECT cpt_lib FROM strplan WHERE cpt_aff = ?", {account});
                   return row ? row->text("cpt_lib") : QString();
               });
}

void T_trsfac::copyFile(Package package) {
    const QString question = copyQuestion(package);
    // An empty question means this package's file is never copied. A No skips the copy as well.
    if (question.isEmpty() || !ctx_.messages.ask(question, ui::Icon::Question)) return;
    // Kor copies to a folder, so only the other packages ask for the disk.
    if (package != Package::Kor)
        ctx_.messages.inform(QStringLiteral("Mettre la disquette dans le lecteur"));
    QString outcome;
    ui::guarded(ctx_.messages, [&] {
        ui::BusyCursor busy;
        outcome = copyExport(package, ctx_.state.rep_tri, ctx_.settings);
    });
    // The cursor is restored whether the copy succeeded or threw.
    ui::restoreNormalCursor();
    if (!outcome.isEmpty()) ctx_.messages.inform(outcome);
}

void T_trsfac::finish(const QString& message) {
    ctx_.messages.inform(message);
    // printer_ is checked because finish can run from the choice panel after a load that failed
    // before creating it.
    if (printer_) printer_->endDoc();
    closeWindow();
}

void T_trsfac::closeWindow() {
    close();
    // deleteLater frees the window once control returns to the event loop, after the calling slot
    // has finished.
    deleteLater();
}

}  // namespace borvex::accounting
