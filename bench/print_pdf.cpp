// Sales documents printed to PDF through the document print engine (the standard layout of
// T_docedt2: range query, documents and lines read, totals computed and stored) against a bare
// QPainter writing the same texts at the same places in the same fonts, in the same run.
// Prints both times and their ratio (goal: at most 2).
//
//   bench_print_pdf [documents]      (default 1000)

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "data/install.h"
#include "platform/print/fonts.h"
#include "platform/print/print_backend.h"
#include "platform/print/printer.h"
#include "platform/print/qprinter_backend.h"
#include "printing/standard_layouts.h"
#include "sales/document_store.h"
#include "shell/app_state.h"

using namespace borvex;

namespace {

// Keeps what is drawn, page by page, for the bare run.
struct Item {
    // The position is in the engine's units. The bare run treats them as twips (1440 per inch) and
    // takes y as the top of the text.
    QPointF at;
    QString text;
    print::FontSpec font;
};
// Reports the A4 page minus the PDF margin on each side, whatever the orientation. It records only
// texts. Lines, boxes, pictures and bars are dropped, so the bare run draws text alone.
class CollectingBackend : public print::PrintBackend {
public:
    QSizeF printableSize(print::Orientation) const override {
        return {print::kA4WidthTwips - 2 * print::kPdfMarginTwips,
                print::kA4HeightTwips - 2 * print::kPdfMarginTwips};
    }
    // Both `beginDocument` and `newPage` open an empty page, so `pages.back()` exists for every
    // text drawn after the document begins.
    void beginDocument(const print::JobInfo&) override { pages.emplace_back(); }
    void newPage(print::Orientation) override { pages.emplace_back(); }
    void endDocument() override {}
    void drawText(QPointF at, const QString& text, const print::FontSpec& font,
                  const QColor&) override {
        pages.back().push_back({at, text, font});
    }
    void drawLine(QPointF, QPointF, const QColor&, int) override {}
    void drawBox(const QRectF&, const QColor&, int, bool) override {}
    void drawPicture(const QRectF&, const QImage&) override {}
    void drawBars(const QRectF&, const std::vector<int>&, double, const QString&) override {}

    std::vector<std::vector<Item>> pages;
};

// Writes `count` invoices, each with six lines, in one transaction. Every third document (d % 3 ==
// 0) carries a discount of 5.
void addDocuments(db::Database& db, int count) {
    db::Transaction tx(db);
    db::Statement header = db.prepareInsert(
        "strface", {"fac_aa", "fac_no", "fac_lg", "fac_clt", "fac_nom", "fac_l1", "fac_l5",
                    "fac_datf", "fac_refc", "fac_pat", "fac_mon", "fac_eur", "fac_blv", "fac_rglt",
                    "fac_ech", "fac_rem", "fac_port"});
    db::Statement line = db.prepareInsert(
        "strfacl", {"fac_aa",  "fac_no",  "fac_lg",   "fac_ref", "fac_imm", "fac_li1", "fac_li2",
                    "fac_qte", "fac_px",  "fac_remx", "fac_ht",  "fac_ttc", "fac_tva", "fac_tip",
                    "fac_typ", "fac_id1", "fac_dpr",  "fac_nho", "fac_nbl", "fac_cpt"});
    for (int d = 1; d <= count; ++d) {
        const QString number = QString("%1").arg(d, 6, 10, QChar('0'));
        header.exec({"2024", number, "ENT", "000123", "CLINIQUE DU PORT", "1 quai Nord",
                     "13000 MARSEILLE", "15/03/2024", "CMD-" + number, "DUPONT JEAN", "EUR",
                     100000.0, "000000", "30", "30/04/2024", d % 3 ? 0.0 : 5.0, 12.0});
        for (int l = 1; l <= 6; ++l) {
            const bool unit = l % 2 == 0;
            line.exec({"2024",
                       number,
                       QString("%1").arg(l, 3, 10, QChar('0')),
                       "REF-" + QString::number(l),
                       unit ? QString("2403%1").arg(l, 4, 10, QChar('0')) : QString(),
                       "Prothèse de hanche taille " + QString::number(l),
                       "Tige fémorale",
                       unit ? 1.0 : 3.0,
                       120.5 * l,
                       0.0,
                       (unit ? 1 : 3) * 120.5 * l,
                       (unit ? 1 : 3) * 120.5 * l * 1.2,
                       "2",
                       "31022043102210",
                       "N",
                       "LOT" + QString::number(l),
                       "2029/01",
                       "CE0123",
                       "000000",
                       ""});
        }
    }
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Called once, before the collecting, engine and bare runs.
    print::installFontSubstitutions();
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;

    QTemporaryDir dir;
    data::InitOptions o;
    o.dataFolder = dir.path() + "/donnees/";
    o.workFolder = dir.path() + "/travail/";
    data::initDossier(o);
    sales::DocumentStore store(o.dataFolder + "vente.mdb", o.dataFolder + "borvex.mdb");
    db::Database& db = store.db();
    // Tax code '2' and payment code '30' match the values the lines and headers use, and client
    // 000123 is the headers' client.
    db.exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5), ('2', 20)");
    db.exec("INSERT INTO strparrgt (cde_rglt, lib_rglt) VALUES ('30', '30 jours net')");
    db.exec(
        "INSERT INTO strclient (clt_cod, clt_nom, clt_nic) VALUES ('000123', 'CLINIQUE', 'FR1')");
    addDocuments(db, count);

    shell::AppState state;
    state.cod_inst = "KG";
    state.pied_doc = "SOCIETE TEST - SAS au capital de 10 000 EUR";
    state.opt_cns = "O";
    printing::RunOptions run;
    // The range covers every document written. For 1000 documents the last is "001000".
    run.first = "000001";
    run.last = QString("%1").arg(count, 6, 10, QChar('0'));
    printing::DocumentSource source(db, sales::tablesOf(sales::DocKind::Invoice));

    // The texts as the engine draws them, for the bare run.
    auto collector = std::make_unique<CollectingBackend>();
    // The raw pointer stays valid while `collecting` lives, because the printer owns the backend.
    CollectingBackend* collected = collector.get();
    print::Printer collecting(std::move(collector));  // owns the collected pages
    {
        printing::PrintEnvironment env(state);
        state.type_doc = "FAC";
        // An untimed pass that only captures the texts the engine draws.
        printing::Layout2(source, collecting, env).run(run);
        collecting.endDoc();
    }
    size_t texts = 0;
    for (const auto& page : collected->pages) texts += page.size();

    // The engine's time covers the range query, reading documents and lines, totals, PDF writing
    // and `endDoc`.
    QElapsedTimer timer;
    timer.start();
    {
        print::Printer printer(
            std::make_unique<print::QPrinterBackend>(QString(), dir.path() + "/ours.pdf"));
        printing::PrintEnvironment env(state);
        state.type_doc = "FAC";
        printing::Layout2(source, printer, env).run(run);
        printer.endDoc();
    }
    const qint64 ours = timer.elapsed();

    timer.restart();
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.path() + "/bare.pdf");
        // Twips divided by 20 give points, the unit of the page layout below.
        const double margin = print::kPdfMarginTwips / 20.0;
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(margin, margin, margin, margin),
                                      QPageLayout::Point));
        QPainter painter(&pdf);
        // Converts twips to device pixels. At 1200 dpi one twip is 0.833 pixel.
        const double scale = pdf.resolution() / 1440.0;
        // Each distinct name, size and bold combination is built once, with its ascent, so the
        // bare run does not rebuild fonts per text.
        std::map<std::tuple<QString, double, bool>, std::pair<QFont, double>> fonts;
        bool first = true;
        for (const auto& page : collected->pages) {
            if (!first) pdf.newPage();
            first = false;
            // The transform is reset on each page before scaling, so the scale is applied exactly
            // once per page.
            painter.resetTransform();
            painter.scale(scale, scale);
            for (const Item& item : page) {
                auto key = std::make_tuple(item.font.name, item.font.size, item.font.bold);
                auto it = fonts.find(key);
                if (it == fonts.end()) {
                    const QFont f = print::twipsFont(item.font);
                    it = fonts.emplace(key, std::make_pair(f, QFontMetricsF(f).ascent())).first;
                }
                painter.setFont(it->second.first);
                // QPainter draws at the baseline, so adding the ascent places the text's top at
                // the engine's y.
                painter.drawText(QPointF(item.at.x(), item.at.y() + it->second.second), item.text);
            }
        }
        painter.end();
    }
    const qint64 bare = timer.elapsed();

    std::printf("documents: %d, pages: %zu, texts: %zu\n", count, collected->pages.size(), texts);
    std::printf("print ours: %lld ms, bare QPainter: %lld ms\n", static_cast<long long>(ours),
                static_cast<long long>(bare));
    // Prints 0 when the bare run took under a millisecond.
    std::printf("print ours/bare time: %.2f\n", bare > 0 ? double(ours) / double(bare) : 0.0);
    return 0;
}
