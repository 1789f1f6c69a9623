#pragma once
// The kinds of sales documents and the tables that hold them.
//
// type_doc | document                     | header / line tables (vente.mdb) | number series
// ---------+------------------------------+----------------------------------+--------------
// "LIV"    | delivery note                | strlive / strlivl                | strlive
// "FAC"    | invoice                      | strface / strfacl                | strface
// "AVO"    | credit note                  | strface / strfacl                | strface
// "CSG"    | consignment slip             | strcsge / strcsgl                | strcsge
// "AVG"    | consignment credit note      | strcsge / strcsgl                | strcsge
//
// A credit note differs from its sale only by negative quantities: a document of the invoice or
// slip tables is an "AVO" / "AVG" as soon as one of its lines has a negative quantity. Proformas
// (proforma.mdb) and non-tracked invoices (veldanor.mdb) use the invoice tables of their own file.

#include <QString>
#include <optional>

namespace borvex::sales {

enum class DocKind { Delivery, Invoice, Credit, Consignment, ConsignmentCredit };

// "LIV", "FAC", "AVO", "CSG", "AVG" (exact); nullopt for anything else ("BTR" included).
std::optional<DocKind> kindFromTypeDoc(const QString& typeDoc);
QString typeDocOf(DocKind kind);

struct DocTables {
    QString header;  // strlive, strface, strcsge
    QString lines;   // strlivl, strfacl, strcsgl
};
DocTables tablesOf(DocKind kind);

// A credit note (the unit comes back, quantities are negative).
bool isCredit(DocKind kind);
// The state a sold unit takes: "L" on a delivery note, "O" on an invoice or a slip, "N" back in
// stock on a credit note.
QString unitStateAfter(DocKind kind);
// The kind of a document of the same tables as `kind`, by whether one line is negative:
// invoice tables give FAC/AVO, slip tables CSG/AVG, delivery notes stay LIV.
DocKind kindByLines(DocKind kind, bool hasNegativeLine);

// A document: year of its date (fac_aa, "yyyy") and number (fac_no, "000000").
struct DocumentKey {
    QString year;
    QString number;
    bool operator==(const DocumentKey&) const = default;
};

}  // namespace borvex::sales
