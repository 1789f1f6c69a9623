// The sales statistics at size. The regeneration of statd through the rebuild module against a
// raw-SQLite INSERT ... SELECT of the same rows (plain joins, SQLite's round()), same files, same
// run; each side starts on an emptied statd. Prints the times and "regeneration ours/raw: R"
// (goal: at most 2).
//
//   bench_statistics [lines]      (default 10000000 invoice lines, five per document)
//   BORVEX_BENCH_STATISTICS_LINES=200000 bench_statistics      (the same, for a quick run)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "data/install.h"
#include "platform/db/database.h"
#include "reports/statistics_rebuild.h"

using namespace borvex;

namespace {

constexpr int kLinesPerDocument = 5;
constexpr int kArticles = 2000;
constexpr int kClients = 500;

// A dossier whose vente.mdb holds `lines` invoice and credit-note lines of 2024.
struct BenchDossier {
    QTemporaryDir dir;
    QString data;
    QString work;
    qint64 lines = 0;

    QString path(const char* name) const { return data + name; }
    QString tri() const { return work + "tri.mdb"; }
};

void fillDossier(BenchDossier& d) {
    data::InitOptions o;
    o.dataFolder = d.data = d.dir.path() + "/donnees/";
    o.workFolder = d.work = d.dir.path() + "/travail/";
    data::initDossier(o);

    db::Database main = db::Database::openPath(d.path("borvex.mdb"));
    {
        db::Transaction tx(main);
        main.exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5), ('2', 20)");
        main.exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
            "INSERT INTO strarticle (art_ref, art_fam, art_fou, art_crp, art_pam) "
            "SELECT printf('REF%05d', i), printf('%03d', i % 40), printf('%06d', i % 90), "
            "printf('%03d', i % 7), 3 + i % 50 FROM n",
            {kArticles});
        main.exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
            "INSERT INTO strclient (clt_cod, clt_fam, clt_nom, clt_l5) "
            "SELECT printf('%06d', i), printf('%03d', i % 12), printf('CLINIQUE %d', i), "
            "printf('%05d VILLE %d', 1000 + i * 7, i) FROM n",
            {kClients});
        tx.commit();
    }

    db::Database sales = db::Database::openPath(d.path("vente.mdb"));
    sales.exec("PRAGMA synchronous=OFF");
    const qint64 documents = (d.lines + kLinesPerDocument - 1) / kLinesPerDocument;
    db::Transaction tx(sales);
    // A million numbers per year: the documents run over as many years as they need.
    sales.exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
        "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, tri_datf, fac_rem, fac_rep, "
        "fac_mon, fac_eur, fac_chr) "
        "SELECT printf('%04d', 2000 + i / 1000000), printf('%06d', i % 1000000), 'ENT', "
        "printf('%06d', i % ?2), printf('2024%02d%02d', 1 + i % 12, 1 + i % 28), "
        "CASE WHEN i % 4 = 0 THEN 5 ELSE 0 END, printf('%03d', i % 3), 'EUR', 100000, "
        "printf('%03d', i % 9) FROM n",
        {documents, kClients});
    sales.exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
        "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_imm, fac_ref, fac_li1, fac_qte, "
        "fac_pa, fac_px, fac_remx, fac_pv, fac_ht, fac_tva, fac_clt, fac_dep, fac_tar, fac_ttc, "
        "fac_imp) "
        "SELECT printf('%04d', 2000 + i / ?2 / 1000000), printf('%06d', (i / ?2) % 1000000), "
        "printf('%03d', 1 + i % ?2), printf('%08d', 20000000 + i), "
        "printf('REF%05d', i % (?3 + 40)), 'PROTHESE', CASE WHEN i % 20 = 0 THEN -1 ELSE 1 + i % "
        "3 END, 10 + i % 37 * 1.005, 50 + i % 41 * 2.35, 0, 45 + i % 13, 45 + i % 13 * 1.5, "
        "CASE i % 3 WHEN 0 THEN '1' WHEN 1 THEN '2' ELSE '9' END, printf('%06d', (i / ?2) % ?4), "
        "'001', CASE WHEN i % 2 = 0 THEN 'H' ELSE 'T' END, 60.5, '706000000' FROM n",
        {d.lines, kLinesPerDocument, kArticles, kClients});
    tx.commit();
}

// The same rows as the rebuild module writes for the plain rule, in plain SQLite: joins on the
// keys (unique in this dossier), the built-in round(), each amount written out where it is used.
const char* const kRawRegeneration = R"(
INSERT INTO statd (sta_aa, sta_no, sta_lg, sta_imm, sta_ref, sta_li1, sta_li2, sta_id1, sta_id2,
  sta_pvt, sta_typ, sta_ste, sta_dst, sta_dpr, sta_qte, sta_pa, sta_px, sta_remx, sta_pv, sta_ht,
  sta_tva, sta_clt, sta_nho, sta_tip, sta_dep, sta_tar, sta_ttc, sta_nbl, sta_cpt, sta_fimm,
  sta_fref, sta_imp, sta_datf, sta_mon, sta_eur, sta_rep, sta_mac, sta_rem, sta_chr, sta_fam,
  sta_fou, sta_crp, sta_cdf, sta_nom, sta_cp, sta_vil, sta_net, sta_brut, sta_achat, sta_marge,
  sta_pourc)
SELECT l.fac_aa, l.fac_no, l.fac_lg, l.fac_imm, l.fac_ref, l.fac_li1, l.fac_li2, l.fac_id1,
  l.fac_id2, l.fac_pvt, l.fac_typ, l.fac_ste, l.fac_dst, l.fac_dpr, l.fac_qte, l.fac_pa, l.fac_px,
  l.fac_remx, l.fac_pv, l.fac_ht, l.fac_tva, l.fac_clt, l.fac_nho, l.fac_tip, l.fac_dep,
  l.fac_tar, l.fac_ttc, l.fac_no, l.fac_cpt, l.fac_fimm, l.fac_fref,
  IFNULL(l.fac_imp, '000000000'), h.tri_datf, h.fac_mon, h.fac_eur, IFNULL(h.fac_rep, '000'),
  'EUR', h.fac_rem, h.fac_chr, IFNULL(a.art_fam, '000'), IFNULL(a.art_fou, '000000'),
  IFNULL(a.art_crp, '000'), IFNULL(k.clt_fam, '000'), IFNULL(k.clt_nom, ''),
  CASE WHEN k.clt_l5 IS NULL THEN '00000' WHEN length(k.clt_l5) <= 4 THEN k.clt_l5
       ELSE substr(k.clt_l5, 1, 5) END,
  CASE WHEN k.clt_l5 IS NULL OR length(k.clt_l5) <= 4 THEN '' ELSE substr(k.clt_l5, 7) END,
  {NET},
  CASE WHEN l.fac_tar = 'H' THEN round(l.fac_px * l.fac_qte, 2) WHEN l.fac_px = 0 THEN 0
       ELSE round(round(l.fac_px * 100 / (100 + IFNULL(v.par1_tx, 19.6)), 2) * l.fac_qte, 2) END,
  {PURCHASE},
  {MARGIN},
  CASE WHEN {NET} = 0 OR {MARGIN} = 0 THEN 0 ELSE round({MARGIN} / {NET} * 100, 2) END
FROM s.strface h JOIN s.strfacl l ON l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no
     AND l.fac_lg <> '000'
LEFT JOIN b.strarticle a ON a.art_ref = l.fac_ref
LEFT JOIN b.strclient k ON k.clt_cod = h.fac_clt
LEFT JOIN b.strparfac v ON v.par1_cde = l.fac_tva
WHERE h.fac_lg = 'ENT' AND h.tri_datf >= '20240101' AND h.tri_datf <= '20241231'
  AND l.fac_qte <> 0
ORDER BY h.fac_aa, h.fac_no
)";

bool rawExec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "raw SQLite: %s\n", error ? error : "?");
    sqlite3_free(error);
    return false;
}

QString rawRegenerationSql() {
    const QString net =
        QStringLiteral("round(IFNULL(l.fac_ht, 0) * (100 - IFNULL(h.fac_rem, 0)) / 100, 2)");
    const QString purchase = QStringLiteral("round(l.fac_qte * round(IFNULL(l.fac_pa, 0), 2), 2)");
    const QString margin = QStringLiteral("round(%1 - %2, 2)").arg(net, purchase);
    return QString::fromUtf8(kRawRegeneration)
        .replace("{MARGIN}", margin)
        .replace("{PURCHASE}", purchase)
        .replace("{NET}", net);
}

qint64 rawRegeneration(const BenchDossier& d) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(d.tri().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QElapsedTimer t;
    t.start();
    const bool ok = rawExec(db, QStringLiteral("ATTACH '%1' AS s").arg(d.path("vente.mdb"))) &&
                    rawExec(db, QStringLiteral("ATTACH '%1' AS b").arg(d.path("borvex.mdb"))) &&
                    rawExec(db, "BEGIN IMMEDIATE") && rawExec(db, "DELETE FROM statd") &&
                    rawExec(db, rawRegenerationSql()) && rawExec(db, "COMMIT");
    const qint64 ms = t.elapsed();
    sqlite3_close(db);
    return ok ? ms : -1;
}

qint64 ourRegeneration(const BenchDossier& d, int* rows) {
    db::Database tri = db::Database::openPath(d.tri());
    QElapsedTimer t;
    t.start();
    *rows = reports::rebuildStatistics(
        tri, d.path("borvex.mdb"), {{d.data, d.path("vente.mdb"), true}}, {"20240101", "20241231"});
    return t.elapsed();
}

// Each side starts on an emptied statd, emptied outside its time.
void emptyStatd(const BenchDossier& d) {
    db::Database tri = db::Database::openPath(d.tri());
    tri.exec("DELETE FROM statd");
}

void printRatio(const char* what, qint64 oursMs, qint64 rawMs) {
    std::printf("%s ours/raw: %.2f\n", what,
                rawMs > 0 ? static_cast<double>(oursMs) / static_cast<double>(rawMs) : 0.0);
}

qint64 linesAsked(int argc, char** argv) {
    if (argc > 1) return std::atoll(argv[1]);
    const QByteArray env = qgetenv("BORVEX_BENCH_STATISTICS_LINES");
    return env.isEmpty() ? 10000000 : env.toLongLong();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchDossier d;
    d.lines = linesAsked(argc, argv);
    // BORVEX_BENCH_KEEP: the dossier stays, to look at its plans afterwards.
    if (qEnvironmentVariableIsSet("BORVEX_BENCH_KEEP")) {
        d.dir.setAutoRemove(false);
        std::printf("dossier kept in %s\n", qPrintable(d.dir.path()));
    }
    QElapsedTimer t;
    t.start();
    fillDossier(d);
    std::printf("dossier of %lld invoice lines made in %lld ms\n", d.lines, t.elapsed());

    // Regeneration: raw first and last, ours between, so that neither side alone meets the
    // cold file cache; the better raw time counts.
    emptyStatd(d);
    const qint64 rawFirst = rawRegeneration(d);
    emptyStatd(d);
    int rows = 0;
    const qint64 ours = ourRegeneration(d, &rows);
    emptyStatd(d);
    const qint64 rawLast = rawRegeneration(d);
    const qint64 raw = std::min(rawFirst, rawLast);
    std::printf("regeneration of %d rows: ours %lld ms, raw %lld ms (%lld, %lld)\n", rows, ours,
                raw, rawFirst, rawLast);
    printRatio("regeneration", ours, raw);

    // The statistics read the statd just regenerated (raw's rows, the same as ours): their
    // "statistic ours/raw" lines go here, printed with printRatio.
    return 0;
}
