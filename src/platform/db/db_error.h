#pragma once

#include <QString>
#include <stdexcept>

namespace borvex::db {

// Error numbers the windows test for; the database's own codes pass through as they are
// (SQLite extended result codes, e.g. 2067 for a UNIQUE failure; `number() & 0xff` is the primary).
namespace err {
inline constexpr int kNoCurrentRecord = 3021;  // cursor before the first or after the last row
inline constexpr int kFileNotFound = 3024;     // database file missing
inline constexpr int kItemNotFound = 3265;     // no column of that name in the row
inline constexpr int kPrintCancelled = 32755;  // print dialog cancelled: callers abandon silently
inline constexpr int kTypeMismatch = 13;       // a number was expected
inline constexpr int kGeneric = 3000;          // database failure without a code of its own
inline constexpr int kBusy = 5;  // the engine's "busy": another connection held the file too long
// An engine code, extended or not (SQLITE_BUSY_SNAPSHOT...), saying the file was busy.
inline bool isBusyCode(int code) {
    return (code & 0xff) == kBusy;
}
}  // namespace err

// What the user reads when a file stayed held by another workstation past the busy timeout. The
// transaction that met it rolls back whole: nothing is half-written, and the entry stays on screen
// to be saved again.
inline const QString kBusyText = QStringLiteral(
    "Les données sont en cours de modification sur un autre poste : réessayez dans un instant.");

// The one exception family for data failures. Handlers catch it at their boundary
// and hand it to the data error report.
class DbError : public std::runtime_error {
public:
    // `fromEngine`: the database engine itself reported it (and lists it among its errors),
    // as opposed to a failure this program detected.
    DbError(int number, const QString& text, bool fromEngine = false)
        : std::runtime_error(text.toStdString()),
          number_(number),
          text_(text),
          fromEngine_(fromEngine) {}
    int number() const { return number_; }
    const QString& text() const { return text_; }
    bool fromEngine() const { return fromEngine_; }
    // The engine refused because another connection held the file past the busy timeout.
    bool isBusy() const { return fromEngine_ && err::isBusyCode(number_); }

private:
    int number_;
    QString text_;
    bool fromEngine_;
};

// Why the engine could not write or open its file, in French (os::causeText: "disque plein",
// "dossier en lecture seule"...), from its result `code` and the system error number behind it
// (`systemError`, 0 when unknown); "" for a failure that is no such cause (a constraint, SQL).
QString engineWriteCause(int code, int systemError = 0);

// The engine's failure `code` (an SQLite extended result code) in French, the engine's own
// words following in parentheses: a busy file (kBusyText), a damaged file (with the way to
// repair it), a file that cannot be written (engineWriteCause) or opened, a disk that fails to
// read or write, and a French name for every other kind. `file` is the database concerned, ""
// when it is not known. The number stays the engine's.
QString engineText(int code, const QString& message, int systemError = 0, const QString& file = {});
DbError engineError(int code, const QString& message, int systemError = 0,
                    const QString& file = {});

// A text typed where a number is expected.
inline DbError typeMismatch() {
    return DbError(err::kTypeMismatch, QStringLiteral("Type incompatible"));
}

}  // namespace borvex::db
