#pragma once
// Lines of tracked units on delivery notes, invoices, consignment slips and their credit notes.
//
// Which units a document takes:
//  - a sale (LIV, FAC, CSG): a unit in stock (tes_vte "N") in an allowed depot: "001" or the
//    client's depot on an invoice or slip; on a delivery note "001" only, or the depot typed on
//    the note when the option opt_btl is "O";
//  - a credit note (AVO, AVG): a unit sold ("O") to the document's client.
// The unit is checked when it is typed (checkUnit) and again inside the write transaction, so a
// unit never stands on two open documents.
//
// Each unit line is written in one transaction, in this order:
//  1. the unit (strproduit): tes_vte "L" on a delivery note, "O" on an invoice or slip, "N" on a
//     credit note, which also sets nbl_dep "AVOIR" and num_dep the return depot; num_vte, dat_vte,
//     tri_vte, clt_vte, ref_vte (the order reference) of the document, pro_vte the net unit
//     price in the article's basis; reg_pat (the patient), reg_clt (the client's name) and
//     reg_dat (the document date) on a sale, emptied on a credit note;
//  2. the line: the unit's data (label, identifiers by type, sterilisation, expiry, supplier
//     serial and reference), the article's price with quantity 1 (-1 on a credit note), fac_dep
//     the depot the unit left (the return depot on a credit note);
//  3. art_stk of the article lowered by the quantity when its genre is "O" or "K".
// A single unit goes 3 after the last line (refused above 996, or at a free number); the units
// of a range go one after the other, one transaction for the whole range, and stop when the
// last line is above 998; a unit of the range no longer available is left out and named.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/pricing.h"

namespace borvex::sales {

class DocumentStore;

inline const QString kMainDepot = QStringLiteral("001");
inline const QString kCreditDepotMark = QStringLiteral("AVOIR");

// The depots a sale takes units from (see above); empty codes are left out.
QStringList allowedDepots(DocKind kind, const QString& optBtl, const QString& clientDepot,
                          const QString& typedDepot);

// A unit: century pro_ann ("19"/"20") and immatriculation imm_art. An empty century finds the
// unit by its immatriculation alone.
struct UnitKey {
    QString proAnn;
    QString immArt;
};
// The century of a typed immatriculation: "19" when it begins with "9", "20" otherwise.
UnitKey unitKeyOf(const QString& immatriculation);

// The unit's row (with "rowid"); an empty century finds it by its immatriculation alone.
std::optional<db::Record> unitRow(db::Database& db, const UnitKey& unit);

// The unit's row (with "rowid") when the document may take it, or the refusal.
struct UnitCheck {
    QString refusal;
    std::optional<db::Record> unit;
};
UnitCheck checkUnit(db::Database& db, DocKind kind, const UnitKey& unit, const QStringList& depots,
                    const QString& client);

// The units of an immatriculation range that the document may take, of one article, in
// (pro_ann, imm_art) order.
QVector<UnitKey> rangeUnits(db::Database& db, DocKind kind, const QString& first,
                            const QString& last, const QString& ref, const QStringList& depots,
                            const QString& client);

// The units in stock (tes_vte "N") in one of `depots`, of one article, with an immatriculation
// from `first` to `last`, in (pro_ann, imm_art) order: what a sale or a transfer slip takes
// from a range.
QVector<UnitKey> unitsInStockRange(db::Database& db, const QString& first, const QString& last,
                                   const QString& ref, const QStringList& depots);

// The line's identifiers of a unit, by its type pro_typ: a graft ("G") donor, tissue and removal
// date; a trade unit ("N") its lot in two parts of 10 characters; a manufactured unit ("F") its
// grouping and piece number; other types none.
struct UnitIdentifiers {
    QString id1, id2, pvt;
};
UnitIdentifiers unitIdentifiers(const db::Record& unit);

// The unit's columns of a document line: fac_imm, fac_ref, the identifiers (fac_id1, fac_id2,
// fac_pvt), fac_typ, sterilisation (fac_ste, fac_dst), expiry (fac_dpr), supplier serial and
// reference (fac_fimm, fac_fref).
void setUnitColumns(db::Record& line, const db::Record& unit);

// The captions the windows show beside those identifiers, by unit type: "N° Donneur", "N° Tissu",
// "Prélvt" (graft); "N° Lot" (trade unit); "Regroupement", "N° pièce" (manufactured unit);
// nullopt for another type (the captions stay as they are).
struct IdentifierCaptions {
    QString id1, id2, pvt;
};
std::optional<IdentifierCaptions> identifierCaptions(const QString& unitType);

struct TrackedLines {
    LinePrice price;          // of the units' article, as the user left it
    QStringList depots;       // a sale: allowedDepots()
    QString returnDepot;      // a credit note: where the units go back
    bool range = false;       // units of a range
    int insertAt = 0;         // a single unit at a free line number
    bool thirdLabel = false;  // fac_li3 written: shell::isUserFolderKR()
    VatDefault vatDefault = VatDefault::ByYear;
};

struct TrackedWritten {
    QString refusal;  // nothing written: the document, a single unit, the line number
    int written = 0;  // lines written
    int first = 0;    // first and last line numbers written
    int last = 0;
    double ht = 0;        // amount excluding VAT added to the document
    QStringList skipped;  // units of a range left out: immatriculation, " : ", the reason
    bool full = false;    // a range stopped at the end of the document
    bool ok() const { return refusal.isEmpty(); }
};

// Refused before the write begins (checkTrackedLines, input_checks.h): a credit note's return
// depot empty or of no depot, prices beyond the amounts.
TrackedWritten writeTrackedLines(DocumentStore& store, DocKind kind, const DocumentKey& key,
                                 const QVector<UnitKey>& units, const TrackedLines& lines);

}  // namespace borvex::sales
