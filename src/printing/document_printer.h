#pragma once
// The document print engine: one page/totals engine for every sales-document layout.
//
// A print run takes the documents of a number range (or the document an entry just saved), and
// prints each in up to three copy kinds (delivery copies with the user's valued choice, then
// pro-forma and ordinary copies, always priced), a new page between kinds. One copy is a pass:
//
//   pageHeader()                       first page of the copy
//   for each line: printItem()         one item (it may consume a block of lines),
//                  sums per VAT code   for article and unit lines
//   recapLine()                        recap mode: the last pending group
//   totalsBlock()                      foot, totals box, stored totals
//
// The engine owns what every layout shares: the run and its copies, the printed type of each
// document (FAC/AVO, CSG/AVG by the signs of its quantities, written to type_doc), the page
// frame (position, page number, amount carried forward, character column rules, the item's
// closing rule and the page break), the line kinds, designation blocks with their page
// look-ahead, the recap group and its protocol, the delivery-note sub-header (found by the
// line's note number), reimbursement-code texts, shipping and payment texts, the totals (VAT
// buckets, discounts, carriage, net to pay, euro), the totals box and the stored totals.
//
// Extension points for a layout (T_docedt2, T_docedt here; the barcode, export, proforma and
// non-tracked layouts later):
//  - LayoutSpec: plain data — line-table columns, sub-header columns, page limit and whether
//    closing an item past it starts a new page, the designation look-ahead limit, the recap
//    order and key, the 19.6 % rule, the sub-header options, the quantity columns; a layout
//    sets only what differs from the defaults;
//  - TotalsBoxSpec: the geometry of the totals box (rule, headings, rows, net to pay, payment
//    and shipping lines), drawn by printTotalsBox(), or by drawnTotalsFrame() and
//    printTotalsBoxContent() for a box drawn with lines; TotalsBoxSpec::at() places it whole;
//  - virtual hooks, each a procedure of the layout: pageHeader() (startPage() closes the page
//    being left through closePage(), then the header), printItem() (the prologue of a line,
//    then printLineByKind(): freeTextLine(), designationBlock(), articleLine(), unitLine()),
//    recapPrices() (the price columns of the shared printRecapGroup()), totalsBlock(); and,
//    with a shared default, noteSubHeader() and documentLoaded() (per-document state such as a
//    discount column), documentTitle(), paymentText() and documentTotals() (the rates taken);
//  - blocks the hooks call, each taking the layout's positions and texts: the letterhead
//    (pictureAt(), addressLines(), clientAndTitle(), orderRow(), patient(), columnHeadingRow()
//    with discountTableHeadings()), the page close (closeRuledPage(), pageNumberAndCarried(),
//    footerText()), the lines (articleFirstRow(), unitFirstRow(), identificationCells(),
//    unitLineEnd(), the recap group), the table's end (closeRuledTable(), discount lines,
//    unpricedFoot()) and the totals box;
//  - a new layout of the same family subclasses a standard one and overrides the hook that
//    differs: the barcode layout (T_docbarre) takes Layout2 with articleLine()/unitLine()
//    drawing Code 128 symbols (Printer::drawBarcode128); the export layout (T_docedt3) its own
//    letterhead pictures and a declaration at the end of totalsBlock(); the proforma layout
//    (T_docedt4, printing/proforma_print.h) takes Layout1 on proforma.mdb with its own page header,
//    lines, title, payment line and rates, and no printed type; the non-tracked layouts (T_docedt5,
//    T_docedt6) the veldanor.mdb file of the window and their own line bodies.
// Nothing here reads widgets: a layout runs on any Printer (paper, PDF, recording) from a
// DocumentSource and a PrintEnvironment. The window side (range, options, copies, opening the
// files and pictures, hiding the entry window) is DocumentPrintWindow (print_window.h),
// configured the same way (PrintWindowSpec with its own file for the proformas, makeLayout(),
// documentsFile(), loadPictures()).

#include <QImage>
#include <QString>
#include <QStringList>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "platform/print/print_types.h"
#include "platform/print/printer.h"
#include "printing/page_frame.h"
#include "printing/print_document.h"
#include "printing/totals.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::printing {

inline const QString kValued = QStringLiteral("O");
inline const QString kNotValued = QStringLiteral("N");

// Pictures of the program folder; a null image is a picture whose file is absent.
struct Letterhead {
    QImage header;        // ent_
    QImage footer;        // pied_
    QImage terms;         // cgv_: back page of invoices and credit notes
    QImage deliveryBack;  // dosbl_: back page of delivery notes
};

// What a layout reads besides the documents.
struct PrintEnvironment {
    explicit PrintEnvironment(shell::AppState& s) : state(s) {}
    shell::AppState& state;  // codes, footer text, options; type_doc and num_edt are written
    Letterhead pictures;
    QStringList factoringClause;                // the six lines of the factoring clause
    QStringList issuerLines;                    // the issuing firm's two foot lines (KE)
    db::Database* deliveryAddresses = nullptr;  // blent.mdb, when the layout reads it
    // The print window's own font, that measures the euro amount.
    print::FontSpec windowFont{QStringLiteral("Arial"), 8.0, false, false};
};

struct RunOptions {
    QString first;             // num_deb
    QString last;              // num_fin
    // Mode "EDT": only the document an entry asks for, number `first` of `year` (the newest of
    // the number when the year is not given), instead of the range.
    bool enteredOnly = false;
    QString year;
    QString valued = kValued;  // the valued-print box, for the delivery copies
    int deliveryCopies = 0;
    int proformaCopies = 0;
    int ordinaryCopies = 1;
    bool recap = false;  // recap by reference instead of one line per line
    QString factoring;   // the factoring box ("O", "N", other)
};

struct RunResult {
    int documents = 0;  // documents of the range
    int copies = 0;     // copies printed
};

struct LayoutSpec {
    RuleColumns columns;              // the line table's rule marks
    RuleColumns noteColumns;          // the delivery-note sub-header's rule marks
    double pageLimit = 12500;         // an item ending at or above it gets its closing rule
    bool breakInCloseItem = false;    // past the limit, closing an item starts the next page
    double designationLimit = 13000;  // a block that would pass it starts on a new page
    LineOrder recapOrder = LineOrder::RecapByLot;
    bool recapKeyWithLot = true;            // fac_id1, fac_id2 belong to the recap key
    bool noteFlushesRecap = false;          // a new note prints the pending group before its header
    bool vat196Before2014 = false;          // code 2 at 19.6 % for documents dated before 2014
    bool surgeonInNoteHeader = false;       // installation KN: "  /" + the surgeon code
    bool patientLabelByUserFolder = false;  // "Dossier suivi par : " in the KA/KR user variant
    // The printed type follows the signs of the quantities and is written to type_doc (the sales
    // documents); a layout of other documents has no printed type and leaves type_doc alone.
    bool writesTypeDoc = true;
    // A frame drawn by the page header instead of character rules: an item closes with a line
    // from X 0 to tableRight.
    bool drawnFrame = false;
    double tableRight = 11100;
    // The priced lines a designation block takes after its first one count in the sums too
    // (otherwise only the block's last line is summed).
    bool sumBlockLines = false;
    double unitQuantityX = 10200;  // a unit line's quantity
    // The recap group's row: its quantity at this X, the lot at 4800 when shown.
    double recapQuantityX = 10200;
    bool recapLotShown = true;
};

// Geometry of the totals box, twips.
struct TotalsBoxSpec {
    double top = 13200;  // rule of 117 "_"
    double headingsY = 13500;
    double baseY = 13700;         // rule under the headings; VAT rows from baseY + 200, 200 apart
    double bottomY = 14550;       // rule closing the box
    double marksUntil = 14400;    // column marks from baseY - 350, three rows at a time, below this
    bool blankHeading = true;     // an empty heading at X 5900
    double rateHeadingX = 1100;   // "Taux TVA"
    double netHeadingX = 7500;    // "NET A PAYER"
    double exoY = 13700;          // "Port Exo : "
    double advanceY = 13900;      // "Acompte : "
    double netY = 14100;          // net to pay and its euro equivalent
    std::optional<double> euroY;  // the euro equivalent on a row of its own
    double linesY = 14700;        // payment line (X 0) and shipping line (X 7000)
    std::optional<double> shippingY;  // the shipping line on a row of its own

    // The box with its rule at `top` and every row at its usual distance below it.
    static TotalsBoxSpec at(double top);
};

// The pending group of the recap by reference.
struct RecapGroup {
    QString ref, li1, li2, tva, id1, id2;
    double px = 0, remx = 0, ht = 0, qte = 0, ttc = 0;

    // Each field from the line, only when the line's field is not Null.
    void load(const db::Record& line);
    // Every key field of the line equals the group's (a Null field never does).
    bool matches(const db::Record& line, bool withLot) const;
};

// A column heading of the line table; `inCell` keeps it clear of the column rules.
struct Heading {
    double x;
    QString text;
    bool inCell = false;
};

class DocumentPrinter {
public:
    DocumentPrinter(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
                    LayoutSpec spec);
    virtual ~DocumentPrinter();
    DocumentPrinter(const DocumentPrinter&) = delete;
    DocumentPrinter& operator=(const DocumentPrinter&) = delete;

    // The run, on the printer given; failures are DbError exceptions (the caller reports them).
    RunResult run(const RunOptions& options);

    const LayoutSpec& spec() const { return spec_; }
    PageFrame& frame() { return frame_; }

protected:
    // ---- hooks ----
    virtual void documentLoaded(const PrintDocument&) {}
    virtual void pageHeader() = 0;
    virtual void printItem() = 0;
    // The pending recap group as one item: reference, designation, the lot, the quantity, the
    // prices (recapPrices(), priced copies), the second designation; then its closing rule.
    virtual void printRecapGroup();
    virtual void recapPrices() {}
    virtual void totalsBlock() = 0;
    virtual void noteSubHeader(const db::Record& note);
    // The texts of a note's sub-header: its first line, then the patient and shipping lines
    // (empty when the note has none).
    QStringList noteHeaderTexts(const db::Record& note);
    // Items by kind, called by printLineByKind() (designation blocks are shared).
    virtual void freeTextLine() = 0;
    virtual void articleLine() = 0;
    virtual void unitLine() = 0;
    // The end of a page left for the next one (rules, page number, footer), before startPage()
    // changes the sheet.
    virtual void closePage() = 0;

    // ---- the document being printed ----
    const PrintDocument& doc() const { return *doc_; }
    const db::Record& header() const { return doc_->header; }
    // The header row the lines are under: "ENT", or the delivery note whose lines print.
    const db::Record& currentNote() const { return *currentNote_; }
    const db::Record& line() const { return doc_->lines.at(index_); }
    int lineCount() const { return doc_->lines.size(); }
    const QString& typeDoc() const { return typeDoc_; }
    bool isType(std::initializer_list<const char*> types) const;
    bool firstDocument() const { return firstDocument_; }
    bool recapMode() const { return options_.recap; }
    const QString& valued() const { return valued_; }
    bool priced() const { return valued_ == kValued; }       // price columns
    bool unpriced() const { return valued_ == kNotValued; }  // totals without amounts
    const RunOptions& options() const { return options_; }

    // ---- installation ----
    bool inst(std::initializer_list<const char*> codes) const;
    bool kaKr() const;          // installation KA with access code KR
    bool userFolderKR() const;  // the same with a user code

    // ---- shared procedures ----
    print::Printer& printer() { return printer_; }
    // The page being left is closed, the next sheet started (also before a document that is
    // not the first of the run), and the page counted. Font size 9.
    void startPage();
    // The line item of the current line, by its kind.
    void printLineByKind();
    // Page top: "CLIENT N° : " at x, 400 (+ extra) below, with the intra-community number; the
    // title 500 lower, and for a delivery note "Les produits sortent du dépôt principal".
    void clientAndTitle(double x, double extraClientY);
    // "Patient : " (or the label given) at 6500 and the patient in bold at 7100.
    void patient(const QString& label);
    // The document's footer text, bold.
    void footerText(double x = 2400, double y = 15000);
    void pageNumber() {
        frame_.text(10000, QStringLiteral("Page : ") + QString::number(frame_.page));
    }
    // Three rows of rule marks 150 apart from y (column headings); y ends 450 lower.
    void headingMarks();

    // ---- letterhead and page blocks (shared by the layouts, placed by them) ----
    // A picture of the program folder at (x, y), its own size divided by `shrink`; nothing when
    // the picture is absent.
    void pictureAt(const QImage& picture, double x, double y, double shrink = 1);
    // The addressee block: the first line at (6500, top), the others 250 apart, Arial Narrow 12
    // bold.
    void addressLines(double top, const QStringList& lines);
    // The document's addressee: its name and five address lines.
    QStringList headerAddress() const;
    // The order reference: `label`, the order number and " du " its date; the label alone when
    // `labelAlways` and no order number.
    QString orderText(const QString& label, bool labelAlways) const;
    // 250 below, size 9 not bold: the order reference at x.
    void orderRow(double x, const QString& label, bool labelAlways);
    // The headings of a line table with a discount column: reference, designation,
    // identification, expiry, unit price, "%" when `discount`, price, quantity and "T" at
    // `vatX`; from "%" on clear of the rules when `inCells`.
    static QVector<Heading> discountTableHeadings(bool discount, bool inCells, double vatX = 11000);
    // Headings on the row at the position.
    void headingTexts(const QVector<Heading>& headings);
    // The line table's headings between two rules (from 200 below y), then three rows of marks
    // from 350 above the lower rule.
    void columnHeadingRow(const QVector<Heading>& headings);
    // "Page : " at (10000, y) and, when `carried`, the amount carried forward 600 lower in the
    // currency of `currencyRow`.
    void pageNumberAndCarried(double y, bool carried, const db::Record& currencyRow);
    // The end of a page whose table is ruled with characters: its last marks and closing rule,
    // then pageNumberAndCarried() 400 lower. The position ends 1000 lower.
    void closeRuledPage(bool carried, const db::Record& currencyRow);
    // The end of the line table under the last line: the column rules down to `fillLimit`, the
    // closing rule `ruleGap` lower with its marks, the page number 200 lower.
    void closeRuledTable(double fillLimit, double ruleGap);
    // First row of an article line: articleCodeCells(), then articleQuantity().
    void articleFirstRow(double quantityX, bool hideNotSubject) {
        articleCodeCells(hideNotSubject);
        articleQuantity(quantityX);
    }
    // Reference, designation and, for a whole quantity, the code text at 4800; true when the
    // quantity is whole.
    bool articleCodeCells(bool hideNotSubject);
    // The quantity at `quantityX` when whole, else "Quantité : " at 4800.
    void articleQuantity(double quantityX);
    // Second row of an article line: the second designation and the homologation ("Code Ce").
    void articleSecondRow();
    // The unit's identification at 4800: donor and tissue, the lot, the piece at 6800.
    void identificationCells();
    // The unit's identification as one text: donor and tissue, or `numberedLot` with the lot
    // and the piece; in installation KA the supplier's number.
    QString identificationText(const QString& numberedLot) const;
    // The third designation on a row of its own (KA/KR user variant).
    void thirdLabelRow();
    // In recap mode a unit joins the pending group or starts the next: nothing more to print.
    bool unitInRecap();
    // A unit's first row: a new row, its number at 100, its designation at 1200.
    void unitFirstRow(const QString& number);
    // After a unit's price columns: the amount carried forward, unitRows(), the closing rule.
    void unitLineEnd(bool thirdLabel, bool hideNotSubject);
    // Rows under a unit's first row: reference, second designation and homologation; the third
    // designation (KA/KR user variant) when asked; the code text; the procurement date.
    void unitRows(bool thirdLabel, bool hideNotSubject);
    // The sub-header of the delivery note of the current line when it is the next one
    // (invoices and consignment slips).
    void checkNoteHeader();
    // The delivery note whose sub-header checkNoteHeader() would print before the current line.
    const db::Record* dueNote() const;
    // TX, designation and article lines: the recap group is printed (recap mode) or a new row
    // made, then the group is emptied so the line is never printed as a group.
    virtual void openItem();
    // The item's closing rule, or the page change past the limit.
    void closeItem();
    // The designation block starting at the current line (all lines with its reference).
    virtual void designationBlock();
    // The lines of that block; the pass then stands on its last line and moves on after it.
    QVector<const db::Record*> takeDesignationBlock();
    // Rows of a delivery note's sub-header: number, date and order; shipping with carriage.
    QString noteFirstRow(const db::Record& note) const;
    QString noteShippingRow(const db::Record& note);
    // The recap protocol: prints the pending group (when its quantity is not 0), then starts
    // the next group from the current line unless the lines are done.
    void recapLine();
    // A unit in recap mode: joins the group or starts the next one.
    void recapUnit();
    // amount of the recap group: its line amount times the quantity without sign.
    double recapAmount() const { return recap_.ht * std::abs(recap_.qte); }

    // "LPP : " with its codes, or "Code TIPS : "; nullopt when the code is hidden ("NON SOUMIS"
    // and "NSOUMIS" with `hideNotSubject`).
    static std::optional<QString> codeText(const QString& storedCode, bool hideNotSubject);
    // Seven-digit codes written one after the other, as printed: "1234567/7654321", three as
    // "1234567 / 7654321 / 1111111".
    static QString lppCodes(const QString& digits);
    QString shippingText(const db::Record& row);
    // "Mode de Règlement : " with the payment mode and its due date; a layout may word it its way.
    virtual QString paymentText(const db::Record& row);
    // The title of the document by its printed type ("FACTURE N° 000012 du 15/03/2024"); a
    // layout of other documents (the proformas) gives its own.
    virtual QString documentTitle() const;
    // A line of the document has a quantity and a discount rate: the "%" heading is printed.
    static bool hasLineDiscount(const PrintDocument& doc);

    // ---- totals ----
    // The document's totals from its header and sums; a layout may take other rates.
    virtual Totals documentTotals();
    // "REMISE/MONTANT HT : " and "ESCOMPTE : " lines of the line table (font size 8), each
    // with its row of column marks unless the table is ruled otherwise.
    void printDiscountLines(const Totals& t, bool columnMarks = true);
    // Foot of an unpriced copy: rules down to `fillLimit`, the closing rule, the shipping line
    // and the page number (unpricedTableEnd()), the footer text.
    void unpricedFoot(double fillLimit);
    void unpricedTableEnd(double fillLimit);
    void printTotalsBox(const TotalsBoxSpec& box, const Totals& t);
    // The rows of the totals box from y (a row per VAT code in use, carriage, "FRANCO").
    void printTotalsRows(const Totals& t);
    // How many rows printTotalsRows() prints.
    int totalsRowCount(const Totals& t) const;
    // Carriage without VAT, advance, the net to pay (bold, 9) and its euro equivalent.
    void printNetToPay(const Totals& t, double exoY, double advanceY, double netY, double euroY);
    // The two halves of printTotalsBox(): its character frame and headings, then its rows,
    // net to pay and payment and shipping lines (for a layout that draws its own frame).
    void printTotalsBoxFrame(const TotalsBoxSpec& box);
    // A totals box drawn with lines from `top` to `bottom`, `right` wide: its outline, the rule
    // under the headings at `headingsRuleY`, the column rules; in `colour`.
    void drawnTotalsFrame(double top, double headingsRuleY, double right, double bottom,
                          const RuleColumns& rules, const QColor& colour);
    void totalsBoxHeadings(const TotalsBoxSpec& box);
    void printTotalsBoxContent(const TotalsBoxSpec& box, const Totals& t);
    void storeTotals(const Totals& t);
    double windowTextWidth(const QString& text) const;

    DocumentSource& source_;
    PrintEnvironment& env_;
    LayoutSpec spec_;
    PageFrame frame_;
    RecapGroup recap_;
    VatBuckets sums_;

private:
    void printCopy(const PrintDocument& doc);

    print::Printer& printer_;
    RunOptions options_;
    const PrintDocument* doc_ = nullptr;
    const db::Record* currentNote_ = nullptr;
    int index_ = 0;
    QString typeDoc_;
    QString valued_;
    bool firstDocument_ = true;
};

}  // namespace borvex::printing
