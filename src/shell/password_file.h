#pragma once
// The management password file CODGES.QRI of the program folder. Line 1 holds the password:
// either the legacy clear text (up to its first comma) or, once a password has been saved by
// this program, a salted SHA-256 digest "$sha256$<salt hex>$<digest hex>", so no password is
// written in the clear any more.

#include <QString>
#include <optional>

namespace borvex::shell {

inline const QString kPasswordFileName = QStringLiteral("CODGES.QRI");
inline const QString kHashPrefix = QStringLiteral("$sha256$");

// rep_prg trimmed, "\", CODGES.QRI.
QString passwordFilePath(const QString& programFolder);

// Line 1 of the file; nullopt when the file is missing or holds no line.
std::optional<QString> readPasswordLine(const QString& programFolder);
bool passwordFileExists(const QString& programFolder);

// The password in force read from line 1 by the password windows: the text before the first
// comma, unchanged, or the whole line.
QString passwordBeforeComma(const QString& line);

// Whether `entry` is the stored password (`stored`: a digest line or a legacy clear text).
// Exact comparison, case kept.
bool passwordMatches(const QString& stored, const QString& entry);

// The digest form of a password with a fresh random salt.
QString hashPassword(const QString& password);

// Replaces the file by one line (the digest of `password`) followed by CR LF, whole or not at
// all. Returns the stored form, or nullopt when the file could not be written (the previous
// file, and with it the password in force, is then left as it was).
std::optional<QString> savePassword(const QString& programFolder, const QString& password);

}  // namespace borvex::shell
