/*
 * Sets up a throwaway dossier for printing tests and the helpers that write document rows and run
 * layouts against it. PrintingFixture's constructor opens vente.mdb with borvex.mdb and fills the
 * VAT, payment, shipping and client tables. It also registers the print windows on a print service
 * that records what it prints. header(), line() and addRow() write rows into db(). That is
 * vente.mdb unless a derived fixture points `rows` at another documents file, and headerRow()
 * reads through the same switch. runLayout() drives a standard layout straight on a recording
 * printer. compactRecording() shrinks such a recording so golden files stay short.
 */
#pragma once
// A dossier for the document prints: vente.mdb with borvex.mdb attached, VAT codes 1 5.5 %,
// 2 20 %, 3 2.1 %, a payment mode, a shipping mode, two clients; the print windows registered
// on a recording print service; documents written row by row (header rows and lines as given).

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QVariantMap>
#include <cmath>

#include "fixtures/dossier.h"
#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/print/recording_backend.h"
#include "platform/text/decimal_text.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "printing/register.h"
#include "printing/standard_layouts.h"
#include "sales/document_store.h"
#include "shell/app_context.h"

namespace borvex::testing {

// The members are initialised in their declared order. ctx takes state, messages, windows,
// settings and print, so all of them must stay declared above it.
struct PrintingFixture {
    explicit PrintingFixture(const QString& installation = QStringLiteral("KG"),
                             const QString& access = QString(), const QString& user = QString())
        : dossier(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx(state, messages, windows, settings, print),
          store(dossier.dataFolder() + "vente.mdb", dossier.dataFolder() + "borvex.mdb") {
        // Recording is on by default; the PDF test turns it off.
        print.setRecording(true);
        state.rep_prg = dossier.programFolder();
        state.rep_don = dossier.dataFolder();
        state.rep_tri = dossier.workFolder();
        state.rep_uti = dossier.dataFolder();
        // An empty access or user code is kept as given. The letterhead test's "KR" access is what
        // changes the picture names it expects.
        state.cod_inst = installation;
        state.cod_acc = access;
        state.cod_uti = user;
        state.nom_soc = QStringLiteral("SOCIETE TEST");
        state.pied_doc = QStringLiteral("SOCIETE TEST - SAS au capital de 10 000 EUR");
        state.opt_cdc = QStringLiteral("O");
        state.opt_cns = QStringLiteral("O");
        printing::registerWindows(ctx);
        // Codes 1 5.5 %, 2 20 % and 3 2.1 %. A derived fixture may change a rate afterwards.
        db().exec(
            "INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5), ('2', 20), "
            "('3', 2.1)");
        db().exec("INSERT INTO strparrgt (cde_rglt, lib_rglt) VALUES ('30', '30 jours net')");
        db().exec(
            "INSERT INTO strparam (cod_par, num_par, lib_par) VALUES "
            "('E', '01', 'TRANSPORTEUR EXPRESS')");
        // The second client has no NIC value.
        db().exec(
            "INSERT INTO strclient (clt_cod, clt_nom, clt_nic) VALUES "
            "('000123', 'CLINIQUE DU PORT', 'FR12345678901'), "
            "('000456', 'HOPITAL EST', NULL)");
    }
    // Unloads any window a test left open before the members are destroyed.
    ~PrintingFixture() {
        windows.unloadAll();
        settle();
    }

    // Rows go to vente.mdb, or to the documents file `rows` points at.
    db::Database& db() { return rows ? *rows : store.db(); }
    db::Database* rows = nullptr;

    // Each map entry becomes a field of one new row in `table`, in db().
    void addRow(const QString& table, const QVariantMap& fields) {
        db::Record r;
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        db().insert(table, r);
    }

    // A header row ("ENT" or a note row "F01"..) of a document dated in `year`.
    void header(const QString& table, const QString& year, const QString& number,
                const QString& row = QStringLiteral("ENT"), const QVariantMap& more = {}) {
        // Dates are built from `year`: "2024" gives invoice date 15/03/2024 and due date
        // 30/04/2024. Every total is zero unless `more` gives it.
        QVariantMap f{{"fac_aa", year},
                      {"fac_no", number},
                      {"fac_lg", row},
                      {"fac_clt", "000123"},
                      {"fac_nom", "CLINIQUE DU PORT"},
                      {"fac_l1", "Service achats"},
                      {"fac_l2", "1 quai Nord"},
                      {"fac_l5", "13000 MARSEILLE"},
                      {"fac_datf", "15/03/" + year},
                      {"fac_refc", "CMD-77"},
                      {"fac_datc", "10/03/" + year},
                      {"fac_pat", "DUPONT JEAN"},
                      {"fac_mon", "EUR"},
                      {"fac_eur", 100000.0},
                      {"fac_blv", "000000"},
                      {"fac_cpt", "N"},
                      {"fac_rglt", "30"},
                      {"fac_ech", "30/04/" + year},
                      {"fac_rem", 0.0},
                      {"fac_esc", 0.0},
                      {"fac_port", 0.0},
                      {"fac_exo", 0.0},
                      {"fac_acpt", 0.0}};
        // `more` replaces defaults or adds fields.
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        addRow(table, f);
    }

    // A line row; amounts from the quantity, price, discount and VAT rate unless given.
    void line(const QString& table, const QString& year, const QString& number, const QString& row,
              const QVariantMap& more) {
        // line() computes no amounts itself. Priced rows get their figures from article() or
        // unit(), and `more` is merged in as given.
        QVariantMap f{{"fac_aa", year},      {"fac_no", number},    {"fac_lg", row},
                      {"fac_nbl", "000000"}, {"fac_clt", "000123"}, {"fac_cpt", ""}};
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        addRow(table, f);
    }

    static QVariantMap article(const QString& ref, double qte, double px, const QString& tva,
                               double rate, const QVariantMap& more = {}) {
        // The line discount is read from `more`, so passing fac_remx changes the computed amounts.
        const double remx = more.value("fac_remx", 0.0).toDouble();
        // The discount is taken off the unit price, which is rounded to 2 places before the
        // quantity. For example, 40.00 less 10 % is 36.00, and times 3 is 108.00.
        const double ht = text::roundTo(text::roundTo(px - px * remx / 100, 2) * qte, 2);
        // The total with VAT comes from the rounded base: 108.00 at 5.5 % is 113.94.
        QVariantMap f{{"fac_ref", ref},
                      {"fac_li1", "Article " + ref},
                      {"fac_li2", ""},
                      {"fac_imm", ""},
                      {"fac_qte", qte},
                      {"fac_px", px},
                      {"fac_remx", remx},
                      {"fac_ht", ht},
                      {"fac_ttc", text::roundTo(ht + ht * rate / 100, 2)},
                      {"fac_tva", tva},
                      {"fac_tip", "3102204"},
                      {"fac_nho", ""}};
        // Keys in `more` win, but a given fac_ht does not recompute fac_ttc.
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        return f;
    }
    static QVariantMap unit(const QString& imm, const QString& ref, double qte, double px,
                            const QVariantMap& more = {}) {
        // Always VAT code 2 at 20 %. `more` reaches article() and is applied again below, so its
        // keys beat these fixed values too.
        QVariantMap f = article(ref, qte, px, "2", 20, more);
        f["fac_imm"] = imm;
        f["fac_li1"] = "Prothèse " + ref;
        f["fac_li2"] = "Taille 3";
        f["fac_typ"] = "N";
        // The lot is "LOT" and the last four characters of imm.
        f["fac_id1"] = "LOT" + imm.right(4);
        f["fac_id2"] = "";
        f["fac_dpr"] = "2029/01";
        f["fac_nho"] = "CE0123";
        f["fac_tip"] = "31022043102210";
        for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
        return f;
    }

    // A small picture of the program folder ("ent_KA.BMP").
    void picture(const QString& name, int width, int height) {
        // A solid-colour bitmap of the given size in the program folder.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        image.save(dossier.programFolder() + "/" + name, "BMP");
    }

    // Opens `window` as the reprint menu does, types the range, validates it; the options are
    // then on screen.
    QWidget* openRange(const QString& window, const QString& typeDoc, const QString& first,
                       const QString& last) {
        // The document type and the "RED" mode are set before the window loads.
        state.type_doc = typeDoc;
        state.mode_edt = QStringLiteral("RED");
        QWidget* w = windows.load(window);
        // A window that fails to load gives nullptr. After loading, the typing and click results
        // are not checked.
        if (!w) return nullptr;
        showWindow(w);
        type(w, "txtfirstfac", first);
        type(w, "txtlastfac", last);
        click(w, "cmdvalide");
        return w;
    }

    enum class Layout { Standard2, Standard1 };
    // Runs a layout straight on a recording printer, without the window; the recording's text.
    QString runLayout(Layout layout, const QString& typeDoc, const printing::RunOptions& options,
                      printing::RunResult* result = nullptr) {
        QString recorded;
        print::Printer printer(
            std::make_unique<print::RecordingBackend>([&](const QString& t) { recorded += t; }));
        const auto kind = sales::kindFromTypeDoc(typeDoc);
        // A type that kindFromTypeDoc does not know falls back to the invoice tables.
        printing::DocumentSource source(db(),
                                        sales::tablesOf(kind.value_or(sales::DocKind::Invoice)));
        printing::PrintEnvironment env(state);
        state.type_doc = typeDoc;
        std::unique_ptr<printing::DocumentPrinter> engine;
        if (layout == Layout::Standard2)
            engine = std::make_unique<printing::Layout2>(source, printer, env);
        else
            engine = std::make_unique<printing::Layout1>(source, printer, env);
        const printing::RunResult r = engine->run(options);
        if (result) *result = r;
        // Closes the document so the last page reaches `recorded`.
        printer.endDoc();
        return recorded;
    }
    // Only the first and last numbers are set; every other option keeps its default.
    static printing::RunOptions range(const QString& first, const QString& last) {
        printing::RunOptions o;
        o.first = first;
        o.last = last;
        return o;
    }
    db::Record headerRow(const QString& table, const QString& year, const QString& number) {
        // Only the ENT row is read. The table name is put into the SQL text, while the year and
        // number are bound.
        return *db().selectOne(QStringLiteral("SELECT * FROM %1 WHERE fac_aa = ? AND fac_no = ? "
                                              "AND fac_lg = 'ENT'")
                                   .arg(table),
                               {year, number});
    }

    TestDossier dossier;
    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
    sales::DocumentStore store;
};

// The recording made readable for golden files: a row of rule marks on one line
// ("marks 5650 "Arial Narrow" 9: 0 1100 4700 ..."), a run of underscores as "_"x155.
inline QString compactRecording(const QString& recording) {
    // Matches a text line whose only content is "|": group 1 is x, group 2 is y, and group 3 is
    // the font, size and optional B.
    static const QRegularExpression mark(
        QStringLiteral("^text (-?\\d+) (-?\\d+) (\"[^\"]*\" [\\d.]+ (?:B )?)\"\\|\"$"));
    static const QRegularExpression rule(QStringLiteral("\"(_{10,})\""));
    QStringList out;
    QString rowKey;
    // Consecutive marks with the same y and font join one line. For example, "|" at x 0 and 1100
    // on y 5650 become "marks 5650 "Arial Narrow" 9: 0 1100".
    for (QString l : recording.split('\n')) {
        const auto m = mark.match(l);
        if (m.hasMatch()) {
            const QString key = "marks " + m.captured(2) + " " + m.captured(3).trimmed() + ":";
            if (key == rowKey) {
                out.last() += " " + m.captured(1);
            } else {
                out << key + " " + m.captured(1);
                rowKey = key;
            }
            continue;
        }
        // Any other line ends the current row of marks, so marks after it start a new line.
        rowKey.clear();
        // A quoted run of ten or more underscores becomes "_"x and its length. The replacement has
        // no such run, so the loop ends.
        for (auto r = rule.match(l); r.hasMatch(); r = rule.match(l))
            l.replace(r.capturedStart(0), r.capturedLength(0),
                      QStringLiteral("\"_\"x%1").arg(r.capturedLength(1)));
        out << l;
    }
    return out.join('\n');
}

}  // namespace borvex::testing
