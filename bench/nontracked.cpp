// Non-tracked articles at size: the stock movement reports of 100,000 movements (each line with
// its article's designation), and the invoice window's document cursor over 100,000 documents.
// Prints the time of each report and of the cursor's opening, last document and search.
//
//   bench_nontracked [movements] [documents]      (defaults 100000 and 100000)

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "data/install.h"
#include "nontracked/movements_report.h"
#include "nontracked/nontracked_documents.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/print/recording_backend.h"

using namespace borvex;

int main(int argc, char** argv) {
    // The offscreen platform is set only when none is given, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the report measures its right-aligned figures
    const int movements = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int documents = argc > 2 ? std::atoi(argv[2]) : 100000;

    QTemporaryDir dir;
    data::InitOptions o;
    // The trailing slash lets file names such as "borvex.mdb" be appended directly.
    o.dataFolder = dir.path() + "/donnees/";
    o.workFolder = dir.path() + "/travail/";
    data::initDossier(o);
    db::Database db = db::Database::openPath(o.dataFolder + "borvex.mdb");
    // Articles run from REF00000 to REF01999, all of genre "K".
    constexpr int kArticles = 2000;
    {
        // Articles and movements are written in one transaction.
        db::Transaction tx(db);
        db::Statement article = db.prepareInsert("strarticle", {"art_ref", "art_li1", "art_aig"});
        for (int a = 0; a < kArticles; ++a)
            article.exec(
                {QString::asprintf("REF%05d", a), QString::asprintf("Article %d", a), "K"});
        db::Statement m = db.prepareInsert("strmvtstk", {"ref_stk", "dat_stk", "tri_stk", "eta_stk",
                                                         "qte_stk", "pri_stk", "com_stk"});
        const char* kinds[] = {"E", "S", "I"};
        // The day cycles from 1 to 28, and the month advances every 28 movements. For i = 100 that
        // gives day 17 and month 4, so "17/04/2024" with sort key "20240417".
        for (int i = 0; i < movements; ++i) {
            const int day = 1 + i % 28, month = 1 + (i / 28) % 12;
            // One reference in 50 has no article: "Référence Inconnue".
            m.exec({QString::asprintf(i % 50 ? "REF%05d" : "GONE%05d", i % kArticles),
                    QString::asprintf("%02d/%02d/2024", day, month),
                    QString::asprintf("2024%02d%02d", month, day), kinds[i % 3], 1 + i % 7,
                    0.5 + i % 100, "mouvement " + QString::number(i)});
        }
        tx.commit();
    }

    // An empty selection, reused for all four layouts.
    const stock::movements::MovementQuery all = stock::movements::selectionQuery({});
    const struct {
        stock::movements::ReportLayout layout;
        const char* name;
    } layouts[] = {
        {stock::movements::ReportLayout::QuantityByReference, "Cumul quantité par référence"},
        {stock::movements::ReportLayout::QuantityGlobal, "Cumul quantité global"},
        {stock::movements::ReportLayout::ValuedByReference, "Cumul valorisé par référence"},
        {stock::movements::ReportLayout::ValuedGlobal, "Cumul valorisé global"},
    };
    std::printf("movements                     %d over %d references\n", movements, kArticles);
    for (const auto& l : layouts) {
        // The page count comes from the recorded document text by counting "\npage " occurrences.
        // The printer's scope closes before the time is read, so its end-of-life work is timed and
        // `pages` is read afterwards.
        int pages = 0;
        QElapsedTimer timer;
        timer.start();
        {
            print::Printer p(std::make_unique<print::RecordingBackend>(
                [&](const QString& doc) { pages = int(doc.count(QStringLiteral("\npage "))); }));
            stock::movements::printReport(p, db, all, l.layout);
        }
        std::printf("%-30s%7.0f ms, %d pages\n", l.name, timer.nsecsElapsed() / 1e6, pages);
    }

    // The invoice window's documents.
    db::Database veldanor = db::Database::openPath(o.dataFolder + "veldanor.mdb");
    {
        // Headers only, numbered 000001 upward. They cycle over 500 clients and carry fac_ht
        // values of i % 1000.
        db::Transaction tx(veldanor);
        db::Statement h =
            veldanor.prepareInsert("strface", {"fac_aa", "fac_no", "fac_lg", "fac_clt", "fac_ht"});
        for (int i = 1; i <= documents; ++i)
            h.exec({"2024", QString::asprintf("%06d", i), "ENT",
                    QString::asprintf("%06d", 1 + i % 500), i % 1000});
        tx.commit();
    }
    QElapsedTimer timer;
    timer.start();
    // Opening, moving to the last document and searching are each timed on their own by restarting
    // the same timer.
    db::Cursor cursor(veldanor, stock::nontracked::documentsQuery());
    const double openMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    cursor.moveLast();
    const double lastMs = timer.nsecsElapsed() / 1e6;
    const QString last = cursor.text("fac_no");
    timer.restart();
    // The exit status is 1 when this search finds nothing, so the benchmark's result depends on
    // it.
    const bool found = cursor.findFirst("fac_no = ?", {stock::nontracked::documentNumber("50000")});
    const double findMs = timer.nsecsElapsed() / 1e6;
    std::printf("documents                     %d\n", cursor.count());
    std::printf("cursor opened                 %.1f ms\n", openMs);
    std::printf("last document                 %.2f ms (%s)\n", lastMs, qPrintable(last));
    std::printf("search by number              %.2f ms (%s)\n", findMs, found ? "found" : "none");
    return found ? 0 : 1;
}
