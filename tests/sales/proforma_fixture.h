/*
 * Helpers for proforma tests that build the log-in state, open the proforma store, seed articles
 * and write or read back proforma rows. proformaState copies the user's databases into the user
 * folder before ProformaFixture opens `proformas` from that state, so `state` must be declared
 * before `proformas`. The line helpers read the header back from proforma.mdb, take the client's
 * discount class from the sales database and build the pricing context from the header's date.
 * ProformaWindows builds its members in declaration order, so `ctx` comes after the members it is
 * given, and it registers the sales windows before any window is opened.
 */
#pragma once
// A dossier for proformas: the sales fixture's clients, currency, VAT codes and payment mode, a
// proforma.mdb opened by the proforma windows' folder rule, articles of every genre, and
// helpers to write proformas and their lines. ProformaWindows adds the program-wide context, the
// scripted message boxes, the recording printer and the sales windows registered.

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/text/dates.h"
#include "platform/print/print_service.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/window_registry.h"
#include "sales/proforma_documents.h"
#include "sales/register.h"
#include "sales_fixture.h"
#include "shell/app_context.h"
#include "shell/app_state.h"

namespace borvex::testing {

// The state of a log-in: data folder, and the user folder (with its own proforma.mdb and
// vente.mdb, copies of the data folder's) when a user code is given.
inline shell::AppState proformaState(const TestDossier& d, const QString& inst, const QString& acc,
                                     const QString& user) {
    shell::AppState s;
    s.rep_prg = d.programFolder();
    s.rep_don = d.dataFolder();
    s.rep_tri = d.workFolder();
    // Without a user code, the user folder is the data folder itself.
    s.rep_uti = d.dataFolder();
    s.cod_inst = inst;
    s.cod_acc = acc;
    s.cod_uti = user;
    s.mon_soc = QStringLiteral("EUR");
    s.nom_soc = QStringLiteral("SOCIETE TEST");
    s.pied_doc = QStringLiteral("SOCIETE TEST - pied de page");
    if (!user.isEmpty()) {
        s.rep_uti = d.dataFolder() + user + "/";
        QDir().mkpath(s.rep_uti);
        // QFile::copy does not overwrite, so copies already in the user folder are kept as they
        // are.
        for (const char* f : {"proforma.mdb", "vente.mdb"})
            QFile::copy(d.dataFolder() + f, s.rep_uti + f);
    }
    return s;
}

struct ProformaFixture : SalesFixture {
    explicit ProformaFixture(const QString& inst = QStringLiteral("KA"),
                             const QString& acc = QString(), const QString& user = QString())
        : state(proformaState(dossier, inst, acc, user)),
          proformas(sales::proforma::openProformas(state)) {
        // K1 has discount class "A", which the row of strparrem below pairs with client class "2"
        // for a discount of 10.
        addArticle("K1", "K", {{"art_rem", "A"}});
        addArticle("N1", "N");
        addArticle("O1", "O");
        // The memo holds two lines separated by CRLF.
        addArticle("TXTART", "T", {{"art_li1", "Notice"}, {"art_memo", "AB\r\nCD"}});
        addArticle("TTC1", "K", {{"art_tar", "T"}, {"art_ttc", 120.0}});
        addRow("strparrem", {{"rem_clt", "2"}, {"rem_art", "A"}, {"rem_rem", 10.0}});
    }

    // The proforma database, as opposed to db(), which is the sales database.
    db::Database& pdb() { return proformas.db(); }
    // A header row written straight into proforma.mdb (older data, a renumbering placeholder).
    void addProformaHeader(const QString& year, const QString& number, QVariantMap more = {}) {
        // Key columns are set after the caller's values, so they override any fac_aa, fac_no or
        // fac_lg given in `more`.
        more["fac_aa"] = year;
        more["fac_no"] = number;
        more["fac_lg"] = "ENT";
        db::Record r;
        for (auto it = more.begin(); it != more.end(); ++it) r.set(it.key(), it.value());
        pdb().insert("strface", r);
    }

    sales::proforma::HeaderInput header(const QString& date = "15/03/2024",
                                        const QString& client = "000123") {
        const sales::proforma::ClientFill c = sales::proforma::loadClient(db(), client, true);
        sales::proforma::HeaderInput in;
        in.txtclt = client;
        in.Txtnom = c.Txtnom;
        in.address = c.address;
        in.txtrefc = "CMD-9";
        in.Mskdatf = date;
        in.txtpat = "DUPONT";
        in.Txtrep = c.Txtrep;
        in.txtexp = c.txtexp;
        in.Txtmon = "EUR";
        return in;
    }
    sales::DocumentKey create(const QString& date = "15/03/2024",
                              const QString& client = "000123") {
        const sales::proforma::HeaderSaved s =
            sales::proforma::createProforma(proformas, header(date, client));
        // Prints the refusal's message when the creation fails; the key is returned either way.
        EXPECT_FALSE(s.refusal) << (s.refusal ? s.refusal->message.toStdString() : "");
        return s.key;
    }

    // An article line priced for the proforma's client and date.
    sales::proforma::LineSaved article(const sales::DocumentKey& key, const QString& ref,
                                       double qte, int insertAt = 0) {
        // The header must already exist: headerRow dereferences without a check.
        const db::Record h = headerRow(key);
        // The client's discount class comes from the sales database; with no client row the class
        // is empty.
        const std::optional<db::Record> c = db().selectOne(
            "SELECT clt_rem FROM strclient WHERE clt_cod = ?", {h.text("fac_clt")});
        const sales::PricingContext ctx = sales::proforma::pricingContext(
            h.text("fac_clt"), c ? c->text("clt_rem") : QString(), h.text("fac_exp"),
            text::toSortKey(h.text("fac_datf")), sales::proforma::quoteVariant(state));
        sales::proforma::LineInput in;
        // The article is priced against the proforma database; a reference that does not price
        // dereferences an empty result.
        in.price = *sales::priceArticle(pdb(), ref, ctx);
        in.ref = ref;
        in.aig = in.price.aig;
        in.li1 = in.price.li1;
        in.qte = qte;
        in.insertAt = insertAt;
        in.depot = "001";
        in.thirdLabel = sales::proforma::quoteVariant(state);
        return sales::proforma::saveLine(proformas, key, in);
    }
    sales::proforma::LineSaved freeText(const sales::DocumentKey& key, const QString& text,
                                        int insertAt = 0) {
        sales::proforma::LineInput in;
        // A free-text line: the reference "TX", genre "T", no price and no depot.
        in.ref = "TX";
        in.aig = "T";
        in.li1 = text;
        in.insertAt = insertAt;
        return sales::proforma::saveLine(proformas, key, in);
    }
    sales::proforma::LineSaved textArticle(const sales::DocumentKey& key, const QString& memo,
                                           int insertAt = 0) {
        sales::proforma::LineInput in;
        in.ref = "TXTART";
        in.aig = "T";
        in.li1 = "Notice";
        in.memo = memo;
        in.insertAt = insertAt;
        in.depot = "001";
        return sales::proforma::saveLine(proformas, key, in);
    }

    db::Record headerRow(const sales::DocumentKey& key) {
        // Dereferences the result, so the key must have a header row; rowid is selected along with
        // every column.
        return *pdb().selectOne(
            "SELECT rowid, * FROM strface WHERE fac_aa = ? AND fac_no = ? AND fac_lg = 'ENT'",
            {key.year, key.number});
    }
    QVector<db::Record> proformaLines(const sales::DocumentKey& key) {
        return pdb().select(
            "SELECT * FROM strfacl WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000' ORDER BY "
            "fac_lg, rowid",
            {key.year, key.number});
    }
    // The line codes of a document of `table` in line order, "000" included.
    QStringList lineCodes(db::Database& on, const QString& table, const sales::DocumentKey& key) {
        // The table name is put in with arg because bound values cannot stand for a table.
        QStringList out;
        for (const db::Record& r :
             on.select(QStringLiteral("SELECT fac_lg FROM %1 WHERE fac_aa = ? AND fac_no = ? "
                                      "ORDER BY fac_lg, rowid")
                           .arg(table),
                       {key.year, key.number}))
            out << r.text("fac_lg");
        return out;
    }
    QStringList lineCodes(const sales::DocumentKey& key) {
        return lineCodes(pdb(), "strfacl", key);
    }

    shell::AppState state;
    sales::DocumentStore proformas;
};

struct ProformaWindows : ProformaFixture {
    explicit ProformaWindows(const QString& inst = QStringLiteral("KA"),
                             const QString& acc = QString(), const QString& user = QString())
        : ProformaFixture(inst, acc, user),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        // The printer records what it prints, for the tests to read back.
        print.setRecording(true);
        // Registers the sales windows before any window is opened.
        sales::registerWindows(ctx);
    }
    ~ProformaWindows() {
        // Unloads every window and lets pending events run before the members they use are
        // destroyed.
        windows.unloadAll();
        settle();
    }

    QWidget* open(const QString& name = QStringLiteral("T_gespro")) {
        QWidget* w = windows.open(name);
        // Shown only when the registry returned a window; a null pointer is passed back unchanged.
        if (w) showWindow(w);
        return w;
    }
    static bool shown(QWidget* w, const QString& name) { return child(w, name)->isVisible(); }
    static int rows(QWidget* w, const QString& grid) {
        auto* g = child<ui::BoundGrid>(w, grid);
        // A grid with no query model yet counts as 0 rows.
        return g->queryModel() ? g->queryModel()->totalCount() : 0;
    }
    // A double click on a row of a grid of `w`.
    static void pick(QWidget* w, const QString& grid, int row) {
        auto* g = child<ui::BoundGrid>(w, grid);
        // Emits the double click on column 1 of the row instead of a real mouse click, then lets
        // its effects run.
        emit g->doubleClicked(g->queryModel()->index(row, 1));
        settle();
    }

    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

}  // namespace borvex::testing
