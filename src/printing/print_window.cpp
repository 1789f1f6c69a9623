/*
 * The print window shared by the document print windows, where a PrintWindowSpec chooses captions,
 * files, pictures, option frames and the layout. The constructor builds the widgets, picks the
 * document kind and opens the documents file and its DocumentSource. In mode EDT it goes straight
 * to the copy options; otherwise it asks for a number range, which cmdvalide_Click stores in
 * AppState before calling init_options. Cmdok_Click checks the answers, runs lance_edition, which
 * fills RunOptions and runs the spec's layout on a new printer, then closes. Closing by either
 * path shows the entry window again once, in mode EDT only.
 */
#include "printing/print_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/os/files.h"
#include "platform/print/print_service.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_placement.h"
#include "printing/nontracked_layouts.h"
#include "printing/standard_layouts.h"
#include "sales/document_store.h"
#include "shell/print_opening.h"
#include "shell/window_look.h"

namespace borvex::printing {

namespace {

// A one-character box gets a narrow fixed width; longer boxes keep the size the layout gives them.
QLineEdit* box(const QString& name, int maxLength, QWidget* parent) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    if (maxLength == 1) b->setFixedWidth(30);
    return b;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

// Puts one row per pair, with the label in column 0 and the box in column 1. The grid is installed
// on the frame and returned so callers can add rows below.
QGridLayout* labelledRows(QGroupBox* f,
                          std::initializer_list<std::pair<QString, QLineEdit*>> rows) {
    auto* grid = new QGridLayout(f);
    int row = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(new QLabel(label, f), row, 0);
        grid->addWidget(edit, row, 1, Qt::AlignLeft);
        ++row;
    }
    return grid;
}

const QString kEdt = QStringLiteral("EDT");
// Used as the DbError number in openFiles when the header table is absent.
constexpr int kTableNotFound = 3078;  // the database's "input table not found"

}  // namespace

DocumentPrintWindow::DocumentPrintWindow(shell::AppContext& ctx, PrintWindowSpec spec,
                                         QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      spec_(std::move(spec)),
      origin_(ctx.state.print_origin),
      env_(ctx.state),
      focusChecks_(ctx.messages) {
    setObjectName(spec_.name);
    build();
    // "AVG" prints from the consignment tables in every layout.
    kind_ = spec_.ownFile ? std::optional(spec_.ownFile->tables)
                          : sales::kindFromTypeDoc(ctx_.state.type_doc);
    // With no kind, nothing is opened and the window is never shown.
    if (!kind_) {
        ctx_.messages.inform(kUnknownType, ui::Icon::Exclamation);
        return;
    }
    // openFiles runs under ui::guarded with the messages. Its result becomes loaded_, and a false
    // result stops the constructor before the window is shown.
    loaded_ = ui::guarded(ctx_.messages, [&] { openFiles(); });
    if (!loaded_) return;
    // hasDocuments reads through source_, so this test must come after openFiles has succeeded.
    if (spec_.refuseEmptyFile && !hasDocuments()) {
        // Nothing to print: said, and the window is not kept loaded.
        ctx_.messages.inform(kNoDocument, ui::Icon::Exclamation);
        loaded_ = false;
        return;
    }

    // Frames of the options; the recap choice where the layout offers it.
    for (QGroupBox* f : {Frame1, frmmaj, Frame3, Frame4, Frame5, Frame8}) f->hide();
    Frame2->show();
    // Example: with recapChoice set, recapForAll false and recapInstallations {KL, KA}, Frame8
    // shows when cod_inst is KA and stays hidden when it is KE.
    if (spec_.recapChoice && (spec_.recapForAll ||
                              spec_.recapInstallations.contains(ctx_.state.cod_inst)))
        Frame8->show();

    // Over the window that opened it: the entry window, else the one the user was in.
    caller_ = ctx_.windows.find(entryWindow());
    // The entry window is passed over when it is not found or not visible.
    if (!caller_ || !caller_->isVisible()) caller_ = QApplication::activeWindow();
    fitOverCaller();
    // The entry window is hidden in every mode, but showEntryWindow brings it back only in mode
    // EDT.
    ctx_.windows.hide(entryWindow());
    show();
    // In mode EDT the range frame stays hidden and the options come at once. Otherwise OK stays
    // disabled until cmdvalide_Click calls init_options.
    if (ctx_.state.mode_edt == kEdt) {
        init_options();
    } else {
        Cmdok->setEnabled(false);
        Frame1->show();
        frmmaj->show();
        txtfirstfac->setFocus();
    }
    // Placed again because frames were shown or hidden since, and adjustSize now gives another
    // size.
    fitOverCaller();
}

void DocumentPrintWindow::fitOverCaller() {
    adjustSize();
    // The caller may be hidden by now: its place is the same.
    ui::placeOver(*this, caller_);
}

DocumentPrintWindow::~DocumentPrintWindow() = default;

// Creates every frame and box once, with object names equal to the member names. Which frames are
// visible is decided afterwards by the constructor and init_options.
void DocumentPrintWindow::build() {
    auto* layout = new QVBoxLayout(this);

    Frame1 = frame("Frame1", QString(), this);
    txtfirstfac = box("txtfirstfac", 6, Frame1);
    txtlastfac = box("txtlastfac", 6, Frame1);
    auto* range = labelledRows(
        Frame1, {{"N° Document Début :", txtfirstfac}, {"N° Document Fin :", txtlastfac}});
    // frmmaj sits inside Frame1 as its third grid row, so hiding Frame1 hides these buttons too.
    frmmaj = frame("frmmaj", QString(), Frame1);
    cmdvalide = shell::namedButton("cmdvalide", "&Valider", frmmaj);
    cmdannule = shell::namedButton("cmdannule", "&Annuler", frmmaj);
    auto* rangeButtons = new QHBoxLayout(frmmaj);
    rangeButtons->addWidget(cmdvalide);
    rangeButtons->addWidget(cmdannule);
    range->addWidget(frmmaj, 2, 0, 1, 2);
    layout->addWidget(Frame1);

    Frame2 = frame("Frame2", QString(), this);
    auto* options = new QVBoxLayout(Frame2);
    Frame3 = frame("Frame3", QString(), Frame2);
    Txtval = box("Txtval", 1, Frame3);
    Txtexpbl = box("Txtexpbl", 1, Frame3);
    txtexpfp = box("txtexpfp", 1, Frame3);
    labelledRows(Frame3, {{"Edition valorisée", Txtval},
                          {"Nbre Bon Livraison", Txtexpbl},
                          {"Nbre Pro Forma", txtexpfp}});
    options->addWidget(Frame3);
    Frame4 = frame("Frame4", QString(), Frame2);
    txtexpfa = box("txtexpfa", 1, Frame4);
    labelledRows(Frame4, {{"Nbre d'exemplaires", txtexpfa}});
    options->addWidget(Frame4);
    Frame5 = frame("Frame5", QString(), Frame2);
    txttordelin = box("txttordelin", 1, Frame5);
    labelledRows(Frame5, {{"Edition Tordelin ?", txttordelin}});
    options->addWidget(Frame5);
    Cmdok = shell::namedButton("Cmdok", "OK", Frame2);
    options->addWidget(Cmdok, 0, Qt::AlignRight);
    layout->addWidget(Frame2);

    Frame8 = frame("Frame8", QStringLiteral("Type d'edition"), this);
    Option3_0 = new QRadioButton(QStringLiteral("par immatriculation"), Frame8);
    Option3_0->setObjectName("Option3_0");
    Option3_1 = new QRadioButton(QStringLiteral("récap par référence"), Frame8);
    Option3_1->setObjectName("Option3_1");
    Option3_0->setChecked(true);
    auto* modes = new QVBoxLayout(Frame8);
    modes->addWidget(Option3_0);
    modes->addWidget(Option3_1);
    layout->addWidget(Frame8);
    // Lets the window shrink and grow as frames are shown or hidden, which the adjustSize in
    // fitOverCaller relies on.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    // Lost-focus checks; of these three, only Txtval_LostFocus can return false.
    focusChecks_.add(txtfirstfac, [this] { return txtfirstfac_LostFocus(); });
    focusChecks_.add(txtlastfac, [this] { return txtlastfac_LostFocus(); });
    focusChecks_.add(Txtval, [this] { return Txtval_LostFocus(); });
    // The filter resets Txtval to kValued each time it gains focus.
    Txtval->installEventFilter(this);
    connect(cmdvalide, &QPushButton::clicked, this, &DocumentPrintWindow::cmdvalide_Click);
    connect(cmdannule, &QPushButton::clicked, this, &DocumentPrintWindow::cmdannule_Click);
    connect(Cmdok, &QPushButton::clicked, this, &DocumentPrintWindow::Cmdok_Click);
    // Enter in a copies box prints, as OK does (the valued-print box keeps its own check).
    for (QLineEdit* copies : {Txtexpbl, txtexpfp, txtexpfa, txttordelin})
        connect(copies, &QLineEdit::returnPressed, Cmdok, &QPushButton::click);
}

QString DocumentPrintWindow::entryWindow() const {
    // An own file names its entry window; otherwise the opener's PrintOrigin does.
    return spec_.ownFile ? spec_.ownFile->entryWindow : origin_.entryWindow;
}

void DocumentPrintWindow::openFiles() {
    shell::AppState& s = ctx_.state;
    if (spec_.ownFile) {
        setWindowTitle(spec_.ownFile->title);
        Frame1->setTitle(spec_.ownFile->rangeCaption);
    } else {
        // kind_ is always set here, since the constructor returns before openFiles when it is
        // empty.
        switch (*kind_) {
            case sales::DocKind::Delivery:
                setWindowTitle(QStringLiteral("Edition des Bons de Livraisons"));
                Frame1->setTitle(QStringLiteral("SELECTION DES BONS DE LIVRAISON A EDITER"));
                break;
            case sales::DocKind::Invoice:
            case sales::DocKind::Credit:
                setWindowTitle(QStringLiteral("Edition des Factures/Avoirs"));
                Frame1->setTitle(QStringLiteral("SELECTION DES FACTURES/AVOIRS A EDITER"));
                break;
            case sales::DocKind::Consignment:
            case sales::DocKind::ConsignmentCredit:
                setWindowTitle(QStringLiteral("Edition des Bons de Consignation"));
                Frame1->setTitle(
                    *kind_ == sales::DocKind::Consignment
                        ? spec_.slipRangeCaption
                        : QStringLiteral("SELECTION DES AVOIRS/BONS DE CONSIGNATION A EDITER"));
                break;
        }
    }
    // The documents file is opened together with the main database path, which lets reference
    // tables be read on the same connection.
    store_ = std::make_unique<sales::DocumentStore>(
        spec_.ownFile ? spec_.ownFile->path : documentsFile(), sales::mainDatabasePath(s));
    const sales::DocTables tables = sales::tablesOf(*kind_);
    // Checked before any query, so a file without this table fails with a plain "table not found"
    // error through the guard.
    if (!store_->db().tableExists(tables.header))
        throw db::DbError(kTableNotFound,
                          QStringLiteral("Table introuvable : %1").arg(tables.header));
    source_ = std::make_unique<DocumentSource>(store_->db(), tables);
    // Opened only for this installation and account on delivery notes. env_ keeps a pointer into
    // blent_, so blent_ must outlive every use of env_.
    if (spec_.deliveryAddresses && s.cod_inst == QLatin1String("KA") &&
        s.cod_acc == QLatin1String("KR") && *kind_ == sales::DocKind::Delivery) {
        blent_ = db::Database::open(shell::blentFolder(s), QStringLiteral("blent.mdb"));
        env_.deliveryAddresses = &*blent_;
    }
    loadPictures(env_);
    env_.factoringClause = spec_.factoringLines(ctx_.settings);
    env_.issuerLines = issuerLines(ctx_.settings);
}

bool DocumentPrintWindow::hasDocuments() {
    bool any = false;
    // Any failure leaves any false, so an unreadable table counts as empty and the window is
    // refused.
    ui::guarded(ctx_.messages, [&] {
        const QString table = source_->tables().header;
        // LIMIT 1: one row is enough to show the file is not empty.
        any = store_->db().selectOne(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).has_value();
    });
    return any;
}

QString DocumentPrintWindow::documentsFile() const {
    const shell::AppState& s = ctx_.state;
    // veldanor.mdb is used only when the spec allows it and the opener asked for it; backslashes
    // are turned into slashes.
    if (spec_.nonTrackedFile && origin_.nonTracked)
        return QString(s.rep_don + QStringLiteral("veldanor.mdb")).replace('\\', '/');
    return sales::salesDatabasePath(s);
}

void DocumentPrintWindow::loadPictures(PrintEnvironment& env) {
    const shell::AppState& s = ctx_.state;
    const auto picture = [&](const QString& prefix, const QString& code) {
        const QString path = os::findInFolder(s.rep_prg, prefix + code + QStringLiteral(".BMP"));
        // A missing file gives a null QImage, so that picture is simply left out.
        return os::fileExists(path) ? QImage(path) : QImage();
    };
    if (spec_.allPictures) {
        // Example: account KR looks for ent_KR.BMP; any other account uses the installation code,
        // such as ent_KB.BMP.
        const QString code = s.cod_acc == QLatin1String("KR") ? s.cod_acc : s.cod_inst;
        env.pictures.header = picture(QStringLiteral("ent_"), code);
        env.pictures.footer = picture(QStringLiteral("pied_"), code);
        env.pictures.terms = picture(QStringLiteral("cgv_"), code);
        env.pictures.deliveryBack = picture(QStringLiteral("dosbl_"), code);
    } else if (s.cod_inst == QLatin1String("KB")) {
        env.pictures.header = picture(QStringLiteral("ent_"), s.cod_inst);
        env.pictures.footer = picture(QStringLiteral("pied_"), s.cod_inst);
    }
}

// Delivery notes ask for the valued print and for note and pro forma copies. Other kinds ask for
// ordinary copies, plus the factoring choice for KM when factoringFrame is set. Boxes in hidden
// frames still get values because lance_edition reads every box.
void DocumentPrintWindow::init_options() {
    Cmdok->setEnabled(true);
    if (kind_ == sales::DocKind::Delivery) {
        Frame3->show();
        Frame4->hide();
        Frame5->hide();
        Txtexpbl->setText(QStringLiteral("1"));
        txtexpfp->setText(QStringLiteral("0"));
        txtexpfa->setText(QStringLiteral("0"));
        txttordelin->setText(kNotValued);
        Txtval->setFocus();
    } else {
        txttordelin->setText(kNotValued);
        Frame3->hide();
        Frame5->hide();
        Frame4->show();
        if (spec_.factoringFrame && ctx_.state.cod_inst == QLatin1String("KM")) {
            Frame5->show();
            txttordelin->setText(kValued);
        }
        Txtexpbl->setText(QStringLiteral("0"));
        txtexpfp->setText(QStringLiteral("0"));
        txtexpfa->setText(QStringLiteral("1"));
        txtexpfa->setFocus();
    }
}

bool DocumentPrintWindow::eventFilter(QObject* watched, QEvent* event) {
    // Every entry into Txtval resets its text, so a typed answer counts only for the current
    // visit.
    if (watched == Txtval && event->type() == QEvent::FocusIn) Txtval->setText(kValued);
    return QWidget::eventFilter(watched, event);
}

bool DocumentPrintWindow::txtfirstfac_LostFocus() {
    // Padded to six digits. The last number then copies it when firstToLastAlways is set or while
    // the last number is still 000000.
    txtfirstfac->setText(text::format(txtfirstfac->text(), QStringLiteral("000000")));
    if (spec_.firstToLastAlways || txtlastfac->text() == QLatin1String("000000"))
        txtlastfac->setText(txtfirstfac->text());
    return true;
}

bool DocumentPrintWindow::txtlastfac_LostFocus() {
    txtlastfac->setText(text::format(txtlastfac->text(), QStringLiteral("000000")));
    return true;
}

bool DocumentPrintWindow::Txtval_LostFocus() {
    Txtval->setText(Txtval->text().toUpper());
    // Upper-cased first, so a lowercase answer is accepted; anything else is reset to kValued and
    // refused.
    if (Txtval->text() == kValued || Txtval->text() == kNotValued) return true;
    Txtval->setText(kValued);
    return false;
}

void DocumentPrintWindow::cmdvalide_Click() {
    frmmaj->hide();
    shell::AppState& s = ctx_.state;
    // The range is kept in AppState, where lance_edition and printJobName read it.
    s.num_deb = text::format(txtfirstfac->text(), QStringLiteral("000000"));
    s.num_fin = text::format(txtlastfac->text(), QStringLiteral("000000"));
    // A string comparison, which matches number order because both texts are padded to six digits.
    if (s.num_fin < s.num_deb) {
        ctx_.messages.inform(kRangeRefused);
        // The range can be typed again and validated.
        frmmaj->show();
        txtfirstfac->setFocus();
        return;
    }
    init_options();
}

void DocumentPrintWindow::showEntryWindow() {
    // entryShown_ turns a second call, such as cancel followed by the close event, into a no-op.
    if (entryShown_ || ctx_.state.mode_edt != kEdt) return;
    entryShown_ = true;
    if (QWidget* entry = ctx_.windows.find(entryWindow())) entry->show();
}

void DocumentPrintWindow::cmdannule_Click() {
    ui::restoreNormalCursor();
    showEntryWindow();
    // A window registered under its name is unloaded through the registry; any other one hides and
    // deletes itself later.
    if (ctx_.windows.find(objectName()) == this) {
        ctx_.windows.unload(objectName());
    } else {
        hide();
        deleteLater();
    }
}

void DocumentPrintWindow::closeEvent(QCloseEvent* event) {
    // lance_edition sets a wait override cursor, so every close path restores the normal one.
    ui::restoreNormalCursor();
    showEntryWindow();
    QWidget::closeEvent(event);
}

void DocumentPrintWindow::Cmdok_Click() {
    // Delivery notes need a valid Txtval answer; a bad one is reset, focused, and nothing prints.
    if (kind_ == sales::DocKind::Delivery) {
        Txtval->setText(Txtval->text().toUpper());
        if (Txtval->text() != kValued && Txtval->text() != kNotValued) {
            Txtval->setText(kValued);
            Txtval->setFocus();
            return;
        }
    }
    // The factoring answer is checked only when Frame5 was shown.
    if (!Frame5->isHidden()) {
        if (txttordelin->text() != kValued && txttordelin->text() != kNotValued) {
            txttordelin->setText(kValued);
            txttordelin->setFocus();
            return;
        }
    }
    lance_edition();
    // The window closes after each print, even when the guarded print failed.
    cmdannule_Click();
}

namespace {

// "Facture 000123", "Bon de livraison 000001-000009": the print job and the file it proposes.
QString printJobName(const shell::AppState& s) {
    static const QList<QPair<QString, QString>> kinds{
        {"LIV", "Bon de livraison"}, {"FAC", "Facture"}, {"AVO", "Avoir"},
        {"CSG", "Bon de consignation"}, {"AVG", "Avoir de consignation"}};
    QString label = QStringLiteral("Document");
    // An unknown type_doc keeps the label "Document".
    for (const auto& [code, text] : kinds)
        if (code == s.type_doc) label = text;
    if (s.num_fin.isEmpty() || s.num_fin == s.num_deb) return label + ' ' + s.num_deb;
    return label + ' ' + s.num_deb + '-' + s.num_fin;
}

}  // namespace

void DocumentPrintWindow::lance_edition() {
    const shell::AppState& s = ctx_.state;
    RunOptions o;
    o.first = s.num_deb;
    o.last = s.num_fin;
    // Mode EDT prints only the entered document. The opener's year picks the right one when a
    // number repeats across years.
    o.enteredOnly = s.mode_edt == kEdt;
    o.year = origin_.year;
    o.valued = Txtval->text();
    // Copy counts come from every box, including boxes in hidden frames, which init_options has
    // filled.
    o.deliveryCopies = static_cast<int>(text::val(Txtexpbl->text()));
    o.proformaCopies = static_cast<int>(text::val(txtexpfp->text()));
    o.ordinaryCopies = static_cast<int>(text::val(txtexpfa->text()));
    // build checks Option3_0, so a hidden Frame8 leaves recap off.
    o.recap = !Option3_0->isChecked();
    o.factoring = txttordelin->text();
    ui::guarded(ctx_.messages, [&] {
        // The printer dialog appears only when the spec asks for it or for installation KF.
        if (spec_.dialogAlways || s.cod_inst == QLatin1String("KF"))
            ctx_.print.choix_imprimante(this, 0, printJobName(s));
        ctx_.print.setOrientation(print::Orientation::Portrait);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Ended by its destructor on a failure too: the pages already drawn are printed.
        std::unique_ptr<print::Printer> printer = ctx_.print.createPrinter(windowTitle());
        printer->setOrientation(print::Orientation::Portrait);
        // The layout refers to source_, the printer and env_, all of which outlive run().
        const std::unique_ptr<DocumentPrinter> layout = makeLayout(*source_, *printer, env_);
        layout->run(o);
        printer->endDoc();
    });
    // Set again after the guard, so a failure during the print still leaves the service in
    // portrait.
    ctx_.print.setOrientation(print::Orientation::Portrait);
}

// ---- the two standard windows ----

std::unique_ptr<DocumentPrinter> DocumentPrintWindow::makeLayout(DocumentSource& source,
                                                                 print::Printer& printer,
                                                                 PrintEnvironment& env) {
    // spec_.layout is the layoutOf<> function the spec chose, such as Layout1 for T_docedt.
    return spec_.layout(source, printer, env);
}

// Base spec of the non-tracked windows: T_docedt5 starts from it, and T_docedt6 from T_docedt5.
PrintWindowSpec T_docedt2::windowSpec() {
    PrintWindowSpec s;
    s.name = QStringLiteral("T_docedt2");
    s.nonTrackedFile = true;
    s.factoringFrame = true;
    s.deliveryAddresses = true;
    s.layout = layoutOf<Layout2>;
    return s;
}

T_docedt2::T_docedt2(shell::AppContext& ctx, QWidget* parent)
    : DocumentPrintWindow(ctx, windowSpec(), parent) {}

PrintWindowSpec T_docedt::windowSpec() {
    PrintWindowSpec s;
    s.name = QStringLiteral("T_docedt");
    s.recapForAll = true;
    // With dialogAlways false, the printer dialog appears only for installation KF.
    s.dialogAlways = false;
    // On leaving the first number, the last number always copies it.
    s.firstToLastAlways = true;
    s.allPictures = false;
    s.slipRangeCaption = QStringLiteral("SELECTION DES AVOIRS/BONS DE CONSIGNATION A EDITER");
    s.layout = layoutOf<Layout1>;
    return s;
}

T_docedt::T_docedt(shell::AppContext& ctx, QWidget* parent)
    : DocumentPrintWindow(ctx, windowSpec(), parent) {}

QWidget* printSavedDocument(shell::AppContext& ctx, const QString& window, const QString& typeDoc,
                            const sales::DocumentKey& key, const shell::PrintOrigin& origin) {
    ctx.state.type_doc = typeDoc;
    // type_doc is set first because DocumentPrintWindow reads it to pick the document kind.
    return shell::printEnteredDocument(ctx, window, key.year, key.number, origin);
}

}  // namespace borvex::printing
