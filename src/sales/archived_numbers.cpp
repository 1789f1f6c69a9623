/*
 * Keeps, per header table, the numbers an archive database holds, in one set keyed by year and
 * number and one by number alone. read() loads every known table at once and records the file
 * stamp taken before reading. refresh() and series() compare that stamp with the file's current
 * one to decide whether to read again. refresh() swallows errors and only remembers whether the
 * archive was busy, so that series() then tries once without waiting.
 */
#include "sales/archived_numbers.h"

#include "platform/db/database.h"

namespace borvex::sales {

ArchivedNumbers::ArchivedNumbers(const QString& archivePath, const QStringList& tables)
    : path_(QString(archivePath).replace('\\', '/')) {
    // Lower-cased so series() finds a table whatever case it is asked in.
    for (const QString& t : tables) tables_ << t.toLower();
}

void ArchivedNumbers::read(int busyTimeoutMs) {
    // Cleared first: when reading throws, readAt_ stays nullopt and the next look reads again.
    readAt_.reset();
    series_.clear();
    // Taken before reading: a change made meanwhile makes the next look read again.
    const db::FileStamp stamp = db::fileStamp(path_);
    // When no archive file exists, each table gets an empty Series, so no number counts as
    // archived until the stamp changes.
    if (stamp.exists) {
        db::Database archive = db::Database::openPath(path_, busyTimeoutMs);
        // Built aside and moved in only after every table is read, so a failure midway leaves
        // series_ empty rather than half filled.
        QHash<QString, Series> read;
        for (const QString& table : tables_) {
            // A table missing from the archive still gets an empty entry, so series() does not
            // read again just for it.
            Series& n = read[table];
            if (!archive.tableExists(table)) continue;
            for (const db::Record& r :
                 archive.select(QStringLiteral("SELECT DISTINCT fac_aa, fac_no FROM %1")
                                    .arg(db::Database::quoted(table)))) {
                // For example, year 2023 and number 000123 give "2023|000123" here and "000123" in
                // `any`.
                n.inYear.insert(r.text(QStringLiteral("fac_aa")) + QLatin1Char('|') +
                                r.text(QStringLiteral("fac_no")));
                n.any.insert(r.text(QStringLiteral("fac_no")));
            }
        }
        series_ = std::move(read);
    } else {
        for (const QString& table : tables_) series_.insert(table, {});
    }
    readAt_ = stamp;
}

void ArchivedNumbers::refresh() noexcept {
    waitedBusy_ = false;
    // The stamp is unchanged, so the numbers read earlier still hold.
    if (readAt_ && *readAt_ == db::fileStamp(path_)) return;
    // Any other failure is swallowed as well, because the method is noexcept; the numbers stay
    // unread.
    try {
        read(db::kBusyTimeoutMs);
    } catch (const db::DbError& e) {
        // Read again by the numbering that needs them, without a second wait.
        waitedBusy_ = e.isBusy();
    } catch (const std::exception&) {
    }
}

const ArchivedNumbers::Series& ArchivedNumbers::series(const QString& table) {
    const QString key = table.toLower();
    // A table asked for the first time joins tables_, so this read and later ones include it.
    if (!tables_.contains(key)) tables_ << key;
    // Rereads the whole archive, every listed table, not only the one asked for.
    if (!readAt_ || *readAt_ != db::fileStamp(path_) || !series_.contains(key))
        read(waitedBusy_ ? 0 : db::kBusyTimeoutMs);
    return series_[key];
}

bool ArchivedNumbers::Series::holds(const QString& number, const QString& year,
                                    bool anyYear) const {
    // With anyYear the year is ignored, so a number archived in any year counts.
    return anyYear ? any.contains(number) : inYear.contains(year + QLatin1Char('|') + number);
}

}  // namespace borvex::sales
