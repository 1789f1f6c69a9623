#pragma once
// The client listing t_cltedt and the supplier listing T_fouedt: the selection made by
// "&Valider" from the criteria boxes, its count and its readable summary, and the landscape
// print "LISTE DES CLIENTS" (simplified: 20 clients a page; complete: 8) or "LISTE DES
// FOURNISSEURS" (9 suppliers a page) on the printer layer. Nothing here writes the database;
// the listing grids are written in place with partnerSpec's key check (pickers.h gives their
// columns).
//
//   Selection s = clientSelection(criteria);
//   QVector<db::Record> rows = db.select(s.sql, s.params);
//   if (rows.isEmpty()) messages.inform(kAucuneSelection);
//   else Label9->setText(countText(rows.size()));
//   ...
//   Label9->setText(countText(n, listingPages(n, clientsPerPage(layout))));
//   auto printer = ctx.print.createPrinter(...);
//   printClientListing(*printer, rows, layout, state.nom_soc, s.text);

#include <QString>
#include <QVector>

#include "platform/db/database.h"
#include "platform/print/printer.h"

namespace borvex::partners {

inline const QString kAucuneSelection = QStringLiteral("Aucune sélection");

// The criteria boxes of t_cltedt; an empty box selects nothing on its field.
struct ClientCriteria {
    QString codeFrom;        // Txtcoddeb (formatted "000000" when left)
    QString codeTo;          // Txtcodfin
    QString nameFrom;        // Txtnomdeb: the names whose first n characters are at least the
    QString nameTo;          // Txtnomfin  trimmed text (n its length), or at most
    QString family;          // txtfam
    QString depot;           // txtdep
    QString representative;  // Txtrep
    QString discount;        // txtrem
    bool byName = false;     // Option1 index 1 "par nom" (index 0 "par code")
};

// The criteria boxes of T_fouedt.
struct SupplierCriteria {
    QString codeFrom;     // Txtcoddeb
    QString codeTo;       // Txtcodfin
    QString nameFrom;     // Txtnomdeb
    QString nameTo;       // Txtnomfin
    QString family;       // txtfam
    bool byName = false;  // Option1 index 1 "par nom"
};

// The selection: its query (rows with their rowid, every column, in the chosen order), its
// bound values, and the text printed at the top of each page, as "Sélection : code >= '000012'
// et famille = 'A' " ("Sélection :" without criteria).
struct Selection {
    QString sql;
    QVariantList params;
    QString text;
    QString from;  // what follows the select list: FROM, WHERE and ORDER BY
    // The same rows with their rowid and these columns only, in this order (the grid's).
    QString sqlOf(const QStringList& columns) const;
};
Selection clientSelection(const ClientCriteria& c);
Selection supplierSelection(const SupplierCriteria& c);

enum class ClientLayout {
    Simplified,  // Option2 index 0 "Edition Simplifiée": two lines a client, 20 a page
    Complete,    // Option2 index 1 "Edition Complète": phones, faxes, three addresses, 8 a page
};
inline constexpr int kSuppliersPerPage = 9;
int clientsPerPage(ClientLayout layout);

// Pages of n rows, the last one possibly partial; 0 for none.
int listingPages(int rows, int perPage);
// Label9: "Nbre sélection : 21", and when printing "Nbre sélection : 21 / nbre de pages : 2".
QString countText(int rows);
QString countText(int rows, int pages);

// The listings on a printer: landscape, a header on each page ("Edition du <date>   Page :
// p/n", the selection text, the centred title), the rows, a closing rule; the document is
// ended and the orientation set back to portrait. An empty selection prints nothing (the
// window says "Aucune sélection"). Returns the number of pages.
int printClientListing(print::Printer& printer, const QVector<db::Record>& rows,
                       ClientLayout layout, const QString& company, const QString& selectionText);
// fou_l5 (postcode and town) is printed at X 10800 on the supplier's first line, as the client
// listing prints clt_l5, so the block keeps its four lines and nine suppliers fit a page.
int printSupplierListing(print::Printer& printer, const QVector<db::Record>& rows,
                         const QString& company, const QString& selectionText);

}  // namespace borvex::partners
