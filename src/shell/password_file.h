#pragma once
// The management password file CODGES.QRI of the program folder. Line 1 holds the password:
// the legacy clear text (up to its first comma), a salted SHA-256 digest "$sha256$<salt>$<digest>"
// of an earlier version, or, once a password has been saved by this program, a slow key
// derivation with its cost "$pbkdf2-sha256$<iterations>$<salt hex>$<key hex>", so that a copy of
// the shared file does not give the password away quickly. An older line is rewritten in the
// slow form once its password has been typed right.

#include <QString>
#include <optional>

namespace borvex::shell {

inline const QString kPasswordFileName = QStringLiteral("CODGES.QRI");
inline const QString kHashPrefix = QStringLiteral("$pbkdf2-sha256$");
inline const QString kOldHashPrefix = QStringLiteral("$sha256$");
// PBKDF2-HMAC-SHA256 iterations of a new digest; a stored line keeps its own count.
inline constexpr int kHashIterations = 200000;

// rep_prg trimmed, "\", CODGES.QRI.
QString passwordFilePath(const QString& programFolder);

// Line 1 of the file; nullopt when the file is missing or holds no line.
std::optional<QString> readPasswordLine(const QString& programFolder);
bool passwordFileExists(const QString& programFolder);

// The password in force read from line 1 by the password windows: the text before the first
// comma, unchanged, or the whole line.
QString passwordBeforeComma(const QString& line);

// Whether `entry` is the stored password (`stored`: a digest line or a legacy clear text).
// Exact comparison, case kept, in a time that does not depend on where the texts differ.
bool passwordMatches(const QString& stored, const QString& entry);

// The digest form of a password with a fresh random salt; `iterations` other than the default
// only for tests.
QString hashPassword(const QString& password, int iterations = kHashIterations);

// Whether `stored` is in an older form (clear text, fast digest) that an accepted password
// should replace.
bool needsRehash(const QString& stored);

// After `entry` was accepted against line 1 of the file: an older line whose password is read
// the same by every reader (no comma, no outer blank) is replaced by the slow digest of `entry`.
// A file that cannot be written keeps its line; the password stays in force either way.
void upgradeStoredPassword(const QString& programFolder, const QString& entry);

// Replaces the file by one line (the digest of `password`) followed by CR LF, whole or not at
// all. Returns the stored form, or nullopt when the file could not be written (the previous
// file, and with it the password in force, is then left as it was).
std::optional<QString> savePassword(const QString& programFolder, const QString& password);

}  // namespace borvex::shell
