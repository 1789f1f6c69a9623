#pragma once
// The documents a print reads: found by their key (year fac_aa, number fac_no), never by the
// number alone, since a renumbered series repeats numbers from one year to the next.
//
// A printed document is its "ENT" header row, the "F01", "F02".. rows of the delivery notes it
// integrated (each found again by its note number fac_blv), and its lines without the "000"
// placeholder, in the order of the print mode. The reference tables of borvex.mdb (clients,
// VAT rates, payment and shipping modes) are read on the same connection, where the documents
// file has the main database attached (sales::DocumentStore).
//
// Field reading follows the print rules: a Null text prints as "", a Null amount counts 0, and a
// test that a field is "filled" fails on Null and on "".

#include <QString>
#include <QVector>
#include <optional>

#include "platform/db/database.h"
#include "sales/document_kind.h"

namespace borvex::printing {

bool isNull(const db::Record& row, const QString& field);
QString text(const db::Record& row, const QString& field);   // Null gives ""
bool filled(const db::Record& row, const QString& field);    // neither Null nor ""
double amount(const db::Record& row, const QString& field);  // Null gives 0
// The field in a number pattern ("####0.00"); "" for Null.
QString formatted(const db::Record& row, const QString& field, const QString& pattern);
// An amount as printed with two decimals, read back as a number (half away from zero).
double asPrinted(double value);

inline const QString kEmptyOrderDate = QStringLiteral("__/__/____");

// Kinds of a document line, tested in this order.
enum class LineKind {
    FreeText,     // fac_ref "TX"
    Designation,  // no immatriculation, quantity Null or 0: a row of a designation block
    Article,      // no immatriculation, a quantity
    Unit,         // an immatriculation: a tracked unit
};
LineKind lineKind(const db::Record& line);
// Article and unit lines carry the amounts summed per VAT code (a unit without quantity too).
bool countsInSums(const db::Record& line);

// Order of the lines: one printed line per document line, or grouped for the recap by reference
// (by delivery note, reference and lot; or by delivery note, reference and price).
enum class LineOrder { Detail, RecapByLot, RecapByPrice };

struct PrintDocument {
    sales::DocumentKey key;
    db::Record header;          // "ENT"
    QVector<db::Record> notes;  // "F01", "F02", ..: the integrated delivery notes
    QVector<db::Record> lines;

    // The row of the integrated delivery note `number` (its fac_blv); nullptr when none.
    const db::Record* note(const QString& number) const;
    bool hasNegativeLine() const;
};

class DocumentSource {
public:
    // `db`: the documents file with borvex.mdb attached; `tables`: its header and line tables.
    DocumentSource(db::Database& db, const sales::DocTables& tables);

    db::Database& db() { return db_; }
    const sales::DocTables& tables() const { return tables_; }

    // Every document whose number lies in [first, last] (six-digit texts compared as texts), in
    // the key order (year, number). An indexed query: rangeQuery() gives its text.
    QVector<sales::DocumentKey> range(const QString& first, const QString& last);
    QString rangeQuery() const;
    // The newest document (highest year) carrying that number: the one an entry just saved.
    std::optional<sales::DocumentKey> newest(const QString& number);
    // Throws DbError(3021) when the document has no "ENT" row.
    PrintDocument load(const sales::DocumentKey& key, LineOrder order);

    // Reference look-ups; nullopt for a missing row (or a Null value where said).
    std::optional<QString> clientVatNumber(const QString& client);  // clt_nic, Null gives nullopt
    std::optional<double> vatRate(const QString& code);             // par1_tx, Null counts 0
    std::optional<QString> paymentLabel(const QString& code);       // lib_rglt
    std::optional<QString> shippingLabel(const QString& code);      // lib_par of list "E"
    std::optional<QString> lppLabel(const QString& code);           // lpp_lib of strlpp

    // Writes on the document's "ENT" row.
    void writeHeader(const sales::DocumentKey& key, const db::Record& values);

private:
    db::Database& db_;
    sales::DocTables tables_;
};

}  // namespace borvex::printing
