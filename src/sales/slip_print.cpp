/*
 * Prints the transfer slips of a number range on portrait pages, one or more copies of each.
 * printSlips selects the slip headers from strbtre and hands each to a single SlipPrint. For every
 * copy, SlipPrint draws the page header, reads the slip's lines from strbtrl in the chosen order
 * and prints them row by row. Its methods share the running state: the height h_, the page
 * counter, the line index i_ and, under the recap sort, the group being counted. Each print step
 * moves h_ down, and breakIfFull starts a new page with its header once h_ passes kPageFull.
 */
#include "sales/slip_print.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <array>

#include "platform/os/files.h"
#include "platform/print/printer.h"
#include "platform/text/format_patterns.h"
#include "sales/document_writer.h"

namespace borvex::sales {

namespace {

// Heights in printer units: where the address block starts, where a page counts as full, and where
// the page number and footer text print.
constexpr double kFirstAddressLine = 2300;
constexpr double kPageFull = 13000;
constexpr double kBottomText = 14000;
// The x positions of the "|" column rules drawn on each printed line.
constexpr std::array<double, 8> kRules{0, 1100, 2500, 6000, 9000, 9900, 10550, 11100};
const QString kFont = QStringLiteral("Arial Narrow");
// A source depot equal to this one prints the renewal notice in the page header.
const QString kMainDepot = QStringLiteral("001");
const QString kUnderscores = QString(155, QLatin1Char('_'));

// Each order ends with rowid so equal rows keep their stored order. The recap order puts lines of
// the same reference and lot side by side so they can be counted as one group. The final return is
// reached only for a value outside the enum.
QString linesOrder(SlipSort sort) {
    switch (sort) {
        case SlipSort::ByLine:
            return QStringLiteral("fac_lg, rowid");
        case SlipSort::ByReference:
            return QStringLiteral("fac_ref, fac_lg, rowid");
        case SlipSort::Recap:
            return QStringLiteral("fac_no, fac_ref, fac_id1, fac_id2, rowid");
    }
    return QStringLiteral("fac_lg, rowid");
}

// The reference-and-lot group counted under the recap sort.
struct RecapGroup {
    QString ref, label, lot1, lot2;
    double quantity = 0;
};

// Draws one slip copy at a time, keeping height, page, line and recap group across its helpers;
// one instance serves every header and copy of a printSlips call.
class SlipPrint {
public:
    SlipPrint(print::Printer& p, db::Database& db, const QString& first, const SlipPrintOptions& o)
        : p_(p), db_(db), first_(first), o_(o) {}

    void printCopy(const db::Record& header) {
        header_ = header;
        // page_ is reset for each copy, so pageHeader opens the copy without printing a page
        // number and bottom; the previous copy's footer has already printed them.
        page_ = 0;
        number_ = header.text("fac_no");
        pageHeader();
        lines_ = db_.select(QStringLiteral("SELECT * FROM strbtrl WHERE fac_aa = ? AND fac_no = ? "
                                           "AND fac_lg <> '000' ORDER BY %1")
                                .arg(linesOrder(o_.sort)),
                            {header.text("fac_aa"), number_});
        if (lines_.isEmpty()) return;
        // The group starts on the first row with quantity 0. printLine's recap branch then counts
        // that row as 1, since it matches itself unless one of its identifiers is null.
        group_ = {lines_[0].text("fac_ref"), lines_[0].text("fac_li1"), lines_[0].text("fac_id1"),
                  lines_[0].text("fac_id2"), 0};
        for (i_ = 0; i_ < lines_.size(); ++i_) printLine();
        // With rows A/L, A/L, A/L, B/M, the A group reaches 3 and is printed when B arrives; B
        // starts at 1 and is printed here.
        if (recap()) recapLine();  // the last group (the rows are at their end)
        footer();
    }

private:
    bool recap() const { return o_.sort == SlipSort::Recap; }
    const db::Record& row() const { return lines_[i_]; }

    // A text at the current height; an empty text prints nothing.
    void at(double x, const QString& text) {
        if (!text.isEmpty()) p_.printAt(x, h_, text);
    }
    void size(double points, bool bold) {
        p_.setFontName(kFont);
        p_.setFontSize(points);
        p_.setFontBold(bold);
    }
    void rule() { p_.printAt(0, h_, kUnderscores); }
    void rulesRow(double y) {
        for (double x : kRules) p_.printAt(x, y, QStringLiteral("|"));
    }

    // trace_colonnes
    void columns() {
        // Rules are drawn at h_ - 100 and at h_, then h_ moves 50 down, so with newLine one
        // printed line takes 250 in all.
        rulesRow(h_ - 100);
        rulesRow(h_);
        h_ += 50;
    }
    // A new printed line: 200 lower, with its rules.
    void newLine() {
        h_ += 200;
        columns();
    }
    // saut_page
    void breakIfFull() {
        // Checked after a line is printed, so that line may pass kPageFull before the break.
        if (h_ > kPageFull) pageHeader();
    }

    void pageNumber() { p_.printAt(10000, h_, QStringLiteral("Page : %1").arg(page_)); }

    void pageBottom() {
        p_.setFontBold(true);
        p_.printAt(100, kBottomText, o_.footerText);
        const QImage& picture = o_.footerPicture;
        if (picture.isNull()) return;
        const QSizeF own = print::Printer::pictureSizeTwips(picture);
        const QString& inst = o_.inst.inst;
        // The footer picture's place and scale depend on the inst code; any other code prints no
        // picture.
        if (inst == QLatin1String("KB") || inst == QLatin1String("KJ")) {
            p_.paintPicture(picture, 1500, 14200, own.width() / 1.3, own.height() / 1.3);
        } else if (inst == QLatin1String("KA")) {
            p_.line(100, 15000, 11500, 15000, Qt::black);
            const double x = o_.inst.acc == QLatin1String("KR") ? 1500 : 2000;
            p_.paintPicture(picture, x, 15100, own.width() / 2, own.height() / 2);
        }
    }

    // entete_page
    void pageHeader() {
        if (page_ != 0) {
            // Closes the page in progress by printing its number and bottom at kBottomText before
            // the new page; this is skipped on a copy's first page.
            h_ = kBottomText;
            pageNumber();
            pageBottom();
            p_.newPage();
        }
        if (number_ != first_) p_.newPage();
        ++page_;
        headerPicture();

        size(12, true);
        h_ = kFirstAddressLine;
        // The address block: the name, then fac_l1 to fac_l5 at 300 intervals from
        // kFirstAddressLine.
        at(6500, header_.text("fac_nom"));
        for (int i = 1; i <= 5; ++i) {
            h_ += 300;
            at(6500, header_.text(QStringLiteral("fac_l%1").arg(i)));
        }

        size(11, true);
        h_ += 600;
        at(0, QStringLiteral("CLIENT N° : ") + header_.text("fac_clt") +
                  QStringLiteral(" (dépôt : ") + header_.text("fac_depa") + QStringLiteral(")"));
        h_ += 500;
        at(0, QStringLiteral("BON DE TRANSFERT N° : ") + header_.text("fac_no") +
                  QStringLiteral(" du ") + header_.text("fac_dat"));

        size(8, false);
        h_ += 300;
        const QString source = header_.text("fac_depd");
        if (source == kMainDepot) at(0, QStringLiteral("(Renouvellement de dépôt)"));
        h_ += 300;
        QString depot = QStringLiteral("Les produit sortent du dépôt : ") + source;
        // The depot's label from parameter list "D" is appended when one is found.
        if (const auto label = slipParamLabel(db_, QStringLiteral("D"), source))
            depot += QStringLiteral("  ( ") + *label + QStringLiteral(" )");
        at(0, depot);
        const QString patient = header_.text("fac_pat");
        if (!patient.isEmpty()) {
            at(6500, QStringLiteral("Patient : "));
            p_.setFontBold(true);
            at(7000, patient);
            p_.setFontBold(false);
        }
        h_ += 200;
        rule();
        h_ += 300;
        at(100, QStringLiteral("Immatriculation"));
        at(1200, QStringLiteral("Référence"));
        at(3000, QStringLiteral("Désignation"));
        at(6500, QStringLiteral("Identification"));
        // The recap sort prints a quantity column instead of the three sterilization columns.
        if (recap()) {
            at(9100, QStringLiteral("Quantité"));
        } else {
            at(9100, QStringLiteral("Lot Stér."));
            at(9950, QStringLiteral("Date Stér."));
            at(10565, QStringLiteral("Pérempt."));  // inside its column, clear of its rules
        }
        h_ += 200;
        rule();
        // h_ moves back up 350 so the three rows of rules, 150 apart, span the heading band.
        h_ -= 350;
        for (int k = 0; k < 3; ++k) {
            rulesRow(h_);
            h_ += 150;
        }
    }

    void headerPicture() {
        const QImage& picture = o_.headerPicture;
        if (picture.isNull()) return;
        const QSizeF own = print::Printer::pictureSizeTwips(picture);
        const QString& inst = o_.inst.inst;
        // The header picture's place and scale depend on inst and, for "KA", on acc; any other
        // inst prints it full size at the corner.
        if (inst == QLatin1String("KA")) {
            if (o_.inst.acc == QLatin1String("KR"))
                p_.paintPicture(picture, 200, 200);
            else
                p_.paintPicture(picture, 200, 200, own.width() / 2, own.height() / 2);
        } else if (inst == QLatin1String("KB")) {
            p_.paintPicture(picture, 0, 0, own.width() / 2, own.height() / 2);
        } else {
            p_.paintPicture(picture, 0, 0);
        }
    }

    // imprime_recap
    void recapLine() {
        // A group with quantity 0 (at the start, or just after a text row) prints nothing.
        if (group_.quantity != 0) {
            newLine();
            p_.setFontSize(8);
            at(1200, group_.ref);
            at(2600, group_.label);
            at(6100, QStringLiteral("Lot N° : ") + group_.lot1 + group_.lot2);
            at(9100, text::format(group_.quantity, QStringLiteral("###0")));
            breakIfFull();
        }
        // While rows remain, the row that broke the group starts a new one counted as 1. After the
        // last row i_ is past the end and the group is left unchanged.
        if (i_ < lines_.size())
            group_ = {row().text("fac_ref"), row().text("fac_li1"), row().text("fac_id1"),
                      row().text("fac_id2"), 1};
    }

    // A text row or a label block starts on a line of its own; under the recap sort the group
    // pending is printed first, so that no text lands on its recap line.
    void openTextLine() {
        if (recap()) recapLine();
        newLine();
    }

    // imprime_ligne
    void printLine() {
        p_.setFontSize(8);
        const db::Record& r = row();
        if (r.text("fac_ref") == kFreeTextRef) {
            openTextLine();
            // Zeroed after openTextLine, whose recapLine has just made this text row a group, so a
            // text row is never counted as a group.
            group_.quantity = 0;
            at(2600, r.text("fac_li1"));
            // An empty second identifier (what free texts carry) adds no lone " N° ".
            QString ids = r.text("fac_id1");
            if (!r.text("fac_id2").isEmpty()) ids += QStringLiteral(" N° ") + r.text("fac_id2");
            at(6100, ids);
            breakIfFull();
        } else if (r.text("fac_imm").isEmpty()) {
            openTextLine();
            group_.quantity = 0;
            const QString blockRef = r.text("fac_ref");
            // h_ goes back up 200 so the block's first row lands on the line newLine just opened;
            // each row after it goes 200 lower with its own rules.
            h_ -= 200;
            while (i_ < lines_.size() && row().text("fac_ref") == blockRef) {
                h_ += 200;
                at(2600, row().text("fac_li1"));
                columns();
                ++i_;
            }
            // The loop stopped on the first row of another reference or past the end; stepping
            // back lets printCopy's ++i_ land on that row.
            --i_;  // back on the block's last row
            breakIfFull();
        } else if (recap()) {
            // A row joins the group only when its reference and both identifiers match and neither
            // identifier is null. Any other row prints the pending group and starts a new one with
            // this row.
            const bool same = r.text("fac_ref") == group_.ref && !r.value("fac_id1").isNull() &&
                              !r.value("fac_id2").isNull() && r.text("fac_id1") == group_.lot1 &&
                              r.text("fac_id2") == group_.lot2;
            if (same)
                group_.quantity += 1;
            else
                recapLine();
        } else {
            unitLines(r);
        }
    }

    void unitLines(const db::Record& r) {
        newLine();
        const QString serial = r.text("fac_fimm");
        // With supplierSerials set, the supplier's serial replaces the immatriculation whenever it
        // is not empty.
        at(100, o_.inst.supplierSerials() && !serial.isEmpty() ? serial : r.text("fac_imm"));
        at(1200, r.text("fac_ref"));
        at(2600, r.text("fac_li1"));
        const QString type = r.text("fac_typ");
        // The identification column depends on the type: "G" prints donor and tissue, "N" the two
        // identifiers joined as one lot number, and any other type prints lot and piece
        // separately.
        if (type == QLatin1String("G")) {
            at(6100, QStringLiteral("Donneur ") + r.text("fac_id1") + QStringLiteral(" Tissu ") +
                         r.text("fac_id2"));
        } else if (type == QLatin1String("N")) {
            at(6100, QStringLiteral("Lot N° : ") + r.text("fac_id1") + r.text("fac_id2"));
        } else {
            at(6100, QStringLiteral("Lot N° : ") + r.text("fac_id1"));
            at(8000, QStringLiteral("Pièce : ") + r.text("fac_id2"));
        }
        at(9100, r.text("fac_ste"));
        at(10000, r.text("fac_dst"));
        at(10600, r.text("fac_dpr"));
        // A second printed line carries the article's second label when the reference is found in
        // strarticle, and the sampling date for type "G".
        const std::optional<db::Record> article =
            db_.selectOne("SELECT art_li2 FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1",
                          {r.text("fac_ref")});
        if (article || type == QLatin1String("G")) {
            newLine();
            if (article) at(2600, article->text("art_li2"));
            if (type == QLatin1String("G"))
                at(6100, QStringLiteral("Date de Prélèvement :") + r.text("fac_pvt"));
        }
        breakIfFull();
    }

    // pied_bon
    void footer() {
        columns();
        h_ += 200;
        rule();
        h_ += 200;
        QString text;
        const QString carrier = header_.text("fac_trs");
        // The carrier's label comes from parameter list "E"; without a label only the caption
        // prints. The voucher is added even when there is no carrier.
        if (!carrier.isEmpty()) {
            text = QStringLiteral("Mode Expédition : ");
            if (const auto label = slipParamLabel(db_, QStringLiteral("E"), carrier))
                text += QStringLiteral(" ") + *label;
        }
        const QString voucher = header_.text("fac_btr");
        if (!voucher.isEmpty()) text += QStringLiteral("     N° Bon : ") + voucher;
        h_ += 450;
        at(1200, text);
        pageNumber();
        pageBottom();
        p_.setFontBold(false);
    }

    print::Printer& p_;
    db::Database& db_;
    QString first_;
    const SlipPrintOptions& o_;
    db::Record header_;
    QString number_;
    int page_ = 0;
    double h_ = 0;
    QVector<db::Record> lines_;
    int i_ = 0;
    RecapGroup group_;
};

}  // namespace

QImage programPicture(const QString& programFolder, const QString& prefix, const QString& code) {
    const QString path = os::findInFolder(programFolder, prefix + code + QStringLiteral(".BMP"));
    // A missing file gives a null image, which pageHeader and pageBottom treat as no picture; a
    // file that cannot be read as an image throws.
    if (!QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw db::DbError(481,
                          QStringLiteral("Image incorrecte : ") + QDir::toNativeSeparators(path));
    return image;
}

int printSlips(print::Printer& printer, db::Database& db, const QString& first, const QString& last,
               const SlipPrintOptions& options) {
    printer.setOrientation(print::Orientation::Portrait);
    // Only the "ENT" header rows of the range are read, and a header with no source depot,
    // destination depot or name is left out.
    const QVector<db::Record> headers = db.select(
        "SELECT * FROM strbtre WHERE fac_lg = 'ENT' AND fac_no >= ? AND fac_no <= ? AND "
        "(COALESCE(fac_depd, '') <> '' OR COALESCE(fac_depa, '') <> '' OR "
        "COALESCE(fac_nom, '') <> '') ORDER BY fac_no, fac_aa, rowid",
        {first, last});
    SlipPrint slip(printer, db, first, options);
    int printed = 0;
    for (const db::Record& header : headers) {
        for (int copy = 1; copy <= options.copies; ++copy) {
            // Each copy after the first starts on a new page.
            if (copy > 1) printer.newPage();
            slip.printCopy(header);
        }
        // printed counts slips, not copies; with copies at zero nothing prints and nothing is
        // counted.
        if (options.copies > 0) ++printed;
    }
    printer.endDoc();
    printer.setOrientation(print::Orientation::Portrait);
    return printed;
}

}  // namespace borvex::sales
