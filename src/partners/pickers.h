#pragma once
// The code pickers of the client and supplier windows: for a field that holds a code of
// another table (payment mode, family, depot, representative, discount class, client), the
// list its button shows, what a double click copies, what a header click does, and the check
// of a typed code on leaving the field. Also the list grids of the two record windows and of
// the two listings. Plain data; the windows build their grids from it.

#include <QList>
#include <QString>
#include <optional>

#include "partners/partner_records.h"
#include "platform/db/database.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/record_store.h"

namespace borvex::partners {

enum class HeaderClick {
    Sort,   // the list again, ordered by the clicked column alone
    Close,  // hides the grid, nothing chosen
    None,
};

enum class PickTake {
    CodeAndLabel,       // code box = column 0, label = column 1
    CodeOnly,           // code box = column 0 (the discount class)
    CodeBlanksLabel,    // code box = column 0, label = code, two blanks, column 1
};

// Which picker.
enum class Picker {
    ClientPaymentMode,     // t_cltges Txtrgt, cmdrglt, DBGrid2, lblrglt
    ClientFamily,          // t_cltges txtfam, cmdfam, DBGrid3, Lblfam
    ClientDepot,           // t_cltges txtdep, Cmddep, DBGrid4, Lbldep
    ClientRepresentative,  // t_cltges Txtrep, Cmdrep, DBGrid5, Lblrep
    ClientDiscount,        // t_cltges txtrem, Cmdrem, DBGrid6, no label
    SupplierClient,        // T_fouges txtclt, cmdclt, DBGrid2, Lblclt
    SupplierFamily,        // T_fouges txtfam, cmdfam, DBGrid3, Lblfam
    SupplierPaymentMode,   // T_fouges txtrglt (never shown), cmdrglt, DBGrid4, lblrglt
};

struct PickerDef {
    QString grid;       // objectName of the pick grid
    QString caption;    // the grid's caption, "" for none
    QString button;
    QString codeBox;
    QString labelBox;   // "" for none
    QList<ui::GridColumn> columns;  // captions "" for a column without caption
    HeaderClick header = HeaderClick::Sort;
    PickTake take = PickTake::CodeAndLabel;
    // The cells of T_fouges's pickers may be overwritten in place; `keys` then refuses an
    // empty or duplicate code (RecordStore::checkCell). t_cltges's grids are read-only.
    bool editable = false;
    ui::RecordSpec keys;  // the listed table, its code and the list's scope (cod_par)
    QString order;        // the list's own order ("" table order)
};
const PickerDef& picker(Picker which);

// The list of the button, or of a header click (`orderBy` a field of the picker's columns, text
// in French order; anything else keeps the list's own order). Rows carry their rowid and the
// picker's columns, in the grid's order.
QString pickerSql(db::Database& db, const PickerDef& def, const QString& orderBy = {});
QVariantList pickerParams(const PickerDef& def);
QVector<db::Record> pickerRows(db::Database& db, Picker which, const QString& orderBy = {});

// A double click on a row: the code box's and the label's new texts (no label: nullopt).
struct Pick {
    QString code;
    std::optional<QString> label;
};
Pick pickFrom(const PickerDef& def, const db::Record& row);

// The check of a typed code on leaving its field. `label`: the label's new text, nullopt to
// leave it as it is (a code found whose name is Null). `message`: the box to show, "".
struct CodeLookup {
    QString code;  // the field's text afterwards
    std::optional<QString> label;
    QString message;
};

// Txtrgt_LostFocus (always, even in name-search mode): formatted "00"; found: lib_rglt; not
// found: "Mode de règlement inconnu" and "Mode inconnu".
CodeLookup checkPaymentMode(db::Database& db, const QString& typed);

// txtfam, txtdep, Txtrep of t_cltges and txtfam of T_fouges on leaving (the window skips them
// in name-search mode): the code is kept as typed; found: lib_par; not found: "Ce code n'existe
// pas" and the list's not-found label. These codes are optional: an empty field the list does
// not hold is accepted without a message and empties the label.
CodeLookup checkParamCode(db::Database& db, Picker which, const QString& typed);

// The not-found labels: "Famille inconnue", "Dépôt inconnu", "Représentant inconnu".
QString unknownParamLabel(Picker which);
// The strparam list of a picker: "C", "D", "R" (client) or "F" (supplier); "" for the others.
QString paramList(Picker which);

// Name of a code looked up for a display. nullopt when no row has the code; a row whose name
// is Null gives "".
std::optional<QString> paymentModeLabel(db::Database& db, const QString& code);
std::optional<QString> paramLabel(db::Database& db, const QString& list, const QString& code);
// A depot of list "D", or the main depot "001" (the default of the stock entry and of a credit
// note's return, whatever the list holds).
bool isKnownDepot(db::Database& db, const QString& code);
// The label a record's display shows for an optional code of a strparam list: its name, or
// `unknown` when the list does not hold it; nothing for an empty code the list does not hold.
QString optionalParamLabel(db::Database& db, const QString& list, const QString& code,
                           const QString& unknown);
std::optional<QString> clientName(db::Database& db, const QString& code);

// The list grids: t_cltges's DBGrid1 (read-only: "Code", "Nom", "Ville"), T_fouges's DBGrid1
// ("Code", "Nom", "Adresse", "Ville"; written in place with the key check of partnerSpec),
// t_cltedt's and T_fouedt's DBGrid1 (written in place, same check).
QList<ui::GridColumn> clientListColumns();
QList<ui::GridColumn> supplierListColumns();
QList<ui::GridColumn> clientListingColumns();
QList<ui::GridColumn> supplierListingColumns();
QStringList fieldsOf(const QList<ui::GridColumn>& columns);

}  // namespace borvex::partners
