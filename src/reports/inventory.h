#pragma once
// The inventory T_stkedt ("Edition de l'inventaire"): the selection of tracked units not
// invoiced (kind "P") or of articles with a stock (kind "A"), each with its readable text, and
// the article stock at a past date.
//
// The stock at a date is computed by the selection's own query (one grouped count of the
// units), never written into art_stk: every workstation keeps seeing the present stock, and a
// cancelled or failed inventory leaves nothing behind. A unit counts at date D when it entered
// stock by D (tri_liv <= D; a unit without an entry date counts as entered) and stood at D
// anywhere but at a client (its state other than "O"). Where it stood at D is read from its
// movements (data/unit_movements.h), each dated by its document: the state that its first
// movement dated after D found, or, without such a movement, its state today. A state "O" still
// counts when its sale is dated after D (tri_vte > D): the rule of the units moved before the
// journal existed. A dated selection keeps the articles whose stock at D is not 0, whatever
// their stock today.

#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "reports/unit_query.h"

namespace borvex::reports {

inline const QString kInvalidInventoryDate = QStringLiteral("date inventaire non valide");
inline const QString kNoArticleFound = QStringLiteral("Aucun article correspondant à ce critère");

// ---- Units (kind "P") ----

// Option12: the sort, which is also the edition.
enum InventoryOrder {
    ByImmatriculation = 0,
    ByReference = 1,
    ByDepotReference = 2,
    DepotRecap = 3
};

struct UnitInventoryCriteria {
    QString txtdebimm, txtfinimm;
    QString txtref, txtdebref, txtfinref;  // txtref wins over the range
    QString txtnumdep;
    QString txtfamd;  // the depot family (installations that keep it)
    int Option12 = DepotRecap;
};

struct UnitInventory {
    UnitQuery query;
    QString txt_sel;  // "Sélection : " and the criteria (depot and depot family not named)
};
UnitInventory buildUnitInventory(const UnitInventoryCriteria& criteria);

// The unit columns the inventory shows and prints.
inline constexpr const char* kInventoryUnitColumns =
    "rowid, pro_ann, imm_art, ref_art, fou_cde, num_dep, tes_vte, num_vte, dat_vte, dat_per, "
    "pro_li1, pro_pac";

// ---- Articles (kind "A") ----

struct ArticleInventoryCriteria {
    QString txtref, txtdebref, txtfinref;
    QString Txtcpt, Txtcpte, Txtcpta, Txtcpts;  // sales, export, purchase, stock accounts
    QString txtfam, txtfou;
    int Option4 = -1;  // 0 tracked ("O"), 1 not tracked ("K"), -1 every genre
    QString Mskdat = text::kEmptyDateMask;
};

struct ArticleInventory {
    QString where;  // conditions on strarticle, every value bound
    QVariantList params;
    QString dat_inv;  // "yyyymmdd" of the date box; "" without a date
    QString txt_sel;
    // kInvalidInventoryDate when the date box holds something that is no date: nothing else
    // holds then.
    std::optional<QString> refusal;

    bool dated() const { return !dat_inv.isEmpty(); }
    // The selected articles ordered by reference: rowid and the inventory columns, art_stk
    // being the stock at the date when dated.
    QString sql() const;
    QVariantList sqlParams() const;
};
ArticleInventory buildArticleInventory(const ArticleInventoryCriteria& criteria);

int countArticles(db::Database& main, const ArticleInventory& inventory);
QVector<db::Record> selectArticles(db::Database& main, const ArticleInventory& inventory);

// The units in stock at a date, one grouped count by reference (ref_art, n), references whose
// count is 0 left out; its parameters are stockAtDateParams of the date key "yyyymmdd".
QString stockAtDateSql();
QVariantList stockAtDateParams(const QString& dateKey);

}  // namespace borvex::reports
