/*
 * Converts between a strfournis row and the supplier window's fields and labels, under the rules
 * of the installation code. supplierRules decides which entries of the shared box table apply.
 * showSupplier and supplierRow both walk that table with the same rules, so a field an
 * installation does not keep is neither shown nor written. checkSupplier runs before saveSupplier,
 * which passes the built row to the shared partner save.
 */
#include "partners/suppliers.h"

#include "partners/pickers.h"
#include "shell/app_state.h"

namespace borvex::partners {

namespace {

using shell::oneOf;

// A column the row lacks gives a Null QVariant, which every caller treats like a stored Null.
QVariant valueOf(const db::Record& row, const char* column) {
    return row.contains(column) ? row.value(column) : QVariant();
}

}  // namespace

// An installation outside every list gets all four flags false.
SupplierRules supplierRules(const QString& inst) {
    SupplierRules r;
    r.paymentFrame = oneOf(inst, {"KB", "KA", "KJ", "KF", "KD"});
    r.abbreviation = oneOf(inst, {"KD", "KF", "KA"});
    r.account = oneOf(inst, {"KD", "KF", "KB"});
    r.documents = inst == QLatin1String("KB");
    return r;
}

// Built once, on the first call. The last member of each entry names the rule a box needs in order
// to be shown and stored; nullptr marks a box that every installation keeps.
const QList<SupplierBox>& supplierBoxes() {
    using F = SupplierFields;
    static const QList<SupplierBox> boxes{
        {"Txtcod", "fou_cod", 6, &F::fou_cod, nullptr},
        {"Txtnom", "fou_nom", 30, &F::fou_nom, nullptr},
        {"Txtresp", "fou_resp", 30, &F::fou_resp, nullptr},
        {"Txtl1", "fou_l1", 25, &F::fou_l1, nullptr},
        {"Txtl2", "fou_l2", 25, &F::fou_l2, nullptr},
        {"Txtl3", "fou_l3", 25, &F::fou_l3, nullptr},
        {"txtl4", "fou_l4", 25, &F::fou_l4, nullptr},
        {"txtl5", "fou_l5", 25, &F::fou_l5, nullptr},
        {"Txttel1", "fou_tel1", 15, &F::fou_tel1, nullptr},
        {"Txttel2", "fou_tel2", 15, &F::fou_tel2, nullptr},
        {"Txtfax1", "fou_fax1", 15, &F::fou_fax1, nullptr},
        {"Txtfax2", "fou_fax2", 15, &F::fou_fax2, nullptr},
        {"Txtmail", "fou_mail", 30, &F::fou_mail, nullptr},
        {"txtfam", "fou_fam", 3, &F::fou_fam, nullptr},
        {"txtclt", "fou_clt", 6, &F::fou_clt, nullptr},
        {"txtabr", "fou_abr", 2, &F::fou_abr, &SupplierRules::abbreviation},
        {"txtrglt", "fou_rglt", 2, &F::fou_rglt, &SupplierRules::paymentFrame},
        {"Txtcpt", "fou_cpt", 6, &F::fou_cpt, &SupplierRules::account},
        {"txtchemin", "fou_chemin", 15, &F::fou_chemin, &SupplierRules::documents},
    };
    return boxes;
}

SupplierFields clearedSupplier(bool shownImporter) {
    // Only the importer choice survives a clear; every text field starts empty, fou_rglt included.
    SupplierFields f;
    f.fou_exp = shownImporter;
    return f;
}

SupplierFields newSupplier(db::Database& db, bool shownImporter) {
    SupplierFields f = clearedSupplier(shownImporter);
    f.fou_cod = proposeCode(db, Partner::Supplier);
    return f;
}

SupplierView showSupplier(db::Database& db, const db::Record& row, const QString& inst,
                          bool shownImporter) {
    const SupplierRules rules = supplierRules(inst);
    SupplierView v;
    SupplierFields& f = v.fields;
    f = clearedSupplier(shownImporter);
    for (const SupplierBox& b : supplierBoxes()) {
        if (!b.appliesTo(rules)) continue;
        const QVariant value = valueOf(row, b.column);
        // A Null column leaves the cleared empty text in place.
        if (!value.isNull()) f.*b.member = value.toString();
    }
    if (rules.paymentFrame) {
        const QVariant exp = valueOf(row, "fou_exp");
        // For example, "X" in fou_exp keeps the shownImporter value set by clearedSupplier.
        if (exp.isNull() || exp.toString() == QLatin1String("N"))
            f.fou_exp = false;
        else if (exp.toString() == QLatin1String("O"))
            f.fou_exp = true;  // any other value leaves the options as they were
        // A Null payment mode becomes "01", so the label reads "01 / " followed by the name of
        // mode 01, or "01 / Mode inconnu".
        if (valueOf(row, "fou_rglt").isNull()) f.fou_rglt = QStringLiteral("01");
        v.lblrglt = f.fou_rglt + " / " +
                    paymentModeLabel(db, f.fou_rglt).value_or(QStringLiteral("Mode inconnu"));
    }
    // The family label is worked out in every installation, whatever the rules say.
    v.Lblfam = optionalParamLabel(db, "F", f.fou_fam, QStringLiteral("code famille inconnu"));
    const QVariant client = valueOf(row, "fou_clt");
    // A supplier that is no client keeps its client code empty.
    if (!client.isNull() && !client.toString().isEmpty()) {
        // The code shown is the one looked up.
        f.fou_clt = storedCode(client.toString());
        v.Lblclt = clientName(db, f.fou_clt).value_or(QStringLiteral("Client inconnu"));
    }
    return v;
}

db::Record supplierRow(const SupplierFields& f, const QString& inst) {
    const SupplierRules rules = supplierRules(inst);
    db::Record r;
    for (const SupplierBox& b : supplierBoxes())
        if (b.appliesTo(rules)) r.set(b.column, boxText(f.*b.member));
    // The two codes are set again after the loop, so the stored forms from storedCode replace the
    // raw box texts the loop wrote for fou_cod and fou_clt.
    r.set("fou_cod", storedCode(f.fou_cod));
    r.set("fou_clt", storedCode(f.fou_clt));
    if (rules.paymentFrame) r.set("fou_exp", f.fou_exp ? "O" : "N");
    return r;
}

QString completeSupplierAccount(const QString& text) {
    // A text of seven or more characters comes back as typed, lower case included. For example,
    // "abcdefg" stays "abcdefg".
    if (text.size() > 6) return text;
    return (text + QString(6 - text.size(), QLatin1Char('0'))).toUpper();
}

std::optional<Refusal> checkSupplier(const SupplierFields& f, const QString& inst) {
    // The first failing check wins, so a missing code hides a missing name.
    if (isBlank(f.fou_cod)) return Refusal{msg::kFournisseurObligatoire, "Txtcod"};
    if (isBlank(f.fou_nom)) return Refusal{msg::kNomObligatoire, "Txtnom"};
    if (supplierRules(inst).paymentFrame && f.fou_rglt.isEmpty())
        return Refusal{msg::kModeReglementObligatoire, "cmdrglt"};
    return std::nullopt;
}

SaveResult saveSupplier(db::Database& db, EditMode mode, const QString& returnCode,
                        const SupplierFields& f, const QString& inst) {
    return detail::savePartner(db, Partner::Supplier, mode, returnCode, supplierRow(f, inst),
                               false);
}

}  // namespace borvex::partners
