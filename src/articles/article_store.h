#pragma once
// The article file: finding articles by reference and designation, the checks of Valider, the
// save, the deletion and the positioning of the cancel step. Writes run in one transaction.

#include <QString>
#include <QVector>
#include <array>
#include <optional>

#include "articles/article_codes.h"
#include "articles/article_screen.h"
#include "articles/installation.h"
#include "platform/db/database.h"
#include "platform/ui/record_store.h"

namespace borvex::articles {

enum class EditMode { Browsing, Creating, Modifying };

// What the reference box holds while a search by designation is under way (Cmdli1).
inline const QString kDesignationSearchMark = QStringLiteral("0000000000000");

// Columns of the article lists (DBGrid1, DBGrid10, DBGrid5), after "rowid".
inline const QStringList kListColumns{"art_ref", "art_li1", "art_fam", "art_tip", "art_lpp"};

// --- Finding articles ---

// Every article in reference order (Cmdref).
ArticleQuery allArticlesByReference();
// Every article from the first reference that is not below `from` (trimmed; without case), to
// the end of the file, by reference: a list positioned at a typed beginning, on the art_ref
// index. An empty text lists every article.
ArticleQuery articlesFromReference(const QString& from);
// Reference box left: while editing the exact reference, blanks around it and around the stored
// one ignored; while browsing the references that begin with the typed text (trimmed). Both on
// the art_ref index.
ArticleQuery referenceQuery(const QString& typed, bool editing);
struct ReferenceMatch {
    int count = 0;      // 0, 1, or 2 for "two or more"
    QString reference;  // the one match's art_ref
    ArticleQuery list;  // the matches, for DBGrid10
};
ReferenceMatch lookUpReference(db::Database& main, const QString& typed, bool editing);
// Designation box left: the articles whose designation begins with the trimmed text, in
// designation order, on the art_li1 index. An empty text lists every article.
ArticleQuery designationQuery(const QString& typed);
// The first `limit` rows of a query (what a grid shows first; whether a search found anything).
QVector<db::Record> firstRows(db::Database& db, const ArticleQuery& query, int limit);
// The first row whose art_ref equals the reference (hand-over ref_visu, a choice in a list).
std::optional<db::Record> findArticle(db::Database& main, const QString& reference);
// The cancel step: the first article (by art_ref) whose reference is not below `reference`,
// else the last one; nullopt for an empty table. The row holds every column and "rowid".
std::optional<db::Record> articleAtOrAfter(db::Database& main, const QString& reference);

// --- Valider ---

struct Refusal {
    QString message;
    QString focus;  // objectName of the box that gets the focus
};
// The fifteen checks of Valider in order; the first that fails is returned. Row 11 ("Plusieurs
// LPP" chosen) puts "MULTI" into txtlpp, " Plusieurs LPP" into Label41 and empties txttip.
// When all pass, txttar takes "H" for the basis HT and "T" otherwise, and the number boxes
// (prices, minimum stock) must hold numbers ("Valeur numérique incorrecte"; empty reads 0).
std::optional<Refusal> checkArticle(ArticleScreen& s);

// The columns a save writes. A creation writes zeros for art_pam, art_dpa, art_stk, art_cdec and
// art_cdef; a modification leaves them as stored (stock entries saved meanwhile stay). Fields the
// installation does not keep are not written: art_lib3 and art_sfam (KA/KR), art_ean and
// art_ang (KB), art_anc (KB, KJ). Designations are upper-cased (the English one is kept).
// Throws db::typeMismatch() for a number box that holds no number.
db::Record articleRowToWrite(const ArticleFields& f, const ArticleInstallation& inst,
                             bool creating);

struct SaveRequest {
    EditMode mode = EditMode::Creating;
    QString originalRef;  // modifying: the reference of the article opened
    // Codes of "Plusieurs LPP" still to store with the article, under the reference saved.
    std::optional<std::array<QString, 3>> multiLpp;
};
struct SaveResult {
    ui::SaveOutcome outcome = ui::SaveOutcome::Created;
    QString ean;              // the EAN code given to a new manufactured article (KB)
    bool eanMissing = false;  // none was free: show "probleme Gencode"; the article is saved
};
// Valider after the checks. The existence test looks for the reference typed (blanks ignored):
// creating an existing one gives AlreadyExists, modifying a missing one DoesNotExist, and a
// modification whose reference names another article AlreadyExists (no article is overwritten
// by another). In KB a new manufactured article takes the first free EAN code, marked with the
// reference saved in the same step (`gencode` may be null elsewhere). Nothing is written on a
// refusal.
SaveResult saveArticle(db::Database& main, db::Database* gencode, const ArticleFields& f,
                       const ArticleInstallation& inst, const SaveRequest& request);

enum class DeleteOutcome { Deleted, HasStockOrOrders, NotFound };
// Deletes the first article of the reference unless art_stk, art_cdec or art_cdef is non-zero
// ("Cet article a des produits en stock/en commande"; an empty value counts as zero). Its
// strartlpp row, units and document lines stay.
DeleteOutcome deleteArticle(db::Database& main, const QString& reference);

}  // namespace borvex::articles
