#pragma once
// EAN codes of installation KB: the list strgencode of gencode.mdb, a code per manufactured
// article (ean_art holds the reference that took it; null, empty or blank means free), and the
// passes of T_gencode that copy the codes into articles and tracked units.

#include <QString>

#include "articles/article_codes.h"
#include "platform/db/database.h"
#include "platform/ui/record_store.h"

namespace borvex::articles {

// pro_ean of a unit whose article holds no code.
inline const QString kNoUnitEan = QStringLiteral("_____________");

// The first free code in code order, without taking it (what the window may show before Valider).
std::optional<QString> peekFreeEan(db::Database& gencode);
// Takes the first free code and marks it with the reference, in one write transaction: two
// workstations never get the same code. A blank reference takes nothing. nullopt when no code is
// free.
std::optional<QString> takeFreeEan(db::Database& gencode, const QString& reference);
// Gives a code back when the article that took it could not be saved (only while it is still
// marked with that reference).
void releaseEan(db::Database& gencode, const QString& code, const QString& reference);

// T_gencode's grid: codes in code order; a click on column 0 sorts by code, on another column by
// article then code.
ArticleQuery gencodeListQuery(int sortColumn = 0);
// For RecordStore::checkCell: an empty or duplicate ean_code is refused.
ui::RecordSpec gencodeSpec();

enum class EanPass {
    Articles,  // art_ean of strarticle: the code, "" without one
    Units,     // pro_ean of strproduit (borvex.mdb or historic.mdb): the code, 13 "_" without one
};
// Writes into every row of the target table the code marked with its reference (the first row of
// strgencode naming it); a blank reference holds no code. One transaction. Returns the rows
// changed.
int runEanPass(db::Database& target, db::Database& gencode, EanPass pass);

}  // namespace borvex::articles
