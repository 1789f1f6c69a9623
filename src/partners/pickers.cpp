#include "partners/pickers.h"

#include "platform/text/codes.h"

namespace borvex::partners {

namespace {

ui::RecordSpec paramSpec(const QString& list) {
    db::Record scope;
    scope.set("cod_par", list);
    return {"strparam", {"num_par"}, scope};
}

const ui::RecordSpec kPaymentModes{"strparrgt", {"cde_rglt"}, {}};
const ui::RecordSpec kDiscounts{"strparrem", {"rem_clt", "rem_art"}, {}};

PickerDef make(QString grid, QString caption, QString button, QString codeBox, QString labelBox,
               QList<PickColumn> columns, ui::RecordSpec keys) {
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
                {{"Code", "cde_rglt"}, {"Libellé", "lib_rglt"}}, kPaymentModes);
    all << make("DBGrid3", "LES FAMILLES", "cmdfam", "txtfam", "Lblfam",
                {{"famille", "num_par"}, {"Libellé", "lib_par"}}, paramSpec("C"));
    all << make("DBGrid4", "LES DEPOTS", "Cmddep", "txtdep", "Lbldep",
                {{"Depôt", "num_par"}, {"Libellé", "lib_par"}}, paramSpec("D"));
    all << make("DBGrid5", "LES REPRESENTANTS", "Cmdrep", "Txtrep", "Lblrep",
                {{"Code", "num_par"}, {"Nom Représentant", "lib_par"}, {"", "cod_par"}},
                paramSpec("R"));
    PickerDef discount = make("DBGrid6", "", "Cmdrem", "txtrem", "",
                              {{"Rem. Client", "rem_clt"},
                               {"Rem. Article", "rem_art"},
                               {"% Remise", "rem_rem"}},
                              kDiscounts);
    discount.header = HeaderClick::Close;
    discount.take = PickTake::CodeOnly;
    all << discount;
    // T_fouges: cells written in place, with the key check.
    PickerDef client = make("DBGrid2", "", "cmdclt", "txtclt", "Lblclt",
                            {{"Code", "clt_cod"},
                             {"Nom", "clt_nom"},
                             {"Adresse", "CLT_CP"},
                             {"Ville", "CLT_VIL"}},
                            partnerSpec(Partner::Client));
    client.header = HeaderClick::None;
    client.editable = true;
    all << client;
    PickerDef family = make("DBGrid3", "", "cmdfam", "txtfam", "Lblfam",
                            {{"Fam", "num_par"}, {"Libellé", "lib_par"}}, paramSpec("F"));
    family.header = HeaderClick::Close;
    family.editable = true;
    all << family;
    PickerDef payment = make("DBGrid4", "", "cmdrglt", "txtrglt", "lblrglt",
                             {{"", "cde_rglt"}, {"Libelle", "lib_rglt"}}, kPaymentModes);
    payment.header = HeaderClick::None;
    payment.take = PickTake::CodeBlanksLabel;
    payment.editable = true;
    payment.order = "cde_rglt";
    all << payment;
    return all;
}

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
    static const QList<PickerDef> all = buildPickers();
    return all[int(which)];
}

QString pickerSql(const PickerDef& def, const QString& orderBy) {
    QString sql = "SELECT rowid, * FROM " + def.keys.table;
    if (!def.keys.scope.names().isEmpty()) {
        QStringList where;
        for (const QString& c : def.keys.scope.names()) where << c + " = ?";
        sql += " WHERE " + where.join(" AND ");
    }
    QString order = def.order;
    for (const PickColumn& c : def.columns)
        if (!orderBy.isEmpty() && c.field.compare(orderBy, Qt::CaseInsensitive) == 0)
            order = c.field;
    return sql + " ORDER BY " + (order.isEmpty() ? QStringLiteral("rowid") : order + ", rowid");
}

QVariantList pickerParams(const PickerDef& def) {
    return def.keys.scope.values();
}

QVector<db::Record> pickerRows(db::Database& db, Picker which, const QString& orderBy) {
    const PickerDef& def = picker(which);
    return db.select(pickerSql(def, orderBy), pickerParams(def));
}

Pick pickFrom(const PickerDef& def, const db::Record& row) {
    Pick p;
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

std::optional<QString> asText(const std::optional<QVariant>& name) {
    if (!name) return std::nullopt;
    return name->isNull() ? QString() : name->toString();
}

// A check on leaving: a Null name leaves the label as it was.
CodeLookup checked(QString code, const std::optional<QVariant>& name, const QString& message,
                   const QString& unknownLabel) {
    CodeLookup c;
    c.code = std::move(code);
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

std::optional<QString> clientName(db::Database& db, const QString& code) {
    return asText(nameOf(db, "SELECT clt_nom FROM strclient WHERE clt_cod = ?", {code}));
}

CodeLookup checkPaymentMode(db::Database& db, const QString& typed) {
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
    default: return QStringLiteral("Famille inconnue");
    }
}

CodeLookup checkParamCode(db::Database& db, Picker which, const QString& typed) {
    return checked(typed, param(db, paramListOf(which), typed), msg::kCodeInexistant,
                   unknownParamLabel(which));
}

QList<PickColumn> clientListColumns() {
    return {{"Code", "clt_cod"}, {"Nom", "clt_nom"}, {"Ville", "clt_l5"}};
}

QList<PickColumn> supplierListColumns() {
    return {{"Code", "fou_cod"}, {"Nom", "fou_nom"}, {"Adresse", "fou_cp"}, {"Ville", "fou_vil"}};
}

QList<PickColumn> clientListingColumns() {
    return {{"code", "clt_cod"},       {"nom client", "clt_nom"}, {"nom responsable", "clt_resp"},
            {"Ville", "clt_l5"},       {"Rep", "clt_rep"},        {"rem", "clt_rem"},
            {"Dépôt", "clt_dep"},      {"Fam", "clt_fam"}};
}

QList<PickColumn> supplierListingColumns() {
    return {{"code", "fou_cod"},           {"nom fournisseur", "fou_nom"}, {"Famille", "fou_fam"},
            {"nom responsable", "fou_resp"}, {"adresse", "fou_l1"},        {"ville", "fou_l5"}};
}

QStringList fieldsOf(const QList<PickColumn>& columns) {
    QStringList fields;
    for (const PickColumn& c : columns) fields << c.field;
    return fields;
}

}  // namespace borvex::partners
