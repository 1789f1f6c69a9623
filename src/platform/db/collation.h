#pragma once
// The order users read text in: French and without regard to case, so "Écluse" sorts among
// the E's and "Dépôt" before "Deuxième". Every connection gets it as the collation FRENCH, used
// in the ORDER BY of grids, pickers and printed lists on text columns. The columns themselves
// keep NOCASE, so the files stay readable by any SQLite tool that lacks FRENCH.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

struct sqlite3;

namespace borvex::db {

class Database;

inline const QString kFrenchCollation = QStringLiteral("FRENCH");

// Registers FRENCH on a connection; false when SQLite refuses it. Database opens every
// connection with it; the QSqlDatabase form serves a connection opened by QSQLITE directly.
bool registerFrenchCollation(sqlite3* handle);
bool registerFrenchCollation(QSqlDatabase& db);

// The comparison FRENCH makes: < 0, 0 or > 0.
int compareFrench(QStringView a, QStringView b);

// SQLite's rule for text affinity of a declared column type (it holds CHAR, CLOB or TEXT).
bool isTextType(const QString& declaredType);
// The text columns of a table, as declared in the file.
QStringList textColumns(Database& db, const QString& table);

// One ORDER BY term: `expression`, with COLLATE FRENCH when it is text, then DESC if asked.
QString orderTerm(const QString& expression, bool text, bool descending = false);

}  // namespace borvex::db
