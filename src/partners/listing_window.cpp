/*
 * Builds the listing window shared by the client and supplier listings and runs its selection and
 * print. load lays out the criteria frames, the hidden grid and the hidden print band, lets the
 * subclass add its own frames through `more`, then opens borvex.mdb and sets up the grid; loaded_
 * keeps the outcome and gates select and printSelection. select takes the criteria from the
 * subclass as a Selection, stores it, runs the grid's narrower query and shows the grid and band
 * only when rows are found. printSelection reads the stored selection again with every column and
 * hands the rows to the subclass's draw. A print that found rows ends in closeWindow, which
 * deletes the window only once the close is accepted.
 */
#include "partners/listing_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "partners/pickers.h"
#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "shell/record_window.h"
#include "shell/window_look.h"

namespace borvex::partners {

ListingWindow::ListingWindow(shell::AppContext& ctx, const QString& name, Partner kind,
                             QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind), focusChecks_(ctx.messages, this) {
    setObjectName(name);
}

ListingWindow::~ListingWindow() {
    // The grid's model holds the database connection: it goes first.
    delete DBGrid1;
}

QLineEdit* ListingWindow::addBox(QWidget* frame, const QString& name, int maxLength) {
    auto* box = new QLineEdit(frame);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // The width allows the maximum length plus two characters, never fewer than 4 plus two,
    // measured on the wide letter 'W': a maxLength of 30 gives 32 widths of 'W', a maxLength of 2
    // gives 6.
    const int chars = qMax(maxLength, 4) + 2;
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars);
    return box;
}

void ListingWindow::load(const QString& caption, const QList<ui::GridColumn>& columns,
                         const std::function<void()>& more) {
    columns_ = columns;
    ui::init_fenetre(*this, caption);
    auto* main = new QVBoxLayout(this);
    criteria_ = new QGridLayout;
    main->addLayout(criteria_);

    // Each frame gets a QGridLayout, which is what lets field cast its layout to QGridLayout and
    // place a label in column 0 and a box in column 1.
    auto frame = [this](const QString& name, const QString& title) {
        auto* f = new QGroupBox(title, this);
        f->setObjectName(name);
        new QGridLayout(f);
        return f;
    };
    auto field = [](QGroupBox* f, int row, const QString& text, QWidget* box) {
        auto* grid = static_cast<QGridLayout*>(f->layout());
        grid->addWidget(new QLabel(text, f), row, 0);
        grid->addWidget(box, row, 1);
    };
    Frame1 = frame("Frame1", "Sélection sur les codes");
    Txtcoddeb = addBox(Frame1, "Txtcoddeb", kCodeWidth);
    Txtcodfin = addBox(Frame1, "Txtcodfin", kCodeWidth);
    field(Frame1, 0, "Code début :", Txtcoddeb);
    field(Frame1, 1, "Code fin :", Txtcodfin);
    Frame2 = frame("Frame2", "Sélection sur les noms");
    Txtnomdeb = addBox(Frame2, "Txtnomdeb", 30);
    Txtnomfin = addBox(Frame2, "Txtnomfin", 30);
    // Minimum set to the maximum, so the name boxes keep their full 30-character width whatever
    // the layout does.
    for (QLineEdit* b : {Txtnomdeb, Txtnomfin}) b->setMinimumWidth(b->maximumWidth());
    field(Frame2, 0, "Nom début :", Txtnomdeb);
    field(Frame2, 1, "Nom fin :", Txtnomfin);
    Frame4 = frame("Frame4", "Tri de la Sélection");
    Option1_0 = new QRadioButton("par code", Frame4);
    Option1_0->setObjectName("Option1_0");
    Option1_1 = new QRadioButton("par nom", Frame4);
    Option1_1->setObjectName("Option1_1");
    // "par code" starts checked, so byName() is false until the user picks "par nom".
    Option1_0->setChecked(true);
    Frame4->layout()->addWidget(Option1_0);
    Frame4->layout()->addWidget(Option1_1);
    frmmaj = frame("frmmaj", QString());
    cmdvalide = shell::namedButton("cmdvalide", "&Valider", frmmaj);
    cmdannule = shell::namedButton("cmdannule", "&Annuler", frmmaj);
    frmmaj->layout()->addWidget(cmdvalide);
    frmmaj->layout()->addWidget(cmdannule);
    criteria_->addWidget(Frame1, 0, 0);
    criteria_->addWidget(Frame2, 0, 1);
    criteria_->addWidget(Frame4, 1, 0);
    criteria_->addWidget(frmmaj, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    // Stretch on column 3, past the columns the frames use, takes up the spare width so the frames
    // stay packed on the left.
    criteria_->setColumnStretch(3, 1);

    DBGrid1 = new ui::BoundGrid(ctx_.messages, this);
    DBGrid1->setObjectName("DBGrid1");
    main->addWidget(DBGrid1, 1);
    // Room for a page of the selection once it shows.
    DBGrid1->setMinimumHeight(DBGrid1->verticalHeader()->defaultSectionSize() * 10);
    Label9 = shell::namedLabel("Label9", {}, this);
    main->addWidget(Label9);
    bands_ = new QHBoxLayout;
    main->addLayout(bands_);
    Frame5 = frame("Frame5", QString());
    Cmdimp = shell::namedButton("Cmdimp", "&Editer", Frame5);
    Cmdquitte = shell::namedButton("Cmdquitte", "&Quitter", Frame5);
    Frame5->layout()->addWidget(Cmdimp);
    Frame5->layout()->addWidget(Cmdquitte);
    bands_->addWidget(Frame5);
    bands_->addStretch();
    // Only the buttons that exist at this point lose autoDefault; frames added later by more()
    // keep the default of their buttons.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    for (QLineEdit* code : {Txtcoddeb, Txtcodfin}) {
        focusChecks_.add(code, [code] {
            // Leaving a code box rewrites its text in stored form, padded to kCodeWidth by
            // storedCode; returning true lets the focus move on.
            code->setText(storedCode(code->text()));
            return true;
        });
    }
    connect(cmdvalide, &QPushButton::clicked, this, &ListingWindow::select);
    connect(cmdannule, &QPushButton::clicked, this, &ListingWindow::closeWindow);
    connect(Cmdquitte, &QPushButton::clicked, this, &ListingWindow::closeWindow);

    // more() runs before the database opens, so the subclass's frames exist even when the load
    // fails.
    more();
    // loaded_ takes what guarded returns; loadFailed reports its negation, and select and
    // printSelection return at once while it is false.
    loaded_ = ui::guarded(ctx_.messages, [&] {
        db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
        store_ = std::make_unique<ui::RecordStore>(db_, partnerSpec(kind_));
        ui::configureGrid(DBGrid1, columns_, {true, false, store_.get(), {}}, ctx_.messages);
    });
    // The band and the grid stay hidden until select finds rows.
    Frame5->hide();
    DBGrid1->hide();
    ui::restoreNormalCursor();
}

void ListingWindow::select() {
    // Nothing happens unless the load succeeded and the grid's pending edit is committed.
    if (!loaded_ || !DBGrid1->commitPending()) return;
    ui::guarded(ctx_.messages, [&] {
        ui::BusyCursor busy;
        // selection_ is replaced before the query runs, so it holds these criteria even when the
        // query then fails.
        selection_ = makeSelection();
        // The grid's query keeps the selection's FROM, WHERE and ORDER BY and its bound values,
        // but selects only the grid's columns.
        if (!DBGrid1->setQuery(db_.handle(), selection_.sqlOf(fieldsOf(columns_)),
                               selection_.params))
            return;
        const int n = DBGrid1->queryModel()->totalCount();
        if (n == 0) {
            // The cursor is restored before the message; the grid and band keep whatever
            // visibility they had from a previous selection.
            ui::restoreNormalCursor();
            ctx_.messages.inform(kAucuneSelection);
            return;
        }
        Label9->setText(countText(n));
        Frame5->show();
        DBGrid1->show();
        selectionFound();
    });
}

void ListingWindow::printSelection(
    const QString& job, int perPage,
    const std::function<void(print::Printer&, const QVector<db::Record>&)>& draw) {
    if (!loaded_ || !DBGrid1->commitPending()) return;
    bool done = false;
    ui::guarded(ctx_.messages, [&] {
        // The print re-reads selection_.sql, which selects every column, not only the grid's.
        const QVector<db::Record> rows = db_.select(selection_.sql, selection_.params);
        if (rows.isEmpty()) {
            ctx_.messages.inform(kAucuneSelection);  // nothing to print: the window stays
            return;
        }
        // For example 21 rows at 20 a page show "Nbre sélection : 21 / nbre de pages : 2".
        Label9->setText(countText(int(rows.size()), listingPages(int(rows.size()), perPage)));
        done = true;  // from here the window closes, whatever happens
        ctx_.state.edt_cours = true;
        try {
            // The printer choice is skipped when listPrintWithoutDialog returns true.
            if (!shell::listPrintWithoutDialog(ctx_.state)) ctx_.print.choix_imprimante(this);
            std::unique_ptr<print::Printer> printer = ctx_.print.createPrinter(job);
            draw(*printer, rows);
        } catch (...) {
            // edt_cours goes back to false only when the dialog, the printer or draw throws; the
            // exception is rethrown for guarded to report. After a print that completes it stays
            // true here.
            ctx_.state.edt_cours = false;
            throw;
        }
    });
    // The orientation is set back to portrait on every path, including an empty selection and a
    // failure.
    ctx_.print.setOrientation(print::Orientation::Portrait);
    ui::restoreNormalCursor();
    // The window closes only once rows were found; an empty selection, or a failure before done is
    // set, leaves it open.
    if (done) closeWindow();
}

void ListingWindow::closeWindow() {
    // The close writes the grid's pending edit first, and stops on a refusal.
    if (!close()) return;
    // deleteLater defers the deletion until control returns to the event loop, since this runs
    // inside the window's own slots.
    deleteLater();
}

}  // namespace borvex::partners
