/*
 * Builds test data for the partner windows. PartnersData opens borvex.mdb inside a TestDossier and
 * inserts rows through add, which client, supplier, param and paymentMode wrap with their table
 * and code column. PartnersWindows adds the program-wide state: an AppState pointed at the
 * dossier's folders, the settings, the print service and the window registry, all joined in one
 * AppContext. open then shows any registered window by name. The free helpers drive a window's
 * BoundGrid as a user would and settle the event loop after each step, while listingClients and
 * listingSuppliers build in-memory rows for the listing tests.
 */
#pragma once
// A data folder with borvex.mdb open, and short ways to put clients, suppliers and reference
// codes into it.

#include <QHeaderView>
#include <QVariantMap>

#include "fixtures/dossier.h"
#include "fixtures/ui_harness.h"
#include "partners/register.h"
#include "platform/db/database.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::testing {

struct PartnersData {
    // The installation code is handed to TestDossier unchanged, and borvex.mdb is opened from that
    // dossier.
    explicit PartnersData(const QString& installation = QStringLiteral("KA"))
        : dossier(installation), db(dossier.open("borvex.mdb")) {}

    // A row of `table` with these columns; returns its rowid.
    qint64 add(const QString& table, const QVariantMap& columns) {
        db::Record r;
        // Each map entry becomes one column of the record. QVariantMap iterates in key order, so
        // the columns are set alphabetically whatever order the caller wrote them in.
        for (auto it = columns.begin(); it != columns.end(); ++it) r.set(it.key(), it.value());
        return db.insert(table, r);
    }
    qint64 client(const QString& code, const QString& name = {}, const QVariantMap& more = {}) {
        // more is copied first, so the code and a given name always win over the same keys in
        // more: a more of {"clt_cod": "X"} with code "000001" still inserts 000001.
        QVariantMap c = more;
        c["clt_cod"] = code;
        // Only a null QString, the default {}, leaves the name column unset. An empty string "" is
        // not null and writes an empty name, and the name search tests rely on that difference
        // between a Null and an empty name.
        if (!name.isNull()) c["clt_nom"] = name;
        return add("strclient", c);
    }
    qint64 supplier(const QString& code, const QString& name = {}, const QVariantMap& more = {}) {
        QVariantMap c = more;
        c["fou_cod"] = code;
        if (!name.isNull()) c["fou_nom"] = name;
        return add("strfournis", c);
    }
    // The label is a QVariant so that a Null label can be stored, as the picker tests do for
    // payment mode "02".
    void param(const QString& list, const QString& code, const QVariant& label) {
        add("strparam", {{"cod_par", list}, {"num_par", code}, {"lib_par", label}});
    }
    void paymentMode(const QString& code, const QVariant& label) {
        add("strparrgt", {{"cde_rglt", code}, {"lib_rglt", label}});
    }
    db::Record row(const QString& table, const QString& codeColumn, const QString& code) {
        // Table and column are spliced into the SQL and only the code is bound. rowid is selected
        // alongside * so callers can reach the row again. Precondition: a row with that code
        // exists, since the result is dereferenced.
        return *db.selectOne("SELECT rowid, * FROM " + table + " WHERE " + codeColumn +
                                 " = ? ORDER BY rowid LIMIT 1",
                             {code});
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return db.scalar(sql, params);
    }

    // dossier must stay declared before db: members initialise in declaration order, and db is
    // opened through dossier in the initialiser list.
    TestDossier dossier;
    db::Database db;
};

// Grids of a window, as the user works them.
inline void doubleClickRow(QWidget* w, const QString& grid, int row) {
    // The row activation is emitted directly instead of simulating a mouse double-click, and
    // settle then lets the window's reaction run before the test looks.
    emit child<ui::BoundGrid>(w, grid)->rowActivated(row);
    settle();
}
inline void clickHeader(QWidget* w, const QString& grid, const QString& field) {
    auto* g = child<ui::BoundGrid>(w, grid);
    // The header section is found from the field's index in the grid's query model, so field must
    // be one of the query's columns. The emitted sectionClicked is the signal the window reacts
    // to.
    emit g->horizontalHeader()->sectionClicked(g->queryModel()->fieldIndex(field));
    settle();
}
inline QStringList gridColumn(QWidget* w, const QString& grid, const QString& field) {
    QStringList out;
    ui::QueryModel* model = child<ui::BoundGrid>(w, grid)->queryModel();
    // fetchAll runs before rowCount so the count used by the loop covers the whole result.
    model->fetchAll();
    for (int r = 0; r < model->rowCount(); ++r) out << model->record(r).text(field);
    return out;
}
inline bool shown(QWidget* w, const QString& name) {
    // In Qt, isVisible is true only when the widget and every ancestor up to its window are shown,
    // so a child of a hidden panel reads as not shown.
    return child<QWidget>(w, name)->isVisible();
}

// The same data folder with the program-wide context of the windows: scripted message boxes,
// the recording printer, the four windows registered (the record windows open the listings).
struct PartnersWindows : PartnersData {
    explicit PartnersWindows(const QString& installation = QStringLiteral("KA"))
        : PartnersData(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        state.rep_prg = dossier.programFolder();
        state.rep_don = dossier.dataFolder();
        state.rep_tri = dossier.workFolder();
        // rep_uti points at the same data folder as rep_don.
        state.rep_uti = dossier.dataFolder();
        state.cod_inst = installation;
        state.nom_soc = QStringLiteral("SOCIETE TEST");
        // Recording is switched on before any window is registered or opened.
        print.setRecording(true);
        // Registration comes last, once ctx and every member it refers to are complete.
        partners::registerWindows(ctx);
    }
    ~PartnersWindows() {
        // The destructor body runs before any member is destroyed, so windows unload while ctx,
        // print and messages still exist. settle then lets the work queued by the unloading run.
        windows.unloadAll();
        settle();
    }
    // Opens a registered window as the menu does.
    template <class W>
    W* open(const QString& name) {
        // qobject_cast yields null when the name opens nothing or opens a window of another type.
        // In that case nothing is shown and the null is returned for the test to assert on.
        auto* w = qobject_cast<W*>(windows.open(name));
        if (w) showWindow(w);
        return w;
    }

    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

// Clients 1..n: every third without phones, faxes or delivery and billing addresses (Null),
// one with an empty contact ("").
inline QVector<db::Record> listingClients(int n) {
    QVector<db::Record> rows;
    for (int i = 1; i <= n; ++i) {
        db::Record r;
        // Codes are zero-padded to six digits: i = 7 gives "000007".
        r.set("clt_cod", QString("%1").arg(i, 6, 10, QChar('0')));
        r.set("clt_nom", QString("CLIENT %1").arg(i));
        // Only client 2 gets the empty, non-null contact.
        r.set("clt_resp", i == 2 ? QString("") : QString("Dr Resp %1").arg(i));
        for (int line = 1; line <= 5; ++line)
            r.set(QString("clt_l%1").arg(line), QString("Adresse %1.%2").arg(i).arg(line));
        // full is false for i = 3, 6, 9 and so on, so those clients get Null phones, faxes and
        // delivery and billing lines while keeping their main address lines.
        const bool full = i % 3 != 0;
        for (const char* f : {"clt_tel1", "clt_tel2", "clt_fax1", "clt_fax2"})
            r.set(f, full ? QVariant(QString("04 %1 %2").arg(f + 4).arg(i)) : QVariant());
        for (int line = 1; line <= 5; ++line) {
            r.set(QString("clt_liv%1").arg(line),
                  full ? QVariant(QString("Livraison %1.%2").arg(i).arg(line)) : QVariant());
            r.set(QString("clt_fac%1").arg(line),
                  full ? QVariant(QString("Facture %1.%2").arg(i).arg(line)) : QVariant());
        }
        rows << r;
    }
    return rows;
}

// Builds the same shape of rows for suppliers, with no empty contact and no delivery or billing
// lines.
inline QVector<db::Record> listingSuppliers(int n) {
    QVector<db::Record> rows;
    for (int i = 1; i <= n; ++i) {
        db::Record r;
        r.set("fou_cod", QString("%1").arg(i, 6, 10, QChar('0')));
        r.set("fou_nom", QString("FOURNISSEUR %1").arg(i));
        r.set("fou_resp", QString("M. Resp %1").arg(i));
        const bool full = i % 3 != 0;
        for (const char* f : {"fou_tel1", "fou_tel2", "fou_fax1", "fou_fax2"})
            r.set(f, full ? QVariant(QString("01 %1 %2").arg(f + 4).arg(i)) : QVariant());
        for (int line = 1; line <= 5; ++line)
            r.set(
                QString("fou_l%1").arg(line),
                line <= 3 || full ? QVariant(QString("Ligne %1.%2").arg(i).arg(line)) : QVariant());
        rows << r;
    }
    return rows;
}

}  // namespace borvex::testing
