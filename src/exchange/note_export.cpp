/*
 * Builds the rows of the exchange table tripro from delivery notes. takeDeliveryNote reads a
 * note's header and lines from the sales database, looks up each line's unit in strproduit, and
 * hands unit and line to exportRow, which lays them out in the order exportColumns gives.
 * exportColumns and copiedUnitColumns are built from the same constant lists, so the unit query,
 * the insert statement and each built row agree. Both lists grow by the three installation fields
 * for the same four installations.
 */
#include "exchange/note_export.h"

#include <optional>

#include "exchange/received_file.h"
#include "platform/text/codes.h"
#include "sales/document_kind.h"

namespace borvex::exchange {

namespace {

// The match is exact, so "kj" or " KJ" does not count.
bool sendsInstallationFields(const QString& inst) {
    return inst == QLatin1String("KJ") || inst == QLatin1String("KB") ||
           inst == QLatin1String("KF") || inst == QLatin1String("KD");
}

// 29 columns sent before the pro_pac/pro_vte pair; lot_art sits at index 11, which exportRow
// rewrites.
const QStringList kCopiedFirst{"imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "fou_cde",
                               "num_liv", "dat_liv", "tri_liv", "dat_dlv", "tri_dlv", "lot_art",
                               "ino_cer", "pee_cer", "reg_art", "pie_art", "num_ste", "dat_ste",
                               "dat_per", "num_dep", "clt_dep", "nom_dep", "nbl_dep", "tes_vte",
                               "num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte"};
const QStringList kCopiedThen{"pro_li1", "pro_tip", "pro_lpp", "pro_nho", "pro_typ",
                              "pro_tar", "reg_pat", "reg_clt", "reg_dat", "fab_con",
                              "fab_cau", "fou_imm", "fou_ref", "pro_ann", "nof_art"};
const QStringList kInstallationFields{"ind_ste", "fam_dep", "num_conf"};

}  // namespace

// Built once per process. The base list has 29 + 2 + 15 + 1 = 47 columns, or 50 with the
// installation fields, the same count exportRow produces.
const QStringList& exportColumns(const QString& cod_inst) {
    static const QStringList base =
        kCopiedFirst + QStringList{"pro_pac", "pro_vte"} + kCopiedThen + QStringList{"pro_mon"};
    static const QStringList withInstallation = base + kInstallationFields;
    return sendsInstallationFields(cod_inst) ? withInstallation : base;
}

// The unit's columns a row copies, in the order of the row: read so, a unit is copied by
// position rather than by name.
const QStringList& copiedUnitColumns(const QString& cod_inst) {
    static const QStringList base = kCopiedFirst + kCopiedThen;
    static const QStringList withInstallation = base + kInstallationFields;
    return sendsInstallationFields(cod_inst) ? withInstallation : base;
}

// The index `at` walks the copied unit columns while other values are slotted between them, so a
// row position runs 2 ahead of `at` after the price pair and 3 ahead after pro_mon.
QVariantList exportRow(const db::Record& unit, const db::Record& line, const QVariant& fac_mon,
                       const QString& cod_inst) {
    const QStringList& copied = copiedUnitColumns(cod_inst);
    // takeDeliveryNote selects exactly the copied columns. When the names match, values are read
    // by position rather than looked up by name.
    const bool inOrder = unit.names() == copied;
    const auto value = [&](int i) { return inOrder ? unit.value(i) : unit.value(copied[i]); };
    QVariantList row;
    row.reserve(50);
    int at = 0;
    for (; at < kCopiedFirst.size(); ++at) row << value(at);
    QVariant& lot = row[kCopiedFirst.indexOf(QStringLiteral("lot_art"))];
    // Only a lot given as "" becomes two spaces; a Null lot or a non-empty lot is left as it is.
    if (!lot.isNull() && lot.toString().isEmpty()) lot = QStringLiteral("  ");
    // The price basis is read from the new row before its pro_tar is copied: with no default
    // for that column it is never "T", so the line's amount before tax goes.
    row << 0.0 << line.value("fac_ht");
    for (; at < kCopiedFirst.size() + kCopiedThen.size(); ++at) row << value(at);
    row << fac_mon;
    for (; at < copied.size(); ++at) row << value(at);
    return row;
}

QString exchangeFileName(const QString& fileNumber) {
    return QStringLiteral("EXBL") + fileNumber + QStringLiteral(".mdb");
}

// For example, " 42 " is trimmed to "42" and passed to padCode with width 6. "4a2", "-42" or
// blanks give nullopt, since only ASCII 0 to 9 pass.
std::optional<QString> noteNumber(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return text::padCode(t, 6);
}

void clearExchangeTable(db::Database& work) {
    work.exec(QStringLiteral("DELETE FROM tripro"));
}

NoteTaken takeDeliveryNote(db::Database& sales, db::Database& main, db::Database& work,
                           const QString& number, const QString& cod_inst, NoteUse use) {
    NoteTaken taken;
    const sales::DocTables tables = sales::tablesOf(sales::DocKind::Delivery);
    const auto header =
        sales.selectOne(QStringLiteral("SELECT fac_mon, fac_clt, fac_datf FROM %1 WHERE fac_no = ? "
                                       "ORDER BY fac_lg, rowid LIMIT 1")
                            .arg(tables.header),
                        {number});
    if (!header) {
        taken.refusal = kUnknownNote;
        return taken;
    }
    taken.headerFound = true;
    const QVector<db::Record> lines =
        sales.select(QStringLiteral("SELECT fac_imm, fac_ht, fac_ttc FROM %1 WHERE fac_no = ? "
                                    "AND fac_lg <> '000' ORDER BY fac_no, fac_lg, rowid")
                         .arg(tables.lines),
                     {number});
    // headerFound is already true here, so the window still names the file after this note
    // although nothing is inserted.
    if (lines.isEmpty()) {
        taken.refusal = kNoteWithoutLines;
        return taken;
    }
    db::Transaction transaction(work);
    // The units read in one read transaction: one lock and one look at the file for the note,
    // not one per line, and every unit as it stood at the same moment.
    std::optional<db::Transaction> reading;
    // When main and work are the same object, the work transaction already covers the reads, so no
    // second transaction is opened.
    if (&main != &work) reading.emplace(main, db::Transaction::Mode::Deferred);
    const QVariant currency = header->value("fac_mon");
    const QStringList& columns = exportColumns(cod_inst);
    db::Statement insert = work.prepareInsert(kExchangeTable, columns);
    const int client = columns.indexOf(QStringLiteral("clt_dep"));
    const int document = columns.indexOf(QStringLiteral("num_vte"));
    const int date = columns.indexOf(QStringLiteral("dat_vte"));
    // Prepared once and run for each line. If several units share an imm_art, the lowest rowid
    // wins.
    db::Statement readUnit = main.prepare(
        QStringLiteral("SELECT %1 FROM strproduit WHERE imm_art = ? ORDER BY rowid LIMIT 1")
            .arg(copiedUnitColumns(cod_inst).join(QStringLiteral(", "))));
    for (const db::Record& line : lines) {
        const QVariant imm = line.value(0);
        const QVector<db::Record> found =
            readUnit.select({imm.isNull() ? QString("") : imm.toString()});
        // A line whose unit is missing is skipped and not counted in rows.
        if (found.isEmpty()) continue;
        const db::Record& unit = found.first();
        QVariantList row = exportRow(unit, line, currency, cod_inst);
        // Only the extraction overwrites the unit's client, document number and date, with the
        // header's fac_clt, the note number and fac_datf.
        if (use == NoteUse::Extraction) {
            row[client] = header->value(1);
            row[document] = number;
            row[date] = header->value(2);
        }
        insert.exec(row);
        ++taken.rows;
    }
    transaction.commit();
    if (reading) reading->commit();
    return taken;
}

}  // namespace borvex::exchange
