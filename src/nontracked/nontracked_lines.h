#pragma once
// Lines of the non-tracked invoices and credit notes (T_veldanor), written by the sales writers
// (sales/document_writer.h) in veldanor.mdb:
//  - an article line: an article of genre "K" (stocked) or "N" (not stocked), priced as the
//    sales pricing does (special client price over class discount, LPP code from March 2004,
//    TIPS before, VAT "0" for an export client); saving it lowers the stock of a "K" article by
//    its quantity in the same transaction (a credit note's negative quantity raises it);
//  - a free-text line: reference "TX", its text in fac_li1;
//  - a text article (genre "T"): its memo, one row per memo line under its reference.
// Articles tracked by immatriculation (genre "O") are never offered.
//
// Numbers: lines go 3 after the document's last line ("001" first), so an addition after "997"
// is refused ("Document plein - ligne non crée"); an insertion takes a free number chosen by the
// user; a text article's rows follow one another and never pass "999". The placeholder "000" is
// written with the first line saved, never by a line entry that is abandoned.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/document_store.h"
#include "sales/plain_documents.h"
#include "stock/stock_entry_screen.h"
#include "stock/stock_rules.h"

namespace borvex::stock::nontracked {

namespace msg {
inline const QString kLineExists = QStringLiteral("Cette ligne existe pas");
// Shared with the proformas.
using sales::plain::msg::kConfirmLineDeletion;
using sales::plain::msg::kLineGone;
using sales::plain::msg::kLineRequired;
using sales::plain::msg::kNoTextInsertion;
using sales::plain::msg::kPricesExcludingVat;
using sales::plain::msg::kPricesIncludingVat;
using sales::plain::msg::kReferenceRequired;
using sales::plain::msg::kUnknownReference;
inline const QString kStockWarning =
    QStringLiteral("ATTENTION ... Stock insuffisant ... stock dispo : ");
inline const QString kDocumentFull = QStringLiteral("Document plein - ligne non crée");
inline const QString kBadLineNumber = QStringLiteral("N° de ligne incorrect");
inline const QString kBadQuantity = QStringLiteral("Quantité incorrecte");
inline const QString kBadPrice = QStringLiteral("Tarif incorrect");
inline const QString kBadDiscount = QStringLiteral("Remise incorrecte");
}  // namespace msg

inline const QString kFreeTextRef = QStringLiteral("TX");

// ---- Starting a line ----

// txtlg holds the line's base number; lbllg shows it "000".
struct LineStart {
    QString txtlg;
    QString lbllg;
};
// "&Ajouter": the document's last line ("000" without lines).
LineStart startAddition(db::Database& db, const sales::DocumentKey& key);
// "&Insérer": a free number proposed, 3 after the last line (4 without lines), plain ("10").
LineStart startInsertion(db::Database& db, const sales::DocumentKey& key);

// The number typed for an insertion, left: accepted (txtlg := number - 3, the box hidden), or
// emptied ("000"), or refused.
struct InsertNumber {
    std::optional<Refusal> refusal;  // not a number, full, "Cette ligne existe pas"
    bool emptied = false;            // 0 typed: the box is emptied, the focus stays
    bool accepted = false;
    int number = 0;  // the line the insertion will write
    QString txtlg;   // the box's text afterwards
};
InsertNumber checkInsertNumber(db::Database& db, const sales::DocumentKey& key,
                               const QString& typed);

// ---- The article of a line ----

struct ArticleMatch {
    enum class Kind { FreeText, Unknown, One, Several };
    Kind kind = Kind::Unknown;
    QString ref;  // upper-cased; the article's reference when one matches
    QString aig;  // its genre
};
// The reference box left: "TX", or the non-tracked articles whose reference begins with it.
ArticleMatch findArticle(db::Database& db, const QString& typed);
// The article picker DBGrid5 ("LES ARTICLES NON SUIVIS"): rowid, art_ref, art_li1, art_fam,
// art_tip, art_lpp, art_aig of the non-tracked articles (those beginning with `prefix`), by
// reference, or by a column of the picker.
ListQuery articlePicker(const QString& prefix = {}, const QString& orderBy = {});

// What the header gives the pricing.
struct PricingHeader {
    QString txtclt;   // client
    QString txtremc;  // client's discount class
    QString txtexp;   // VAT regime: "O" export
    QString dateKey;  // "yyyymmdd" of the document date
};

// The line's boxes filled from the article.
struct LineFill {
    QString txtref, txtaig, txtli1, txtli2, Txttva, txttar, txtpa, Txtrema, txttip;
    QString txtpx, txtremx, txtqte;
    QString caption;  // Frame3: "Ce prix de vente est HT" / "TTC"
    bool textArticle = false;
    QString txtmemo;  // a text article's memo
};
// nullopt when no article has the reference.
std::optional<LineFill> fillLine(db::Database& db, const QString& ref, const PricingHeader& h);

// ---- Typed values ----

struct QuantityEntry {
    std::optional<Refusal> refusal;  // not a number
    QString txtqte;                  // "####0.00", negative on a credit note
    QString warning;                 // the stock warning ("" for none); the quantity stays
};
// The quantity box left. `credit`: a count of returned articles, made negative. On an invoice
// a "K" article whose stock is below the quantity gives the warning.
QuantityEntry enterQuantity(db::Database& db, const QString& typed, bool credit, const QString& ref,
                            const QString& aig);

struct PriceEntry {
    std::optional<Refusal> refusal;
    QString txtpx;
};
PriceEntry enterPrice(const QString& typed);

struct DiscountEntry {
    std::optional<Refusal> refusal;
    QString txtremx;  // "#0.00"
    QString txtpv;    // the net unit price, "#####0.00"
};
DiscountEntry enterDiscount(const QString& txtpx, const QString& typed);

// ---- Save and deletion ----

struct LineInput {
    QString txtlg;               // base number
    bool numberPending = false;  // the insertion's number box still shown (not accepted)
    bool insertion = false;      // the number was chosen: the line is txtlg + 3
    QString txtref, txtaig, txtli1, txtli2, txtmemo;
    QString txtqte, txtpx, txtremx, Txttva, txttar, txtpa, txttip;
    QString depot;  // the client's depot on an invoice, the return depot on a credit note
};

struct LineSaved {
    std::optional<Refusal> refusal;  // nothing written
    bool entryEnds = false;          // refused and the line entry ends ("Document plein")
    int first = 0, last = 0;         // the rows written
    double ht = 0;                   // amount excluding VAT added to the document
    bool ok() const { return !refusal; }
};
// "&Valider" of a line: its checks, then the rows and the stock in one transaction.
LineSaved saveLine(sales::DocumentStore& store, sales::DocKind kind, const sales::DocumentKey& key,
                   const LineInput& in);

struct LineDeleted {
    QString refusal;
    double ht = 0;  // amount excluding VAT taken off the document
    bool ok() const { return refusal.isEmpty(); }
};
// Deletes one line (the first row of that number) and gives its quantity back to the stock of
// its "K" article, in one transaction.
LineDeleted deleteLine(sales::DocumentStore& store, const sales::DocumentKey& key,
                       const QString& lineNumber);

}  // namespace borvex::stock::nontracked
