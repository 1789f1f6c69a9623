#pragma once
// The footer of a sales document: payment mode and due date, discounts, carriage and advance,
// and the total excluding VAT of its lines.
//
// Due date fac_ech of a payment mode (strparrgt: A end of month, B term, C payment day; Null is
// 0), from the document date, always a real calendar date:
//  1. the term B: in the sales entry 8 means ten days and 9 forty-five days; otherwise B's whole
//     part adds months (the day kept in its month: 31/01 + 1 month is the last day of February)
//     and a fraction adds 15 days; days carry over month and year ends as far as needed;
//  2. A = 1: the last day of the month reached;
//  3. C not 0: the C-th of that month, or of the next one when the day is already past C; a C
//     beyond the month's length gives its last day.
// Leap years are the calendar's (2100 is not one). A code without a strparrgt row gives
// "mode reglement inconnu" and no due date.

#include <QDate>
#include <QString>
#include <optional>

#include "sales/document_kind.h"
#include "sales/outcome.h"

namespace borvex::db {
class Database;
}

namespace borvex::sales {

class DocumentStore;

struct PaymentMode {
    QString code;   // cde_rglt
    QString label;  // lib_rglt
    double a = 0;   // 1: end of month
    double b = 0;   // term
    double c = 0;   // payment day, 0 none
};

// The first strparrgt row of the code; nullopt for an unknown (or empty) code.
std::optional<PaymentMode> findPaymentMode(db::Database& db, const QString& code);


// Invalid date in, invalid date out.
// The term B is read alike for every document: months and half months, 8 ten days and 9
// forty-five days (the payment-mode table's own meaning, so that a mode such as "45 JOURS NET"
// falls on the same day on a non-tracked invoice or a proforma as on a sales document).
QDate dueDate(const QDate& documentDate, const PaymentMode& mode);

struct DueDate {
    QString refusal;  // "mode reglement inconnu", or "Date incorrecte" for a bad document date
    QString label;    // lib_rglt
    QString date;     // "dd/mm/yyyy"
};
DueDate dueDateFor(db::Database& db, const QString& paymentCode, const QString& documentDate);

struct Footer {
    QString rglt;                       // payment mode code
    QString ech;                        // due date "dd/mm/yyyy"
    double esc = 0;                     // early-payment discount, percent
    double rem = 0;                     // global discount, percent
    double acpt = 0;                    // advance received
    double port = 0;                    // carriage subject to VAT
    double exo = 0;                     // carriage not subject to VAT
    QString fco = QStringLiteral("N");  // carriage paid by the sender "O", else "N"
};

// A number typed in a footer or price box: "1 234,50" or "1234.5"; otherwise what the text
// begins with, 0 without a number or for one beyond the amounts ("1e308", text::isAmount).
double readNumber(const QString& typed);
// The number as the box shows it once left, in the pattern ("#0.00" rates, "#####0.00"
// amounts).
QString footerNumber(const QString& typed, const QString& pattern);

// Carriage paid ("O") means no carriage charged; a carriage amount means not paid ("N").
void settleCarriage(Footer& footer);

// Sum of fac_ht over the document's lines (integrated delivery notes included, placeholder
// left out): the total excluding VAT before discounts.
double linesTotalHt(db::Database& db, DocKind kind, const DocumentKey& key);

// Writes the footer into the document's "ENT" row with fac_ht = linesTotalHt, in one
// transaction; refused for an unknown document or one transferred ("T"), and for a rate or an
// amount beyond the amounts ("Montant incorrect", text::isAmount).
Outcome saveFooter(DocumentStore& store, DocKind kind, const DocumentKey& key, Footer footer);

}  // namespace borvex::sales

// The footer of the documents without tracked units (plain_documents.h): the non-tracked
// invoices and the proformas. Their term B reads as months and half months, and their total
// excluding VAT is the sum of their lines (a deleted line counts no more).
namespace borvex::sales::plain {

using sales::footerNumber;
using sales::readNumber;

// The document's own total excluding VAT: the sum of its lines, to the cent.
double linesTotal(db::Database& db, const DocumentKey& key);

// What leaving the lines leads to.
enum class Closing {
    DeleteEmpty,   // a new document without lines: "Aucune ligne sur ce document..."
    AskZeroTotal,  // a new document whose total is 0: the question, Yes deletes
    OpenFooter,
};
Closing closingStep(db::Database& db, const DocumentKey& key, bool creating);

// "Total HT : 12,50".
QString totalLabel(double totalHt);
// The due date of a payment mode for the document date, by the one rule of dueDate() above.
DueDate dueDate(db::Database& db, const QString& paymentMode, const QString& documentDate);

struct FooterInput {
    QString lblrgt, Mskedat, txtesc, txtrem, txtacpt, Txtport, Txtexo;
    bool franco = false;  // Option2 "oui"
};
// Writes the footer and fac_ht = the lines' total in one transaction.
Outcome saveFooter(DocumentStore& store, const DocumentKey& key, const FooterInput& in);

}  // namespace borvex::sales::plain
