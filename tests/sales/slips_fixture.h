/*
 * Builds a test dossier for transfer slips on top of SalesFixture, then offers helpers that create
 * slip headers and slips, write unit, range and text lines through sales::writeSlipLines with the
 * fixture's `inst`, and read lines and headers back from strbtrl. SlipWindows adds the pieces the
 * sales windows need: an AppState, scripted messages, a window registry, settings and a recording
 * printer, all bound into one AppContext before sales::registerWindows runs. Its static helpers
 * drive a window's BoundGrid children and read T_btrges state. Its destructor unloads every window
 * while the context's members are still alive.
 */
#pragma once
// A dossier for transfer slips: the sales fixture's clients (000123 with consignment depot 123,
// 000456 with depot 456), the depots 001 (main), 123 and 456 with their families, the shipping
// mode COU, a tracked article R1, a text article TXTART, and helpers for slips and their lines.

#include <QVariantMap>

#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/window_registry.h"
#include "sales/T_btrges.h"
#include "sales/register.h"
#include "sales/transfer_slips.h"
#include "sales_fixture.h"
#include "shell/app_context.h"

namespace borvex::testing {

struct SlipsFixture : SalesFixture {
    // `inst` takes the installation code with an empty second field; SlipWindows later sets its
    // `acc` as well.
    explicit SlipsFixture(const QString& installation = QStringLiteral("KA"))
        : inst{installation, QString()} {
        addParam("D", "001", "DEPOT PRINCIPAL", "F01");
        addParam("D", "123", "DEPOT PORT", "F12");
        // Depot 456 is stored with a null family, unlike 001 and 123.
        addParam("D", "456", "DEPOT EST", QVariant());
        addParam("E", "COU", "COURSIER");
        addParam("E", "POS", "LA POSTE");
        addArticle("R1", "O", {{"art_li2", "Seconde ligne R1"}});
        addArticle("R2", "O", {{"art_li2", "Seconde ligne R2"}});
        // The memo holds two lines separated by CRLF.
        addArticle("TXTART", "T", {{"art_memo", "Première ligne\r\nSeconde ligne"}});
        addArticle("NONSUIVI", "K");
    }

    void addParam(const QString& list, const QString& code, const QString& label,
                  const QVariant& family = QVariant()) {
        // A family left at its default is written as a null fam_dep.
        addRow("strparam",
               {{"cod_par", list}, {"num_par", code}, {"lib_par", label}, {"fam_dep", family}});
    }

    sales::SlipHeader header(const QString& client = "000123", const QString& source = "001",
                             const QString& date = "15/03/2024") {
        sales::SlipHeader h;
        h.date = date;
        h.sourceDepot = source;
        h.client = client;
        // The five address lines start empty so that fillSlipFromClient has a full set to fill.
        h.address = QStringList(5, QString());
        // The client must exist in the dossier, because the optional returned by slipClient is
        // dereferenced without a check.
        sales::fillSlipFromClient(h, *sales::slipClient(db(), client), true);
        // Patient, voucher and carrier are set after the client fill, so these values win over
        // anything the fill wrote.
        h.patient = "MARTIN PAULINE-ALEXANDRA";
        h.voucher = "A12";
        h.carrier = "COU";
        return h;
    }
    sales::DocumentKey slip(const QString& client = "000123", const QString& source = "001",
                            const QString& date = "15/03/2024") {
        const sales::SlipSaved saved = sales::createSlip(store, header(client, source, date));
        // A refusal fails the test but does not stop it; the key returned is then whatever the
        // refused SlipSaved holds.
        EXPECT_TRUE(saved.ok()) << saved.refusal.toStdString();
        return saved.key;
    }

    sales::SlipLinesWritten writeUnit(const sales::DocumentKey& key, const QString& imm,
                                      int insertAt = 0) {
        sales::SlipLineEntry e;
        // The reference and first label come from the unit's own strproduit row, so the unit must
        // already exist.
        e.ref = unit(imm).text("ref_art");
        e.label = unit(imm).text("pro_li1");
        e.unit = sales::unitKeyOf(imm);
        e.insertAt = insertAt;
        return sales::writeSlipLines(store, key, e, inst);
    }
    sales::SlipLinesWritten writeRange(const sales::DocumentKey& key, const QString& ref,
                                       const QString& first, const QString& last,
                                       int insertAt = 0) {
        sales::SlipLineEntry e;
        e.ref = ref;
        e.rangeFirst = first;
        e.rangeLast = last;
        e.insertAt = insertAt;
        return sales::writeSlipLines(store, key, e, inst);
    }
    sales::SlipLinesWritten writeText(const sales::DocumentKey& key, const QString& text,
                                      int insertAt = 0) {
        sales::SlipLineEntry e;
        // Text lines carry the reference "TX", with the text itself in the label.
        e.ref = "TX";
        e.label = text;
        e.insertAt = insertAt;
        return sales::writeSlipLines(store, key, e, inst);
    }
    // Units 24030001.. of R1 in depot `depot`, in stock.
    void addUnits(int count, const QString& depot = "001", const QString& ref = "R1",
                  int from = 1) {
        // Codes are "2403" plus the index padded to four digits; for example count 3 and from 1
        // give 24030001, 24030002 and 24030003.
        for (int i = from; i < from + count; ++i)
            addUnit(QString("2403%1").arg(i, 4, 10, QChar('0')), ref, "N", depot);
    }

    // The line codes of a slip in line order ("000" included).
    QStringList lineCodes(const sales::DocumentKey& key) {
        QStringList out;
        // Ordering by rowid after fac_lg keeps duplicate line codes in insertion order, so
        // duplicates stay visible to callers.
        for (const db::Record& r :
             db().select("SELECT fac_lg FROM strbtrl WHERE fac_aa = ? AND fac_no = ? ORDER BY "
                         "fac_lg, rowid",
                         {key.year, key.number}))
            out << r.text("fac_lg");
        return out;
    }
    QVector<db::Record> slipLines(const sales::DocumentKey& key) {
        // The "000" placeholder row is left out here, unlike lineCodes.
        return db().select(
            "SELECT * FROM strbtrl WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000' ORDER BY "
            "fac_lg",
            {key.year, key.number});
    }
    db::Record slipHeaderRow(const sales::DocumentKey& key) {
        // The slip must exist, because the optional is dereferenced directly.
        return *sales::slipHeaderRowOf(db(), key);
    }

    sales::SlipInstallation inst;
};

// The slips dossier with the program-wide context of a log-in, scripted message boxes, the
// recording printer and the sales windows registered.
struct SlipWindows : SlipsFixture {
    // An empty access code goes both into the program state and into the slip installation's
    // `acc`.
    explicit SlipWindows(const QString& installation = QStringLiteral("KA"),
                         const QString& access = QString())
        : SlipsFixture(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        // The state is filled in before registerWindows runs, so the registration sees these
        // folders and codes.
        state.rep_prg = dossier.programFolder();
        state.rep_don = dossier.dataFolder();
        state.rep_tri = dossier.workFolder();
        state.rep_uti = dossier.dataFolder();
        state.cod_inst = installation;
        state.cod_acc = access;
        state.nom_soc = QStringLiteral("SOCIETE TEST");
        state.pied_doc = QStringLiteral("SOCIETE TEST - pied de page");
        state.type_doc = QStringLiteral("BTR");
        inst.acc = access;
        // Recording mode is switched on before any window can print.
        print.setRecording(true);
        sales::registerWindows(ctx);
    }
    ~SlipWindows() {
        // Windows are unloaded in the destructor body, before the members they use are destroyed,
        // and settle() then runs the events this causes.
        windows.unloadAll();
        settle();
    }

    QWidget* open(const QString& name = QStringLiteral("T_btrges")) {
        QWidget* w = windows.open(name);
        // open may return null; only a non-null window is shown.
        if (w) showWindow(w);
        return w;
    }
    // A double click on a row of a grid of `w`.
    static void pick(QWidget* w, const QString& grid, int row) {
        auto* g = child<ui::BoundGrid>(w, grid);
        // The signal is emitted on column 1 of the chosen row, and settle() lets the handlers run
        // before the caller checks the result.
        emit g->doubleClicked(g->queryModel()->index(row, 1));
        settle();
    }
    static int rows(QWidget* w, const QString& grid) {
        auto* g = child<ui::BoundGrid>(w, grid);
        // A grid with no model yet counts as zero rows.
        return g->queryModel() ? g->queryModel()->totalCount() : 0;
    }
    static bool shown(QWidget* w, const QString& name) {
        // The named child must exist, because its pointer is used without a check.
        return child<QWidget>(w, name)->isVisible();
    }
    static QString modeTrancheOf(QWidget* w) {
        // The window must be a T_btrges, because the static_cast does no type check.
        return static_cast<sales::T_btrges*>(w)->modeTranche();
    }
    static QString windowModBon(QWidget* w) { return static_cast<sales::T_btrges*>(w)->modBon(); }

    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

}  // namespace borvex::testing
