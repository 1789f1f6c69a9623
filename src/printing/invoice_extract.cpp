/*
 * Looks up the newest document carrying a number, keeps only its lines with a filled fac_imm, and
 * prints one page per kept line. findInvoiceExtract either returns that extract or a refusal text,
 * and placePrefix builds the town text put in front of the date. printInvoiceExtract drives an
 * ExtractPage, which prints heading() and then body() for each line. A single running y_ is shared
 * by heading, body, reimbursementCode and patientBox, so heading must run first on each page to
 * set the position the rest builds on.
 */
#include "printing/invoice_extract.h"

#include "platform/os/settings.h"
#include "platform/print/printer.h"
#include "platform/text/format_patterns.h"
#include "printing/barcode_layout.h"
#include "sales/document_kind.h"
#include "shell/app_state.h"

namespace borvex::printing {

ExtractLookup findInvoiceExtract(DocumentSource& source, const QString& number) {
    // The newest key for the number is the one used; without a key the lookup refuses with
    // kNoSuchInvoice.
    const auto key = source.newest(number);
    if (!key) return {std::nullopt, msg::kNoSuchInvoice};
    PrintDocument doc = source.load(*key, LineOrder::Detail);
    InvoiceExtract extract{doc.header, {}};
    // doc is a local that is discarded after this loop, so the kept lines are moved out of it, in
    // Detail order.
    for (db::Record& line : doc.lines)
        if (filled(line, "fac_imm")) extract.lines.push_back(std::move(line));
    // A header whose lines all lack fac_imm is refused, so a returned extract never has an empty
    // line list.
    if (extract.lines.isEmpty()) return {std::nullopt, msg::kNoUnitLine};
    return {std::move(extract), {}};
}

// Only KA, KL, KF and KD get a prefix. A setting of "  Lyon " yields "Lyon le, ", and a blank
// setting yields "".
QString placePrefix(const QString& installation, const os::Settings& settings) {
    if (!shell::oneOf(installation, {"KA", "KL", "KF", "KD"})) return {};
    const QString town = settings.value(QStringLiteral("towns/") + installation).trimmed();
    return town.isEmpty() ? QString() : town + QStringLiteral(" le, ");
}

namespace {

// Holds references to the printer, the source and the header, so the header passed in must outlive
// the page object.
class ExtractPage {
public:
    ExtractPage(print::Printer& p, DocumentSource& source, const db::Record& header,
                const QString& place)
        : p_(p), source_(source), h_(header), place_(place) {}

    void print(const db::Record& line, int page) {
        // The first page uses the page the printer already has open, and later ones start a fresh
        // page.
        if (page > 1) p_.newPage();
        heading(page);
        body(line);
    }

private:
    void heading(int page) {
        p_.setFontName(QStringLiteral("Arial Narrow"));
        p_.setFontSize(12);
        p_.setFontBold(true);
        double y = 2900;
        p_.printAt(6500, y, text(h_, "fac_nom"));
        // Address lines fac_l1 to fac_l5, each one 250 below the previous.
        for (int i = 1; i <= 5; ++i) {
            y += 250;
            p_.printAt(6500, y, text(h_, QStringLiteral("fac_l%1").arg(i)));
        }
        p_.setFontSize(11);
        y += 1000;
        p_.printAt(6500, y, place_ + text(h_, "fac_datf"));
        y += 1500;
        p_.setFontSize(19);
        p_.setFontUnderline(true);
        p_.printAt(3500, y,
                   QStringLiteral("EXTRAIT DE FACTURE : ") + text(h_, "fac_no") + "/" +
                       text::format(double(page), "000"));
        y += 800;
        p_.setFontSize(12);
        p_.setFontBold(false);
        p_.setFontUnderline(false);
        QString order = QStringLiteral("Commande : ");
        if (filled(h_, "fac_refc")) order += text(h_, "fac_refc");
        // An order date equal to kEmptyOrderDate is treated as absent and left off.
        if (filled(h_, "fac_datc") && text(h_, "fac_datc") != kEmptyOrderDate)
            order += QStringLiteral(" du ") + text(h_, "fac_datc");
        p_.printAt(1000, y, order);
        // Hands the vertical position on to body().
        y_ = y;
    }

    void rule(double y) { p_.line(500, y, 11400, y); }

    void body(const db::Record& line) {
        y_ += 600;
        const double top = y_;
        p_.setForeColor(Qt::black);
        p_.setFontSize(15);
        rule(top);
        y_ += 500;
        const std::pair<double, const char*> headings[] = {{1000, "REFERENCE"},
                                                           {4000, "DESIGNATION"},
                                                           {7300, "Quantité"},
                                                           {8700, "Prix H.T."},
                                                           {10100, "Prix T.T.C."}};
        for (const auto& [x, caption] : headings) p_.printAt(x, y_, QString::fromUtf8(caption));
        y_ += 400;
        rule(y_);
        p_.setFontSize(10);
        y_ += 200;
        p_.printAt(1000, y_, text(line, "fac_ref"));
        p_.printAt(3000, y_, text(line, "fac_li1"));
        // Each page carries one line, so the quantity is always printed as 01.
        p_.printAt(7700, y_, QStringLiteral("01"));
        p_.printAt(8800, y_, formatted(line, "fac_ht", "####0.00") + QStringLiteral("  €"));
        p_.printAt(10400, y_, formatted(line, "fac_px", "####0.00") + QStringLiteral("  €"));
        y_ += 300;
        reimbursementCode(line);
        // The table keeps a minimum height: content ending at 9000 closes at 10650, while content
        // ending at 10800 closes at 11000.
        y_ = y_ <= 10650 ? 10650 : y_ + 200;
        rule(y_);
        // The vertical rules run from the top rule to the closing one; 500 and 11400 match the
        // ends drawn by rule().
        for (const double x : {500.0, 2900.0, 7100.0, 8400.0, 9900.0, 11400.0})
            p_.line(x, top, x, y_);
        patientBox();
    }

    // A Null or empty code prints nothing: there is nothing to encode.
    void reimbursementCode(const db::Record& line) {
        const QString code = text(line, "fac_tip").trimmed();
        if (code.isEmpty()) return;
        // A code that lppSegments cannot split is printed as plain text; otherwise each segment
        // gets a barcode with its label 500 below it, and a label the source lacks prints as
        // empty.
        const QStringList segments = lppSegments(code);
        if (segments.isEmpty()) {
            p_.setFontSize(10);
            p_.printAt(3000, y_, QStringLiteral("Code TIPS : ") + text(line, "fac_tip"));
            return;
        }
        for (const QString& segment : segments) {
            p_.drawBarcode128(segment, 3000, y_);
            p_.setFontName(QStringLiteral("Arial Narrow"));
            p_.setFontSize(7);
            y_ += 500;
            p_.printAt(3000, y_, source_.lppLabel(segment).value_or(QString()).trimmed());
            y_ += 200;
        }
    }

    // The patient box starts 1000 under the table and holds a line of 66 dots, framed by rules at
    // three x positions.
    void patientBox() {
        y_ += 1000;
        const double top = y_;
        p_.line(1500, top, 10500, top);
        y_ += 500;
        p_.setFontSize(10);
        p_.setFontUnderline(true);
        p_.printAt(1900, y_, QStringLiteral("Nom du patient :"));
        p_.setFontUnderline(false);
        y_ += 700;
        p_.printAt(1900, y_, QString(66, QLatin1Char('.')));
        y_ += 900;
        p_.line(1500, y_, 10500, y_);
        for (const double x : {1500.0, 5500.0, 10500.0}) p_.line(x, top, x, y_);
    }

    print::Printer& p_;
    DocumentSource& source_;
    const db::Record& h_;
    QString place_;
    double y_ = 0;
};

}  // namespace

void printInvoiceExtract(print::Printer& printer, DocumentSource& source,
                         const InvoiceExtract& extract, const QString& place) {
    // Portrait is set before any page is printed; pages are numbered from 1 in line order, and
    // endDoc runs once after the last one.
    printer.setOrientation(print::Orientation::Portrait);
    ExtractPage page(printer, source, extract.header, place);
    int number = 0;
    for (const db::Record& line : extract.lines) page.print(line, ++number);
    printer.endDoc();
}

}  // namespace borvex::printing
