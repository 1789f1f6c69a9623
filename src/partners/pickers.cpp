/*
 * Defines every code picker of the two windows as one list of PickerDef built once, together with
 * the look-ups behind the code boxes. picker() returns all[int(which)], so the order of the
 * appends in buildPickers has to follow the Picker enum. pickerSql turns a definition into a query
 * on rowid and its columns, filtered by the RecordSpec's scope and ordered by a clicked column,
 * its own order or rowid. pickerParams gives the scope values in the same order as that filter.
 * pickFrom turns a chosen row into a code and a label, and the checks read the first row of a
 * code, mapping a missing row or a Null name to what the window shows.
 */
#include "partners/pickers.h"

#include "platform/db/collation.h"
#include "platform/text/codes.h"

namespace borvex::partners {

namespace {

// strparam holds several lists told apart by cod_par; the scope fixes the list, so the picker's
// query sees only its rows, with num_par as the key within it.
ui::RecordSpec paramSpec(const QString& list) {
    db::Record scope;
    scope.set("cod_par", list);
    return {"strparam", {"num_par"}, scope};
}

const ui::RecordSpec kPaymentModes{"strparrgt", {"cde_rglt"}, {}};
// Discounts are keyed on the pair of columns and payment modes on their code alone; with no scope,
// their queries list the whole table.
const ui::RecordSpec kDiscounts{"strparrem", {"rem_clt", "rem_art"}, {}};

PickerDef make(QString grid, QString caption, QString button, QString codeBox, QString labelBox,
               QList<ui::GridColumn> columns, ui::RecordSpec keys) {
    PickerDef d;
    d.grid = std::move(grid);
    d.caption = std::move(caption);
    d.button = std::move(button);
    d.codeBox = std::move(codeBox);
    d.labelBox = std::move(labelBox);
    d.columns = std::move(columns);
    d.keys = std::move(keys);
    return d;
}

QList<PickerDef> buildPickers() {
    QList<PickerDef> all;
    // t_cltges: read-only grids, sorted by a header click.
    all << make("DBGrid2", "LES MODES DE REGLEMENT", "cmdrglt", "Txtrgt", "lblrglt",
                {{"cde_rglt", "Code"}, {"lib_rglt", "Libellé"}}, kPaymentModes);
    all << make("DBGrid3", "LES FAMILLES", "cmdfam", "txtfam", "Lblfam",
                {{"num_par", "famille"}, {"lib_par", "Libellé"}}, paramSpec("C"));
    all << make("DBGrid4", "LES DEPOTS", "Cmddep", "txtdep", "Lbldep",
                {{"num_par", "Depôt"}, {"lib_par", "Libellé"}}, paramSpec("D"));
    // The representative grid also shows cod_par, as a third column with an empty caption.
    all << make("DBGrid5", "LES REPRESENTANTS", "Cmdrep", "Txtrep", "Lblrep",
                {{"num_par", "Code"}, {"lib_par", "Nom Représentant"}, {"cod_par", ""}},
                paramSpec("R"));
    PickerDef discount = make("DBGrid6", "", "Cmdrem", "txtrem", "",
                              {{"rem_clt", "Rem. Client"},
                               {"rem_art", "Rem. Article"},
                               {"rem_rem", "% Remise"}},
                              kDiscounts);
    // A header click closes the discount grid, and CodeOnly, with no label box, copies rem_clt
    // alone.
    discount.header = HeaderClick::Close;
    discount.take = PickTake::CodeOnly;
    all << discount;
    // T_fouges: cells written in place, with the key check.
    PickerDef client = make("DBGrid2", "", "cmdclt", "txtclt", "Lblclt",
                            {{"clt_cod", "Code"},
                             {"clt_nom", "Nom"},
                             {"CLT_CP", "Adresse"},
                             {"CLT_VIL", "Ville"}},
                            partnerSpec(Partner::Client));
    // Cells are written in place through partnerSpec, so the client picker gets the partners' key
    // check.
    client.header = HeaderClick::None;
    client.editable = true;
    all << client;
    PickerDef family = make("DBGrid3", "", "cmdfam", "txtfam", "Lblfam",
                            {{"num_par", "Fam"}, {"lib_par", "Libellé"}}, paramSpec("F"));
    family.header = HeaderClick::Close;
    family.editable = true;
    all << family;
    PickerDef payment = make("DBGrid4", "", "cmdrglt", "txtrglt", "lblrglt",
                             {{"cde_rglt", ""}, {"lib_rglt", "Libelle"}}, kPaymentModes);
    payment.header = HeaderClick::None;
    // The label becomes the code, two blanks and the name; code "02" with name "Cash" gives "02
    // Cash". The grid is ordered on cde_rglt instead of rowid.
    payment.take = PickTake::CodeBlanksLabel;
    payment.editable = true;
    payment.order = "cde_rglt";
    all << payment;
    return all;
}

// Pickers outside strparam have no list and get an empty string.
QString paramListOf(Picker which) {
    switch (which) {
    case Picker::ClientFamily: return "C";
    case Picker::ClientDepot: return "D";
    case Picker::ClientRepresentative: return "R";
    case Picker::SupplierFamily: return "F";
    default: return {};
    }
}

}  // namespace

const PickerDef& picker(Picker which) {
    // Built on the first call and kept for the program's life; callers hold references into it.
    static const QList<PickerDef> all = buildPickers();
    return all[int(which)];
}

QString pickerSql(db::Database& db, const PickerDef& def, const QString& orderBy) {
    // The grid's columns, in its order (its captions follow the rowid column).
    QString sql = "SELECT rowid, " + fieldsOf(def.columns).join(", ") + " FROM " + def.keys.table;
    // Each scope column becomes a "= ?" term. With no click, the payment picker gives SELECT
    // rowid, cde_rglt, lib_rglt FROM strparrgt ORDER BY cde_rglt, rowid.
    if (!def.keys.scope.names().isEmpty()) {
        QStringList where;
        for (const QString& c : def.keys.scope.names()) where << c + " = ?";
        sql += " WHERE " + where.join(" AND ");
    }
    // A clicked field replaces the own order only when it names one of the columns, compared
    // case-insensitively; db::orderTerm is told whether that column is text. rowid always ends the
    // order, so equal keys keep table order.
    QString order = def.order;
    for (const ui::GridColumn& c : def.columns)
        if (!orderBy.isEmpty() && c.field.compare(orderBy, Qt::CaseInsensitive) == 0)
            order = db::orderTerm(c.field, db::textColumns(db, def.keys.table)
                                               .contains(c.field, Qt::CaseInsensitive));
    return sql + " ORDER BY " + (order.isEmpty() ? QStringLiteral("rowid") : order + ", rowid");
}

QVariantList pickerParams(const PickerDef& def) {
    return def.keys.scope.values();
}

// The same query and parameters as the grid, for reading the rows without one.
QVector<db::Record> pickerRows(db::Database& db, Picker which, const QString& orderBy) {
    const PickerDef& def = picker(which);
    return db.select(pickerSql(db, def, orderBy), pickerParams(def));
}

Pick pickFrom(const PickerDef& def, const db::Record& row) {
    Pick p;
    // The code is the first column and the label the second; value() gives a default column when
    // one is missing, so its field name is empty.
    p.code = row.text(def.columns.value(0).field);
    switch (def.take) {
    case PickTake::CodeAndLabel: p.label = row.text(def.columns.value(1).field); break;
    case PickTake::CodeOnly: break;
    case PickTake::CodeBlanksLabel:
        p.label = p.code + "  " + row.text(def.columns.value(1).field);
        break;
    }
    return p;
}

namespace {

// The name column of the first row of a code; nullopt when no row has the code.
std::optional<QVariant> nameOf(db::Database& db, const QString& sql, const QVariantList& params) {
    // With duplicate codes, the first row in rowid order gives the name.
    const auto row = db.selectOne(sql + " ORDER BY rowid LIMIT 1", params);
    if (!row) return std::nullopt;
    return row->value(0);
}

std::optional<QVariant> paymentMode(db::Database& db, const QString& code) {
    return nameOf(db, "SELECT lib_rglt FROM strparrgt WHERE cde_rglt = ?", {code});
}

std::optional<QVariant> param(db::Database& db, const QString& list, const QString& code) {
    return nameOf(db, "SELECT lib_par FROM strparam WHERE cod_par = ? AND num_par = ?",
                  {list, code});
}

// Keeps the three cases apart: no row gives nullopt, a Null name a null QString, and otherwise the
// text.
std::optional<QString> asText(const std::optional<QVariant>& name) {
    if (!name) return std::nullopt;
    return name->isNull() ? QString() : name->toString();
}

// A check on leaving: a Null name leaves the label as it was.
CodeLookup checked(QString code, const std::optional<QVariant>& name, const QString& message,
                   const QString& unknownLabel) {
    CodeLookup c;
    c.code = std::move(code);
    // No row gives the window's message and the unknown label; a present, non-Null name becomes
    // the label.
    if (!name) {
        c.message = message;
        c.label = unknownLabel;
    } else if (!name->isNull()) {
        c.label = name->toString();
    }
    return c;
}

}  // namespace

std::optional<QString> paymentModeLabel(db::Database& db, const QString& code) {
    return asText(paymentMode(db, code));
}

std::optional<QString> paramLabel(db::Database& db, const QString& list, const QString& code) {
    return asText(param(db, list, code));
}

bool isKnownDepot(db::Database& db, const QString& code) {
    if (code.isEmpty()) return false;
    // An empty code is never a depot, "001" counts without a row, and any other code needs a row
    // in list D, even one with a Null name.
    return code == QLatin1String("001") || paramLabel(db, QStringLiteral("D"), code).has_value();
}

QString optionalParamLabel(db::Database& db, const QString& list, const QString& code,
                           const QString& unknown) {
    // A known code gives its name, empty when the name is Null; an unknown non-empty code gives
    // `unknown`, and an empty code an empty string.
    const std::optional<QString> name = paramLabel(db, list, code);
    if (name) return *name;
    return code.isEmpty() ? QString() : unknown;
}

std::optional<QString> clientName(db::Database& db, const QString& code) {
    return asText(nameOf(db, "SELECT clt_nom FROM strclient WHERE clt_cod = ?", {code}));
}

CodeLookup checkPaymentMode(db::Database& db, const QString& typed) {
    // The code is padded to two characters before the look-up, and the padded code is returned so
    // the box can show it.
    const QString code = text::padCode(typed, 2);
    return checked(code, paymentMode(db, code), msg::kModeReglementInconnu,
                   QStringLiteral("Mode inconnu"));
}

QString paramList(Picker which) {
    return paramListOf(which);
}

QString unknownParamLabel(Picker which) {
    switch (which) {
    case Picker::ClientDepot: return QStringLiteral("Dépôt inconnu");
    case Picker::ClientRepresentative: return QStringLiteral("Représentant inconnu");
    // Every other picker, the families included, gets the family text.
    default: return QStringLiteral("Famille inconnue");
    }
}

CodeLookup checkParamCode(db::Database& db, Picker which, const QString& typed) {
    const std::optional<QVariant> name = param(db, paramListOf(which), typed);
    // An empty box that matches no row gives no not-found message; any other code is looked up as
    // typed, without padding.
    if (!name && typed.isEmpty()) return CodeLookup{typed, QString(), QString()};
    return checked(typed, name, msg::kCodeInexistant, unknownParamLabel(which));
}

QList<ui::GridColumn> clientListColumns() {
    return {{"clt_cod", "Code"}, {"clt_nom", "Nom"}, {"clt_l5", "Ville"}};
}

QList<ui::GridColumn> supplierListColumns() {
    return {{"fou_cod", "Code"}, {"fou_nom", "Nom"}, {"fou_cp", "Adresse"}, {"fou_vil", "Ville"}};
}

QList<ui::GridColumn> clientListingColumns() {
    return {{"clt_cod", "code"},       {"clt_nom", "nom client"}, {"clt_resp", "nom responsable"},
            {"clt_l5", "Ville"},       {"clt_rep", "Rep"},        {"clt_rem", "rem"},
            {"clt_dep", "Dépôt"},      {"clt_fam", "Fam"}};
}

QList<ui::GridColumn> supplierListingColumns() {
    return {{"fou_cod", "code"},           {"fou_nom", "nom fournisseur"}, {"fou_fam", "Famille"},
            {"fou_resp", "nom responsable"}, {"fou_l1", "adresse"},        {"fou_l5", "ville"}};
}

// The field names in column order; the captions are dropped.
QStringList fieldsOf(const QList<ui::GridColumn>& columns) {
    QStringList fields;
    for (const ui::GridColumn& c : columns) fields << c.field;
    return fields;
}

}  // namespace borvex::partners
