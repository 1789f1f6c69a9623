/*
 * Drives the printing of sales documents. run picks the document keys from the options, loads each
 * one through DocumentSource and prints its delivery, proforma and ordinary copies. printCopy
 * walks the lines with index_, calling the virtual pageHeader, printItem and totalsBlock that each
 * layout overrides. The shared per-copy state is frame_ (y, page, carried total), the line index,
 * the current delivery note, the recap group and the sums behind the totals. Line helpers can move
 * index_ across a designation block, and totals are printed in a box and written back to the
 * header.
 */
#include "printing/document_printer.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/print/fonts.h"
#include "platform/text/format_patterns.h"
#include "sales/document_kind.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

const QString kBoxRule = QString(117, QLatin1Char('_'));
// These are the column X positions where printTotalsBoxFrame marks the totals box rows.
const RuleColumns kBoxColumns{0, 1000, 2000, 3200, 4500, 5800, 7400, 8700};

// Equal values of a line field and a group field; a Null field of the line never is.
bool sameText(const db::Record& line, const char* field, const QString& value) {
    return !isNull(line, field) && text(line, field) == value;
}
bool sameNumber(const db::Record& line, const char* field, double value) {
    return !isNull(line, field) && amount(line, field) == value;
}

}  // namespace

// Null fields other than fac_ref leave their member unchanged. After the RecapGroup{} reset that
// printCopy and recapLine perform, that means the default.
void RecapGroup::load(const db::Record& line) {
    ref = text(line, "fac_ref");
    if (!isNull(line, "fac_li1")) li1 = text(line, "fac_li1");
    if (!isNull(line, "fac_li2")) li2 = text(line, "fac_li2");
    if (!isNull(line, "fac_px")) px = amount(line, "fac_px");
    if (!isNull(line, "fac_remx")) remx = amount(line, "fac_remx");
    if (!isNull(line, "fac_ht")) ht = amount(line, "fac_ht");
    if (!isNull(line, "fac_tva")) tva = text(line, "fac_tva");
    if (!isNull(line, "fac_qte")) qte = amount(line, "fac_qte");
    if (!isNull(line, "fac_ttc")) ttc = amount(line, "fac_ttc");
    if (!isNull(line, "fac_id1")) id1 = text(line, "fac_id1");
    if (!isNull(line, "fac_id2")) id2 = text(line, "fac_id2");
}

// A line joins the group only when its reference, unit price, discount and amount equal the
// group's, plus both lot ids when withLot is set. A Null in any of these breaks the group, and the
// numbers are compared exactly.
bool RecapGroup::matches(const db::Record& line, bool withLot) const {
    if (!sameText(line, "fac_ref", ref) || !sameNumber(line, "fac_px", px) ||
        !sameNumber(line, "fac_remx", remx) || !sameNumber(line, "fac_ht", ht))
        return false;
    return !withLot || (sameText(line, "fac_id1", id1) && sameText(line, "fac_id2", id2));
}

// frame_ and printer_ both work on the same printer. The spec's columns and drawn flag are set on
// the frame once, for every document of the run.
DocumentPrinter::DocumentPrinter(DocumentSource& source, print::Printer& printer,
                                 PrintEnvironment& env, LayoutSpec spec)
    : source_(source), env_(env), spec_(std::move(spec)), frame_(printer), printer_(printer) {
    frame_.setColumns(spec_.columns);
    frame_.drawn = spec_.drawnFrame;
}

DocumentPrinter::~DocumentPrinter() = default;

bool DocumentPrinter::isType(std::initializer_list<const char*> types) const {
    return shell::oneOf(typeDoc_, types);
}

bool DocumentPrinter::inst(std::initializer_list<const char*> codes) const {
    return shell::oneOf(env_.state.cod_inst, codes);
}

bool DocumentPrinter::kaKr() const {
    return env_.state.cod_inst == QLatin1String("KA") && env_.state.cod_acc == QLatin1String("KR");
}

bool DocumentPrinter::userFolderKR() const {
    return shell::isUserFolderKR(env_.state);
}

// There are three ways to choose the keys. enteredOnly without a year takes the newest document
// numbered `first`, if there is one. enteredOnly with a year keeps the documents numbered `first`
// of that year. Otherwise the keys are every document from first to last.
RunResult DocumentPrinter::run(const RunOptions& options) {
    options_ = options;
    typeDoc_ = spec_.writesTypeDoc ? env_.state.type_doc : QString();
    RunResult result;
    QVector<sales::DocumentKey> keys;
    if (options.enteredOnly && options.year.isEmpty()) {
        if (const auto key = source_.newest(options.first)) keys.push_back(*key);
    } else if (options.enteredOnly) {
        for (const sales::DocumentKey& key : source_.range(options.first, options.first))
            if (key.year == options.year) keys.push_back(key);
    } else {
        keys = source_.range(options.first, options.last);
    }
    // Only recap runs use the spec's recap order; everything else loads lines in detail order.
    const LineOrder order = options.recap ? spec_.recapOrder : LineOrder::Detail;
    // While this is true, startPage does not call newPage, so the first page of the run needs no
    // separating page break.
    firstDocument_ = true;
    for (const sales::DocumentKey& key : keys) {
        // Each document's number is published in the shared state before it is loaded.
        env_.state.num_edt = key.number;
        const PrintDocument doc = source_.load(key, order);
        // The printed type follows the signs of the quantities; a document without lines keeps
        // the type of the one before.
        if (spec_.writesTypeDoc) {
            if (!doc.lines.isEmpty()) {
                if (const auto kind = sales::kindFromTypeDoc(typeDoc_))
                    typeDoc_ = sales::typeDocOf(sales::kindByLines(*kind, doc.hasNegativeLine()));
            }
            env_.state.type_doc = typeDoc_;
        }
        documentLoaded(doc);
        ++result.documents;

        // Worked for the first document: 2 delivery copies, 1 proforma and 1 ordinary print as D,
        // D, P, O, with a newPage between each pair. Only the delivery copies use options.valued;
        // proforma and ordinary copies are always valued.
        valued_ = options.valued;
        for (int i = 0; i < options.deliveryCopies; ++i) {
            if (i > 0) printer_.newPage();
            printCopy(doc);
            ++result.copies;
        }
        valued_ = kValued;
        if (options.deliveryCopies != 0 && options.proformaCopies != 0) printer_.newPage();
        for (int i = 0; i < options.proformaCopies; ++i) {
            if (i > 0) printer_.newPage();
            printCopy(doc);
            ++result.copies;
        }
        if (options.ordinaryCopies != 0 &&
            (options.deliveryCopies != 0 || options.proformaCopies != 0))
            printer_.newPage();
        for (int i = 0; i < options.ordinaryCopies; ++i) {
            if (i > 0) printer_.newPage();
            printCopy(doc);
            ++result.copies;
        }
        firstDocument_ = false;
    }
    return result;
}

// Every copy starts on page 1 with a zero carried total, empty sums and the header as current
// note. recap_ is primed from the first line with zero quantity and amount. Lines go into sums_
// after printItem, through line() at index_, which after a designation block is the block's last
// line.
void DocumentPrinter::printCopy(const PrintDocument& doc) {
    doc_ = &doc;
    currentNote_ = &doc.header;
    index_ = 0;
    frame_.page = 0;
    frame_.carried = 0;
    sums_.clear();
    recap_ = RecapGroup{};
    pageHeader();
    if (!doc.lines.isEmpty()) {
        recap_.load(doc.lines.first());
        recap_.qte = 0;
        recap_.ttc = 0;
        while (index_ < doc.lines.size()) {
            printItem();
            if (countsInSums(line())) sums_.add(line());
            ++index_;
        }
        if (options_.recap) recapLine();
    }
    totalsBlock();
}

// ---- page ----

void DocumentPrinter::startPage() {
    printer_.setFontSize(9);
    if (frame_.page != 0) closePage();
    if (!firstDocument_) printer_.newPage();
    ++frame_.page;
}

void DocumentPrinter::clientAndTitle(double x, double extraClientY) {
    const db::Record& h = header();
    printer_.setFontSize(11);
    frame_.y += 400 + extraClientY;
    frame_.text(x, QStringLiteral("CLIENT N° : ") + text(h, "fac_clt"));
    if (const auto nic = source_.clientVatNumber(text(h, "fac_clt")))
        frame_.text(6500, QStringLiteral(" N° Intracommunautaire : ") + *nic);
    frame_.y += 500;
    frame_.text(x, documentTitle());
    if (isType({"LIV"})) {
        printer_.setFontSize(9);
        printer_.setFontBold(false);
        frame_.y += 250;
        frame_.text(x, QStringLiteral("Les produits sortent du dépôt principal"));
    }
}

// The label goes at 6500 and the bold name at 7100, and bold is turned off again afterwards.
void DocumentPrinter::patient(const QString& label) {
    frame_.text(6500, label);
    printer_.setFontBold(true);
    frame_.text(7100, text(header(), "fac_pat"));
    printer_.setFontBold(false);
}

void DocumentPrinter::footerText(double x, double y) {
    printer_.setFontBold(true);
    frame_.textAt(x, y, env_.state.pied_doc);
    printer_.setFontBold(false);
}

// Three mark rows 150 apart, leaving y 450 lower.
void DocumentPrinter::headingMarks() {
    for (int row = 0; row < 3; ++row) {
        frame_.markRow(frame_.y);
        frame_.y += 150;
    }
}

// ---- line body ----

void DocumentPrinter::printLineByKind() {
    switch (lineKind(line())) {
        case LineKind::FreeText:
            freeTextLine();
            break;
        case LineKind::Designation:
            designationBlock();
            break;
        case LineKind::Article:
            articleLine();
            break;
        case LineKind::Unit:
            unitLine();
            break;
    }
}

// Prints the reference, the designation and, for a whole quantity with a stored code, the code
// text at 4800. The return says whether the quantity is whole; a fractional one takes that 4800
// place through articleQuantity instead.
bool DocumentPrinter::articleCodeCells(bool hideNotSubject) {
    const db::Record& l = line();
    frame_.text(100, text(l, "fac_ref"));
    frame_.text(1200, text(l, "fac_li1"));
    const double qte = amount(l, "fac_qte");
    const bool whole = qte == std::floor(qte);
    if (filled(l, "fac_tip") && whole) {
        if (const auto code = codeText(text(l, "fac_tip"), hideNotSubject))
            frame_.text(4800, *code);
    }
    return whole;
}

void DocumentPrinter::articleQuantity(double quantityX) {
    const double qte = amount(line(), "fac_qte");
    if (qte == std::floor(qte))
        frame_.cell(quantityX, text::format(qte, "##0"));
    else
        frame_.text(4800, QStringLiteral("Quantité : ") + text::format(qte, "####0.00"));
}

// The row is added only when there is a second label, or a CE code with opt_cns set to "O".
void DocumentPrinter::articleSecondRow() {
    const db::Record& l = line();
    const bool homologation = env_.state.opt_cns == QLatin1String("O") && filled(l, "fac_nho");
    if (!filled(l, "fac_li2") && !homologation) return;
    frame_.newRow();
    frame_.text(1200, text(l, "fac_li2"));
    if (homologation) frame_.text(4800, QStringLiteral("Code Ce : ") + text(l, "fac_nho"));
}

// Each optional part takes a row of its own: the third label when asked for and filled, the code
// text, and the sampling date.
void DocumentPrinter::unitRows(bool thirdLabel, bool hideNotSubject) {
    const db::Record& l = line();
    frame_.newRow();
    frame_.text(100, text(l, "fac_ref"));
    frame_.text(1200, text(l, "fac_li2"));
    if (filled(l, "fac_nho"))
        frame_.text(4800, QStringLiteral("Homologation : ") + text(l, "fac_nho"));
    if (thirdLabel && filled(l, "fac_li3")) {
        frame_.newRow();
        frame_.text(1200, text(l, "fac_li3"));
    }
    if (filled(l, "fac_tip")) {
        frame_.newRow();
        if (const auto code = codeText(text(l, "fac_tip"), hideNotSubject))
            frame_.text(4800, *code);
    }
    if (filled(l, "fac_pvt")) {
        frame_.newRow();
        frame_.text(4800, QStringLiteral("Date Prélèvement : ") + text(l, "fac_pvt"));
    }
}

// Returns the note a line moves into, without switching to it; BarcodeLayout uses it to measure
// the sub-header first. It is null when the type has no notes, when either number is Null, when
// the line stays in the current note, or when the document holds no note with that number.
const db::Record* DocumentPrinter::dueNote() const {
    if (!isType({"FAC", "CSG"})) return nullptr;
    const db::Record& l = line();
    if (isNull(l, "fac_nbl") || isNull(*currentNote_, "fac_blv")) return nullptr;
    const QString number = text(l, "fac_nbl");
    if (number == text(*currentNote_, "fac_blv")) return nullptr;
    return doc_->note(number);
}

// Runs the same tests as dueNote. It then switches currentNote_ and prints the sub-header, so
// later lines of the same note print none.
void DocumentPrinter::checkNoteHeader() {
    if (!isType({"FAC", "CSG"})) return;
    const db::Record& l = line();
    if (isNull(l, "fac_nbl") || isNull(*currentNote_, "fac_blv")) return;
    const QString number = text(l, "fac_nbl");
    if (number == text(*currentNote_, "fac_blv")) return;
    const db::Record* note = doc_->note(number);
    if (!note) {
        // A line of the document itself after the notes' lines: back under its header, quietly.
        if (number == text(doc_->header, "fac_blv")) currentNote_ = &doc_->header;
        return;
    }
    // With noteFlushesRecap, a group left pending from the previous note is printed before the new
    // note's sub-header, and the next note starts from zero quantity.
    if (spec_.noteFlushesRecap) {
        if (recap_.qte != 0) recapLine();
        recap_.qte = 0;
    }
    currentNote_ = note;
    noteSubHeader(*note);
}

// Worked: note B1 dated D, with order A12 and no order date, gives "Bon de Livraison N° B1 du D"
// followed by the "Commande : A12" part. The surgeon is appended only with the spec flag, on KN,
// when fac_chr is filled.
QString DocumentPrinter::noteFirstRow(const db::Record& note) const {
    QString first = QStringLiteral("Bon de Livraison N° ") + text(note, "fac_blv") +
                    QStringLiteral(" du ") + text(note, "fac_datf");
    if (filled(note, "fac_refc"))
        first += QStringLiteral("       Commande : ") + text(note, "fac_refc");
    if (filled(note, "fac_datc") && text(note, "fac_datc") != kEmptyOrderDate)
        first += QStringLiteral(" du ") + text(note, "fac_datc");
    if (spec_.surgeonInNoteHeader && inst({"KN"}) && filled(note, "fac_chr"))
        first += QStringLiteral("  /") + text(note, "fac_chr");
    return first;
}

// The carriage and the exempt carriage are each appended only when nonzero, with the note's
// currency.
QString DocumentPrinter::noteShippingRow(const db::Record& note) {
    QString shipping = shippingText(note);
    if (amount(note, "fac_port") != 0)
        shipping += QStringLiteral(" Port ht: ") + text::format(amount(note, "fac_port"), "####0.00") +
                    QStringLiteral("  ") + text(note, "fac_mon");
    if (amount(note, "fac_exo") != 0)
        shipping += QStringLiteral(" Port exo : ") +
                    text::format(amount(note, "fac_exo"), "####0.00") + QStringLiteral("  ") +
                    text(note, "fac_mon");
    return shipping;
}

// This always returns three entries: the first row, the patient row and the shipping row. Empty
// entries are skipped by noteSubHeader.
QStringList DocumentPrinter::noteHeaderTexts(const db::Record& note) {
    QString patientLine;
    if (filled(note, "fac_pat")) {
        const QString label = spec_.patientLabelByUserFolder && userFolderKR()
                                  ? QStringLiteral("Dossier suivi par : ")
                                  : QStringLiteral("Patient : ");
        patientLine = label + text(note, "fac_pat");
    }
    return {noteFirstRow(note), patientLine, noteShippingRow(note)};
}

// After each printed row, the note columns are marked so that the column marks continue through
// the sub-header.
void DocumentPrinter::noteSubHeader(const db::Record& note) {
    const QStringList texts = noteHeaderTexts(note);
    frame_.y += 150;
    frame_.text(100, texts[0]);
    frame_.ruleMarks(spec_.noteColumns);
    for (int i = 1; i < texts.size(); ++i) {
        if (texts[i].isEmpty()) continue;
        frame_.y += 200;
        frame_.text(100, texts[i]);
        frame_.ruleMarks(spec_.noteColumns);
    }
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    frame_.ruleMarks(spec_.noteColumns);
}


// Any pending group is printed first, and the quantity and amount are reset so the item does not
// add to a later group.
void DocumentPrinter::openItem() {
    // In recap mode the pending group closes with its rule: the item takes a row of its own.
    if (options_.recap) recapLine();
    frame_.newRow();
    recap_.qte = 0;
    recap_.ttc = 0;
}

// Past pageLimit no closing rule is drawn. With breakInCloseItem the next page starts here;
// otherwise y is left where it is.
void DocumentPrinter::closeItem() {
    if (frame_.y > spec_.pageLimit) {
        if (spec_.breakInCloseItem) pageHeader();
        return;
    }
    frame_.y += 200;
    if (spec_.drawnFrame) {
        printer_.line(0, frame_.y, spec_.tableRight, frame_.y);
        return;
    }
    frame_.underscores(0, frame_.y, kItemRuleLength);
    frame_.ruleMarks();
}

// y moves back 200 first so that the block's first line lands on the row openItem opened. With
// sumBlockLines, every line but the last goes into sums_ here, and printCopy adds the last.
void DocumentPrinter::designationBlock() {
    openItem();
    const db::Record& first = line();
    // fac_remx of the first line is used as a number of 200-twip rows, so 4 needs 800 twips below
    // y.
    if (!isNull(first, "fac_remx") &&
        frame_.y + 200 * amount(first, "fac_remx") > spec_.designationLimit)
        pageHeader();
    // A Null reference is the empty one: the block always takes its first line.
    const QString key = text(first, "fac_ref");
    frame_.y -= 200;
    while (index_ < doc_->lines.size() && text(line(), "fac_ref") == key) {
        frame_.y += 200;
        frame_.text(1200, text(line(), "fac_li1"));
        frame_.ruleMarks();
        ++index_;
        // The pass sums the block's last line itself.
        if (spec_.sumBlockLines && index_ < doc_->lines.size() &&
            text(line(), "fac_ref") == key && countsInSums(doc_->lines.at(index_ - 1)))
            sums_.add(doc_->lines.at(index_ - 1));
    }
    --index_;  // on the block's last line; the pass moves on from there
    closeItem();
}

// Collects the run of consecutive lines that share the first line's reference, as pointers into
// doc_->lines. None of them is summed here, and printCopy adds only the last.
QVector<const db::Record*> DocumentPrinter::takeDesignationBlock() {
    // A Null reference is the empty one: the block always takes its first line.
    const QString key = text(line(), "fac_ref");
    QVector<const db::Record*> block;
    while (index_ < doc_->lines.size() && text(line(), "fac_ref") == key) {
        block.push_back(&line());
        ++index_;
    }
    --index_;
    return block;
}

// A group holding quantity is printed. A new group then starts from the current line, unless
// index_ is already past the last line, as at the end of printCopy.
void DocumentPrinter::recapLine() {
    if (recap_.qte != 0) printRecapGroup();
    if (index_ >= doc_->lines.size()) return;
    recap_ = RecapGroup{};
    recap_.load(line());
}

// A line that matches adds its quantity and amount. A line that does not closes the group and
// starts a new one from itself, with the quantity it was loaded with.
void DocumentPrinter::recapUnit() {
    if (recap_.matches(line(), spec_.recapKeyWithLot)) {
        recap_.qte += amount(line(), "fac_qte");
        recap_.ttc += amount(line(), "fac_ttc");
    } else {
        recapLine();
    }
}

// An empty code after trimming counts as digits and gives "LPP : ". Worked: "1234567890" gives
// "LPP : 1234567/890". With hideNotSubject, the two non-subject markers give no text at all.
std::optional<QString> DocumentPrinter::codeText(const QString& storedCode, bool hideNotSubject) {
    const QString code = storedCode.trimmed();
    bool digits = true;
    for (const QChar c : code) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits) {
        if (hideNotSubject &&
            (code == QLatin1String("NON SOUMIS") || code == QLatin1String("NSOUMIS")))
            return std::nullopt;
        return QStringLiteral("Code TIPS : ") + storedCode;
    }
    return QStringLiteral("LPP : ") + lppCodes(code);
}

// Two codes are joined by "/" and three by " / ". The third part takes every digit after the
// fourteenth.
QString DocumentPrinter::lppCodes(const QString& digits) {
    if (digits.size() <= 7) return digits;
    if (digits.size() <= 14) return digits.left(7) + QLatin1Char('/') + digits.mid(7);
    return digits.left(7) + QStringLiteral(" / ") + digits.mid(7, 7) + QStringLiteral(" / ") +
           digits.mid(14);
}

// The label follows the heading after an extra space. A bon number with no transport mode still
// prints, behind its five spaces.
QString DocumentPrinter::shippingText(const db::Record& row) {
    QString t;
    if (filled(row, "fac_trs")) {
        t = QStringLiteral("Mode Expédition : ");
        if (const auto label = source_.shippingLabel(text(row, "fac_trs")))
            t += QLatin1Char(' ') + *label;
    }
    if (filled(row, "fac_btr")) t += QStringLiteral("     N° Bon : ") + text(row, "fac_btr");
    return t;
}

// The heading always appears, even with no payment mode. The due date is left out when it is Null,
// empty or equal to "  /  /".
QString DocumentPrinter::paymentText(const db::Record& row) {
    QString t = QStringLiteral("Mode de Règlement : ");
    if (!isNull(row, "fac_rglt")) {
        if (const auto label = source_.paymentLabel(text(row, "fac_rglt"))) t += *label;
    }
    const QString due = text(row, "fac_ech");
    if (!isNull(row, "fac_ech") && due != QLatin1String("  /  /") && !due.isEmpty())
        t += QStringLiteral(" - Echéance : ") + due;
    return t;
}

// Any type other than the five listed gives an empty title.
QString DocumentPrinter::documentTitle() const {
    const db::Record& h = header();
    const QString numberAndDate = text(h, "fac_no") + QStringLiteral(" du ") + text(h, "fac_datf");
    if (isType({"LIV"})) {
        QString title = QStringLiteral("BON DE LIVRAISON N° ") + numberAndDate;
        if (env_.state.opt_cdc == QLatin1String("O") && filled(h, "fac_clm"))
            title += QStringLiteral("  CLM/") + text(h, "fac_clm");
        return title;
    }
    if (isType({"AVO"})) return QStringLiteral("AVOIR N° ") + numberAndDate;
    if (isType({"FAC"})) return QStringLiteral("FACTURE N° ") + numberAndDate;
    if (isType({"CSG"})) return QStringLiteral("BON DE CONSIGNATION N° ") + numberAndDate;
    if (isType({"AVG"})) return QStringLiteral("AVOIR/BON CONSIGNATION N° ") + numberAndDate;
    return {};
}

bool DocumentPrinter::hasLineDiscount(const PrintDocument& doc) {
    for (const db::Record& l : doc.lines)
        if (amount(l, "fac_qte") != 0 && amount(l, "fac_remx") != 0) return true;
    return false;
}

// ---- totals ----

Totals DocumentPrinter::documentTotals() {
    return computeTotals(totalsInput(source_, header(), sums_, spec_.vat196Before2014));
}

// columnMarks continues the column marks through each discount row. An early-payment discount
// missing from the totals prints as 0.00.
void DocumentPrinter::printDiscountLines(const Totals& t, bool columnMarks) {
    const double rem = amount(header(), "fac_rem");
    const double esc = amount(header(), "fac_esc");
    if (rem != 0) {
        frame_.y += 200;
        if (columnMarks) frame_.ruleMarks();
        printer_.setFontSize(8);
        frame_.text(1200, QStringLiteral("REMISE/MONTANT HT : ") + text::format(rem, "#0.00") +
                              QLatin1Char('%'));
        frame_.cell(10100, QStringLiteral("- ") + text::format(t.discount, "####0.00"));
    }
    if (esc != 0) {
        frame_.y += 200;
        if (columnMarks) frame_.ruleMarks();
        printer_.setFontSize(8);
        frame_.text(1200,
                    QStringLiteral("ESCOMPTE : ") + text::format(esc, "#0.00") + QLatin1Char('%'));
        frame_.cell(10100,
                    QStringLiteral("- ") + text::format(t.earlyDiscount.value_or(0), "####0.00"));
    }
}

void DocumentPrinter::unpricedFoot(double fillLimit) {
    unpricedTableEnd(fillLimit);
    footerText();
}

// Between the closing rule and the shipping line, y moves 200 and then 450, so the shipping line
// sits 650 below the rule.
void DocumentPrinter::unpricedTableEnd(double fillLimit) {
    frame_.fillColumns(fillLimit);
    frame_.y += 200;
    frame_.ruleMarks();
    frame_.underscores(0, frame_.y, kItemRuleLength);
    frame_.y += 200;
    const QString shipping = shippingText(header());
    frame_.y += 450;
    if (!shipping.isEmpty()) frame_.text(1200, shipping);
    pageNumber();
}

void DocumentPrinter::printTotalsBox(const TotalsBoxSpec& box, const Totals& t) {
    printTotalsBoxFrame(box);
    printTotalsBoxContent(box, t);
}

// Marks go in whole groups of three from baseY-350. Worked with at(top): groups start at top+150,
// top+600 and top+1050, so the last mark lands at top+1350, on the bottom rule.
void DocumentPrinter::printTotalsBoxFrame(const TotalsBoxSpec& box) {
    frame_.underscores(0, box.top, 117);
    totalsBoxHeadings(box);
    frame_.underscores(0, box.baseY, 117);
    frame_.underscores(0, box.bottomY, 117);
    frame_.y = box.baseY - 500 + 150;
    while (frame_.y < box.marksUntil) {
        for (int row = 0; row < 3; ++row) {
            frame_.markRow(frame_.y, kBoxColumns);
            frame_.y += 150;
        }
    }
}

// Only the rate heading and the net heading move with the spec. An empty text is placed at 5900
// only when blankHeading is set.
void DocumentPrinter::totalsBoxHeadings(const TotalsBoxSpec& box) {
    const double hy = box.headingsY;
    frame_.textAt(100, hy, QStringLiteral("Code TVA"));
    frame_.textAt(box.rateHeadingX, hy, QStringLiteral("Taux TVA"));
    frame_.textAt(2100, hy, QStringLiteral("Base Taxable"));
    frame_.textAt(3300, hy, QStringLiteral("Montant TVA"));
    frame_.textAt(4600, hy, QStringLiteral("Montant TTC"));
    if (box.blankHeading) frame_.textAt(5900, hy, QString());
    frame_.textAt(box.netHeadingX, hy, QStringLiteral("NET A PAYER"));
}

// The payment line is left out for LIV. The shipping line goes at x 7000 on shippingY, or on the
// payment row when shippingY is unset.
void DocumentPrinter::printTotalsBoxContent(const TotalsBoxSpec& box, const Totals& t) {
    const db::Record& h = header();
    frame_.y = box.baseY;
    printTotalsRows(t);
    printNetToPay(t, box.exoY, box.advanceY, box.netY, box.euroY.value_or(box.netY));

    frame_.y = box.linesY;
    if (!isType({"LIV"})) frame_.text(0, paymentText(h));
    frame_.y = box.shippingY.value_or(box.linesY);
    const QString shipping = shippingText(h);
    if (!shipping.isEmpty()) frame_.text(7000, shipping);
}

// Counts the rate classes with a nonzero base, a carriage row when its VAT is nonzero, and the
// FRANCO row.
int DocumentPrinter::totalsRowCount(const Totals& t) const {
    int rows = 0;
    for (int c = 0; c < 4; ++c) rows += t.base[c] != 0;
    rows += t.portVat != 0;
    rows += text(header(), "fac_fco") == QLatin1String("O");
    return rows;
}

// Rate classes 0 to 3 print when their base or total is nonzero. Carriage is printed at the rate
// of class 2.
void DocumentPrinter::printTotalsRows(const Totals& t) {
    const db::Record& h = header();
    for (int c = 0; c < 4; ++c) {
        if (t.base[c] == 0 && t.ttc[c] == 0) continue;
        frame_.y += 200;
        frame_.text(300, QString::number(c));
        frame_.text(1300, text::format(t.rates[c], "#0.00"));
        frame_.text(2300, text::format(t.base[c], "######0.00"));
        frame_.text(3500, text::format(t.vat[c], "######0.00"));
        frame_.text(4800, text::format(t.ttc[c], "######0.00"));
    }
    // Every amount of the net to pay has its row, carriage without VAT included.
    if (t.portTtc != 0) {
        frame_.y += 200;
        frame_.text(300, QStringLiteral("PORT:"));
        frame_.text(1300, text::format(t.rates[2], "#0.00"));
        frame_.text(2300, text::format(amount(h, "fac_port"), "######0.00"));
        frame_.text(3500, text::format(t.portVat, "######0.00"));
        frame_.text(4800, text::format(t.portTtc, "######0.00"));
    }
    if (text(h, "fac_fco") == QLatin1String("O")) {
        frame_.y += 200;
        frame_.text(300, QStringLiteral("FRANCO"));
    }
}

// The euro amount ends near 9900. Its start is moved left by the window width of the bare number,
// so longer amounts start further left.
void DocumentPrinter::printNetToPay(const Totals& t, double exoY, double advanceY, double netY,
                                    double euroY) {
    const db::Record& h = header();
    if (amount(h, "fac_exo") != 0)
        frame_.textAt(5900, exoY,
                      QStringLiteral("Port Exo : ") + text::format(amount(h, "fac_exo"), "####0.00"));
    if (amount(h, "fac_acpt") != 0)
        frame_.textAt(5900, advanceY,
                      QStringLiteral("Acompte : ") + text::format(amount(h, "fac_acpt"), "####0.00"));
    printer_.setFontBold(true);
    printer_.setFontSize(9);
    frame_.textAt(7600, netY,
                  text::format(t.netToPay, "#####0.00") + QStringLiteral("  ") + text(h, "fac_mon"));
    if (t.euro) {
        const double width = windowTextWidth(text::format(*t.euro, "#######.00"));
        frame_.textAt(9900 - width, euroY,
                      QStringLiteral("Soit :     ") + text::format(*t.euro, "######0.00") +
                          QStringLiteral(" Euros"));
    }
    printer_.setFontBold(false);
}

void DocumentPrinter::storeTotals(const Totals& t) {
    source_.writeHeader(doc_->key, storedTotals(t));
}

// The width is measured with the window font converted to twips, so it can be subtracted from
// print positions.
double DocumentPrinter::windowTextWidth(const QString& text) const {
    return QFontMetricsF(print::twipsFont(env_.windowFont)).horizontalAdvance(text);
}

}  // namespace borvex::printing
