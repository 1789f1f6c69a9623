/*
 * Builds, for each test, a dossier with a fixed today, an application state set for invoices and a
 * document store opened on it, then seeds VAT rates, payment modes, parameter rows, a discount
 * grid, two clients and four articles. Helpers write raw rows, read back stock, lines and headers,
 * and assemble the header and line inputs a window would hold, so tests can call createHeader and
 * saveLine directly. NonTrackedWindows adds message scripting, a window registry, settings, a
 * recording printer and an application context on the same dossier, and registers the non-tracked
 * windows into that context.
 */
#pragma once
// A dossier for the non-tracked articles: veldanor.mdb with borvex.mdb attached, two clients, the
// euro, payment modes, VAT codes, depots, carriers and surgeons, and articles of every genre.

#include <QVariantMap>

#include "fixtures/dossier.h"
#include "fixtures/ui_harness.h"
#include "nontracked/nontracked_documents.h"
#include "nontracked/nontracked_lines.h"
#include "nontracked/register.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/text/dates.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"
#include "shell/app_state.h"

namespace borvex::testing {

struct NonTrackedFixture {
    // The seeding runs in the body, after store is open, because db() reaches the database only
    // through store; every test starts from these same rows.
    NonTrackedFixture()
        : state(makeState(dossier)), store(stock::nontracked::openDocuments(state)) {
        db().exec(
            "INSERT INTO strmonnaie (mon_cle, mon_lib, mon_euro) VALUES ('FRF', 'Franc', "
            "0.152449)");  // after the euro the install step wrote
        db().exec(
            "INSERT INTO strparfac (par1_cde, par1_lib, par1_tx) VALUES ('1', 'Réduit', "
            "5.5), ('2', 'Normal', 20)");
        db().exec(
            "INSERT INTO strparrgt (cde_rglt, lib_rglt, A, B, C) VALUES ('01', 'Comptant', 0, 0, "
            "0), ('30', '30 jours', 0, 1, 0), ('FM', 'Fin de mois le 10', 1, 1, 10)");
        // Rows are keyed by the cod_par letter; depot 123 is the one client 000123 names in
        // clt_dep, which articleLine copies into the line's depot.
        db().exec(
            "INSERT INTO strparam (cod_par, num_par, lib_par) VALUES ('D', '001', 'DEPOT "
            "INITIAL'), ('D', '123', 'DEPOT CLINIQUE'), ('E', 'TNT', 'TRANSPORTS TNT'), ('H', "
            "'DUP', 'DR DUPONT')");
        // Discount class 2 against article class 5 gives 10: client 000123 has clt_rem 2 and VISK
        // has art_rem 5, which is the 10,00 discount the pricing tests expect.
        db().exec("INSERT INTO strparrem (rem_clt, rem_art, rem_rem) VALUES ('2', '5', 10)");
        addClient("000123", {{"clt_nom", "CLINIQUE DU PORT"},
                             {"clt_l1", "1 quai Nord"},
                             {"clt_l5", "13000 MARSEILLE"},
                             {"clt_rep", "R01"},
                             {"clt_rgt", "30"},
                             {"clt_exp", "N"},
                             {"clt_rem", "2"},
                             {"clt_dep", "123"}});
        addClient("000456", {{"clt_nom", "EXPORT GMBH"}, {"clt_exp", "O"}, {"clt_rgt", "01"}});
        addArticle("VISK", "K", {{"art_rem", "5"}});                    // stocked
        addArticle("GANT", "N", {{"art_tar", "T"}, {"art_tva", "2"}});  // not stocked, TTC
        addArticle("NOTICE", "T", {{"art_memo", "Ligne A\r\nLigne B"}});
        // Genre O is left out by the reference search and the picker, as the article tests show.
        addArticle("PROTH", "O");
    }

    // Static so it can run in the member initializer, where dossier is already built because it is
    // declared before state.
    static shell::AppState makeState(const TestDossier& d) {
        shell::AppState s;
        s.rep_don = d.dataFolder();
        s.rep_uti = d.dataFolder();
        s.cod_inst = QStringLiteral("KE");
        s.mon_soc = QStringLiteral("EUR");
        s.type_doc = QStringLiteral("FAC");
        return s;
    }

    db::Database& db() { return store.db(); }

    // Copies every map entry into one record, so only the given columns are set on the inserted
    // row.
    void addRow(const QString& table, const QVariantMap& fields) {
        db::Record r;
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        db().insert(table, r);
    }
    void addClient(const QString& code, QVariantMap fields) {
        fields["clt_cod"] = code;
        addRow("strclient", fields);
    }
    // 100.00 excluding VAT (120.00 including), VAT code 1, stock 10, average price 40.
    void addArticle(const QString& ref, const QString& genre, const QVariantMap& more = {}) {
        QVariantMap f{{"art_ref", ref},       {"art_li1", "Libellé " + ref},
                      {"art_li2", "suite"},   {"art_tva", "1"},
                      {"art_tar", "H"},       {"art_pv1", 100.0},
                      {"art_ttc", 120.0},     {"art_pam", 40.0},
                      {"art_aig", genre},     {"art_stk", 10.0},
                      {"art_lpp", "1111111"}, {"art_tip", "T-OLD"},
                      {"art_nho", "CE0123"},  {"art_fam", "F1"}};
        // Overrides replace defaults key by key: GANT keeps the 100.00 and 120.00 prices but gets
        // art_tar T and VAT code 2.
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        addRow("strarticle", f);
    }
    double stock(const QString& ref) {
        return db().scalar("SELECT art_stk FROM strarticle WHERE art_ref = ?", {ref}).toDouble();
    }
    // The placeholder row 000 is left out unless asked for; rows sharing a number stay in
    // insertion order through rowid.
    QVector<db::Record> lines(const sales::DocumentKey& key, bool withPlaceholder = false) {
        return db().select(
            QStringLiteral("SELECT * FROM strfacl WHERE fac_aa = ? AND fac_no = ? ") +
                (withPlaceholder ? "" : "AND fac_lg <> '000' ") + "ORDER BY fac_lg, rowid",
            {key.year, key.number});
    }
    // Dereferences the result, so the key must name an existing header.
    db::Record header(const sales::DocumentKey& key) {
        return *db().selectOne("SELECT rowid, * FROM strface WHERE fac_aa = ? AND fac_no = ?",
                               {key.year, key.number});
    }

    // The header boxes of a new document for a client, dated 15/03/2024.
    stock::nontracked::HeaderInput headerInput(const QString& client = "000123",
                                               const QString& date = "15/03/2024") {
        stock::nontracked::HeaderInput in;
        // Fills name, address, representative, export flag and payment mode from the client, as
        // choosing the client in the window does.
        const stock::nontracked::ClientFill c = stock::nontracked::loadClient(db(), client, true);
        in.txtclt = client;
        in.Txtnom = c.Txtnom;
        in.address = c.address;
        in.Txtrep = c.Txtrep;
        in.txtexp = c.txtexp;
        in.txtrglt = c.txtrglt;
        in.Mskdatf = date;
        in.Txtmon = "EUR";
        in.txtrefc = "CMD-1";
        return in;
    }
    sales::DocumentKey create(sales::DocKind kind = sales::DocKind::Invoice,
                              const QString& client = "000123",
                              const QString& date = "15/03/2024") {
        return stock::nontracked::createHeader(store, kind, headerInput(client, date)).key;
    }

    // An article line as the window leaves it after the article was chosen.
    stock::nontracked::LineInput articleLine(const sales::DocumentKey& key, const QString& ref,
                                             const QString& qte, const QString& client = "000123",
                                             const QString& date = "15/03/2024") {
        using namespace stock::nontracked;
        // fillLine is dereferenced, so ref must name an existing article; the date is turned into
        // the sort key form fillLine takes.
        const ClientFill c = loadClient(db(), client, false);
        const LineFill f =
            *fillLine(db(), ref, {client, c.txtremc, c.txtexp, text::toSortKey(date)});
        LineInput in;
        // The number comes from the lines saved so far, so build each line just before saving it;
        // starting an addition writes nothing.
        in.txtlg = startAddition(db(), key).txtlg;
        in.txtref = f.txtref;
        in.txtaig = f.txtaig;
        in.txtli1 = f.txtli1;
        in.txtli2 = f.txtli2;
        in.txtmemo = f.txtmemo;
        in.txtqte = qte;
        in.txtpx = f.txtpx;
        in.txtremx = f.txtremx;
        in.Txttva = f.Txttva;
        in.txttar = f.txttar;
        in.txtpa = f.txtpa;
        in.txttip = f.txttip;
        in.depot = c.txtdep;
        return in;
    }

    // Declaration order is initialization order: dossier, then the fixed today, then state from
    // dossier, then store from state, as the constructor's initializer needs.
    TestDossier dossier;
    text::ScopedToday fixedToday{QDate(2024, 6, 15)};
    shell::AppState state;
    sales::DocumentStore store;
};

// The same dossier with the non-tracked windows registered, scripted message boxes and the
// recording printer.
struct NonTrackedWindows : NonTrackedFixture {
    NonTrackedWindows() {
        // Recording is switched on before the windows are registered with ctx, which holds this
        // print service.
        print.setRecording(true);
        stock::registerNonTrackedWindows(ctx);
    }
    // Unloads every open window and settles before the members the windows reach through ctx are
    // destroyed after this body.
    ~NonTrackedWindows() {
        windows.unloadAll();
        settle();
    }
    // Passes a null window through untouched and only shows one that the registry left visible.
    QWidget* open(const QString& name) {
        QWidget* w = windows.open(name);
        if (w && w->isVisible()) showWindow(w);
        return w;
    }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }

    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings{dossier.programFolder()};
    print::PrintService print{dossier.root() + "/pdf"};
    // Declared last because it holds state and the four services above; they are built before it
    // and destroyed after it.
    shell::AppContext ctx{state, messages, windows, settings, print};
};

}  // namespace borvex::testing
