#pragma once
// The article listing T_artedt: the selection query of its criteria, the readable selection
// text lib_sel, the count, and the three printed layouts "Liste", "Tarif" and
// "Réapprovisionnement".

#include <QString>
#include <QVector>

#include "articles/article_codes.h"
#include "articles/installation.h"
#include "platform/db/database.h"
#include "platform/print/printer.h"

namespace borvex::articles {

// The criteria as the window holds them: the boxes and the chosen index of each option group
// (defaults as the window opens).
struct ListingCriteria {
    QString txtref;                  // "Une référence": excludes every other criterion
    QString txtrefdeb, txtreffin;    // "Une tranche de  références"
    QString txtfam, txtfou, txtcom;  // family, supplier, commission code
    QString txttip, txtlpp;
    int option3 = 3;    // type: 0 Fabriqué, 1 Négoce, 2 Greffon, 3 Tous Types
    int option4 = 2;    // homologation: 0 Oui, 1 Non, 2 Oui /Non
    int option5 = 2;    // sterilisation: 0 Oui, 1 Non, 2 Oui /Non
    int option6 = 4;    // genre: 0 O, 1 K, 2 N, 3 T (texte), 4 tous
    int option11 = 3;   // origin: 0 Humaine, 1 Animale, 2 Sans origine, 3 toutes
    int option12 = 0;   // sort: 0 Par Référence, 1 Par Libellé
    int option14 = 3;   // category: 0 TIPS, 1 LPP, 2 Multiple, 3 Toutes
    int option15 = -1;  // KB with "Fabriqué": 0 Avec Gencode, 1 Sans Gencode, -1 none chosen
    int option16 = 2;   // KB, KJ: 0 Article, 1 Ancillaire, 2 Tous
};

struct Selection {
    ArticleQuery query;  // every column and "rowid", in the chosen order
    QString lib_sel;     // "Sélection : ..." as printed on the list pages
};
// The selection of Valider. Values are bound as typed. "Sans origine" selects the articles
// without an origin (null, empty or blank), "Sans Gencode" those without a code (null or empty).
Selection buildSelection(const ListingCriteria& c, const ArticleInstallation& inst);

// The listing's article picker (DBGrid1b, opened by Cmdref, Cmdrefdeb, cmdreffin): every article,
// every column, in reference order. It also becomes the selection that a print then reads.
ArticleQuery pickerArticlesQuery();

// Label11 after a selection: "Nbre sélection : " and the count.
QString selectionCountText(int count);
// Label11 when printing: "Nbre sélection : n / nbre de pages : p".
QString printCountText(int count);

// A list page holds 31 articles; the page total counts them so (32 articles: 2 pages).
inline constexpr int kArticlesPerListPage = 31;
int listPageCount(int count);

enum class ListLayout { Liste, Tarif, Reappro };  // Option13 0, 1, 2

// The columns the layouts print: what a print reads of the selection.
const QStringList& printedColumns();

// Prints the selection in a layout and ends the job. The list layouts print every row on
// landscape pages headed by the company name, the date, "Page : n/total", lib_sel and
// "LISTE DES ARTICLES"; the restocking layout prints, in portrait, the rows whose stock is below
// their minimum (an empty stock or minimum reads 0), under "LES REAPPROVISIONNEMENTS", with a
// new page only when a further article is printed. The printer is left in portrait.
// An empty selection prints nothing and returns false.
bool printListing(print::Printer& printer, ListLayout layout, const QVector<db::Record>& rows,
                  const QString& libSel, const QString& company);

}  // namespace borvex::articles
