/*
 * Finds a series by selector, reads its last numbered header row, checks a typed next number
 * against it, and writes a placeholder row one below the wanted number. writePlaceholder repeats
 * readLastNumber and checkNextNumber inside its own transaction, so the decision rests on what is
 * stored at the moment of writing. Before committing, it asks data::nextSeriesNumber whether the
 * entry windows would now take exactly the wanted number.
 */
#include "maintenance/renumbering.h"

#include "data/document_series.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"

namespace borvex::maintenance {

namespace {

const QString kSixDigits = QStringLiteral("000000");

// True only for exactly six digit characters with a value of at least 1: "000001" passes, "000000"
// and "12a456" fail.
bool isWholeNumberFrom1(const QString& sixDigits) {
    if (sixDigits.size() != 6) return false;
    for (QChar c : sixDigits)
        if (!c.isDigit()) return false;
    return sixDigits.toInt() >= 1;
}

}  // namespace

// Linear search of a fixed table, so an unknown selector gives nullopt. PRO uses the table name
// strface like FAC, but in proforma.mdb.
std::optional<Series> seriesFor(const QString& selector) {
    static const Series all[] = {
        {"BTR", "Changement Numéro des Bons de transfert ?", "vente.mdb", "strbtre"},
        {"LIV", "Changement Numéro des Bons de livraison ?", "vente.mdb", "strlive"},
        {"FAC", "Changement Numéro des Factures ?", "vente.mdb", "strface"},
        {"CSG", "Changement Numéro des Bons de consignation ?", "vente.mdb", "strcsge"},
        {"PRO", "Changement Numéro des Proformas ?", "proforma.mdb", "strface"},
    };
    for (const Series& s : all)
        if (s.selector == selector) return s;
    return std::nullopt;
}

// Only proforma.mdb takes the rule without the alternate folder; every other file takes the full
// sales rule.
QString seriesFolder(const shell::AppState& s, const Series& series) {
    return shell::salesFolder(s, series.file == QLatin1String("proforma.mdb")
                                     ? shell::SalesRule::WithoutAlternate
                                     : shell::SalesRule::Full);
}

LastNumber readLastNumber(db::Database& db, const Series& series) {
    const std::optional<db::Record> last =
        db.selectOne(QStringLiteral("SELECT fac_aa, fac_no FROM %1 WHERE fac_no IS NOT NULL "
                                    "AND %2 ORDER BY rowid DESC LIMIT 1")
                         .arg(db::Database::quoted(series.table), data::kSeriesRowCondition));
    if (!last) return {QStringLiteral("2005"), kSixDigits};
    return {last->text("fac_aa"), last->text("fac_no")};
}

NextCheck checkNextNumber(const LastNumber& last, const QString& currentYear,
                          const QString& typed) {
    const QString lastNumber = text::format(last.number, kSixDigits);
    const QString next = text::format(typed, kSixDigits);
    // The texts compare like numbers because both parts have fixed width, provided both years have
    // four characters. Example: last 2024/000120, typed 5 in 2024 gives "2024000005" <=
    // "2024000120", so Impossible; any number typed in a later year passes this test.
    if (currentYear + next <= last.year + lastNumber) return NextCheck::Impossible;
    // Last 000120 with typed 121 gives Unchanged, so nothing is written. This holds whatever the
    // year, because the test comes before the validity test.
    if (text::val(lastNumber) + 1 == text::val(next)) return NextCheck::Unchanged;
    // This catches what the ordering test lets through. Example: last 2024/000120, typed 0 in 2025
    // gives "2025000000", later than "2024000120" and not 121, but 0 is below 1.
    if (!isWholeNumberFrom1(next)) return NextCheck::Impossible;
    return NextCheck::Confirm;
}

NextCheck writePlaceholder(db::Database& db, const Series& series, const QDate& choice,
                           const QString& typed) {
    const QString year = choice.toString(QStringLiteral("yyyy"));
    db::Transaction tx(db);
    // The transaction is opened before the last row is read, so the check and the insert see the
    // same rows.
    const NextCheck check = checkNextNumber(readLastNumber(db, series), year, typed);
    if (check != NextCheck::Confirm) return check;  // nothing written: the rollback is empty

    // Example: typed 500 gives wanted 500 and placeholder "000499"; the next document then takes
    // 500.
    const qint64 wanted = text::format(typed, kSixDigits).toLongLong();
    const QString placeholder = text::format(double(wanted - 1), kSixDigits);
    // Rows of that year already numbered like the placeholder or the next document: writing
    // would give two documents one number.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fac_aa = ? AND fac_no IN (?, ?)")
                      .arg(db::Database::quoted(series.table)),
                  {year, placeholder, text::format(double(wanted), kSixDigits)})
            .toLongLong() > 0)
        return NextCheck::Impossible;
    const QString date = choice.toString(QStringLiteral("dd/MM/yyyy"));
    db::Record row;
    row.set("fac_aa", year);
    row.set("fac_no", placeholder);
    // "ENT" with client "000000" makes the placeholder a header row of the kind the series is
    // numbered from.
    row.set("fac_lg", "ENT");
    row.set("fac_clt", kSixDigits);
    // Transfer notes date their header in fac_dat; every other series uses fac_datf and gets zero
    // amounts.
    if (series.transfer()) {
        row.set("fac_dat", date);
    } else {
        row.set("fac_datf", date);
        row.set("fac_ht", 0.0);
        row.set("fac_exo", 0.0);
        row.set("fac_port", 0.0);
    }
    db.insert(series.table, row);
    // The entry windows must now take exactly the number wanted; anything else is undone.
    if (data::nextSeriesNumber(db, series.table) != wanted)
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("La numérotation n'a pas pu être changée."));
    tx.commit();
    return NextCheck::Confirm;
}

}  // namespace borvex::maintenance
