#pragma once
// Writing sales documents: the header, article lines, free-text lines and memo rows. Every write
// is one transaction on the DocumentStore: its rows, their numbers and the article stock go in
// together or not at all, and a document transferred ("T") is never written.
// Tracked-unit lines: tracked_lines.h; delivery-note integration: note_integration.h; footer:
// footer.h.
//
// Header ("ENT" row) of a new document: fac_aa the year of fac_datf, tri_datf its sort key,
// fac_no the next number of the series (numbering.h), the client and document fields below,
// fac_eur = mon_euro x 100000 of the currency, fac_cpt "N", fac_blv "000000", fac_clm Null.
// The client must be one of strclient (input_checks.h); texts are cut to the layout's widths
// (data/row_fit.h), so the units a sale moves take the name, patient and order reference cut.
//
// Line rows (32 columns; fac_li3 only when the third label is kept, installation KA with access
// code KR and a user code):
//  - article line: the price of pricing.h with the quantity, net price and amounts, fac_clt of
//    the header, fac_dep the depot given, fac_nbl "000000", unit columns empty; a credit note
//    stores the quantity negative. Refused before anything is read: a quantity of 0, negative on
//    any document but a credit note, or not a number the system holds, and prices or amounts
//    beyond the amounts (input_checks.h). Then art_stk of the article goes down by the quantity
//    when its genre is "O" or "K" (up for a negative quantity). A tracked article ("O") is refused
//    here: its lines name a unit (tracked_lines.h). A quotation's line (movesStock false) moves
//    no stock and may be of a tracked article;
//  - memo rows, right after their line (or alone for a text article): the line's reference,
//    fac_imm empty, fac_qte 0, amounts 0, one row of at most 40 characters of the text in
//    fac_li1 (numbering.h memoRows), the row count of the block in the first row's fac_remx;
//  - free-text line: fac_ref "TX", the text in fac_li1 (its first 40 characters), amounts 0.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/outcome.h"
#include "sales/pricing.h"

namespace borvex::sales {

class DocumentStore;

inline const QString kFreeTextRef = QStringLiteral("TX");

// What a client brings to a document header.
struct ClientTerms {
    QString code;           // clt_cod
    QString name;           // clt_nom
    QStringList address;    // clt_l1 .. clt_l5
    QString rep;            // clt_rep
    QString paymentMode;    // clt_rgt
    QString vatRegime;      // clt_exp
    QString discountClass;  // clt_rem
    QString depot;          // clt_dep
};
std::optional<ClientTerms> findClient(db::Database& db, const QString& code);

// mon_euro x 100000 of a currency; nullopt for an unknown code.
std::optional<double> euroRate(db::Database& db, const QString& currency);

struct HeaderValues {
    QString date;         // fac_datf "dd/mm/yyyy"
    QString client;       // fac_clt
    QString name;         // fac_nom
    QStringList address;  // fac_l1 .. fac_l5
    QString rep;          // fac_rep
    QString paymentMode;  // fac_rglt
    QString vatRegime;    // fac_exp
    QString orderRef;     // fac_refc
    QString orderDate;    // fac_datc
    QString patient;      // fac_pat
    QString surgeon;      // fac_chr (list "H")
    QString carrier;      // fac_trs (list "E")
    QString voucher;      // fac_btr
    QString currency;     // fac_mon
};
// The values of a stored header row ("ENT" or "F01"..).
HeaderValues headerValuesOf(const db::Record& row);
// The client's name, address, representative, payment mode and VAT regime.
void fillFromClient(HeaderValues& header, const ClientTerms& client);

struct Created {
    QString refusal;  // "Date incorrecte", "Monnaie inconnue"
    DocumentKey key;
    bool ok() const { return refusal.isEmpty(); }
};
Created createDocument(DocumentStore& store, DocKind kind, const HeaderValues& header);
// The same inside the caller's write transaction, with the columns of `extra` written too (they
// replace the header's own when they name one).
Created insertDocument(DocumentStore& store, DocKind kind, const HeaderValues& header,
                       const db::Record& extra = {});

// Rewrites the "ENT" row of this document only (fac_cpt back to "N"); the year of the date must
// stay the document's, and so must the client once the document has lines.
Outcome updateHeader(DocumentStore& store, DocKind kind, const DocumentKey& key,
                     const HeaderValues& header);

struct LineRequest {
    LinePrice price;  // priceArticle(), as the user left it
    double qte = 0;
    QString depot;            // fac_dep
    QString memo;             // rows written after the line
    int insertAt = 0;         // a free line number; 0 goes 3 after the last line
    bool thirdLabel = false;  // fac_li3 written: shell::isUserFolderKR()
    VatDefault vatDefault = VatDefault::ByYear;
    // false for a quotation (proformas): no art_stk change, and a tracked article is priced like
    // any other, naming no unit.
    bool movesStock = true;
};

struct LinesWritten {
    QString refusal;
    int first = 0;  // number of the first row written
    int last = 0;   // number of the last row written
    double ht = 0;  // amount excluding VAT added to the document
    bool ok() const { return refusal.isEmpty(); }
};

LinesWritten writeArticleLine(DocumentStore& store, DocKind kind, const DocumentKey& key,
                              const LineRequest& line);
LinesWritten writeFreeText(DocumentStore& store, DocKind kind, const DocumentKey& key,
                           const QString& text, int insertAt = 0);
// A text article: its memo as a block of rows under its reference.
LinesWritten writeTextArticle(DocumentStore& store, DocKind kind, const DocumentKey& key,
                              const QString& ref, const QString& memo, int insertAt = 0);

// A line row with every column of the layout set to its empty value ("" texts, 0 numbers,
// fac_nbl "000000"), for the writers to fill.
db::Record emptyLineRow(const DocumentKey& key, int lineNumber, const QString& client);
// Adds the memo rows of `ref` from line number `first`; returns how many.
int insertMemoRows(db::Database& db, const QString& linesTable, const DocumentKey& key,
                   const QString& client, const QString& ref, const QStringList& rows, int first);

}  // namespace borvex::sales
