#pragma once
// Immatriculations of new tracked units: the year and month of the supplier's delivery date
// ("yymm") followed by a four-digit sequence within that month. In the dossier whose data folder
// ends with "quorna\" the prefix is raised by 1000 (May 2024 gives 3405) and a month starts at
// sequence 1001. The stock entry and the integration of an exchange file number the same way.
//
// A month's next number is one more than its highest number among the units of borvex.mdb and
// the archived units of historic.mdb (a month whose units were archived goes on after them). It is
// taken inside the write transaction that creates the units (BEGIN IMMEDIATE), so two workstations
// never get the same number. A month holds sequences up to 9999: an entry that would pass it is
// refused, never carried into the next month.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "shell/app_state.h"
#include "stock/stock_rules.h"

namespace borvex::stock {

inline const QString kMonthFullMessage =
    QStringLiteral("Création impossible il y a deja 9999 entrees");

// The data folder of the "quorna" dossier: its last seven characters are "quorna\" (exact case;
// "quorna/" too, as a folder written with the file system's separator).
bool isQuornaFolder(const QString& dataFolder);

struct ImmatPrefix {
    QString text;           // "2405", or "3405" in the quorna dossier
    int firstSequence = 1;  // 1, or 1001 in the quorna dossier
};

// Prefix of a delivery date "dd/mm/yyyy"; nullopt when the date is not a valid date (or, in the
// quorna dossier, when the raised prefix would not fit in four digits).
std::optional<ImmatPrefix> immatPrefix(const QString& deliveryDate, const QString& dataFolder);

// The next free numbers of a month.
struct NumberBlock {
    qint64 first = 0;   // the next immatriculation, as a number ("00000000" when written)
    int available = 0;  // sequences left up to 9999 from `first` on (0: the month is full)
};

// Attaches the archive historic.mdb, read-only, to a connection while it lives, so that the
// numbering reads the archived units in the same transaction without taking the archive's write
// lock. Does nothing when the file does not exist or holds no strproduit. Attach before the
// Transaction begins (SQLite attaches outside transactions); the destructor detaches once the
// transaction is over.
class ArchivedUnits {
public:
    ArchivedUnits(db::Database& db, const QString& archivePath);
    ~ArchivedUnits();
    ArchivedUnits(const ArchivedUnits&) = delete;
    ArchivedUnits& operator=(const ArchivedUnits&) = delete;
    bool attached() const { return attached_; }

private:
    db::Database& db_;
    bool attached_ = false;
};

// Path of historic.mdb for a sales folder.
QString archivePath(const QString& salesFolder);
// Folder of the historic.mdb that holds the archived units: the sales folder without its
// user-folder step, where the unit archive moves them. The stock entry numbers past the units
// found there and the trace reads them there, so an archived unit is never numbered again nor
// lost to the trace (in KA with KR and a user code the full rule would name the user folder).
QString unitArchiveFolder(const shell::AppState& s);

// The next numbers of the prefix, read inside `inside` (a write transaction on `db`), over
// strproduit and, when `archive` is attached, the archived units.
NumberBlock nextImmatriculations(db::Database& db, const db::Transaction& inside,
                                 const ArchivedUnits& archive, const ImmatPrefix& prefix);

// The same read without any lock, for the message shown before the creation: the creation takes
// its numbers again inside its transaction, and they may have moved on meanwhile.
NumberBlock peekNextImmatriculations(db::Database& db, const QString& archivePath,
                                     const ImmatPrefix& prefix);

// A refusal when `count` units do not fit in the month from `block.first` on.
std::optional<Refusal> checkRoom(const NumberBlock& block, int count);

// The look-up of a month's highest number in one schema ("main" or the archive), bound to
// db::beginsWithBounds(prefix): read backwards on the imm_art index.
QString highestNumberSql(const QString& schema = QStringLiteral("main"));

}  // namespace borvex::stock
