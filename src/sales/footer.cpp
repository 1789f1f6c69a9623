/*
 * Reads payment modes from strparrgt, turns a document date into a due date, parses the numbers
 * typed in footer boxes, and writes a footer into a document's header row. sales::saveFooter
 * checks the amounts first. It then opens a transaction, finds the writable header, settles
 * carriage, and stores the footer with fac_ht recomputed from the lines. The plain namespace runs
 * the same steps on the invoice tables: it converts the window's text boxes into a Footer and
 * replaces the sales "transferred" refusal with its own message. closingStep decides what leaving
 * the line entry leads to for a new document.
 */
#include "sales/footer.h"

#include <cmath>

#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/plain_documents.h"

namespace borvex::sales {

std::optional<PaymentMode> findPaymentMode(db::Database& db, const QString& code) {
    // ORDER BY rowid LIMIT 1 makes a code stored twice resolve to its earliest row.
    const std::optional<db::Record> row = db.selectOne(
        "SELECT cde_rglt, lib_rglt, A, B, C FROM strparrgt WHERE cde_rglt = ? ORDER BY rowid "
        "LIMIT 1",
        {code});
    if (!row) return std::nullopt;
    return PaymentMode{row->text("cde_rglt"), row->text("lib_rglt"), row->number("A"),
                       row->number("B"), row->number("C")};
}

QDate dueDate(const QDate& documentDate, const PaymentMode& mode) {
    if (!documentDate.isValid()) return {};
    QDate d = documentDate;
    // A negative term counts as 0, so the date then only moves for A and C.
    const double b = std::max(mode.b, 0.0);
    // The values 8 and 9 are tested before the floor, so they are never read as 8 or 9 months.
    if (b == 8) {
        d = d.addDays(10);
    } else if (b == 9) {
        d = d.addDays(45);
    } else {
        const double months = std::floor(b);
        d = d.addMonths(static_cast<int>(months));  // the day is kept within the month
        // Any fraction adds the same 15 days: 1.5 and 1.25 both give one month plus 15 days. For
        // example, 31/01/2023 with B = 1.5 gives 28/02/2023, then 15/03/2023.
        if (b > months) d = d.addDays(15);
    }
    // A must equal 1 exactly; any other value leaves the day as the term reached.
    if (mode.a == 1) d = QDate(d.year(), d.month(), d.daysInMonth());
    // C is floored and a negative C counts as 0, so 10.7 means the 10th.
    const int c = static_cast<int>(std::floor(std::max(mode.c, 0.0)));
    if (c != 0) {
        // When the day is past C, the date moves to the first of the next month. For example, with
        // C = 10, 20/03 becomes 01/04 and then 10/04, while 10/03 stays 10/03.
        if (d.day() > c) d = QDate(d.year(), d.month(), 1).addMonths(1);
        // With C = 31 in April, the min with the month's length gives 30/04.
        d = QDate(d.year(), d.month(), std::min(c, QDate(d.year(), d.month(), 1).daysInMonth()));
    }
    return d;
}

DueDate dueDateFor(db::Database& db, const QString& paymentCode, const QString& documentDate) {
    DueDate out;
    const std::optional<PaymentMode> mode = findPaymentMode(db, paymentCode);
    // An unknown code returns before the label is set, so the label stays empty; a bad document
    // date returns with the label already filled.
    if (!mode) {
        out.refusal = msg::kUnknownPaymentMode;
        return out;
    }
    out.label = mode->label;
    const QDate date = text::parseDate(documentDate);
    if (!date.isValid()) {
        out.refusal = msg::kBadDate;
        return out;
    }
    out.date = text::toDateText(dueDate(date, *mode));
    return out;
}

double readNumber(const QString& typed) {
    // A number parsed as a whole is returned as parseNumber gives it. Only the leading-number
    // fallback is held to text::isAmount.
    if (const std::optional<double> n = text::parseNumber(typed)) return *n;
    // The comma becomes a point before text::val, so "12,5 kg" reads as 12.5.
    const double leading = text::val(QString(typed).replace(',', '.'));
    return text::isAmount(leading) ? leading : 0.0;
}

QString footerNumber(const QString& typed, const QString& pattern) {
    return text::format(readNumber(typed), pattern);
}

void settleCarriage(Footer& footer) {
    // Any fco other than "O", the empty text included, is rewritten to "N". exo is never touched.
    if (footer.fco == QLatin1String("O"))
        footer.port = 0;
    else
        footer.fco = QStringLiteral("N");
}

double linesTotalHt(db::Database& db, DocKind kind, const DocumentKey& key) {
    // SQLite's TOTAL yields 0.0 for a document without lines, so the result is never Null. The
    // placeholder line is left out of the sum.
    return db
        .scalar(QStringLiteral("SELECT TOTAL(fac_ht) FROM %1 WHERE fac_aa = ? AND fac_no = ? AND "
                               "fac_lg <> ?")
                    .arg(db::Database::quoted(tablesOf(kind).lines)),
                {key.year, key.number, kPlaceholderLine})
        .toDouble();
}

Outcome saveFooter(DocumentStore& store, DocKind kind, const DocumentKey& key, Footer footer) {
    // The amounts are checked before the transaction opens, so a bad amount touches nothing.
    for (double v : {footer.esc, footer.rem, footer.acpt, footer.port, footer.exo})
        if (!text::isAmount(v)) return Outcome::refused(msg::kBadAmount);
    db::Database& db = store.db();
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kind, key);
    // An unknown or transferred document returns before commit, with the refusal from
    // writableHeader.
    if (!header.row) return Outcome::refused(header.refusal);
    // Carriage is settled on the copy passed by value, after the document is known to be writable.
    settleCarriage(footer);
    db::Record v;
    v.set("fac_rglt", footer.rglt);
    v.set("fac_ech", footer.ech);
    v.set("fac_esc", footer.esc);
    v.set("fac_rem", footer.rem);
    v.set("fac_acpt", footer.acpt);
    v.set("fac_port", footer.port);
    v.set("fac_exo", footer.exo);
    v.set("fac_fco", footer.fco);
    // fac_ht is read from the lines inside the same transaction and rounded to the cent, so the
    // header matches the lines at commit.
    v.set("fac_ht", text::roundCents(linesTotalHt(db, kind, key)));
    db.updateRowid(tablesOf(kind).header, header.row->value("rowid").toLongLong(), v);
    tx.commit();
    return Outcome::done();
}

}  // namespace borvex::sales

namespace borvex::sales::plain {

namespace {

// The invoice tables hold every kind of these documents.
constexpr DocKind kTables = DocKind::Invoice;

QString ownRefusal(const QString& salesRefusal) {
    // Only the transferred refusal is swapped; every other message passes through unchanged.
    if (salesRefusal == sales::msg::kTransferred) return msg::kTransferred;
    return salesRefusal;
}

}  // namespace

double linesTotal(db::Database& db, const DocumentKey& key) {
    return text::roundCents(linesTotalHt(db, kTables, key));
}

Closing closingStep(db::Database& db, const DocumentKey& key, bool creating) {
    if (!creating) return Closing::OpenFooter;
    // The line count is tested first, because an empty document also totals 0 and must be deleted
    // rather than asked about.
    if (lineCount(db, key) == 0) return Closing::DeleteEmpty;
    // The total is compared after rounding to the cent, so lines summing to 0.004 count as a zero
    // total.
    if (linesTotal(db, key) == 0) return Closing::AskZeroTotal;
    return Closing::OpenFooter;
}

QString totalLabel(double totalHt) {
    return QStringLiteral("Total HT : ") + text::format(totalHt, QStringLiteral("#####0.00"));
}

DueDate dueDate(db::Database& db, const QString& paymentMode, const QString& documentDate) {
    return dueDateFor(db, paymentMode, documentDate);
}

Outcome saveFooter(DocumentStore& store, const DocumentKey& key, const FooterInput& in) {
    Footer f;
    f.rglt = in.lblrgt;
    // The untouched date mask is stored as the empty text, like an empty order date.
    f.ech = in.Mskedat == text::kEmptyDateMask ? QString(QLatin1String("")) : in.Mskedat;
    f.esc = readNumber(in.txtesc);
    f.rem = readNumber(in.txtrem);
    f.acpt = readNumber(in.txtacpt);
    f.port = readNumber(in.Txtport);
    f.exo = readNumber(in.Txtexo);
    // Ticking franco sets "O", so settleCarriage then clears the carriage amount.
    f.fco = in.franco ? QStringLiteral("O") : QStringLiteral("N");
    const Outcome o = sales::saveFooter(store, kTables, key, f);
    return o.ok() ? o : Outcome::refused(ownRefusal(o.refusal));
}

}  // namespace borvex::sales::plain
