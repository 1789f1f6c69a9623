#pragma once
// The extract of one invoice or credit note (window T_docext): a page for each line carrying an
// immatriculation, with the client's address, the place and date, the title with the page
// number, the order line, the line in a ruled table, its reimbursement code (LPP codes as Code
// 128 symbols with their labels, any other code as text) and the box for the patient's name.
// The document is found by its key: the latest year carrying the number.

#include <QString>
#include <QVector>
#include <optional>

#include "platform/print/printer.h"
#include "printing/print_document.h"

namespace borvex::os {
class Settings;
}

namespace borvex::printing {

namespace msg {
inline const QString kNoSuchInvoice = QStringLiteral("Cette facture n'existe pas");
inline const QString kNoUnitLine = QStringLiteral("Cette facture n'a aucune immatriculation");
}  // namespace msg

struct InvoiceExtract {
    db::Record header;
    QVector<db::Record> lines;  // the lines with an immatriculation, in line order
};

// The document of `number` of the latest year with its unit lines; the refusal's text when the
// number has no header or no line with an immatriculation.
struct ExtractLookup {
    std::optional<InvoiceExtract> extract;
    QString refusal;
};
ExtractLookup findInvoiceExtract(DocumentSource& source, const QString& number);

// "<town> le, " for the installations that print their town before the date (KA, KL, KF, KD),
// the town read from the settings (towns/<code>); "" for the others or without a town.
QString placePrefix(const QString& installation, const os::Settings& settings);

// One page per line, then the end of the document.
void printInvoiceExtract(print::Printer& printer, DocumentSource& source,
                         const InvoiceExtract& extract, const QString& placePrefix);

}  // namespace borvex::printing
