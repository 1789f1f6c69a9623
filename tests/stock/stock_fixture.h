/*
 * Builds a throwaway dossier for the tracked-unit tests. It opens its database and seeds it with
 * depot and cause parameters, one supplier and four articles. It points an AppState at the dossier
 * and pins "today" to 15/06/2024, both in `today` and for the text layer. Tests then add unit rows
 * with addUnit, build a stock entry with entry(), or count rows with count(). The constructor body
 * reads `dossier`, `state` and `db`, so those members must stay declared before it runs, as they
 * are.
 */
#pragma once
// A data folder with a few articles, depots, suppliers and causes for the tracked-unit tests,
// and a stock-entry input that passes every check.

#include <QDate>

#include "fixtures/dossier.h"
#include "platform/text/dates.h"
#include "shell/app_state.h"
#include "stock/stock_entry.h"

namespace borvex::testing {

struct StockContext {
    // The installation code defaults to "KA"; tests pass "KJ", "KD" and others where the behaviour
    // depends on the installation. Both the data folder and the user folder point at the same
    // dossier folder.
    explicit StockContext(const QString& installation = QStringLiteral("KA"))
        : dossier(installation), today(QDate(2024, 6, 15)) {
        state.rep_don = dossier.dataFolder();
        state.rep_uti = dossier.dataFolder();
        state.cod_inst = installation;
        state.mon_soc = QStringLiteral("EUR");
        db = dossier.open("borvex.mdb");
        // The "D" rows are depots, "001" and "D02". The unit tests read the label of cause "01"
        // ("RAYURE") under a retouched unit.
        addParam("D", "001", "DEPOT PRINCIPAL");
        addParam("D", "D02", "CLINIQUE DU PARC");
        addParam("X", "01", "RAYURE");
        addParam("Y", "02", "COTE HORS TOLERANCE");
        addParam("Z", "03", "FISSURE");
        // The supplier code is six digits, so the caption tests find "000017" and report "000099"
        // as missing.
        db.exec("INSERT INTO strfournis (fou_cod, fou_nom) VALUES ('000017', 'IMPLANTS SA')");
        addArticle("PROTH-F", {{"art_li1", "PROTHESE HANCHE"},
                               {"art_typ", "F"},
                               {"art_aig", "O"},
                               {"art_ste", "O"},
                               {"art_fou", "17"},
                               {"art_gpie", "O"},
                               {"art_rfou", "RF-100"},
                               {"art_pv1", 900.0},
                               {"art_tar", "H"},
                               {"art_tip", "1234567"},
                               {"art_nho", "CE0123"}});
        addArticle("GREF-G", {{"art_li1", "GREFFON OS"},
                              {"art_typ", "G"},
                              {"art_aig", "O"},
                              {"art_ste", "N"},
                              {"art_ttc", 300.0},
                              {"art_tar", "T"}});
        addArticle("VIS-N", {{"art_li1", "VIS CORTICALE"},
                             {"art_typ", "N"},
                             {"art_aig", "O"},
                             {"art_ste", "N"},
                             {"art_stk", 2.0},
                             {"art_pam", 10.0}});
        // VISK has only a label, a type and art_aig "K". It is left without stock, price or
        // supplier fields.
        addArticle("VISK", {{"art_li1", "VIS NON SUIVIE"}, {"art_typ", "N"}, {"art_aig", "K"}});
    }

    void addParam(const QString& letter, const QString& code, const QString& label) {
        db.exec("INSERT INTO strparam (cod_par, num_par, lib_par) VALUES (?, ?, ?)",
                {letter, code, label});
    }
    // art_ref is set before the given fields, so a field of the same name would replace it.
    void addArticle(const QString& ref, const QVariantMap& fields) {
        db::Record r;
        r.set("art_ref", ref);
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        db.insert("strarticle", r);
    }
    // A unit row with a few fields (the others Null).
    void addUnit(db::Database& target, const QString& imm, const QVariantMap& fields = {}) {
        db::Record r;
        // The century column is derived from the immatriculation, so the row gets the same
        // composite key the tests build with UnitKey::fromText, e.g. "24050001" is found under
        // "2024050001".
        r.set("pro_ann", stock::centuryOf(imm));
        r.set("imm_art", imm);
        // These fields are set after pro_ann and imm_art, so they can override either one.
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        target.insert("strproduit", r);
    }
    void addUnit(const QString& imm, const QVariantMap& fields = {}) { addUnit(db, imm, fields); }

    stock::EntryContext context() const { return stock::entryContext(state, today); }

    // An entry of `ref` delivered on 10/05/2024 that passes every check.
    stock::EntryInput entry(const QString& ref, int quantity = 1) {
        stock::EntryInput in = stock::clearedEntry();
        // The reference must exist in strarticle for the installation, since the optional is
        // dereferenced without a check.
        in.article = *stock::loadEntryArticle(db, ref, state.cod_inst);
        in.Txtdepstk = "001";
        in.Txtnumpro = QString::number(quantity);
        in.Txtnlivstk = "BL77";
        // The delivery, order and sterilisation dates all fall before the pinned today of
        // 15/06/2024. Prices use a decimal comma ("20,00").
        in.Mskdlivstk = "10/05/2024";
        in.Mskdlvstk = "09/05/2024";
        in.txtncdestk = "C12";
        in.Mskdcdestk = "02/05/2024";
        in.Txtfoustk = "000017";
        in.Txtpacstk = "20,00";
        in.Txtinocerstk = "CM1";
        in.Txtpeecerstk = "CM2";
        in.txtnofartstk = "OF9";
        in.txtregartstk = "REG";
        in.txtpieartstk = "5";
        in.txtinocergstk = "DON1";
        in.txtpeecergstk = "TIS1";
        in.Mskregartgstk = "01/05/2024";
        in.txtlotartstk = "LOT-A";
        in.txtfabconstk = "O";
        in.Txtnumstestk = "ST1";
        in.txtdstestk = "05/2024";
        in.txtdperstk = "04/2029";
        return in;
    }

    int count(const QString& sql, const QVariantList& params = {}) {
        // This is meant for single-value queries such as COUNT(*). A Null result converts to 0.
        return db.scalar(sql, params).toInt();
    }

    TestDossier dossier;
    QDate today;
    // This pins the date seen by the text layer to the same day as `today`, so both clocks agree.
    text::ScopedToday fixedToday{QDate(2024, 6, 15)};
    shell::AppState state;
    db::Database db;
};

}  // namespace borvex::testing
