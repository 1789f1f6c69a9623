#pragma once
// Writes of the unit record of T_proges: saving a modification or an implantation (with the
// recount of the unit's article), a conformity change with its history row, and the deletion of
// a unit in stock. Each is one transaction: the unit and what goes with it are written together
// or not at all. Refusals come back with their French message and nothing written.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "stock/unit_record.h"

namespace borvex::stock {

struct UnitSaveContext {
    QString cod_inst;
    QString mon_soc;     // pro_mon of every saved unit
    QString Mskdatjour;  // the day "dd/mm/yyyy": conf_date of a conformity change
    QString tri_jour;    // the day "yyyymmdd", taken when the window loaded: conf_dat
};

// The outcome of a write: a refusal (nothing written), or done.
struct SaveOutcome {
    std::optional<Refusal> refusal;
    bool ok() const { return !refusal; }
};

// "Valider" of a modification or an implantation: the boxes are written back into the unit
// (by its stored type; sterilisation only while Frame6 shows; ind_ste and num_conf in KJ, KB, KF,
// KD; pro_ean and pro_ang in KB), then the article is recounted from its units not invoiced.
// Refused before anything is written: "Cette immatriculation n'existe pas" (deleted meanwhile),
// a purchase price or a manufactured unit's piece number that is not a number ("Prix d'achat
// incorrect", "N° de pièce incorrect"; an empty box stores Null).
SaveOutcome saveUnit(db::Database& db, const UnitKey& key, const UnitEdit& edit,
                     const UnitSaveContext& ctx);

// The recount that follows a save: art_stk = the article's units whose tes_vte is not "O" (a
// Null state is not counted), art_pam = the plain average of their pro_pac, unrounded. The
// article is left as it is when that sum is 0 or unknown (a Null price among them). Returns
// true when the article was written. Call it inside the save's transaction.
bool recountArticleFromUnits(db::Database& db, const QString& ref);

// "Valider" of a conformity change: the option selected in Option2 (0 "X", 1 "Y", 2 "Z", 3 "O";
// -1 none), the cause code lblnumc and label Label57. The unit gets fab_con and fab_cau (empty
// for "O"); a strconform row records the change. Refused: no option selected, a unit that no
// longer exists.
struct ConformityChange {
    int option = -1;
    QString lblnumc;
    QString Label57;
};
SaveOutcome saveConformityChange(db::Database& db, const UnitKey& key,
                                 const ConformityChange& change, const UnitSaveContext& ctx);

// "Supprimer" answered Yes: only a unit in stock (tes_vte "N", read afresh); its article's
// art_stk goes down by 1 (when the article exists), then the unit row goes. Its conformity
// history stays.
SaveOutcome deleteUnit(db::Database& db, const UnitKey& key);

}  // namespace borvex::stock
