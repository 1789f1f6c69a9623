/*
 * Takes a received delivery-note exchange file through stages shown one at a time: the source
 * choice (Frame2, then Frame3 for a numbered file), the rows read into the work file and shown in
 * DBGrid4, then the stock-entry header in Frame1, with DBGrid1 taking Frame1's place while a
 * supplier is picked. The load opens borvex.mdb and tridkliv.mdb into main_ and work_. rows_ keeps
 * the rows read, so the header is preset from the first row and the integration creates the units
 * from all of them.
 */
#include "exchange/T_dkliv.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "exchange/exchange_files.h"
#include "exchange/note_export.h"
#include "exchange/note_window.h"
#include "exchange/received_file.h"
#include "platform/os/settings.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "stock/immat_numbering.h"
#include "stock/stock_entry_screen.h"

namespace borvex::exchange {

namespace {

// Shown when noteNumber rejects the typed file number; the box is then cleared.
const QString kNumberDigitsOnly =
    QStringLiteral("Le N° de Bon Livraison ne doit contenir que des chiffres");

QList<ui::GridColumn> supplierColumns() {
    return {{"fou_cod", "Code", 800},
            {"fou_nom", "Nom", 3000},
            {"FOU_CP", "Adresse", 800},
            {"FOU_VIL", "Ville", 2000}};
}

}  // namespace

// The folder and both databases are opened inside load; loadSource does nothing while either
// database is unset.
T_dkliv::T_dkliv(shell::AppContext& ctx, QWidget* parent)
    : ReportWindow(ctx, QStringLiteral("T_dkliv"), parent) {
    setWindowTitle(QStringLiteral("Intégration Bon Livraison"));
    build();
    load([this] {
        exchangeFolder_ = readExchangeFolder(ctx_.settings.programFolder());
        main_ = openRequired(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
        work_ = openRequired(ctx_.state.rep_tri, QStringLiteral("tridkliv.mdb"));
    });
}

// Lays out the three frames, the two grids and the footer, then hides everything but Frame2,
// Label7 and the Abandon button, so each stage shows only its own part.
void T_dkliv::build() {
    auto* layout = new QVBoxLayout(this);

    Frame2 = frame("Frame2", "INTEGRATION DE BONS LIVRAISON", this);
    auto* f2 = new QHBoxLayout(Frame2);
    // Both options share the group Option1: index 0 reads the removable drive, index 1 a numbered
    // file, and index 1 is checked at start.
    f2->addWidget(option("Option1", 0, "Disquette", Frame2));
    f2->addWidget(option("Option1", 1, "Fichier", Frame2));
    QPushButton* cmdok1 = button("cmdok1", "&Ok", Frame2);
    f2->addWidget(cmdok1);
    f2->addStretch();
    check("Option1", 1);
    layout->addWidget(Frame2);

    Frame3 = frame("Frame3", "Nous allons intégrer le fichier :", this);
    auto* f3 = new QHBoxLayout(Frame3);
    txtchoix = box("txtchoix", 6, Frame3);
    txtfic = box("txtfic", 0, Frame3);
    txtfic->setReadOnly(true);
    QPushButton* Cmdok2 = button("Cmdok2", "&Ok", Frame3);
    f3->addWidget(label(QString(), "N °", Frame3));
    f3->addWidget(txtchoix);
    f3->addWidget(txtfic, 1);
    f3->addWidget(Cmdok2);
    layout->addWidget(Frame3);

    Frame1 = frame("Frame1", "INTEGRATION DES BONS DE LIVRAISON", this);
    auto* f1 = new QGridLayout(Frame1);
    lblnumvte = label("lblnumvte", QString(), Frame1);
    txtnumvte = box("txtnumvte", 6, Frame1);
    Mskdatvte = dateBox("Mskdatvte", Frame1);
    mskdatdlv = dateBox("mskdatdlv", Frame1);
    Txtnumcde = box("Txtnumcde", 6, Frame1);
    Mskdatcde = dateBox("Mskdatcde", Frame1);
    QPushButton* cmdfournis = button("cmdfournis", "&Fournisseur", Frame1);
    txtfournis = box("txtfournis", 6, Frame1);
    lblfournis = label("lblfournis", QString(), Frame1);
    Cmdok = button("Cmdok", "OK", Frame1);
    f1->addWidget(lblnumvte, 0, 1);
    f1->addWidget(label(QString(), "N° Bon de Livraison", Frame1), 1, 0);
    f1->addWidget(txtnumvte, 1, 1);
    f1->addWidget(label(QString(), "du", Frame1), 1, 2);
    f1->addWidget(Mskdatvte, 1, 3);
    f1->addWidget(label(QString(), "Date prévue", Frame1), 2, 0);
    f1->addWidget(mskdatdlv, 2, 1);
    f1->addWidget(label(QString(), "N° Commande", Frame1), 3, 0);
    f1->addWidget(Txtnumcde, 3, 1);
    f1->addWidget(label(QString(), "du", Frame1), 3, 2);
    f1->addWidget(Mskdatcde, 3, 3);
    f1->addWidget(cmdfournis, 4, 0);
    f1->addWidget(txtfournis, 4, 1);
    f1->addWidget(lblfournis, 4, 2, 1, 2);
    f1->addWidget(Cmdok, 5, 3);
    f1->setColumnStretch(4, 1);
    layout->addWidget(Frame1);

    DBGrid4 = grid("DBGrid4", QString(), exchangeRowColumns(), this);
    DBGrid1 = grid("DBGrid1", QString(), supplierColumns(), this,
                   [this](const db::Record& r) { pickSupplier(r); });
    layout->addWidget(DBGrid4, 1);
    layout->addWidget(DBGrid1, 1);
    auto* foot = new QHBoxLayout;
    Label7 = label("Label7", QString(), this);
    Cmdint = button("Cmdint", "&Intégration", this);
    cmdabandon = button("cmdabandon", "&Abandon", this);
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        f->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addStretch();
    foot->addWidget(Label7, 1);
    foot->addWidget(Cmdint);
    foot->addWidget(cmdabandon);
    layout->addLayout(foot);

    setTabOrder(txtnumvte, Mskdatvte);
    setTabOrder(Mskdatvte, mskdatdlv);
    setTabOrder(mskdatdlv, Txtnumcde);
    setTabOrder(Txtnumcde, Mskdatcde);
    setTabOrder(Mskdatcde, txtfournis);
    setTabOrder(txtfournis, Cmdok);

    onClick(cmdok1, [this] { cmdok1_Click(); });
    onLeave(txtchoix, [this] { return txtchoix_LostFocus(); });
    onClick(Cmdok2, [this] { loadSource(source_, Frame3); });
    onClick(Cmdint, [this] { Cmdint_Click(); });
    onClick(cmdabandon, [this] { closeWindow(); });
    // The note number is normalised when noteNumber accepts it and left as typed otherwise; this
    // leave is never refused.
    onLeave(txtnumvte, [this] {
        if (const auto n = noteNumber(txtnumvte->text())) txtnumvte->setText(*n);
        return true;
    });
    mskdatdlv->installEventFilter(this);
    onLeave(mskdatdlv, [this] { return mskdatdlv_LostFocus(); });
    onLeave(Mskdatcde, [this] { return Mskdatcde_LostFocus(); });
    onLeave(txtfournis, [this] { return txtfournis_LostFocus(); });
    onClick(cmdfournis, [this] { cmdfournis_Click(); });
    onClick(Cmdok, [this] { Cmdok_Click(); });

    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3),
                       static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(DBGrid4),
                       static_cast<QWidget*>(Cmdint)})
        w->hide();
    resize(860, 560);
}

bool T_dkliv::eventFilter(QObject* watched, QEvent* event) {
    // The planned date starts from the delivery-note date each time it is entered.
    if (watched == mskdatdlv && event->type() == QEvent::FocusIn)
        mskdatdlv->setValue(Mskdatvte->value());
    return ReportWindow::eventFilter(watched, event);
}

// Index 0 asks for confirmation and reads tripro.mdb straight from the removable drive, with
// Frame2 as the frame to hide. Otherwise Frame3 replaces Frame2, and source_ is the bare exchange
// folder until a number is entered.
void T_dkliv::cmdok1_Click() {
    if (checkedIndex("Option1", 2) == 0) {
        if (!ctx_.messages.ask(
                QStringLiteral("Etes-vous sûr de vouloir intégrer une disquette ? ")))
            return;
        ctx_.messages.inform(QStringLiteral("Mettre la disquette dans le lecteur"));
        loadSource(ctx_.settings.removableDrive() + QStringLiteral("tripro.mdb"), Frame2);
        return;
    }
    Frame2->hide();
    Frame3->show();
    source_ = exchangeFolder_;
    txtfic->setText(source_);
    txtchoix->setFocus();
}

// An empty box is let through. Otherwise the normalised number replaces the text, source_ becomes
// the exchange folder plus exchangeFileName of that number, and focus moves to Cmdok2.
bool T_dkliv::txtchoix_LostFocus() {
    if (txtchoix->text().isEmpty()) return true;
    // The number names a file: digits only.
    const auto number = noteNumber(txtchoix->text());
    if (!number) {
        ctx_.messages.inform(kNumberDigitsOnly);
        txtchoix->clear();
        return false;
    }
    // The all-zero number is cleared without a message and the leave is refused.
    if (*number == QLatin1String("000000")) {
        txtchoix->clear();
        return false;
    }
    txtchoix->setText(*number);
    source_ = exchangeFolder_ + exchangeFileName(*number);
    txtfic->setText(source_);
    findChild<QPushButton*>(QStringLiteral("Cmdok2"))->setFocus();
    return true;
}

// Reads the file under a busy cursor and stores its rows in the work file only when the read
// succeeds. On success the choice frame gives way to the row grid and the Intégration and Abandon
// buttons.
void T_dkliv::loadSource(const QString& path, QWidget* choiceFrame) {
    if (!main_ || !work_) return;  // the load failed and said so
    ReceivedFile received;
    {
        ui::BusyCursor busy;
        // No more rows than the month of the file's delivery note has numbers left.
        const auto room = [this](const QString& noteDate) {
            const auto prefix = text::isValidDate(noteDate)
                                    ? stock::immatPrefix(noteDate, ctx_.state.rep_don)
                                    : std::nullopt;
            if (!prefix) return kMostReceivedRows;
            const QString archive = stock::archivePath(stock::unitArchiveFolder(ctx_.state));
            return stock::peekNextImmatriculations(*main_, archive, *prefix).available;
        };
        // Repaints the counter during the read; user input is excluded, so the window cannot be
        // used mid-read.
        const auto progress = [this](int read, int total) {
            Label7->setText(QStringLiteral("Lecture du fichier : %1 / %2").arg(read).arg(total));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        received = readReceivedFile(path, room, progress);
        Label7->clear();
        if (received.ok()) storeReceivedRows(*work_, received.rows);
    }
    // A missing or foreign file leaves the window on the choice, its work file as it was.
    if (!received.ok()) {
        ctx_.messages.inform(received.error, ui::Icon::Exclamation);
        return;
    }
    // rows_ serves the header preset and the integration, while the grid reads the same rows back
    // from the work file.
    rows_ = received.rows;
    choiceFrame->hide();
    Label7->setText(productCountText(int(rows_.size())));
    DBGrid4->setQuery(work_->handle(), QString::fromLatin1(kExchangeRowsSql));
    DBGrid4->show();
    Cmdint->show();
    cmdabandon->show();
}

// Both buttons are hidden first: an empty file then closes the window, and any other file goes on
// to the header.
void T_dkliv::Cmdint_Click() {
    Cmdint->hide();
    cmdabandon->hide();
    if (rows_.isEmpty()) {
        ctx_.messages.inform(kNoProducts);
        closeWindow();
        return;
    }
    prepare_entete();
}

// presetHeader gets the first row, the institution code and the header as it stands. The planned
// date is not set here but each time its box is entered.
void T_dkliv::prepare_entete() {
    DBGrid1->hide();
    DBGrid4->hide();
    Frame1->show();
    const IntegrationHeader h = presetHeader(rows_.first(), ctx_.state.cod_inst, header());
    txtnumvte->setText(h.txtnumvte);
    Mskdatvte->setValue(h.Mskdatvte);
    lblnumvte->setText(h.txtnumvte);
    Txtnumcde->setText(h.Txtnumcde);
    Mskdatcde->setValue(h.Mskdatcde);
    txtfournis->setText(h.txtfournis);
    lblfournis->clear();
    txtnumvte->setFocus();
}

// The six header boxes in IntegrationHeader's order, planned date included.
IntegrationHeader T_dkliv::header() const {
    return {txtnumvte->text(), Mskdatvte->value(), mskdatdlv->value(),
            Txtnumcde->text(), Mskdatcde->value(), txtfournis->text()};
}

// A planned date refused against the note date is put back to the note date; an accepted one sends
// focus to the order number.
bool T_dkliv::mskdatdlv_LostFocus() {
    if (const auto refusal = checkPlannedAgainstNote(mskdatdlv->value(), Mskdatvte->value())) {
        ctx_.messages.inform(refusal->message);
        mskdatdlv->setValue(Mskdatvte->value());
        return false;
    }
    Txtnumcde->setFocus();
    return true;
}

// A refused order date is set to stock::kEmptyDate rather than to the note date.
bool T_dkliv::Mskdatcde_LostFocus() {
    if (const auto refusal = checkOrderAgainstNote(Mskdatcde->value(), Mskdatvte->value())) {
        ctx_.messages.inform(refusal->message);
        Mskdatcde->setValue(stock::kEmptyDate);
        return false;
    }
    return true;
}

// An empty box is allowed. Otherwise the code is trimmed and padded to 6 before the lookup in
// borvex.mdb, and an unknown code is cleared and refused.
bool T_dkliv::txtfournis_LostFocus() {
    if (txtfournis->text().isEmpty()) return true;
    txtfournis->setText(text::padCode(txtfournis->text().trimmed(), 6));
    if (const auto name = stock::supplierName(*main_, txtfournis->text())) {
        lblfournis->setText(*name);
        return true;
    }
    ctx_.messages.inform(kUnknownSupplier);
    txtfournis->clear();
    return false;
}

// The supplier grid stands in for Frame1 until pickSupplier restores it with the chosen code and
// name.
void T_dkliv::cmdfournis_Click() {
    const stock::ListQuery q = stock::supplierList();
    DBGrid1->setQuery(main_->handle(), q.sql, q.params);
    Frame1->hide();
    DBGrid1->show();
}

void T_dkliv::pickSupplier(const db::Record& supplier) {
    txtfournis->setText(supplier.text("fou_cod"));
    lblfournis->setText(supplier.text("fou_nom"));
    DBGrid1->hide();
    Frame1->show();
}

// Integrates the rows under a busy cursor with the header, plus the data folder, institution code
// and unit archive folder from the shared state.
void T_dkliv::Cmdok_Click() {
    IntegrationResult result;
    {
        ui::BusyCursor busy;
        const auto& s = ctx_.state;
        result = integrateUnits(*main_, rows_, header(),
                                {s.rep_don, s.cod_inst, QString(""), stock::unitArchiveFolder(s)});
    }
    if (result.refusal) {
        ctx_.messages.inform(result.refusal->message);
        // The month-full refusal ends the window; any other refusal keeps it open for correction.
        if (result.refusal->message == stock::kMonthFullMessage) {
            closeWindow();
            return;
        }
        // A refused row of the file names no box: the window stays as it was.
        if (result.refusal->focus.isEmpty()) return;
        // The refusal's focus is an object name; the supplier box is emptied before it takes
        // focus.
        if (auto* box = findChild<QWidget*>(result.refusal->focus)) {
            if (box == txtfournis) txtfournis->clear();
            box->setFocus();
        }
        return;
    }
    // On success the supplier name is shown, then each unknown-reference message in turn, before
    // closing.
    lblfournis->setText(result.supplierName);
    for (const QString& message : result.unknownReferences) ctx_.messages.inform(message);
    closeWindow();
}

}  // namespace borvex::exchange
