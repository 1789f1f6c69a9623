/*
 * ReportsContext builds one test dossier. Its constructor points the AppState folders at the
 * dossier, opens the five databases and registers the report windows against ctx, which binds
 * state, messages, the window registry, settings and the print service. Tests seed rows with the
 * add builders, open windows through open, and read results back with unitValue, column or the
 * Database members. Members are built in declaration order, so ctx is created after everything it
 * binds, while the databases are assigned in the constructor body. The destructor closes all
 * windows and settles events before any member is destroyed.
 */
#pragma once
// A test dossier with the report windows registered, and builders that write the rows the
// stock entry, the transfer slips and the sales entry would have written: units (main,
// virtual, archive), document lines (sales, archive), articles and their codes, currencies.

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QVariantMap>

#include "fixtures/dossier.h"
#include "fixtures/golden.h"
#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "reports/register.h"
#include "shell/app_context.h"

namespace borvex::testing {

// Each map entry is copied into the record, and an empty map gives an empty record. Builders set
// their fixed fields afterwards, so those win over same-named keys.
inline db::Record row(const QVariantMap& fields) {
    db::Record r;
    for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
    return r;
}

struct ReportsContext {
    // Recordings go to a pdf folder under the dossier root.
    explicit ReportsContext(const QString& installation = QStringLiteral("KA"))
        : dossier(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        state.rep_prg = dossier.programFolder();
        state.rep_don = dossier.dataFolder();
        state.rep_tri = dossier.workFolder();
        state.rep_uti = dossier.dataFolder();
        state.cod_inst = installation;
        state.nom_soc = QStringLiteral("SOCIETE TEST");
        state.mon_soc = QStringLiteral("EUR");
        // Recording lets tests read what was printed through lastRecording.
        print.setRecording(true);
        main = dossier.open("borvex.mdb");
        virt = dossier.open("virtuel.mdb");
        sales = dossier.open("vente.mdb");
        archive = dossier.open("historic.mdb");
        tri = dossier.openWork("tri.mdb");
        // Registration comes last, once the state and databases are ready for the windows.
        reports::registerWindows(ctx);
    }
    // The destructor body runs before any member is destroyed, so windows close while the
    // databases and services they were opened with still exist.
    ~ReportsContext() {
        windows.unloadAll();
        settle();
    }

    // A unit; the century follows the immatriculation unless `fields` gives it.
    static void addUnit(db::Database& into, const QString& imm, const QVariantMap& fields = {}) {
        db::Record r = row(fields);
        r.set("imm_art", imm);
        // The century comes from the first digit: 04060621 gives "20", while a number starting
        // with 9 gives "19". Those units then need century "19" in unitValue.
        if (!fields.contains("pro_ann")) r.set("pro_ann", imm.startsWith('9') ? "19" : "20");
        into.insert("strproduit", r);
    }
    // This overload always writes to main; pass virt or archive explicitly to the static one.
    void addUnit(const QString& imm, const QVariantMap& fields = {}) { addUnit(main, imm, fields); }
    // A document line of `table` (strbtrl, strlivl, strfacl).
    static void addLine(db::Database& into, const QString& table, const QString& no,
                        const QString& imm, const QVariantMap& fields = {}) {
        // fac_aa is always 2024, and fac_no and fac_imm always override fields. Only fac_lg
        // defaults, to 001, when fields does not give it.
        db::Record r = row(fields);
        r.set("fac_aa", "2024");
        r.set("fac_no", no);
        if (!fields.contains("fac_lg")) r.set("fac_lg", "001");
        r.set("fac_imm", imm);
        into.insert(table, r);
    }
    void addArticle(const QString& ref, const QVariantMap& fields = {}) {
        db::Record r = row(fields);
        r.set("art_ref", ref);
        main.insert("strarticle", r);
    }
    void addTips(const QString& code, const QString& label) {
        main.exec("INSERT INTO strpartips (cod_tips, lib_tips) VALUES (?, ?)", {code, label});
    }
    void addLpp(const QString& code, const QString& label, const QString& tips = {}) {
        main.exec("INSERT INTO strlpp (lpp_code, lpp_lib, lpp_tips) VALUES (?, ?, ?)",
                  {code, label, tips});
    }
    void addCurrency(const QString& code, const QVariant& euro) {
        main.exec("INSERT INTO strmonnaie (mon_cle, mon_euro) VALUES (?, ?)", {code, euro});
    }
    void addParam(const QString& letter, const QString& code, const QString& label) {
        main.exec("INSERT INTO strparam (cod_par, num_par, lib_par) VALUES (?, ?, ?)",
                  {letter, code, label});
    }
    void addClient(const QString& code, const QString& name) {
        main.exec("INSERT INTO strclient (clt_cod, clt_nom, clt_l5) VALUES (?, ?, ?)",
                  {code, name, "75000 PARIS"});
    }
    QVariant unitValue(const QString& imm, const QString& column, const QString& century = "20") {
        // The column name is spliced into the SQL text, and only the number and century are bound,
        // so column must be a plain column name.
        return main.scalar(
            QStringLiteral("SELECT %1 FROM strproduit WHERE imm_art = ? AND pro_ann = ?").arg(column),
            {imm, century});
    }
    QStringList column(db::Database& db, const QString& sql) {
        QStringList out;
        // Only the first column of each row is kept, as text; no rows gives an empty list.
        for (const db::Record& r : db.select(sql)) out << r.value(0).toString();
        return out;
    }

    QWidget* open(const QString& name) {
        QWidget* w = windows.open(name);
        // A window that closed itself while opening is returned without being shown.
        if (w && w->isVisible()) showWindow(w);
        return w;
    }

    TestDossier dossier;
    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
    db::Database main, virt, sales, archive, tri;
};

// Golden files of this area: tests/reports/golden/<name>.txt.
inline void expectGolden(const QString& name, const QString& actual) {
    expectGoldenFile(QStringLiteral("reports/golden"), name, actual);
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace borvex::testing
