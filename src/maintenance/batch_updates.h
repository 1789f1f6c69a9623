#pragma once
// The batches of the utility window on borvex.mdb: the change of an article family code, the
// carrying of article fields into the unsold units, the second labels completed with the
// supplier's name, and the recount of the tracked stock with the average and last purchase
// prices. Each batch is a few set-based statements in one transaction: all or nothing.

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace borvex::maintenance {

// Every article of family `from` takes family `to`. Returns the articles changed.
qint64 changeArticleFamily(db::Database& main, const QString& from, const QString& to);

// The key of an immatriculation (or of a range bound) as the range compares it: the century
// ("19" when it begins with "9", else "20") followed by the eight digits.
QString unitRangeKey(const QString& immatriculation);

// What the unit run carries into the unsold units (state not "O") from their article; each
// flag is one answer "O".
struct UnitFieldChoice {
    bool tips = false;           // pro_tip <- art_tip
    bool supplier = false;       // fou_cde <- art_fou
    bool salePrice = false;      // pro_tar <- art_tar; pro_vte <- art_pv1 ("H") or art_ttc
    bool purchasePrice = false;  // pro_pac <- art_dpa inside the range, then the recount
    bool homologation = false;   // pro_nho <- art_nho
    bool secondLabel = false;    // art_li2 <- art_li2 "/" supplier's name, 40 characters
    bool label = false;          // pro_li1 <- art_li1
    bool lpp = false;            // pro_lpp <- art_lpp
    bool english = false;        // pro_ang <- art_ang, installation KB only
    bool everyPrice = false;     // "Tous"; otherwise "Ceux = 0": only units whose price is 0
    // The range keys (see unitRangeKey), set once the end bound has been left; without them no
    // purchase price changes.
    std::optional<std::pair<QString, QString>> range;
};

struct RecountReport {
    qint64 trackedArticles = 0;    // tracked articles whose stock was set
    qint64 articlesWithUnits = 0;  // those with unsold units
};

struct UnitRunReport {
    qint64 units = 0;         // unsold units given their article's fields
    qint64 secondLabels = 0;  // articles whose second label was completed
    std::optional<RecountReport> recount;
};

// The whole run of the unit-field mode, in one transaction: the unit pass, the second labels,
// then the recount when the purchase prices were asked for.
UnitRunReport updateUnitsFromArticles(db::Database& main, const UnitFieldChoice& choice,
                                      const QString& codInst);

// For every tracked article (art_aig "O"): art_stk the number of its unsold units (0 without
// any); and when their purchase prices are all known and do not add up to 0, art_pam
// their average (not rounded) and art_dpa the price of the last unit by century and
// immatriculation. Otherwise the prices stay as they were.
RecountReport recountTrackedStock(db::Database& main);

}  // namespace borvex::maintenance
