#pragma once
// The stock-entry screen of T_proges as data: the article shown and what it proposes, the
// checks made as each box is left (with the screen's own French messages), the values carried
// from one entry to the next. No widgets: the window reads its boxes into these values, calls
// the checks and shows what they return.

#include <QString>
#include <QVector>
#include <optional>

#include "platform/db/database.h"
#include "stock/stock_rules.h"

namespace borvex::stock {

inline const QString kEmptyDate = QStringLiteral("__/__/____");
inline const QString kNoEan = QStringLiteral("_____________");  // thirteen underscores
// The depot box's label for a code of no depot; the entry's Valider refuses with it.
inline const QString kUnknownDepot = QStringLiteral("Ce dépôt n'existe pas");

// The article of an entry, as affiche_article puts it in the screen's labels. Each value has its
// start value when the field is Null.
struct EntryArticle {
    QString ref;                   // lblrefstk, Txtrefstk (art_ref)
    QString label1;                // lbllibstk (art_li1)
    QString label2;                // lbllib2stk (art_li2)
    QString type;                  // lbltypstk (art_typ): "F", "N", "G"
    QString sterilised = "N";      // lblstestk (art_ste)
    QString homologation;          // lblnhostk (art_nho)
    QString tips;                  // lbltipstk (art_tip)
    QString lpp;                   // lbllppstk (art_lpp)
    QString supplierRef;           // lblrfoustk (art_rfou)
    QString stock = "0";           // lblqtestk (art_stk as text)
    double salePrice = 0;          // lblvtestk: art_pv1 when the basis is "H", art_ttc otherwise
    QString priceBasis = "H";      // lbltarstk (art_tar)
    double lastPurchasePrice = 0;  // lbldpastk (art_dpa)
    QVariant supplier;             // art_fou (Null: the supplier box keeps its text)
    QString managesPieces = "O";   // ges_pie (art_gpie)
    QString ean = kNoEan;          // ean_art: KB only, the article's art_ean when not blank
    QString englishLabel;          // ang_art: KB only (art_ang)
    QString genre;                 // art_aig: "O" tracked

    // lbllibtyp: "Article Fabriqué", "Article Négoce", "Article Greffon"; "" for another type
    // (the label then keeps the text it had).
    QString typeCaption() const;
    // lbllibste: "SOUMIS A STERILISATION" or "NON SOUMIS A STERILISATION".
    QString sterilisationCaption() const;
    // lbllibnho: "NON SOUMIS A HOMOLOGATION" or "N° HOMOLOGATION/CE : " + art_nho.
    QString homologationCaption() const;
    bool tracked() const { return genre == QLatin1String("O"); }
};

// The article of that exact reference; nullopt when none (a row picked in the list then gives
// `unknownReference(ref)`).
std::optional<EntryArticle> loadEntryArticle(db::Database& db, const QString& ref,
                                             const QString& inst);

// What typing a reference (Txtrefstk left) finds among the articles whose reference begins
// with the trimmed text, tracked or not.
struct ReferenceLookup {
    enum class Kind { None, Tracked, NotTracked, Several } kind = Kind::None;
    std::optional<EntryArticle> article;  // Tracked / NotTracked
    std::optional<Refusal> refusal;  // "Cet article n'existe pas", "référence non tenue en stock"
    int count = 0;                   // Several: rows of the list (lblcptsel)
};
inline QString unknownReference(const QString& ref) {
    return QStringLiteral("Référence inconnue : ") + ref;
}
ReferenceLookup lookupReference(db::Database& db, const QString& typed, const QString& inst);

// The article lists of DBGrid1 (Frame10), each a query with its bound values: columns rowid,
// art_ref, art_li1, art_fam, art_tip.
struct ListQuery {
    QString sql;
    QVariantList params;
};
ListQuery trackedArticlesByReference();                       // "&Référence"
ListQuery trackedArticlesByLabel(const QString& typedLabel);  // Txtlibstk left (upper-cased)
ListQuery articlesByReferencePrefix(const QString& typed);    // several references found
// Depots (list "D") by label, DBGrid4: rowid, num_par, lib_par.
ListQuery depotList();
// Suppliers by code, DBGrid3: rowid, fou_cod, fou_nom, FOU_CP, FOU_VIL.
ListQuery supplierList();
// Causes of a non-conformity kind ("X", "Y", "Z") by code, DBGrid5 and DBGrid6: rowid,
// num_par, lib_par.
ListQuery causeList(const QString& kind);

// Look-ups of the screen's code boxes.
std::optional<QString> depotName(db::Database& db, const QString& code);     // lib_par of list D
std::optional<QString> supplierName(db::Database& db, const QString& code);  // fou_nom
std::optional<QString> causeLabel(db::Database& db, const QString& kind, const QString& code);

// Proposals when an article is shown: the last purchase price in the price box (formatted
// "####0.00", KD "####0.000") and the article's supplier, formatted "000000" (the supplier box
// keeps `currentSupplier` when the article has none).
struct ArticleProposals {
    QString purchasePrice;
    QString supplier;
};
ArticleProposals proposalsFor(const EntryArticle& a, const QString& currentSupplier,
                              const QString& inst);
// Depot box gaining the focus: upper-cased, "001" when empty.
QString proposedDepot(const QString& typed);
// Planned delivery date gaining the focus: the delivery date when the box is empty.
QString proposedPlannedDate(const QString& planned, const QString& delivery);
// Sterilisation box gaining the focus: "00/" + the current year when it reads "__/____" or its
// third character is not "/".
QString sterilisationOnFocus(const QString& typed, const QString& jourTri);

// ---- Checks made as the boxes are left; nullopt: accepted. ----

// Quantity: a whole number from 1 to 999, else "Quantité incorrecte" (the box gets "1").
// An empty box becomes "1" without a message: `quantityValue` reads it so.
std::optional<Refusal> checkQuantity(const QString& typed);
std::optional<int> quantityValue(const QString& typed);  // nullopt when refused
// Delivery date: a valid date not after the day ("date livraison invalide", box emptied).
std::optional<Refusal> checkDeliveryDate(const QString& typed, const QString& jourTri);
// Planned date: a valid date not after the day ("date prevue livraison invalide"; the box takes
// the delivery date; the focus goes to the delivery date when the planned one was no date).
std::optional<Refusal> checkPlannedDate(const QString& typed, const QString& delivery,
                                        const QString& jourTri);
// Order date: a valid date not after the delivery date ("date commande invalide", box emptied).
std::optional<Refusal> checkOrderDate(const QString& typed, const QString& delivery);
// Purchase price: a number ("Prix d'achat incorrect"), not 0 in KA ("Prix Achat obligatoire").
// The box then shows `formatPurchasePrice`. An empty box only takes the focus back.
std::optional<Refusal> checkPurchasePrice(const QString& typed, const QString& inst);
QString formatPurchasePrice(const QString& typed, const QString& inst);
std::optional<double> purchasePriceValue(const QString& typed);
// First piece number of a manufactured entry (articles whose pieces are managed): a whole
// number 0..999 ("N° de pièce incorrect"), and quantity + first piece not above 999
// ("incohérence avec la quantité à entrer": quantity and piece back to "1", focus on the
// quantity). With pieces not managed an empty box is accepted.
std::optional<Refusal> checkFirstPiece(const QString& piece, const QString& quantity,
                                       const QString& managesPieces);
std::optional<int> pieceValue(const QString& typed);  // "##0": rounded; nullopt when refused

// The unit data frame of the article's type opens (cadres_type) only when the three dates are
// filled and the supplier and price are not empty.
bool unitDataReady(const QString& delivery, const QString& planned, const QString& order,
                   const QString& supplier, const QString& price);

// controle_fabrique: certificates 1 and 2, grouping and (pieces managed) first piece filled,
// else "Ces zones sont obligatoires en saisie" (focus Txtinocerstk).
std::optional<Refusal> checkManufacturedData(const QString& certificate1,
                                             const QString& certificate2, const QString& grouping,
                                             const QString& firstPiece,
                                             const QString& managesPieces);
// Graft removal date left: "__/__/____" sends the focus to txtinocergstk (`std::nullopt` and the
// window moves on); a date after the day or no date: "date prélèvement incorrecte".
std::optional<Refusal> checkRemovalDate(const QString& typed, const QString& jourTri);
// controle_greffon: donor, tissue and removal date filled, else "Ces zones sont obligatoires en
// saisie" (focus txtinocergstk).
std::optional<Refusal> checkGraftData(const QString& donor, const QString& tissue,
                                      const QString& removalDate);
// Trade unit: "N° Lot obligatoire".
std::optional<Refusal> checkLot(const QString& lot);

// Conformity answer (txtfabconstk left, upper-cased): "O" conforming, "N" not conforming (the
// kind and cause frame opens), anything else keeps the focus.
enum class ConformityAnswer { Conforming, NotConforming, Invalid };
ConformityAnswer readConformityAnswer(const QString& typed);
// Option1 index 0, 1, 2 -> "X", "Y", "Z" (Option2 index 3 -> "O").
QString conformityCode(int optionIndex);
// "X" 0, "Y" 1, "Z" 2, "O" 3; -1 for another code.
int conformityOption(const QString& code);
// "Conforme", "Retouché", "Dérogé", "Rebuté"; "" for another code.
QString conformityWord(const QString& code);

// ---- Carry-over from one entry to the next ----

// bl_mem / bl_chg of the window. An entry starts (CmdAjout, "&Autre saisie") with the screen
// emptied only when no delivery-note number was remembered; otherwise every box keeps the last
// entry's value and only the quantity goes back to "1".
struct EntryMemory {
    QString bl_mem;
    QString bl_chg = QStringLiteral("0");

    // Starting an entry: true when the screen is to be emptied (efface_entree); resets bl_chg.
    bool startEntry();
    // Txtnlivstk left: true when the order number is to be emptied and the three dates set back
    // to "__/__/____" (the first change of the number within an entry).
    bool deliveryNoteLeft(const QString& typed);
};

}  // namespace borvex::stock
