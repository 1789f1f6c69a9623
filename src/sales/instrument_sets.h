#pragma once
// Instrument sets ("ancillaires"): kits of surgical instruments lent to clinics. Plain code for
// AN_base; this header holds the files, the set definitions and their bills of materials;
// set_stock.h the physical sets and their deposit at a client.
//
// Every article marked "X" (art_anc) defines a set: its row of strancillaire (ancillaire.mdb)
// is created at the window's load and refreshed from the article at every load (VAT code,
// prices, accounts, price basis; the label and the three counters stay as they are). A set
// whose article lost the mark keeps its row; no definition is ever deleted.
//
// Bill of materials (strnomenclature): the line "000" holds the total of the component
// quantities as stored by the last "&Fin nomenclature"; the components are "001", "002"...,
// a new one after the highest (codes of deleted lines come back only when they were the
// highest). Quantities are positive whole numbers.
//
// Files. ancillaire.mdb, borvex.mdb and vente.mdb of the data folder share one connection
// (SetFiles), so that a pick (the unit and its set line), a removal, a set deletion and a
// deposit (slip, set rows, units, article stocks) each commit in one transaction over the
// files. compta.mdb (the accounts offered) has its own connection. vente.mdb is always the data
// folder's, whatever the sales-database rule says for other windows.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/db/database.h"
#include "sales/document_store.h"
#include "shell/document_window.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::sales {

inline const QString kSetDefinitionsTable = QStringLiteral("strancillaire");
inline const QString kSetMaterialsTable = QStringLiteral("strnomenclature");
inline const QString kSetStockTable = QStringLiteral("strstock");
inline const QString kSetHeaderLine = QStringLiteral("000");
inline const QString kNoSet = QStringLiteral("000000");  // cod_anc while no set is current
inline constexpr double kDefaultSetVatRate = 19.6;       // a VAT code without row
inline const QString kClearedVatCode = QStringLiteral("2");
inline const QString kSetAmountPattern = QStringLiteral("#####0.00");

namespace msg {
inline const QString kSetLabelRequired = QStringLiteral(" Libelle obligatoire");
inline const QString kComponentQuantity =
    QStringLiteral("La quantité d'un composant est un nombre entier positif");
}  // namespace msg

// ---- Files ----

class SetFiles {
public:
    // ancillaire.mdb, borvex.mdb, compta.mdb and vente.mdb (with historic.mdb for the slip
    // numbers) of `dataFolder`. Throws DbError when one of them is missing.
    explicit SetFiles(const QString& dataFolder);
    ~SetFiles();

    // vente.mdb with borvex.mdb and ancillaire.mdb attached; table names stay unqualified.
    db::Database& db() { return documents_.db(); }
    DocumentStore& documents() { return documents_; }
    db::Database& compta() { return compta_; }

private:
    DocumentStore documents_;
    db::Database compta_;
};

std::unique_ptr<SetFiles> openSetFiles(const shell::AppState& s);

// ---- Definitions ----

// Creates the definition of every article marked "X" that has none and refreshes every one from
// its article, in reference order, in one transaction. Returns how many were created.
int refreshSetDefinitions(db::Database& db);

// "SELECT rowid, " and a grid's fields (every column when `fields` is empty).
QString gridSelect(const QStringList& fields);

// The set list (DBGrid1, DBGrid4): every definition, by code.
shell::GridQuery setListQuery(const QStringList& fields = {});
// The one definition of a code (DBGrid1 while a set is shown).
shell::GridQuery setDefinitionQuery(const QString& code, const QStringList& fields = {});
// The one definition of a code, every column; nullopt when there is none.
std::optional<db::Record> setDefinition(db::Database& db, const QString& code);

// The entries of the definition panel's lists: "code - label".
struct DefinitionLists {
    QStringList vat;       // strparfac codes that sort before "4", by code
    QStringList sales;     // strplan accounts of class 7, by account
    QStringList purchase;  // class 6
    QStringList stock;     // class 3
};
DefinitionLists definitionLists(db::Database& main, db::Database& compta);

// The definition panel as its boxes hold it.
struct DefinitionPanel {
    QString code;
    QString label;
    QString vat;  // Combo1's text; the first character is the code
    QString sales, exportSales, purchase, stock;  // Combo2..Combo5; the first 9 characters
    bool excludingTax = true;                     // "HT" chosen; else "TTC"
    QString ht = QStringLiteral("0"), ttc = QStringLiteral("0"), pa = QStringLiteral("0");
};

// The rate of a VAT code; 19.6 when strparfac has no row for it.
double setVatRate(db::Database& main, const QString& code);

// The cleared panel: "HT", amounts "0", the third VAT entry and the first account entries.
DefinitionPanel clearedPanel(const DefinitionLists& lists);
// A definition row shown: each list shows the entry of the stored code; a code or account that
// has no entry is shown as it is stored, so that a save keeps it.
DefinitionPanel panelOf(const db::Record& row, const DefinitionLists& lists);
// The entry of `lists` whose first `width` characters are `code`; `code` itself when none.
QString listEntryFor(const QStringList& entries, const QString& code, int width);

// calcul_prix: a box that holds no number reads 0; the price of the basis gives the other one
// by the rate (HT 100 at 19.6 -> TTC 119.60; TTC 105.50 at 5.5 -> HT 100.00) unless it is 0;
// the three amounts are then shown "#####0.00".
void computeSetPrices(DefinitionPanel& panel, double rate);

// cmdvalide: an empty label is refused (kSetLabelRequired); otherwise the prices computed at
// `rate`, the code upper-cased and the definition rewritten. A code without definition gives
// "Ce code n'existe pas" and nothing is written.
struct DefinitionSave {
    QString refusal;
    bool backToList = false;  // the refusal ends in the cancel step
    bool ok() const { return refusal.isEmpty(); }
};
DefinitionSave saveDefinition(db::Database& db, DefinitionPanel& panel, double rate);

// ---- Bill of materials ----

// The total stored on the set's line "000"; 0 when the line does not exist.
double componentTotal(db::Database& db, const QString& code);
// "NOMENCLATURE : CODE -- 12 composants ".
QString nomenclatureCaption(const QString& code, double total);
// The component lines (not "000") of a set, by line code (descending: the newest first).
shell::GridQuery componentsQuery(const QString& code, bool newestFirst = false);

// Opening the nomenclature for additions: the line "000" is created with total 0 when the set
// has none. Returns the stored total.
double openNomenclature(db::Database& db, const QString& code, const QString& label);
// A component picked: a new line after the set's highest code, quantity 1. Returns its code;
// "" (nothing written) past "999".
QString addComponent(db::Database& db, const QString& code, const QString& label,
                     const QString& article, const QString& articleLabel);
// Deletes a component line; false when there is none.
bool deleteComponent(db::Database& db, const QString& code, const QString& line);
// "&Fin nomenclature": the sum of the component quantities stored on the line "000" (when it
// exists). Returns the sum.
double closeNomenclature(db::Database& db, const QString& code);
// The quantity typed in place in the component grid: a whole number above 0.
bool validComponentQuantity(const QVariant& value);

// The article picker of the nomenclature: from the first reference not below the typed text.
shell::GridQuery componentArticlesQuery(const QString& typed);

}  // namespace borvex::sales
