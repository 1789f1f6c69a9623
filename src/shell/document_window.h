#pragma once
// Header-and-lines document windows: one document at a time, its header fields above, its
// lines below, its footer last. The transfer slips (T_btrges), the sales documents (T_gestion),
// the proformas (T_gespro) and the non-tracked invoices (T_veldanor) are built on it; each keeps
// only its own fields, checks and writes. The record window (record_window.h) serves
// single-table windows.
//
// DocumentWindow, the skeleton. Its parts, by objectName:
//   Frame1   the header fields, laid out by the window in headerLayout(); makeClientBoxes()
//            makes txtclt, Txtnom and the address Txtl1..txtl5 for it
//   Frame2   the line entry (LineEntryFrame below)
//   Frame4   the footer (FooterFrame, shell/footer_frame.h), added with addFooter()
//   a grid area where the lines grid and the pickers take turns (addGrid, addLinesGrid)
//   four button bands taking turns in one strip (BandStrip, shell/band_strip.h), one shown at a
//   time, the strip as wide as the widest of them:
//     Frmopt  "Options ": addBrowseOptions() cmdFirst "|<&Début", CmdPrecede "&Précédent",
//             CmdSuivant "&Suivant", cmdLast "&Fin>|", CmdAjout "&Créer", CmdModifier
//             "&Modifier"; then the window's own (addOption), the print command cmdedt
//             (addPrintOption) and last Cmdrec and Cmdquitte (addSearchAndQuit)
//     Frment  "Mise à jour entete": cmdvalide "&Valider", cmdannule "&Annuler"
//     frmlig  "Options sur les lignes": Cmdinsertlig "&Insérer", Cmdajoutlig "&Ajouter",
//             Cmdsuplig "&Supprimer", Cmdquitlig "&Quitter"
//     frmmaj  "Mise à jour des lignes": cmdValidlig "&Valider", cmdAnnlig "&Annuler"
//   and a window's own bands after them (addBand), and its own frames below the line entry
//   (addPanel), hidden until the window shows them
// The shared commands call what the window overrides: createDocument, modifyDocument,
// saveHeader, cancelHeader, openLine(insertion), saveLine, cancelLine, deleteLine, quitLines,
// printDocument; with creating() / modifying() (the window's edit flags), showDocument() and
// clearHeader().
// Browsing: cursor_ over the documents' headers; browse() for the four commands (closed while
// a document is edited when the window's BrowseRules say so), showLast(), showNumber() for the
// number search begun by Cmdrec (startNumberSearch, searching_), showAfterDeletion(),
// enableBrowsing() to close the commands on an empty list and open them when its first
// document is saved; the windows' differences are their BrowseRules.
// The arrangements:
//   showHeaderEntry()       Frame1 and Frment: a header to fill
//   showLinesAfterHeader()  the lines grid and frmlig, once the header is saved
//   showBrowsingView()      Frame1 and Frmopt: back to browsing
//   showHeaderPicker(g)     a header list in place of Frame1 and Frment
//   showDocumentList(g)     the client's documents alone; showListedDocument() shows one
//   openLineEntry()         a new line: the entry view, the number, the focus
//   showLineOptions()       frmlig alone in the strip (Frmopt, Frame2, frmmaj hidden);
//                           backToLineOptions() with the focus on "&Ajouter"
//   showEntryView()         Frame1, Frame2, frmmaj and the lines grid; every picker hidden
//   showPickerView(g)       the picker g alone in place of the frames and the lines grid; a
//                           double click on one of its rows brings the entry back
// Every grid but the lines grid is a picker with a way back (platform/ui/picker_bar.h): its
// "&Retour" button and Escape hide it and show again what the window showed when the handler
// that opened it began (frames, bands, grids and the focus), whatever the window hid to show
// it; an empty list says so under the grid.
// Handlers run through act(): nothing on a window whose load failed, pending grid edits written
// first, failures to the data error report. load() runs the window's set-up the same way and
// marks a failed load. Got-focus handlers are set with onFocusIn() (queued, so they may move the
// focus; several on one box add up, selectOnFocus() and passNumberFocus() alike); focus-loss
// checks with onFocusOut() (platform/ui/focus_checks.h).
// A window whose database lives in its own members resets cursor_ and calls dropGrids() first
// in its destructor: the cursor and the grids' models use the connection.
//
// LineEntryFrame (Frame2), the line fields of a tracked-unit document: txtlg (the number typed
// for an inserted line) or lbllg (the number an added line will take), txtref, txtli1, txtimm,
// txtimmfin and txtaig (hidden), txtmemo (a text article's text), the unit's data (lblste,
// lbldst, lbldpr, lbltyp, Lblid1, lblid2, lblpvt under the captions Label10 to Label12,
// lblfimm, lblfref) and the picker buttons Cmdref "&Référence", Cmdimm "&Immatric.",
// cmdtranche "&Tranche d'immat.". clear() empties them; openAdded() and openInserted() prepare
// the number; showUnit() shows a unit; extraLayout() takes a window's own line fields
// (quantity, price, discount ...). A window of untracked articles hides Cmdimm, txtimm,
// cmdtranche and txtimmfin.
//
// UnitPicker, the unit grid: DBGrid4, or DBGrid4lb with the supplier's serial and reference,
// over a UnitFilter (depots, state, reference, client, immatriculation bounds, order), read
// lazily in pages on the indexed columns of strproduit.
// ArticlePicker, the article grid DBGrid5 (reference, designation, family, TIPS, LPP, genre):
// the references that begin with a text, or the articles of some genres.
// The lines grid (addLinesGrid, showLines): the document's lines without the placeholder "000",
// in line order; linesColumns() gives DBGrid2's columns, or DBGrid2kj's with the supplier's
// serial and reference right after the reference.
//
// The numbers themselves (3 after the last line, an inserted line at a free number, the limits
// 996 and 998, no number twice) are the sales code's (sales/numbering.h); the frame only shows
// them.
//
// A new document window (T_btrges for tracked units, T_gespro for priced articles):
//   - derive from DocumentWindow; in the constructor set its BrowseRules, lay the header boxes
//     out in headerLayout() (makeDocumentTitle() and titleRow() for the title, the number and
//     the date, makeClientBoxes() and placeClientBoxes() for the client), add the options with
//     addBrowseOptions(), the window's own addOption()s, addPrintOption() and
//     addSearchAndQuit(); the lines grid with addLinesGrid() (linesColumns() or the window's
//     own), the pickers with addUnitPicker() / addArticlePicker() and any code list with
//     addGrid(); a priced document its footer with addFooter(); connect the window's own
//     handlers with onClick(), onRowActivated(), onFocusIn(), onFocusOut(), and
//     passNumberFocus() for txtno;
//   - override the shared commands, creating(), modifying(), showDocument() and clearHeader();
//   - open the window's databases and cursor_ inside load([&] { ... }), then enableBrowsing()
//     or showLast(); in the destructor reset cursor_ and call dropGrids() before they close;
//   - a header: showHeaderEntry(), after the save showLinesAfterHeader(), on cancel
//     showBrowsingView(); pickers with showHeaderPicker(); a code left in a box shows its label
//     with showFoundLabel(), one picked from a parameter list goes in with takeParamCode();
//   - a line: openLine() empties the window's own line fields, then openLineEntry(insertion,
//     number); lineStartGiven() before the save; backToLineOptions() after it; a picker:
//     showPickerView(grid), its rowActivated signal brings the entry back (the units after the
//     line's for a range: showUnitsAfterLine()); the line's own fields (quantity, price,
//     discount) go into Frame2->extraLayout();
//   - units offered: UnitFilter{depots, state "N"} for a sale or a slip, {state "O", client} for a
//     credit note; hasUnits() says whether the list found any;
//   - writing: the data code (sales/tracked_lines.h, document_writer.h, transfer_slips.h,
//     proforma_documents.h, nontracked/nontracked_documents.h), one transaction each, with the
//     unit the immatriculation check accepted held apart from the boxes.

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/grid_setup.h"
#include "shell/app_context.h"
#include "shell/footer_frame.h"

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace borvex::shell {

class BandStrip;

// A query with its values, for a grid.
struct GridQuery {
    QString sql;
    QVariantList params;
};

// ---- Pickers ----

struct UnitFilter {
    enum class Order {
        Table,            // rowid (table order)
        Immatriculation,  // pro_ann, imm_art
        SupplierSerial,   // fou_imm
        Expiry,           // dat_per: the oldest expiry first
    };
    QStringList depots;  // num_dep one of them; empty: any depot
    QString state;       // tes_vte; empty: any state
    QString ref;         // ref_art; empty: any article
    QString client;      // clt_vte; empty: any
    QString after;       // imm_art > after
    QString from, to;    // imm_art from .. to
    Order order = Order::Table;
};
// The units of the filter, the rowid and `fields` selected.
GridQuery unitPickerQuery(const UnitFilter& filter, const QStringList& fields);
// Every client (code, name, town), in table order.
GridQuery allClientsQuery();
// The clients whose name begins with `name` (code, name, town), by name.
GridQuery clientsNamedQuery(const QString& name);
// The articles whose reference begins with `prefix`, by reference.
GridQuery articlePrefixQuery(const QString& prefix, const QStringList& fields);
// The articles of these genres (art_aig), in table order.
GridQuery articleGenresQuery(const QStringList& genres, const QStringList& fields);
// The lines of a document of `table`, placeholder "000" left out, by line number.
GridQuery documentLinesQuery(const QString& table, const QString& year, const QString& number,
                             const QStringList& fields);

class UnitPicker : public ui::BoundGrid {
    Q_OBJECT
public:
    // DBGrid4lb when `supplierSerials`, DBGrid4 otherwise.
    UnitPicker(ui::MessageService& messages, bool supplierSerials, QWidget* parent = nullptr);
    bool showUnits(QSqlDatabase db, const UnitFilter& filter);
    // Whether the filter found a unit (the first page is read; the units are not counted).
    bool hasUnits() const;
    QString immatriculationAt(int row) const;  // the row's imm_art

private:
    QStringList fields_;
};

class ArticlePicker : public ui::BoundGrid {
    Q_OBJECT
public:
    explicit ArticlePicker(ui::MessageService& messages, QWidget* parent = nullptr);
    bool showPrefix(QSqlDatabase db, const QString& prefix);
    bool showGenres(QSqlDatabase db, const QStringList& genres);

private:
    QStringList fields_;
};

// ---- Line entry ----

// What the line entry shows of a unit (see sales/line_entry.h for the sales rules).
struct UnitLineView {
    QString ref, imm, label;
    QString ste, dst, dpr;  // sterilisation number and date, expiry
    QString type;           // pro_typ
    QString id1, id2, pvt;  // identifiers by type
    QString fimm, fref;     // supplier serial and reference
    // Captions of the identifiers (Label10 to Label12); nullopt leaves them as they are.
    std::optional<std::array<QString, 3>> captions;
};

class LineEntryFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit LineEntryFrame(QWidget* parent = nullptr);

    // efface_ligne: every field and label of the line emptied; nothing shown or hidden.
    void clear();
    // An added line: lbllg shows `number` ("000"), txtlg hidden.
    void openAdded(int number);
    // An inserted line: txtlg shows the proposed number (plain digits), lbllg hidden.
    void openInserted(int proposal);
    bool numberBoxShown() const { return !txtlg->isHidden(); }
    void showUnit(const UnitLineView& unit);
    // The window's own line fields, below the unit's data.
    QGridLayout* extraLayout() const { return extra_; }

    QLineEdit* txtlg = nullptr;
    QLabel* lbllg = nullptr;
    QLineEdit* txtref = nullptr;
    QLineEdit* txtli1 = nullptr;
    QLineEdit* txtimm = nullptr;
    QLineEdit* txtimmfin = nullptr;
    QLineEdit* txtaig = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QLabel* lblste = nullptr;
    QLabel* lbldst = nullptr;
    QLabel* lbldpr = nullptr;
    QLabel* lbltyp = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Lblid1 = nullptr;
    QLabel* lblid2 = nullptr;
    QLabel* lblpvt = nullptr;
    QLabel* lblfimm = nullptr;
    QLabel* lblfref = nullptr;
    QPushButton* Cmdref = nullptr;
    QPushButton* Cmdimm = nullptr;
    QPushButton* cmdtranche = nullptr;

private:
    QGridLayout* extra_ = nullptr;
};

// ---- The skeleton ----

// Where the browsing of one window departs from the common one.
struct BrowseRules {
    // Browsing and the number search refuse while a document is edited, whatever the bands show.
    bool closedWhileEditing = false;
    // "Précédent" and "Suivant" past either end show nothing and the document shown stays;
    // "|<&Début" and "Suivant" then wait for the other direction.
    bool stopPastEnds = false;
    // A search begun with Cmdrec stays begun while the user browses.
    bool searchOutlivesBrowsing = false;
    // "Fin>|" reads the list again first, so a document written since is reached.
    bool requeryOnLast = false;
    // A number is found at its last place in the list (numbers repeat from one year to the next).
    bool latestOfNumber = false;
    // A number missing from the list is looked for once more after reading the list again.
    bool requeryWhenMissing = false;
    // The message of a number searched and not found.
    QString unknownNumber;
};

class DocumentWindow : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    ~DocumentWindow() override;
    bool loadFailed() const override { return !loaded_; }
    bool loaded() const { return loaded_; }

protected:
    // A header or line entry still open (its Valider band shown) is given up only once the user
    // says so; what is already saved stays.
    void closeEvent(QCloseEvent* event) override;

    DocumentWindow(AppContext& ctx, const QString& name, QWidget* parent = nullptr);

    void load(const std::function<void()>& setUp);
    bool act(const std::function<void()>& body);
    // Connects a button's click to a handler run through act().
    void onClick(QPushButton* button, std::function<void()> handler);
    // Connects a grid's double click (or Enter) on a row to a handler run through act().
    void onRowActivated(ui::BoundGrid* grid, std::function<void(int)> handler);
    // Runs `handler` (through act) after `widget` gains the focus. The handlers of one widget
    // add up: they run in the order they were set, each while the widget still has the focus
    // (one that passes the focus on ends the turn).
    void onFocusIn(QWidget* widget, std::function<void()> handler);
    // A focus-loss check run through the shared mechanism.
    void onFocusOut(QWidget* box, ui::FocusChecks::Check check);
    // Selects a line edit's whole text when it gains the focus.
    void selectOnFocus(QLineEdit* box);

    // ---- Browsing the documents (cursor_ over their headers) ----
    // The window's document shown from cursor_'s current row, and its header emptied.
    virtual void showDocument() = 0;
    virtual void clearHeader() = 0;
    // A document being created or modified (the program-wide pair of the window's documents),
    // and anything else the window counts as an entry.
    virtual bool creating() const = 0;
    virtual bool modifying() const = 0;
    virtual bool editing() const { return creating() || modifying(); }
    void setBrowseRules(BrowseRules rules) { rules_ = std::move(rules); }
    // cmdFirst "|<&Début", CmdPrecede "&Précédent", CmdSuivant "&Suivant", cmdLast "&Fin>|",
    // CmdAjout "&Créer", CmdModifier "&Modifier", the first four connected to browse().
    void addBrowseOptions();
    // Cmdrec (the number search) and Cmdquitte, last in the options band.
    void addSearchAndQuit(const QString& searchCaption, const QString& quitCaption);
    enum class Step { First, Previous, Next, Last };
    void browse(Step step);
    // The last document (nothing on an empty list), as after a search that failed.
    void showLast();
    // The document of a number, else the message and the last document.
    void showNumber(const QString& number);
    // After a deletion: the first document with a higher number, else the last; false when the
    // list is left empty.
    bool showAfterDeletion(const QString& number);
    // A command that needs a document, closed with the browse commands on an empty list.
    void addDocumentCommand(QPushButton* command) { documentCommands_ << command; }
    // The browse commands and CmdModifier (and the document commands) opened or closed.
    void enableBrowsing(bool enabled);
    void enableBrowsing() { enableBrowsing(!cursor_->empty()); }
    // Cmdrec: the header emptied for a number (or a client) to search.
    void startNumberSearch();
    // The number is given by the save and kept by a modification: the focus txtno gets goes on
    // to the first box to fill.
    void passNumberFocus(QWidget* whenCreating, QWidget* whenModifying);
    // The documents of a client (DBGrid1), alone in place of the header and the bands; a row
    // picked shows its document.
    void showDocumentList(ui::BoundGrid* list);
    void showListedDocument(ui::BoundGrid* list, int row);
    // A header picker (clients, codes, currencies) in place of the header and its band.
    bool showHeaderPicker(ui::BoundGrid* picker, QSqlDatabase db, const GridQuery& query);

    // ---- The header and line bands ----
    // What the shared commands do in this window: CmdAjout, CmdModifier, cmdvalide and
    // cmdannule of the header; Cmdajoutlig and Cmdinsertlig (openLine), cmdValidlig, cmdAnnlig,
    // Cmdsuplig and Cmdquitlig of the lines. Each runs through act().
    virtual void createDocument() = 0;
    virtual void modifyDocument() = 0;
    virtual void saveHeader() = 0;
    virtual void cancelHeader() = 0;
    virtual void openLine(bool insertion) = 0;
    virtual void saveLine() = 0;
    virtual void cancelLine() = 0;
    virtual void deleteLine() = 0;
    virtual void quitLines() = 0;
    // cmdedt: the document handed to its print window.
    virtual void printDocument() = 0;
    QPushButton* addPrintOption(const QString& caption);
    // The header to fill: Frame1 and Frment, every grid, Frame2, Frmopt, frmmaj, frmlig hidden.
    void showHeaderEntry();
    // After the header is saved: the line options (frmlig) in the strip, the lines grid alone.
    void showLinesAfterHeader();
    // Back to browsing: Frame1 and Frmopt, every grid, Frame2, frmmaj and Frment hidden.
    void showBrowsingView();
    // A new line: Frmopt and frmlig hidden, the line emptied, the entry shown; an added line
    // takes `number` (focus on txtref), an inserted one proposes it (focus on txtlg).
    void openLineEntry(bool insertion, int number);
    // The line options again, the focus on "&Ajouter".
    void backToLineOptions();
    // A line to save names its number (an insertion: `insertAt` taken) and its reference; else
    // the message and the focus on the box to fill.
    bool lineStartGiven(int insertAt, const QString& numberMissing,
                        const QString& referenceMissing);

    QGridLayout* headerLayout() const { return header_; }
    // Lbltypdoc (bold, a third larger) showing `caption`, and txtno (6), in Frame1.
    QLabel* makeDocumentTitle(const QString& caption);
    // The header's first row: the title, "N°" txtno, "Du " and the document's date, then room
    // for the window's own commands before the row goes into the header.
    QHBoxLayout* titleRow(QLabel* title, QWidget* date);
    // The client on the right of the header: its caption and picker button sharing row 1 of
    // column 3, txtclt, Txtnom, the address under Txtnom; the left and right columns stretch.
    void placeClientBoxes(QLabel* caption, QPushButton* picker, Qt::Alignment addressAlignment);
    // The boxes a code picked from a parameter list (num_par, lib_par) goes to, by the list's
    // letter: H the surgeon, E the carrier, any other the depot the units come back to.
    struct ParamCodeBoxes {
        std::pair<QLineEdit*, QLabel*> surgeon, carrier, depot;
    };
    // A code left in a header box: the label of the code `found`, else `unknown` said and false
    // (the box keeps the focus).
    bool showFoundLabel(QLabel* label, const std::optional<QString>& found, const QString& unknown);
    // The list's row written to the box and label of `letter`; the box filled.
    QLineEdit* takeParamCode(ui::BoundGrid* list, int row, const QString& letter,
                             const ParamCodeBoxes& boxes);
    // txtclt (6), Txtnom (30) and the address Txtl1, Txtl2, txtl3, txtl4 (25), txtl5 (30) in
    // Frame1, for the window to lay out.
    void makeClientBoxes();
    QPushButton* addOption(const QString& name, const QString& caption);
    // A band of the window's own, taking its turn in the strip with the four (hidden), and its
    // buttons.
    QGroupBox* addBand(const QString& name, const QString& caption);
    QPushButton* addBandButton(QGroupBox* band, const QString& name, const QString& caption);
    // A frame of the window's own below the line entry, above the grid area (hidden).
    void addPanel(QWidget* panel);
    // The footer (Frame4), a panel.
    FooterFrame* addFooter(const FooterLook& look);
    // The footer's rates ("#0.00") and amounts ("#####0.00") formatted as they are left, `read`
    // reading what was typed; a carriage amount checks "non" (Option2_1) and calls
    // `carriageCharged`.
    void checkFooterNumbers(std::function<double(const QString&)> read,
                            std::function<void()> carriageCharged);
    // The client list DBGrid3 (code, name, town), sortable.
    ui::BoundGrid* addClientPicker();
    // The payment modes DBGrid8 "LES MODES DE REGLEMENTS" (code, label, A, B, C).
    ui::BoundGrid* addPaymentModePicker();
    // A grid of the grid area, hidden; `sortable` lets a header click re-sort it.
    ui::BoundGrid* addGrid(const QString& name, const QList<ui::GridColumn>& columns,
                           const QString& title = {}, bool sortable = false);
    ui::BoundGrid* addLinesGrid(const QString& name, const QList<ui::GridColumn>& columns);
    UnitPicker* addUnitPicker(bool supplierSerials);
    // The units that may follow the line's unit in a range: `filter`'s units of the line's
    // reference after its immatriculation, in immatriculation order; false when there is none.
    bool showUnitsAfterLine(UnitPicker* picker, QSqlDatabase db, UnitFilter filter);
    ArticlePicker* addArticlePicker();
    // The lines grid shows the document's lines (and stands on its first).
    bool showLines(QSqlDatabase db, const QString& table, const QString& year,
                   const QString& number);
    // The line code (fac_lg) of the lines grid's current row, else of its first row; "" without
    // lines.
    QString currentLineCode() const;

    void hideGrids();
    void hideLinesGrid();
    void showLineOptions();
    void showEntryView();
    void showPickerView(ui::BoundGrid* picker);
    void setFocusTo(QWidget* w);
    // A focus-loss check that moves the focus on to the next box to fill does so only when the
    // user went on through the boxes: a command clicked keeps the focus (and its click).
    void forwardFocus(QWidget* w);
    void closeWindow();
    void dropGrids();

    AppContext& ctx_;
    ui::FocusChecks focusChecks_;
    std::unique_ptr<db::Cursor> cursor_;  // the documents' headers
    bool searching_ = false;              // after Cmdrec: the number or client box left searches
    QLineEdit* txtno = nullptr;           // the document number, laid out by the window
    // The client's code, name and address, laid out by the window.
    QLineEdit* txtclt = nullptr;
    QLineEdit* Txtnom = nullptr;
    QLineEdit* Txtl[5] = {};

    QPushButton* cmdFirst = nullptr;
    QPushButton* CmdPrecede = nullptr;
    QPushButton* CmdSuivant = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* CmdAjout = nullptr;
    QPushButton* CmdModifier = nullptr;
    QPushButton* Cmdrec = nullptr;
    QPushButton* Cmdquitte = nullptr;
    QPushButton* cmdedt = nullptr;

    QGroupBox* Frame1 = nullptr;
    LineEntryFrame* Frame2 = nullptr;
    QGroupBox* Frmopt = nullptr;
    QGroupBox* Frment = nullptr;
    QGroupBox* frmlig = nullptr;
    QGroupBox* frmmaj = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdannule = nullptr;
    QPushButton* Cmdinsertlig = nullptr;
    QPushButton* Cmdajoutlig = nullptr;
    QPushButton* Cmdsuplig = nullptr;
    QPushButton* Cmdquitlig = nullptr;
    QPushButton* cmdValidlig = nullptr;
    QPushButton* cmdAnnlig = nullptr;
    FooterFrame* Frame4 = nullptr;
    ui::BoundGrid* linesGrid_ = nullptr;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void connectBands();
    ui::BoundGrid* makeGrid(const QString& name, const QList<ui::GridColumn>& columns);
    void addWayBack(ui::BoundGrid* picker);
    bool pickerShown() const;
    // What the window shows before a handler runs, for a picker's way back.
    void rememberArrangement();
    void leavePicker(ui::BoundGrid* picker);

    struct Arrangement {
        QList<QPair<QPointer<QWidget>, bool>> shown;  // the window's parts and their visibility
        QPointer<QWidget> focus;
        bool valid = false;
    };

    QGridLayout* header_ = nullptr;
    QVBoxLayout* main_ = nullptr;
    BandStrip* strip_ = nullptr;
    QVBoxLayout* grids_ = nullptr;
    QList<ui::BoundGrid*> allGrids_;
    QStringList linesFields_;
    QHash<QObject*, QList<std::function<void()>>> focusIn_;
    QList<ui::BoundGrid*> pickers_;
    QList<QPushButton*> documentCommands_;
    BrowseRules rules_;
    Arrangement beforePicker_;
    int acting_ = 0;
    bool loaded_ = false;
};

// The lines grid's columns: fac_no, fac_lg, fac_imm, fac_ref (then fac_fimm, fac_fref with
// `supplierSerials`), fac_ste, fac_dst, fac_dpr, fac_li1, fac_id1, fac_id2, fac_typ (then
// fac_fimm, fac_fref without).
QList<ui::GridColumn> linesColumns(bool supplierSerials);
// A document list's last columns: the client's name, address and town, then the patient.
QList<ui::GridColumn> clientAndPatientColumns();

}  // namespace borvex::shell
