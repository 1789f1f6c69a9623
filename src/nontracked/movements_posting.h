#pragma once
// Stock movements of non-tracked articles (T_nsvges): rows of strmvtstk in borvex.mdb, an entry
// "E", an exit "S" or an inventory count "I" of a quantity of one article at a unit price.
//
// Posting keeps the article in step, in the transaction that writes the movement row. With V the
// stock value art_stk x art_pam before the movement (a Null stock counts 0; a Null average price
// gives no value, as in the tracked stock entry):
//  - "E": art_stk + q, V + q x p, art_dpa := p;
//  - "S": art_stk - q, V - q x p (the stock may go below 0);
//  - "I": neither changes.
// Then, when V is not 0, art_pam := V / art_stk rounded to three decimals, or 0 when the stock
// is 0; when V is 0 art_pam stays. Entries of 10 at 2.5 into nothing give 2.500, then 10 at 3
// give 2.750; an exit of 4 at 2.5 from 10 at 3 gives 3.333.
// Deleting a movement takes what was stored out again (the stock and V the other way, art_pam
// recomputed, 0 for a stock of 0; art_dpa unchanged). Modifying one takes the stored movement out
// and posts the new one, in one transaction. A movement whose reference names no article is
// stored and changes no article.

#include <QString>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "stock/stock_entry_screen.h"
#include "stock/stock_rules.h"

namespace borvex::stock::movements {

namespace msg {
inline const QString kTypeKind = QStringLiteral("Taper E ou S ou I!!");
inline const QString kPositive = QStringLiteral("Taper une valeur positive !!");
inline const QString kInvalidDate = QStringLiteral("date invalide");
inline const QString kReferenceRequired = QStringLiteral(" Référence obligatoire");
inline const QString kQuantityRequired = QStringLiteral(" quantité obligatoire");
inline const QString kBadKind = QStringLiteral(" Etat du mouvement incorrecte");
inline const QString kBadPrice = QStringLiteral("Prix incorrect");
inline const QString kConfirmDeletion =
    QStringLiteral("Etes-vous sûr de vouloir supprimer ce mouvement ? ");
inline const QString kUnknownReference = QStringLiteral(" cette référence n'existe pas");
inline const QString kNoMovement = QStringLiteral("aucun mouvement sur cette référence");
inline const QString kMovementGone = QStringLiteral("Ce mouvement n'existe plus");
inline const QString kUnknownArticleLabel = QStringLiteral("Référence Inconnue");
inline const QString kStockLabel = QStringLiteral("Stock actuel : ");
}  // namespace msg

// The reference box after "&Désignation" or a refused reference: the next designation typed is
// a search.
inline const QString kSearchMark = QStringLiteral("0000000000000");
inline constexpr int kReferenceWidth = 13;

// ---- Lists ----

// Every movement by date, reference and kind (the browsing buttons).
db::CursorQuery movementList();
// The movements of one reference by date (DBGrid2): rowid, ref_stk, eta_stk, qte_stk, pri_stk,
// dat_stk, com_stk, memo_stk.
ListQuery history(const QString& ref);
bool hasMovements(db::Database& db, const QString& ref);
// The pickers (DBGrid1): rowid, art_ref, art_li1, art_tip, art_dpa, art_stk of the articles of
// genre "K", by reference, or those whose designation begins with the text, by designation.
ListQuery articlesByReference();
ListQuery articlesByDesignation(const QString& typed);

// ---- Display ----

// The fields as the window shows them; the names are the boxes'.
struct MovementView {
    qint64 rowid = 0;  // the movement shown (0: none)
    QString txtref, txtlib, txteta, txtqte, txtpri, txtcom, txtmemo;
    QString mskdatstk = QStringLiteral("__/__/____");
    QString Label6 = msg::kStockLabel;
};
// The fields emptied (efface_mouvement): today's date in the date box.
MovementView clearedMovement();
// The movement row `rowid` with its article's designation and stock; nullopt when it is gone.
std::optional<MovementView> showMovement(db::Database& db, qint64 rowid);

// The reference box left with another reference: its designation, its last purchase price
// proposed, its stock; or " cette référence n'existe pas" and the search mark.
struct ArticleLookup {
    bool found = false;
    QString txtref, txtlib, txtpri, Label6;
};
ArticleLookup lookupArticle(db::Database& db, const QString& typed);

// ---- Field checks ----

struct FieldCheck {
    std::optional<Refusal> refusal;
    QString text;  // the box's text afterwards
};
FieldCheck checkKind(const QString& typed);      // upper-cased; "Taper E ou S ou I!!"
FieldCheck checkQuantity(const QString& typed);  // above 0, else emptied
FieldCheck checkPrice(const QString& typed);     // "#####0.000"
// A real date, today at the latest ("yyyymmdd" today); else reset to the empty mask.
FieldCheck checkDate(const QString& typed, const QString& todayKey);

// ---- Saving ----

struct MovementInput {
    QString txtref, txteta, txtqte, txtpri, txtcom, txtmemo, mskdatstk;
};
// The checks of "&Valider", in order: reference, quantity, kind; then the numbers and the date.
std::optional<Refusal> checkMovement(const MovementInput& in, const QString& todayKey);

struct MovementSaved {
    std::optional<Refusal> refusal;  // nothing written
    qint64 rowid = 0;
    bool articleUpdated = false;  // false: no article has the reference
};
MovementSaved createMovement(db::Database& db, const MovementInput& in, const QString& todayKey);
// Rewrites the movement `rowid`, taking what it stored out of its article and posting the new
// values. Refused when the movement is gone.
MovementSaved modifyMovement(db::Database& db, qint64 rowid, const MovementInput& in,
                             const QString& todayKey);
// Deletes the movement `rowid`, taking what it stored out of its article.
MovementSaved deleteMovement(db::Database& db, qint64 rowid);

// An article's stock and average price (Null: no value) after a movement of `kind` ("E", "S",
// "I") of q at p is posted, or taken out again (`takeOut`).
struct ArticleStock {
    double stk = 0;
    std::optional<double> pam;
};
ArticleStock posted(ArticleStock a, const QString& kind, double q, double p, bool takeOut = false);

}  // namespace borvex::stock::movements
