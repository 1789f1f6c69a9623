/*
 * Computes the next free immatriculations of a delivery month. immatPrefix turns the delivery date
 * into a yymm prefix. readBlock takes the highest eight-digit number beginning with that prefix in
 * main, and also in the archive schema when it is attached; blockAfter turns that into the first
 * free number and the sequences left up to 9999. ArchivedUnits attaches the archive read-only for
 * its lifetime and keeps it only when it holds strproduit. nextImmatriculations reads under the
 * caller's transaction, peekNextImmatriculations attaches and reads on its own, and checkRoom
 * refuses a count that does not fit.
 */
#include "stock/immat_numbering.h"

#include <QFileInfo>

#include "platform/db/attachment.h"
#include "platform/db/prefix_match.h"
#include "platform/text/dates.h"

namespace borvex::stock {

namespace {

// One schema name shared by the attach, the table probe, the detach and the number look-up.
const QString kArchiveSchema = QStringLiteral("borvex_archive");
constexpr int kLastSequence = 9999;

// Highest eight-digit immatriculation of the prefix in one schema's strproduit, read backwards
// on the imm_art index; 0 when the month has none.
qint64 highestOf(db::Database& db, const QString& schema, const QString& prefix) {
    const QVariant v = db.scalar(highestNumberSql(schema), db::beginsWithBounds(prefix));
    // No matching row gives Null, returned as 0, which blockAfter reads as "no number yet this
    // month".
    return v.isNull() ? 0 : v.toString().toLongLong();
}

NumberBlock blockAfter(qint64 highest, const ImmatPrefix& prefix) {
    // Prefix "2405": base 24050000. Highest 0 gives first 24050001 and 9999 available, while
    // highest 24059999 gives sequence 10000 and 0 available. Quorna "3405" starting at 1001 gives
    // 34051001 with 8999 available.
    const qint64 base = prefix.text.toLongLong() * 10000;
    NumberBlock b;
    b.first = highest > 0 ? highest + 1 : base + prefix.firstSequence;
    const qint64 sequence = b.first - base;
    b.available =
        sequence >= 1 && sequence <= kLastSequence ? int(kLastSequence - sequence + 1) : 0;
    return b;
}

NumberBlock readBlock(db::Database& db, bool withArchive, const ImmatPrefix& prefix) {
    qint64 highest = highestOf(db, QStringLiteral("main"), prefix.text);
    // Taking the larger of the two continues the numbering after archived units.
    if (withArchive) highest = qMax(highest, highestOf(db, kArchiveSchema, prefix.text));
    return blockAfter(highest, prefix);
}

}  // namespace

bool isQuornaFolder(const QString& dataFolder) {
    // The comparison is case-sensitive, and a string shorter than seven characters can never
    // match.
    const QString tail = dataFolder.right(7);
    return tail == QLatin1String("quorna\\") || tail == QLatin1String("quorna/");
}

std::optional<ImmatPrefix> immatPrefix(const QString& deliveryDate, const QString& dataFolder) {
    if (!text::isValidDate(deliveryDate)) return std::nullopt;
    ImmatPrefix p;
    // "15/05/2024" gives "24" + "05" = "2405". In quorna this becomes 3405, and years 90 to 99
    // (for example 9001 + 1000 = 10001) give nullopt.
    p.text = deliveryDate.right(2) + deliveryDate.mid(3, 2);
    if (isQuornaFolder(dataFolder)) {
        const int raised = p.text.toInt() + 1000;
        if (raised > 9999) return std::nullopt;
        p.text = QString::number(raised);
        p.firstSequence = 1001;
    }
    return p;
}

QString archivePath(const QString& salesFolder) {
    // The file name is appended directly, so salesFolder must end with a separator. Backslashes
    // become slashes.
    return QString(salesFolder + QStringLiteral("historic.mdb")).replace('\\', '/');
}

QString unitArchiveFolder(const shell::AppState& s) {
    return shell::salesFolder(s, shell::SalesRule::WithoutUser);
}

ArchivedUnits::ArchivedUnits(db::Database& db, const QString& path) : db_(db) {
    // An empty or missing path leaves attached_ false and nothing attached.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    // Read-only: a stock entry takes no write lock on the archive (a file that is not a database
    // fails here, left detached).
    db::attach(db_, path, kArchiveSchema, db::Access::ReadOnly);
    const bool hasUnits = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE "
                                                    "type = 'table' AND name = 'strproduit' "
                                                    "COLLATE NOCASE")
                                         .arg(kArchiveSchema))
                              .toInt() > 0;
    // An archive without strproduit is detached at once, so no query ever reads it.
    if (hasUnits)
        attached_ = true;
    else
        db::detach(db_, kArchiveSchema);
}

ArchivedUnits::~ArchivedUnits() {
    // The connection closing or still in a transaction keeps it: it goes with the connection.
    if (attached_) db::detach(db_, kArchiveSchema);
}

NumberBlock nextImmatriculations(db::Database& db, const db::Transaction&,
                                 const ArchivedUnits& archive, const ImmatPrefix& prefix) {
    return readBlock(db, archive.attached(), prefix);
}

NumberBlock peekNextImmatriculations(db::Database& db, const QString& path,
                                     const ImmatPrefix& prefix) {
    // The archive lives only for this read and is detached on return.
    ArchivedUnits archive(db, path);
    return readBlock(db, archive.attached(), prefix);
}

std::optional<Refusal> checkRoom(const NumberBlock& block, int count) {
    // With 3 sequences available, a count of 5 is refused with a message naming 3 and tagged
    // Txtnumpro. With 0 available, the month-full message is returned.
    if (block.available <= 0) return Refusal{kMonthFullMessage};
    if (count > block.available)
        return Refusal{QStringLiteral("Création impossible : il ne reste que %1 immatriculation(s) "
                                      "libre(s) pour le mois de livraison")
                           .arg(block.available),
                       QStringLiteral("Txtnumpro")};
    return std::nullopt;
}

QString highestNumberSql(const QString& schema) {
    // The length and GLOB tests keep only eight-digit values, so the descending text order matches
    // the numeric order.
    return QStringLiteral(
               "SELECT imm_art FROM %1.strproduit WHERE %2 AND length(imm_art) = 8 "
               "AND imm_art GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]' "
               "ORDER BY imm_art DESC LIMIT 1")
        .arg(db::Database::quoted(schema), db::beginsWithClause(QStringLiteral("imm_art")));
}

}  // namespace borvex::stock
