#include "reference/param_lists.h"

#include <array>
#include <cmath>

#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "shell/app_state.h"

namespace borvex::reference {

namespace {

using shell::oneOf;

struct ListEntry {
    const char* selector;
    const char* letter;
    const char* caption;
};

// In the order the window tests its selector.
const std::array<ListEntry, 14> kLists{{
    {"FAM", "C", "les familles client"},
    {"FAR", "A", "les familles articles"},
    {"FOU", "F", "les familles fournisseur"},
    {"REP", "R", "les représentants"},
    {"DEP", "D", "les dépôts"},
    {"EXP", "E", "les modes d'expédition"},
    {"CHG", "H", "les chirurgiens"},
    {"RET", "X", "les causes : retouchés"},
    {"DER", "Y", "les causes : dérogés"},
    {"REB", "Z", "les causes : rebutés"},
    {"FAMD", "B", "les familles de dépôt"},
    {"REGF", "G", "les regroupements famille articles"},
    {"SFA", "S", "les sous/famille articles"},
    {"ANC", "W", "les familles ancillaires"},
}};

// Installations that store the family of a depot and the grouping of an article family.
bool storesFamDep(const QString& inst) {
    return oneOf(inst, {"KD", "KJ", "KB", "KF"});
}
bool storesFamAnc(const QString& inst) {
    return oneOf(inst, {"KJ", "KB"});
}

}  // namespace

std::optional<ParamList> paramListFor(const QString& selector) {
    for (const ListEntry& e : kLists)
        if (selector == QLatin1String(e.selector))
            return ParamList{e.selector, e.letter, QString::fromUtf8(e.caption)};
    return std::nullopt;
}

bool isPanMode(const QString& selector) {
    return selector == QLatin1String("PAN1") || selector == QLatin1String("PAN2");
}

ParamRules paramRules(const QString& letter, const QString& inst) {
    ParamRules r;
    if (letter == "A") {
        if (inst == "KA") {
            r.grid = ParamGrid::Grid2;
            r.account = true;
            r.printColumn = "cpt_par";
        } else if (inst == "KB") {
            r.grid = ParamGrid::Grid7;
            r.ancillaryPick = true;
        } else {
            r.groupingPick = true;
        }
        r.storeFamDep = storesFamDep(inst);
        r.storeFamAnc = storesFamAnc(inst);
        if (r.storeFamDep) r.printColumn = "fam_dep";
    } else if (letter == "D") {
        r.grid = ParamGrid::Grid3;
        r.depotFamilyPick = true;
        r.storeFamDep = storesFamDep(inst);
        if (r.storeFamDep) r.printColumn = "fam_dep";
    } else if (letter == "S") {
        r.grid = ParamGrid::Grid6;
        r.parentFamily = true;
    } else if (letter == "R") {
        r.phone = true;
    }
    return r;
}

ParamFields paramFieldsFromRow(const db::Record& row, const QString& letter, const QString& inst) {
    ParamFields f;
    f.code = row.text("num_par");
    f.label = row.text("lib_par");
    if (letter == "S") f.parent = row.text("cpt_par");
    if (letter == "A" && inst == "KA") f.account = row.text("cpt_par");
    if (storesFamDep(inst)) {
        if (letter == "A") {
            f.grouping = row.text("fam_dep");
            if (storesFamAnc(inst)) f.ancillary = row.text("fam_anc");
        }
        if (letter == "D") f.depotFamily = row.text("fam_dep");
    }
    return f;
}

db::Record paramRowToWrite(const ParamFields& f, const QString& letter, const QString& inst,
                           bool creating) {
    db::Record r;
    r.set("cod_par", letter);
    r.set("num_par", f.code);
    r.set("lib_par", f.label);
    if (letter == "R" && creating) r.set("gsm_par", kEmptyPhone);
    if (letter == "S") r.set("cpt_par", f.parent);
    if (letter == "A" && inst == "KA") r.set("cpt_par", f.account);
    if (storesFamDep(inst)) {
        if (letter == "D") r.set("fam_dep", f.depotFamily);
        if (letter == "A") {
            r.set("fam_dep", f.grouping);
            if (storesFamAnc(inst)) r.set("fam_anc", f.ancillary);
        }
    }
    return r;
}

std::optional<QString> normaliseAccount(const QString& typed) {
    const double value = text::val(typed);
    if (std::fabs(value) >= 1e9) return std::nullopt;  // more than nine digits
    QString account = QString::number(value, 'g', 15);
    account.replace('.', text::decimalSeparator());
    if (account.size() > 9) return std::nullopt;
    while (account.size() < 9) account += '0';
    return account;
}

int propagateFamilyAccount(db::Database& db, const QString& family, const QString& account) {
    db::Transaction tx(db);
    const int n = db.exec("UPDATE strarticle SET art_cpt = ? WHERE art_fam = ?", {account, family});
    tx.commit();
    return n;
}

}  // namespace borvex::reference
