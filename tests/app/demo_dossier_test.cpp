// The demo dossier built in a temporary folder, as scripts/start.sh builds it: what it holds,
// and that it obeys the rules a real dossier obeys (every unit where its movements put it, the
// tracked stock equal to the units in stock, documents numbered once, printed totals stored).
#include "app/demo_dossier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>

#include "data/install.h"
#include "data/layouts.h"
#include "data/row_fit.h"
#include "data/unit_movements.h"
#include "exchange/exchange_files.h"
#include "exchange/integration.h"
#include "exchange/note_export.h"
#include "exchange/received_file.h"
#include "fixtures/qt_printers.h"
#include "fixtures/ui_harness.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/os/path_file.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/text/dates.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "printing/invoice_extract.h"
#include "reports/commissions.h"
#include "sales/document_store.h"
#include "sales/note_integration.h"
#include "shell/app_context.h"
#include "shell/startup.h"
#include "stock/T_proges.h"

namespace borvex {
namespace {

struct Demo {
    Demo() {
        o.programFolder = dir.path() + "/programme";
        o.dataFolder = dir.path() + "/donnees/";
        o.workFolder = dir.path() + "/travail/";
        // Its dates run back from this day.
        const text::ScopedToday today(QDate(2025, 3, 20));
        report = app::buildDemoDossier(o);
        main = db::Database::open(o.dataFolder, "borvex.mdb");
        sales = db::Database::open(o.dataFolder, "vente.mdb");
    }
    int count(db::Database& db, const QString& sql, const QVariantList& params = {}) {
        return db.scalar(sql, params).toInt();
    }

    QTemporaryDir dir;
    app::DemoOptions o;
    QStringList report;
    db::Database main;
    db::Database sales;
};

// The program-wide state the application reads at start-up on the demo, and the services a
// window of it is opened with (scripted message boxes, recorded prints).
struct DemoRun {
    explicit DemoRun(const Demo& d) : settings(d.o.programFolder), print(d.dir.path() + "/pdf") {
        print.setRecording(true);
        shell::Startup startup(state);
        startup.begin(d.o.programFolder);
        startup.readProfile();
    }
    ~DemoRun() {
        windows.unloadAll();
        testing::settle();
    }

    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx{state, messages, windows, settings, print};
};

// Built once for the suite: every test of it reads the same dossier.
class DemoDossier : public ::testing::Test {
protected:
    static void SetUpTestSuite() { built_ = std::make_unique<Demo>(); }
    static void TearDownTestSuite() { built_.reset(); }
    static Demo& demo() { return *built_; }

private:
    static inline std::unique_ptr<Demo> built_;
};

TEST_F(DemoDossier, HoldsASmallBusiness) {
    Demo& d = demo();
    ASSERT_TRUE(d.report.last().startsWith("dossier de démonstration prêt"))
        << d.report.join('\n').toStdString();
    struct Case {
        const char* what;
        db::Database* db;
        const char* sql;
        int expected;
    } cases[] = {
        {"suppliers", &d.main, "SELECT COUNT(*) FROM strfournis", 2},
        {"clients", &d.main, "SELECT COUNT(*) FROM strclient", 3},
        {"clients with a consignment depot", &d.main,
         "SELECT COUNT(*) FROM strclient c JOIN strparam p ON p.cod_par = 'D' AND "
         "p.num_par = c.clt_dep",
         3},
        {"articles", &d.main, "SELECT COUNT(*) FROM strarticle", 12},
        {"tracked articles with a reimbursement code", &d.main,
         "SELECT COUNT(*) FROM strarticle WHERE art_aig = 'O' AND (art_lpp <> '' OR art_tip <> '')",
         8},
        {"units", &d.main, "SELECT COUNT(*) FROM strproduit", 54},
        {"delivery months (Oct. to Feb.)", &d.main,
         "SELECT COUNT(DISTINCT substr(imm_art, 1, 4)) FROM strproduit", 4},
        {"units still at a clinic", &d.main,
         "SELECT COUNT(*) FROM strproduit WHERE tes_vte = 'N' AND num_dep <> '001'", 10},
        {"euro", &d.main, "SELECT COUNT(*) FROM strmonnaie WHERE mon_cle = 'EUR' AND mon_euro = 1",
         1},
        {"profile for consignment", &d.main,
         "SELECT COUNT(*) FROM strspecif WHERE spe_cod = 'KA' AND spe_btl = 'O' AND spe_mon = "
         "'EUR'",
         1},
        {"slips", &d.sales, "SELECT COUNT(*) FROM strbtre WHERE fac_lg = 'ENT'", 4},
        {"delivery notes", &d.sales, "SELECT COUNT(*) FROM strlive WHERE fac_lg = 'ENT'", 6},
        {"notes invoiced", &d.sales,
         "SELECT COUNT(*) FROM strlive WHERE fac_lg = 'ENT' AND fac_cpt = 'T'", 4},
        {"invoices and credit note", &d.sales, "SELECT COUNT(*) FROM strface WHERE fac_lg = 'ENT'",
         5},
        {"notes integrated", &d.sales, "SELECT COUNT(*) FROM strface WHERE fac_lg LIKE 'F%'", 4},
        {"credit note", &d.sales,
         "SELECT COUNT(*) FROM strface WHERE fac_lg = 'ENT' AND fac_ht < 0", 1},
        {"documents without stored totals", &d.sales,
         "SELECT (SELECT COUNT(*) FROM strlive WHERE fac_lg = 'ENT' AND fac_ttc IS NULL) + "
         "(SELECT COUNT(*) FROM strface WHERE fac_lg = 'ENT' AND fac_ttc IS NULL)",
         0},
        {"documents not in euros", &d.sales,
         "SELECT COUNT(*) FROM strface WHERE fac_lg = 'ENT' AND (fac_mon <> 'EUR' OR fac_eur <> "
         "100000)",
         0},
    };
    for (const Case& c : cases) EXPECT_EQ(d.count(*c.db, c.sql), c.expected) << c.what;

    db::Database proformas = db::Database::open(d.o.dataFolder, "proforma.mdb");
    EXPECT_EQ(d.count(proformas, "SELECT COUNT(*) FROM strfacl WHERE fac_lg <> '000'"), 3);
    // Two notes left to invoice, at two of the clinics.
    sales::DocumentStore store(d.o.dataFolder + "vente.mdb", d.o.dataFolder + "borvex.mdb");
    EXPECT_EQ(sales::openDeliveryNotes(store.db(), "000001").size(), 1);
    EXPECT_EQ(sales::openDeliveryNotes(store.db(), "000002").size(), 1);
    EXPECT_EQ(sales::openDeliveryNotes(store.db(), "000003").size(), 0);
    // Every printed document has its PDF.
    const QFileInfoList pdfs =
        QDir(d.o.programFolder + "/pdf").entryInfoList({"*.pdf"}, QDir::Files);
    EXPECT_EQ(pdfs.size(), 12);
    for (const QFileInfo& pdf : pdfs) EXPECT_GT(pdf.size(), 1000) << pdf.fileName().toStdString();
}

bool same(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
    return a.toString() == b.toString();
}

// The traceability rule: replaying a unit's movements gives its state, depot and documents, and
// the line of its latest movement names it.
TEST_F(DemoDossier, NamesAnExchangeFolderForTheDeliveryNotes) {
    Demo& d = demo();
    const std::optional<QString> folder = os::readPathFile(d.o.programFolder, "CHEMIN.DK");
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(QFileInfo(*folder).isDir()) << folder->toStdString();
}

// A text longer than its column is stored cut (as a box cuts what is typed), and prints cut: every
// text of the demo fits its column. A stored value that fills its column and begins a longer
// text of the demo's sources is one that was cut.
TEST_F(DemoDossier, StoresEveryTextWhole) {
    Demo& d = demo();
    QString sources;
    const QDir app(qEnvironmentVariable("BORVEX_SOURCE_DIR") + "/src/app");
    for (const QFileInfo& f : app.entryInfoList({"demo_*.cpp"}, QDir::Files)) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
        sources += QString::fromUtf8(file.readAll());
    }
    ASSERT_FALSE(sources.isEmpty());
    auto folderOf = [&d](db::Folder f) {
        switch (f) {
            case db::Folder::Program:
                return d.o.programFolder + "/";
            case db::Folder::Work:
                return d.o.workFolder;
            default:
                return d.o.dataFolder;  // KA without a user: sales and user files too
        }
    };
    int checked = 0;
    for (const db::DatabaseDef& file : data::allDatabases()) {
        const QString path = folderOf(file.folder) + file.fileName;
        if (!QFileInfo::exists(path)) continue;
        db::Database db = db::Database::openPath(path);
        for (const db::TableDef& table : file.tables) {
            if (!db.tableExists(table.name)) continue;
            for (const db::ColumnDef& column : table.columns) {
                if (column.type != db::ColumnType::Text || column.width == 0) continue;
                ++checked;
                const QString where = file.fileName + " " + table.name + "." + column.name;
                // Flags and numbered codes are not texts; a unit's depot name is its clinic's
                // name cut to the column, by rule.
                auto mayBeCut = [&](const QString& v) {
                    return column.width > 3 &&
                           table.name + "." + column.name != "strproduit.nom_dep" &&
                           !std::all_of(v.begin(), v.end(), [](QChar ch) { return ch.isDigit(); });
                };
                for (const db::Record& r :
                     db.select(QString("SELECT DISTINCT %1 AS v FROM %2 WHERE length(%1) >= ?")
                                   .arg(db::Database::quoted(column.name),
                                        db::Database::quoted(table.name)),
                               {column.width})) {
                    const QString v = r.text("v");
                    EXPECT_LE(v.size(), column.width)
                        << where.toStdString() << ": " << v.toStdString();
                    if (!mayBeCut(v)) continue;
                    EXPECT_FALSE(sources.contains('"' + v) && !sources.contains('"' + v + '"'))
                        << where.toStdString() << " (" << column.width
                        << ") holds a demo text cut: " << v.toStdString();
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
}

// A credit note carries the patient, surgeon and order of the invoice that sold what it takes
// back: the statistics by surgeon or patient never show a credit alone.
TEST_F(DemoDossier, CreditsCarryWhatTheirInvoiceCarries) {
    Demo& d = demo();
    int credited = 0;
    for (const db::Record& r : d.sales.select(
             "SELECT c.fac_no AS credit, i.fac_no AS invoice, c.fac_pat AS cpat, i.fac_pat AS "
             "ipat, c.fac_chr AS cchr, i.fac_chr AS ichr, c.fac_refc AS cref, i.fac_refc AS iref "
             "FROM strface c JOIN strfacl cl ON cl.fac_aa = c.fac_aa AND cl.fac_no = c.fac_no "
             "AND cl.fac_imm <> '' JOIN strfacl il ON il.fac_imm = cl.fac_imm AND il.fac_ht > 0 "
             "JOIN strface i ON i.fac_aa = il.fac_aa AND i.fac_no = il.fac_no AND i.fac_lg = "
             "'ENT' WHERE c.fac_lg = 'ENT' AND c.fac_ht < 0")) {
        ++credited;
        SCOPED_TRACE("avoir " + r.text("credit").toStdString() + ", facture " +
                     r.text("invoice").toStdString());
        EXPECT_EQ(r.text("cchr"), r.text("ichr"));
        EXPECT_EQ(r.text("cpat"), r.text("ipat"));
        EXPECT_EQ(r.text("cref"), r.text("iref"));
    }
    EXPECT_EQ(credited, 1);
}

// Each representative has a rate: the commission statement of the demo's sales pays each one.
TEST_F(DemoDossier, CommissionStatementsShowWhatIsOwed) {
    Demo& d = demo();
    DemoRun run(d);
    db::Database tri = db::Database::open(run.state.rep_tri, "tri.mdb");
    ASSERT_GT(reports::rebuildCommissionStatistics(tri, run.state, "20240101", "20251231"), 0);
    auto printer = run.print.createPrinter("Commissions");
    reports::printCommissions(*printer, reports::selectCommissionRows(tri, "000", "999"), d.main,
                              "01/01/2024", "31/12/2025");
    // The texts drawn, in order: each "NET A PAYER : " is followed by its amount.
    QStringList texts;
    for (const QString& line : run.print.lastRecording().split('\n'))
        if (line.startsWith("text ") && line.endsWith('"'))
            texts << line.left(line.size() - 1).section('"', -1);
    QStringList owed;
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == "NET A PAYER : ") owed << texts[i + 1];
    ASSERT_EQ(owed.size(), 2) << texts.join('|').toStdString();  // R01 and R02
    for (const QString& amount : owed) {
        bool ok = false;
        EXPECT_GT(QString(amount).remove(' ').toDouble(&ok), 0) << amount.toStdString();
        EXPECT_TRUE(ok) << amount.toStdString();
    }
}

// The invoice extract prints the installation's town before its date.
TEST_F(DemoDossier, GivesTheInvoiceExtractItsTown) {
    os::Settings settings(demo().o.programFolder);
    EXPECT_EQ(printing::placePrefix("KA", settings), "MONTPELLIER le, ");
}

TEST_F(DemoDossier, EveryUnitAgreesWithItsMovements) {
    Demo& d = demo();
    d.main.exec("ATTACH DATABASE ? AS vente", {d.o.dataFolder + "vente.mdb"});
    int moved = 0;
    for (const db::Record& u : d.main.select("SELECT * FROM strproduit ORDER BY rowid")) {
        const QString imm = u.text("imm_art");
        SCOPED_TRACE(imm.toStdString());
        const QVector<data::StoredMovement> moves =
            data::unitMovements(d.main, u.text("pro_ann"), imm);
        ASSERT_FALSE(moves.isEmpty());
        EXPECT_EQ(moves.first().place.kind, data::kEntryMovement);
        db::Record replay;
        for (const data::StoredMovement& m : moves)
            for (int i = 0; i < m.after.size(); ++i)
                replay.set(m.after.names()[i], m.after.value(i));
        for (int i = 0; i < replay.size(); ++i)
            EXPECT_TRUE(same(replay.value(i), u.value(replay.names()[i])))
                << replay.names()[i].toStdString() << " is "
                << u.text(replay.names()[i]).toStdString() << ", its movements say "
                << replay.value(i).toString().toStdString();
        const data::MovementPlace& last = moves.last().place;
        if (last.kind == data::kEntryMovement) continue;
        ++moved;
        EXPECT_TRUE(
            d.main
                .scalar(QString("SELECT 1 FROM vente.%1 WHERE fac_aa = ? AND fac_no = ? AND "
                                "fac_lg = ? AND fac_imm = ?")
                            .arg(last.table),
                        {last.year, last.number, last.line, imm})
                .isValid())
            << "latest movement " << last.table.toStdString() << " " << last.number.toStdString();
    }
    d.main.exec("DETACH DATABASE vente");
    EXPECT_GT(moved, 20);
    // The tracked stock of each article is its units in stock.
    for (const db::Record& a : d.main.select(
             "SELECT art_ref, art_stk, (SELECT COUNT(*) FROM strproduit p WHERE p.ref_art = "
             "a.art_ref AND p.tes_vte = 'N') AS units FROM strarticle a WHERE art_aig = 'O'"))
        EXPECT_EQ(a.number("art_stk"), a.number("units")) << a.text("art_ref").toStdString();
}

// The note the implant supplier sent, integrated as README says: six units of the hip articles
// into the main depot, found by the supplier reference their articles hold, each keeping the
// maker's serial.
TEST(DemoDossierExchange, IntegratesTheSuppliersNote) {
    Demo d;
    const QString file =
        exchange::readExchangeFolder(d.o.programFolder) + exchange::exchangeFileName("025930");
    const exchange::ReceivedFile received = exchange::readReceivedFile(file);
    ASSERT_TRUE(received.ok()) << received.error.toStdString();
    ASSERT_EQ(received.rows.size(), 6);
    for (const db::Record& row : received.rows) {
        for (const QString& column : row.names()) {
            if (const int width = data::layoutWidth("strproduit", column)) {
                EXPECT_LE(row.text(column).size(), width) << column.toStdString();
            }
        }
    }

    const text::ScopedToday today(QDate(2025, 3, 20));
    exchange::IntegrationHeader h =
        exchange::presetHeader(received.rows.first(), "KA", exchange::IntegrationHeader{});
    EXPECT_EQ(h.txtnumvte, "025930");
    EXPECT_EQ(h.Mskdatvte, "18/03/2025");
    h.mskdatdlv = h.Mskdatvte;
    h.txtfournis = "1";  // ORTHOMEDIC FRANCE
    struct Stock {
        const char* ref;
        double before;
    } stock[] = {{"HAN-TIG-C12", 0}, {"HAN-COT-DM52", 0}, {"HAN-TET-C28", 0}};
    for (Stock& s : stock)
        s.before =
            d.main.scalar("SELECT art_stk FROM strarticle WHERE art_ref = ?", {s.ref}).toDouble();
    const int unitsBefore = d.count(d.main, "SELECT COUNT(*) FROM strproduit");

    const exchange::IntegrationResult r = exchange::integrateUnits(
        d.main, received.rows, h, {d.o.dataFolder, "KA", "", d.o.dataFolder});
    ASSERT_TRUE(r.ok()) << r.refusal->message.toStdString();
    EXPECT_EQ(r.supplierName, "ORTHOMEDIC FRANCE");
    EXPECT_TRUE(r.unknownReferences.isEmpty()) << r.unknownReferences.join('\n').toStdString();
    EXPECT_EQ(r.created.size(), 6);
    EXPECT_EQ(d.count(d.main, "SELECT COUNT(*) FROM strproduit"), unitsBefore + 6);
    for (const Stock& s : stock) {
        EXPECT_EQ(
            d.main.scalar("SELECT art_stk FROM strarticle WHERE art_ref = ?", {s.ref}).toDouble(),
            s.before + 2)
            << s.ref;
        EXPECT_EQ(d.count(d.main,
                          "SELECT COUNT(*) FROM strproduit WHERE ref_art = ? AND num_liv = "
                          "'025930' AND num_dep = '001' AND tes_vte = 'N' AND fou_imm <> '' AND "
                          "fou_ref = (SELECT art_rfou FROM strarticle WHERE art_ref = ?)",
                          {s.ref, s.ref}),
                  2)
            << s.ref;
    }
    // Bought at the note's prices: two of each at 612.00, 705.00 and 214.50.
    EXPECT_DOUBLE_EQ(
        d.main.scalar("SELECT SUM(pro_pac) FROM strproduit WHERE num_liv = '025930'").toDouble(),
        3063.0);
    EXPECT_EQ(d.count(d.main,
                      "SELECT COUNT(DISTINCT fou_imm) FROM strproduit WHERE num_liv = "
                      "'025930'"),
              6);

    // Sterilised 62 days before the day the demo was made, expiring five years on: the unit
    // window shows each month as it shows those it stored itself.
    EXPECT_EQ(d.count(d.main,
                      "SELECT COUNT(*) FROM strproduit WHERE num_liv = '025930' AND dat_ste = "
                      "'2025/01' AND dat_per = '2030/01'"),
              6);
    DemoRun run(d);
    for (const QString& imm : r.created) {
        SCOPED_TRACE(imm.toStdString());
        run.state.imm_visu = imm;
        stock::T_proges window(run.ctx);
        ASSERT_FALSE(window.loadFailed());
        testing::showWindow(&window);
        ASSERT_EQ(window.cle_produit(), "20" + imm);
        EXPECT_TRUE(testing::child<QWidget>(&window, "Frame6")->isVisible());
        EXPECT_EQ(testing::textOf(&window, "Lbldatste"), "01/2025");
        EXPECT_EQ(testing::textOf(&window, "Lbldatper"), "01/2030");
    }
}

TEST(DemoDossierFolder, RefusesAFolderThatHoldsADossier) {
    QTemporaryDir dir;
    data::InitOptions real;
    real.programFolder = dir.path() + "/p";
    real.dataFolder = dir.path() + "/d";
    real.workFolder = dir.path() + "/w";
    real.company = QStringLiteral("CLIENT REEL");
    data::initDossier(real);
    app::DemoOptions o{dir.path() + "/p2", dir.path() + "/d", dir.path() + "/w"};
    EXPECT_THROW(app::buildDemoDossier(o), db::DbError);
    db::Database main = db::Database::open(dir.path() + "/d/", "borvex.mdb");
    EXPECT_EQ(main.scalar("SELECT spe_nom FROM strspecif").toString(), "CLIENT REEL");
    EXPECT_EQ(main.scalar("SELECT COUNT(*) FROM strarticle").toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/p2/CHEMIN.QH"));
}

}  // namespace
}  // namespace borvex
