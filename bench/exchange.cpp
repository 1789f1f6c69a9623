// Delivery-note exchange through the code the windows call (a 998-unit note exported to the work
// table, then integrated: numbering inside the write transaction, one unit, one movement and one
// article update per row) against raw prepared SQLite doing the same reads and writes in the
// same run: the note copied with every column the export writes, the rows checked as typed
// input, the supplier and the archive read, the serials looked for in stock. The articles are
// looked up by their supplier reference (art_rfou).
//
//   bench_exchange [articles] [units]      (default 100000 1000000)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "data/install.h"
#include "exchange/integration.h"
#include "exchange/note_export.h"
#include "platform/db/database.h"
#include "platform/db/query_plan.h"

using namespace borvex;

namespace {

constexpr int kUnits = 998;
constexpr int kRounds = 4;

// Any result other than OK, DONE or ROW prints SQLite's message for the handle with the step's
// label and ends the program with status 1, so a failed raw statement never goes on to be timed.
void check(int rc, sqlite3* h, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
        std::exit(1);
    }
}

// Builds a temporary dossier: the installed data and work folders, ten suppliers, the articles and
// units of borvex.mdb, and one delivery note of kUnits lines in vente.mdb. The directory and every
// file in it are removed with the object.
struct Dossier {
    QTemporaryDir dir;
    QString data, work;
    Dossier(int articles, int units) {
        // Both folder paths end in a slash because the rest of the program appends file names
        // straight onto them, as in d.data + "borvex.mdb".
        data = dir.path() + "/donnees/";
        work = dir.path() + "/travail/";
        data::InitOptions o;
        o.dataFolder = data;
        o.workFolder = work;
        data::initDossier(o);
        db::Database db = db::Database::open(data, "borvex.mdb");
        // One supplier per round: the same note's units come from another sender each time, so
        // their serials are new.
        for (int s = 18; s <= 27; ++s)
            db.exec("INSERT INTO strfournis (fou_cod, fou_nom) VALUES (?, 'IMPLANTS SA')",
                    {QString::number(s).rightJustified(6, '0')});
        // The transaction starts after the suppliers, so only the articles and units share it and
        // are written in one commit.
        db::Transaction tx(db);
        // Every article gets tariff 'H', a stock of 4 and an average price of 10. The raw
        // integration reads art_tar, art_stk and art_pam back as its starting figures.
        db::Statement art = db.prepare(
            "INSERT INTO strarticle (art_ref, art_rfou, art_li1, art_typ, art_tar, art_pv1, "
            "art_stk, art_pam) VALUES (?, ?, 'ARTICLE', 'N', 'H', 100, 4, 10)");
        // Article i has reference A plus seven digits and supplier reference RF plus the same
        // digits, e.g. i = 42 gives A0000042 and RF0000042.
        for (int i = 0; i < articles; ++i)
            art.exec({QString::asprintf("A%07d", i), QString::asprintf("RF%07d", i)});
        db::Statement unit = db.prepare(
            "INSERT INTO strproduit (pro_ann, imm_art, ref_art, tes_vte, fou_imm, pro_pac) "
            "VALUES ('20', ?, ?, 'L', '', 10)");
        // The serial is 10 + i / 120000, then 1 + (i / 10000) % 12, then 1 + i % 9999, so i = 0
        // gives 10010001 and i = 130000 gives 11020014. Each unit points at supplier reference (i
        // * 7) % articles, the value the article look-up by art_rfou searches for.
        for (int i = 0; i < units; ++i)
            unit.exec({QString::asprintf("%02d%02d%04d", 10 + i / 120000, 1 + (i / 10000) % 12,
                                         1 + i % 9999),
                       QString::asprintf("RF%07d", (i * 7) % articles)});
        tx.commit();
        // The note: its units are the first ones of 1001.
        db::Database sales = db::Database::open(data, "vente.mdb");
        db::Transaction stx(sales);
        sales.exec(
            "INSERT INTO strlive (fac_aa, fac_no, fac_lg, fac_mon) "
            "VALUES ('2024', '001234', 'ENT', 'EUR')");
        db::Statement line = sales.prepare(
            "INSERT INTO strlivl (fac_aa, fac_no, fac_lg, fac_imm, fac_ht) "
            "VALUES ('2024', '001234', ?, ?, 13)");
        // The lines run 001 to 998, and line i names 1001 followed by i + 1 on four digits. These
        // are the serials the first 998 units got above (i = 0 to 997 give 10010001 to 10010998).
        for (int i = 0; i < kUnits; ++i)
            line.exec({QString::asprintf("%03d", i + 1), QString::asprintf("1001%04d", i + 1)});
        stx.commit();
    }
};

// Times one exchange through the program's own calls: it empties the work table, exports the note
// into tripro, reads back the columns the integration wants and integrates them into borvex.mdb.
// The connections are opened before the timer starts, and any count other than kUnits ends the
// program with status 2 or 3.
qint64 ours(Dossier& d, int round) {
    db::Database sales = db::Database::open(d.data, "vente.mdb");
    db::Database main = db::Database::open(d.data, "borvex.mdb");
    db::Database work = db::Database::open(d.work, "tripro.mdb");
    QElapsedTimer t;
    t.start();
    exchange::clearExchangeTable(work);
    if (exchange::takeDeliveryNote(sales, main, work, "001234", "KA").rows != kUnits) std::exit(2);
    // The columns the integration of installation KA reads, as raw reads them.
    const QVector<db::Record> rows = work.select(
        "SELECT lot_art, ino_cer, pee_cer, reg_art, pie_art, num_ste, dat_ste, dat_per, pro_vte, "
        "pro_ann, nof_art, pro_mon, fou_imm, fou_ref, imm_art, ref_art, fab_con, fab_cau "
        "FROM tripro ORDER BY rowid");
    // The note date 10/MM/2024 takes the round as its month, and the last field is 17 + round.
    // These are the same date form and supplier numbering raw uses, so rounds 1 to 5 here and 6 to
    // 10 in raw each have a supplier of their own.
    const exchange::IntegrationHeader h{"001234",     QString::asprintf("10/%02d/2024", round),
                                        "01/01/2024", "",
                                        "__/__/____", QString::number(17 + round)};
    const auto r = exchange::integrateUnits(main, rows, h, {d.data, "KA", "", d.data});
    if (!r.ok() || r.created.size() != kUnits) std::exit(3);
    return t.nsecsElapsed();
}

// sqlite3_column_text gives a null pointer for a NULL column, which comes back here as an empty
// QByteArray, so callers compare and concatenate without a check.
QByteArray text(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? QByteArray(p) : QByteArray();
}

// The same work with SQLite's own calls: the note's lines and units copied to tripro; then the
// rows read and checked, the month's highest number, the serials looked for in stock, and per
// row the article, the unit with every column ours writes, its movement and the article update.
qint64 raw(Dossier& d, int round) {
    // One connection on borvex.mdb, with the sales file attached as v and the work file as w, runs
    // both the copy into tripro and the reads of strproduit.
    sqlite3* h = nullptr;
    check(sqlite3_open((d.data + "borvex.mdb").toUtf8().constData(), &h), h, "open");
    // Waits up to ten seconds on a lock held by another connection to these files, instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(h, 10000);
    const QByteArray attach = ("ATTACH DATABASE '" + d.data + "vente.mdb' AS v; ATTACH DATABASE '" +
                               d.work + "tripro.mdb' AS w")
                                  .toUtf8();
    check(sqlite3_exec(h, attach.constData(), nullptr, nullptr, nullptr), h, "attach");
    QElapsedTimer t;
    t.start();
    // The work table emptied on its own, as the window does when it loads, then the note taken.
    check(sqlite3_exec(h, "DELETE FROM w.tripro", nullptr, nullptr, nullptr), h, "clear");
    // BEGIN IMMEDIATE takes the write lock at once, so every tripro insert of the copy lands in
    // one commit.
    check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h, "begin");
    // Every column the export writes: the unit's, then the line's price and the note's currency.
    const QStringList sent = exchange::exportColumns("KA");
    // pro_pac, pro_vte and pro_mon come from the note rather than the unit. The unit query
    // therefore selects the exported columns without them, in the same order, and the bind loop
    // below walks both lists side by side.
    QStringList fromUnit = sent;
    for (const char* c : {"pro_pac", "pro_vte", "pro_mon"}) fromUnit.removeAll(c);
    // The loop fills the column just before pro_vte with 0.0. This pairs with pro_pac being one of
    // the three removed columns, so the export list must carry pro_pac immediately ahead of
    // pro_vte.
    const int price = int(sent.indexOf("pro_vte")), currencyAt = int(sent.indexOf("pro_mon"));
    sqlite3_stmt *header, *lines, *unit, *put;
    // Only the first column, the note's currency, is used. Here the first row of note 001234 by
    // fac_lg is its ENT header.
    sqlite3_prepare_v2(h,
                       "SELECT fac_mon, fac_clt, fac_datf FROM v.strlive WHERE fac_no = '001234' "
                       "ORDER BY fac_lg, rowid LIMIT 1",
                       -1, &header, nullptr);
    if (sqlite3_step(header) != SQLITE_ROW) std::exit(5);
    const QByteArray currency = text(header, 0);
    sqlite3_prepare_v2(h,
                       "SELECT fac_imm, fac_ht, fac_ttc FROM v.strlivl WHERE fac_no = '001234' "
                       "AND fac_lg <> '000' ORDER BY fac_no, fac_lg, rowid",
                       -1, &lines, nullptr);
    const QByteArray unitSql =
        ("SELECT " + fromUnit.join(", ") + " FROM strproduit WHERE imm_art = ? LIMIT 1").toUtf8();
    sqlite3_prepare_v2(h, unitSql.constData(), -1, &unit, nullptr);
    // One placeholder per exported column: with N columns the text is "?" followed by N - 1 copies
    // of ", ?".
    const QByteArray putSql = ("INSERT INTO w.tripro (" + sent.join(", ") + ") VALUES (?" +
                               QString(", ?").repeated(sent.size() - 1) + ")")
                                  .toUtf8();
    sqlite3_prepare_v2(h, putSql.constData(), -1, &put, nullptr);
    while (sqlite3_step(lines) == SQLITE_ROW) {
        const QByteArray imm = text(lines, 0);
        sqlite3_bind_text(unit, 1, imm.constData(), -1, SQLITE_TRANSIENT);
        // A line whose serial has no unit in strproduit writes no tripro row. In this dossier all
        // 998 are found.
        if (sqlite3_step(unit) == SQLITE_ROW) {
            // `from` advances only for columns taken from the unit, which keeps it in step with
            // the unit query's column order.
            for (int c = 0, from = 0; c < sent.size(); ++c) {
                if (c == price - 1)
                    sqlite3_bind_double(put, c + 1, 0.0);
                else if (c == price)
                    sqlite3_bind_double(put, c + 1, sqlite3_column_double(lines, 1));
                else if (c == currencyAt)
                    sqlite3_bind_text(put, c + 1, currency.constData(), -1, SQLITE_TRANSIENT);
                else
                    sqlite3_bind_value(put, c + 1, sqlite3_column_value(unit, from++));
            }
            check(sqlite3_step(put), h, "tripro");
            sqlite3_reset(put);
        }
        // Reset after every line, found or not, so the next bind starts a fresh look-up.
        sqlite3_reset(unit);
    }
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h, "commit");
    for (auto* s : {header, lines, unit, put}) sqlite3_finalize(s);

    // The rows read and checked as typed input: the price a finite amount, the year 19 or 20,
    // the texts within their widths (cut); then the file's serials, twice or already in stock.
    const QByteArray supplier = QByteArray::number(17 + round).rightJustified(6, '0');
    sqlite3_stmt* rows;
    sqlite3_prepare_v2(h,
                       "SELECT lot_art, ino_cer, pee_cer, reg_art, pie_art, num_ste, dat_ste, "
                       "dat_per, pro_vte, pro_ann, nof_art, pro_mon, fou_imm, fou_ref, imm_art, "
                       "ref_art, fab_con, fab_cau FROM w.tripro ORDER BY rowid",
                       -1, &rows, nullptr);
    // Positions in the 18-column select below: the price pro_vte, the year pro_ann, the serial
    // fou_imm, the supplier reference fou_ref, the unit's imm_art and its ref_art.
    constexpr int kRead = 18, kPrice = 8, kYear = 9, kSerial = 12, kRef = 13, kImm = 14,
                  kArtRef = 15;
    // Widths per selected column. A width of 0 leaves the value as read; it is used for pie_art
    // and pro_vte, which are bound as numbers later.
    const int widths[kRead] = {20, 15, 15, 10, 0, 10, 7, 7, 0, 2, 10, 255, 8, 255, 8, 13, 1, 255};
    QVector<QVector<QByteArray>> file;
    QVector<double> prices;
    QSet<QByteArray> serials;
    QByteArray serialList = "[";
    while (sqlite3_step(rows) == SQLITE_ROW) {
        QVector<QByteArray> r(kRead);
        for (int c = 0; c < kRead; ++c) {
            r[c] = text(rows, c);
            if (widths[c] && r[c].size() > widths[c]) r[c].truncate(widths[c]);
        }
        const double price = sqlite3_column_double(rows, kPrice);
        // Any row failing a check ends the program with status 4, as does a repeated serial below.
        if (!std::isfinite(price) || std::abs(price) >= 1e12) std::exit(4);
        if (r[kYear] != "20" && r[kYear] != "19") std::exit(4);
        // Takes the supplier's serial when there is one, otherwise the unit's own number. In this
        // dossier fou_imm is empty, so the serial is imm_art.
        const QByteArray serial = r[kSerial].isEmpty() ? r[kImm] : r[kSerial];
        if (serials.contains(serial)) std::exit(4);
        serials.insert(serial);
        // Builds a JSON array of strings for the json_each look-up, e.g. ["10010001","10010002"]
        // after two rows.
        serialList += (serialList.size() > 1 ? ",\"" : "\"") + serial + '"';
        prices << price;
        file << r;
    }
    serialList += ']';
    sqlite3_finalize(rows);

    // The supplier named, the archive attached for the numbering, as ours does.
    sqlite3_stmt* name;
    sqlite3_prepare_v2(h, "SELECT fou_nom FROM strfournis WHERE fou_cod = ?", -1, &name, nullptr);
    sqlite3_bind_text(name, 1, supplier.constData(), -1, SQLITE_TRANSIENT);
    // A supplier code with no strfournis row stops the run with status 4.
    if (sqlite3_step(name) != SQLITE_ROW) std::exit(4);
    sqlite3_finalize(name);
    // SQLite refuses ATTACH and DETACH inside an open transaction. The archive is therefore
    // attached between the copy's COMMIT and the next BEGIN, and detached only after the
    // integration's COMMIT.
    const QByteArray archive = ("ATTACH DATABASE '" + d.data + "historic.mdb' AS arch").toUtf8();
    check(sqlite3_exec(h, archive.constData(), nullptr, nullptr, nullptr), h, "archive");
    // The numbering reads and the inserts share this write transaction, so no other writer can
    // take the same numbers in between.
    check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h, "begin");
    // Gives the month's number prefix, 2400 + round. Round 6 gives 2406, so this round's units are
    // numbered from 24060001 upward unless a higher number already exists.
    const QByteArray prefix = QByteArray::number(2400 + round);
    sqlite3_stmt *highest, *known, *article, *insert, *move, *update;
    sqlite3_prepare_v2(h,
                       "SELECT imm_art FROM strproduit WHERE imm_art >= ? AND imm_art < ? "
                       "ORDER BY imm_art DESC LIMIT 1",
                       -1, &highest, nullptr);
    sqlite3_bind_text(highest, 1, prefix.constData(), -1, SQLITE_TRANSIENT);
    // The range is compared as text, from the prefix up to the next prefix. For round 6, "2406" <=
    // imm_art < "2407" covers every eight-digit number starting with 2406.
    sqlite3_bind_text(highest, 2, QByteArray::number(prefix.toInt() + 1).constData(), -1,
                      SQLITE_TRANSIENT);
    // With no unit yet in the range, numbering starts at the prefix followed by 0001. Otherwise it
    // continues one past the highest, e.g. 24060998 gives 24060999.
    qint64 next = prefix.toLongLong() * 10000 + 1;
    if (sqlite3_step(highest) == SQLITE_ROW) next = text(highest, 0).toLongLong() + 1;
    sqlite3_stmt* archived;
    sqlite3_prepare_v2(h,
                       "SELECT imm_art FROM arch.strproduit WHERE imm_art >= ? AND imm_art < ? "
                       "ORDER BY imm_art DESC LIMIT 1",
                       -1, &archived, nullptr);
    sqlite3_bind_text(archived, 1, prefix.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(archived, 2, QByteArray::number(prefix.toInt() + 1).constData(), -1,
                      SQLITE_TRANSIENT);
    // The archive's highest number wins when it is higher, so a number already in historic.mdb is
    // not given out again.
    if (sqlite3_step(archived) == SQLITE_ROW) next = qMax(next, text(archived, 0).toLongLong() + 1);
    sqlite3_finalize(archived);
    sqlite3_prepare_v2(h,
                       "SELECT fou_imm FROM strproduit WHERE fou_cde = ? AND fou_imm IN "
                       "(SELECT value FROM json_each(?)) LIMIT 1",
                       -1, &known, nullptr);
    sqlite3_bind_text(known, 1, supplier.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(known, 2, serialList.constData(), -1, SQLITE_TRANSIENT);
    // Any of the file's serials already held for this supplier stops the run with status 4. Each
    // round has its own supplier, so none is found here.
    if (sqlite3_step(known) == SQLITE_ROW) std::exit(4);
    // Fetches the first article carrying this supplier reference, with the columns the new unit
    // copies and the stock and average price the update recomputes.
    sqlite3_prepare_v2(h,
                       "SELECT rowid, art_ref, art_li1, art_tip, art_lpp, art_nho, art_typ, "
                       "art_pv1, art_ttc, art_tar, art_stk, art_pam FROM strarticle "
                       "WHERE art_rfou = ? ORDER BY rowid LIMIT 1",
                       -1, &article, nullptr);
    // Columns taken from neither the file nor the article get the fixed values of a fresh delivery
    // on note 001234: in stock (tes_vte N) at depot 001, with empty sale fields.
    sqlite3_prepare_v2(
        h,
        "INSERT INTO strproduit (imm_art, lot_art, ino_cer, pee_cer, reg_art, pie_art, num_ste, "
        "dat_ste, dat_per, pro_pac, pro_ann, nof_art, pro_mon, dat_cre, mot_pas, fou_imm, "
        "fou_ref, ref_art, pro_li1, pro_tip, pro_lpp, pro_nho, pro_typ, pro_vte, pro_tar, "
        "num_cde, dat_cde, tri_cde, fou_cde, num_liv, dat_liv, tri_liv, dat_dlv, tri_dlv, "
        "num_dep, clt_dep, nom_dep, nbl_dep, tes_vte, num_vte, dat_vte, tri_vte, clt_vte, "
        "ref_vte, reg_pat, reg_clt, reg_dat, fab_con, fab_cau) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '__/__/____', '________', ?, "
        "'001234', ?, ?, '01/01/2024', '20240101', '001', '', '', '', 'N', '', '', '', '', '', "
        "'', '', '', ?, ?)",
        -1, &insert, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO strmouvement (pro_ann, imm_art, mvt_seq, mvt_typ, "
                       "mvt_tab, mvt_aa, mvt_no, mvt_lg, mvt_avant, mvt_apres, mvt_dat) VALUES "
                       "(?, ?, 1, 'ENT', 'strproduit', '2024', '001234', '', '{}', ?, ?)",
                       -1, &move, nullptr);
    sqlite3_prepare_v2(h,
                       "UPDATE strarticle SET art_stk = ?, art_dpa = ?, art_pam = ? "
                       "WHERE rowid = ?",
                       -1, &update, nullptr);
    const QByteArray today = QDate::currentDate().toString("yyyyMMdd").toLatin1();
    // The delivery date in two forms: round 6 gives 10/06/2024 for dat_liv and 20240610 for
    // tri_liv.
    const QByteArray noteDate = QString::asprintf("10/%02d/2024", round).toLatin1();
    const QByteArray noteKey = QString::asprintf("2024%02d10", round).toLatin1();
    // Binds with the array's own length and SQLITE_TRANSIENT, so SQLite copies the text and
    // temporaries such as text(article, c) can be passed.
    const auto bind = [](sqlite3_stmt* s, int at, const QByteArray& v) {
        sqlite3_bind_text(s, at, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    };
    for (qsizetype i = 0; i < file.size(); ++i, ++next) {
        const QVector<QByteArray>& r = file[i];
        const bool serial = !r[kSerial].isEmpty();
        const QByteArray& key = serial ? r[kRef] : r[kArtRef];
        const double price = prices[i];
        bind(article, 1, key);
        // An empty key, or a reference with no article, writes nothing for that row.
        if (!key.isEmpty() && sqlite3_step(article) == SQLITE_ROW) {
            const QByteArray imm = QByteArray::number(next).rightJustified(8, '0');
            // Tariff H takes the sale price from art_pv1 and any other tariff from art_ttc. Every
            // dossier article has tariff H, so pro_vte is 100.
            const bool h_ = text(article, 9) == "H";
            // `at` walks the placeholders in the insert's column order.
            int at = 1;
            bind(insert, at++, imm);
            for (int c : {0, 1, 2, 3}) bind(insert, at++, r[c]);
            sqlite3_bind_double(insert, at++, r[4].toDouble());
            for (int c : {5, 6, 7}) bind(insert, at++, r[c]);
            // The file's amount, read from pro_vte, goes into the unit's pro_pac; the unit's own
            // pro_vte comes from the article below.
            sqlite3_bind_double(insert, at++, price);
            for (int c : {9, 10, 11}) bind(insert, at++, r[c]);
            bind(insert, at++, today);
            bind(insert, at++, serial ? r[kSerial] : r[kImm]);
            bind(insert, at++, serial ? r[kRef] : r[kArtRef]);
            // Article columns 1 to 6, art_ref to art_typ, fill ref_art, pro_li1, pro_tip, pro_lpp,
            // pro_nho and pro_typ.
            for (int c = 1; c <= 6; ++c) bind(insert, at++, text(article, c));
            sqlite3_bind_double(insert, at++, sqlite3_column_double(article, h_ ? 7 : 8));
            bind(insert, at++, text(article, 9));
            bind(insert, at++, supplier);
            bind(insert, at++, noteDate);
            bind(insert, at++, noteKey);
            for (int c : {16, 17}) bind(insert, at++, r[c]);
            check(sqlite3_step(insert), h, "unit");
            sqlite3_reset(insert);
            // Records the unit's state after the entry as a JSON object. The sale price is printed
            // to 17 significant digits, so the double reads back unchanged.
            const QByteArray after =
                QByteArray(
                    "{\"tes_vte\":\"N\",\"num_dep\":\"001\",\"clt_dep\":\"\","
                    "\"nom_dep\":\"\",\"nbl_dep\":\"\",\"num_vte\":\"\","
                    "\"dat_vte\":\"\",\"tri_vte\":\"\",\"clt_vte\":\"\","
                    "\"ref_vte\":\"\",\"pro_vte\":") +
                QByteArray::number(sqlite3_column_double(article, h_ ? 7 : 8), 'g', 17) +
                ",\"reg_pat\":\"\",\"reg_clt\":\"\",\"reg_dat\":\"\"}";
            bind(move, 1, r[kYear]);
            bind(move, 2, imm);
            bind(move, 3, after);
            bind(move, 4, today);
            check(sqlite3_step(move), h, "move");
            sqlite3_reset(move);
            // Adds one unit to stock and recomputes the weighted average purchase price. With
            // stock 4, average 10 and amount 13, n is 5 and the average becomes (4 × 10 + 13) / 5
            // = 10.6.
            const double n = sqlite3_column_double(article, 10) + 1;
            const double m = ((n - 1) * sqlite3_column_double(article, 11) + price) / n;
            sqlite3_bind_double(update, 1, n);
            sqlite3_bind_double(update, 2, price);
            sqlite3_bind_double(update, 3, m);
            sqlite3_bind_int64(update, 4, sqlite3_column_int64(article, 0));
            check(sqlite3_step(update), h, "article");
            sqlite3_reset(update);
        }
        // Reset whether or not a row was found, so the article statement can be rebound for the
        // next row.
        sqlite3_reset(article);
    }
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h, "commit");
    check(sqlite3_exec(h, "DETACH DATABASE arch", nullptr, nullptr, nullptr), h, "detach");
    // The time is taken before the statements are finalized and the connection closed.
    const qint64 ns = t.nsecsElapsed();
    for (auto* s : {highest, known, article, insert, move, update}) sqlite3_finalize(s);
    sqlite3_close(h);
    return ns;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The sizes come from the command line; atoi gives 0 for text that is not a number.
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int units = argc > 2 ? std::atoi(argv[2]) : 1000000;
    // The dossier is built once, before any timing, and both sides work on the same files.
    Dossier d(articles, units);
    {
        db::Database main = db::Database::open(d.data, "borvex.mdb");
        // Prints SQLite's plan for the article look-up by supplier reference, so the output shows
        // whether an index on art_rfou serves it.
        std::printf(
            "article look-up plan: %s\n",
            qPrintable(db::queryPlan(main, "SELECT rowid FROM strarticle WHERE art_rfou = ?",
                                     {QString("RF0000001")})));
    }
    // Months 01 to 05 for ours, 06 to 10 raw, taken in turns; the first round of each side
    // (its first statements, the layouts built once per program) is not counted.
    qint64 o = 0, r = 0;
    for (int round = 0; round < 1 + kRounds; ++round) {
        // ours takes months 1 to 5 and raw takes 6 to 10, so every call has its own number prefix,
        // note date and supplier.
        const qint64 ourRound = ours(d, round + 1), rawRound = raw(d, round + 6);
        if (round == 0) continue;
        o += ourRound;
        r += rawRound;
    }
    std::printf("exchange ours: %.1f ms, raw: %.1f ms (%d units x %d)\n", o / 1e6, r / 1e6, kUnits,
                kRounds);
    // A value above 1 means the program's own path took longer than raw SQLite for the same work.
    std::printf("exchange ours/raw: %.2f\n", double(o) / double(r));
    return 0;
}
