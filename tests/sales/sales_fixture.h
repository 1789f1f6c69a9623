/*
 * Sets up a sales dossier for tests. Building the fixture opens the document store over the
 * dossier's vente, borvex and historic files, then seeds two VAT rates, one payment term and two
 * clients. The add helpers turn a QVariantMap into a db::Record and insert it as one row.
 * addArticle and addUnit start from default fields, and the caller's map overrides them. header,
 * create and pricing each look the client up again with findClient and dereference the result, so
 * the code they get must exist ("000123" by default). dossier is declared before store, so it is
 * constructed first and its data folder is ready when store's initializer reads it.
 */
#pragma once
// A dossier with its sales documents open: vente.mdb with borvex.mdb attached, a client, the euro
// (the install step writes it), a payment mode, VAT codes, and helpers to add articles and
// tracked units.

#include <QVariantMap>

#include "fixtures/dossier.h"
#include "sales/document_store.h"
#include "sales/document_writer.h"
#include "sales/tracked_lines.h"

namespace borvex::testing {

struct SalesFixture {
    SalesFixture()
        : store(dossier.dataFolder() + "vente.mdb", dossier.dataFolder() + "borvex.mdb",
                dossier.dataFolder() + "historic.mdb") {
        // VAT code '1' is 5.5 %, which is why addArticle pairs art_pv1 100 with art_ttc 105.5.
        db().exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5), ('2', 20)");
        // Payment term '30' is the one client 000123 names in clt_rgt.
        db().exec(
            "INSERT INTO strparrgt (cde_rglt, lib_rglt, A, B, C) VALUES "
            "('30', '30 jours', 0, 1, 0)");
        // The main client has a consignment depot "123", a rep, the '30' term and discount class
        // "2", which pricing() passes on.
        addClient("000123", {{"clt_nom", "CLINIQUE DU PORT"},
                             {"clt_l1", "1 quai Nord"},
                             {"clt_l5", "13000 MARSEILLE"},
                             {"clt_rep", "R01"},
                             {"clt_rgt", "30"},
                             {"clt_exp", "N"},
                             {"clt_rem", "2"},
                             {"clt_dep", "123"}});
        // A second, sparse client with its own depot "456", for tests that need another depot or
        // client.
        addClient("000456", {{"clt_nom", "HOPITAL EST"}, {"clt_exp", "N"}, {"clt_dep", "456"}});
    }

    db::Database& db() { return store.db(); }

    void addRow(const QString& table, const QVariantMap& fields) {
        db::Record r;
        // Each map entry becomes one field of the record, taken in the map's key order.
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        db().insert(table, r);
    }
    void addClient(const QString& code, QVariantMap fields) {
        fields["clt_cod"] = code;
        addRow("strclient", fields);
    }
    // A priced article: 100 excluding VAT (VAT code 1), genre as given.
    void addArticle(const QString& ref, const QString& genre, QVariantMap more = {}) {
        QVariantMap f{{"art_ref", ref},       {"art_li1", "Libellé " + ref},
                      {"art_li2", "suite"},   {"art_tva", "1"},
                      {"art_tar", "H"},       {"art_pv1", 100.0},
                      {"art_ttc", 105.5},     {"art_pam", 40.0},
                      {"art_aig", genre},     {"art_stk", 10.0},
                      {"art_lpp", "1111111"}, {"art_tip", "T-OLD"},
                      {"art_nho", "CE0123"}};
        // Entries in `more` replace defaults of the same key or add new fields. A null QVariant is
        // stored as null; it does not drop the default key.
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        addRow("strarticle", f);
    }
    void addUnit(const QString& imm, const QString& ref, const QString& state, const QString& depot,
                 QVariantMap more = {}) {
        QVariantMap f{{"pro_ann", "20"},       {"imm_art", imm},
                      {"ref_art", ref},        {"tes_vte", state},
                      {"num_dep", depot},      {"pro_li1", "Unité " + imm},
                      {"pro_typ", "N"},        {"lot_art", "LOT12345678901"},
                      {"num_ste", "S9"},       {"dat_ste", "2024/01"},
                      {"dat_per", "2029/01"},  {"fou_imm", "F" + imm},
                      {"fou_ref", "FR-" + ref}};
        // The same override rule as addArticle: unit defaults such as lot, sterilisation and
        // expiry fields give way to the caller's values.
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        addRow("strproduit", f);
    }
    db::Record unit(const QString& imm) {
        // Expects a strproduit row with this unit number to exist, since the result is
        // dereferenced directly.
        return *db().selectOne("SELECT * FROM strproduit WHERE imm_art = ?", {imm});
    }
    double stock(const QString& ref) {
        return db().scalar("SELECT art_stk FROM strarticle WHERE art_ref = ?", {ref}).toDouble();
    }
    QVector<db::Record> lines(sales::DocKind kind, const sales::DocumentKey& key) {
        // Takes the lines table for the document kind from tablesOf, leaves out the row numbered
        // '000', and returns the rest in fac_lg order.
        return db().select(QStringLiteral("SELECT * FROM %1 WHERE fac_aa = ? AND fac_no = ? AND "
                                          "fac_lg <> '000' ORDER BY fac_lg")
                               .arg(sales::tablesOf(kind).lines),
                           {key.year, key.number});
    }

    sales::HeaderValues header(const QString& date = "15/03/2024",
                               const QString& client = "000123") {
        sales::HeaderValues h;
        // Starts from the client's own terms, then fixes date, order reference, patient and the
        // "EUR" currency the install step writes.
        sales::fillFromClient(h, *sales::findClient(db(), client));
        h.date = date;
        h.orderRef = "CMD-77";
        h.patient = "DUPONT JEAN";
        h.currency = "EUR";
        return h;
    }
    sales::DocumentKey create(sales::DocKind kind, const QString& date = "15/03/2024",
                              const QString& client = "000123") {
        // Creates the document through the store and keeps only its key.
        const sales::Created c = sales::createDocument(store, kind, header(date, client));
        return c.key;
    }
    sales::PricingContext pricing(const QString& client = "000123") {
        const sales::ClientTerms c = *sales::findClient(db(), client);
        // The pricing date "20240315" is yyyyMMdd for header()'s default date 15/03/2024.
        return {c.code, c.discountClass, c.vatRegime, "20240315"};
    }

    TestDossier dossier;
    sales::DocumentStore store;
};

}  // namespace borvex::testing
