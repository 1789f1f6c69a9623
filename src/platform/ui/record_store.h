#pragma once
// The data side of a record window: the rows of one table (or of one list inside it, through
// fixed scope columns) identified by one or more key columns. Every window of the record family
// reads, finds, creates, modifies and deletes through this, so that the checks of Valider and of
// the grids written in place are the same everywhere. No widgets here.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace borvex::ui {

struct RecordSpec {
    QString table;          // e.g. "strparam"
    QStringList keyFields;  // the typed key, e.g. {"num_par"} or {"rem_art", "rem_clt"}
    db::Record scope;       // fixed columns of the list, e.g. cod_par = "C"; written on creation
};

// What Valider does with the key typed in the record fields.
enum class SaveOutcome {
    Created,
    Updated,
    AlreadyExists,  // creation of an existing key, or a modification moved onto another row
    DoesNotExist,   // modification of a key that has no row
};

class RecordStore {
public:
    RecordStore(db::Database& db, RecordSpec definition);

    const RecordSpec& definition() const { return definition_; }
    db::Database& database() { return *db_; }

    // The list query: the rows of the scope in table order, or ordered by a column of the table
    // (a text column in French order; a name that is not a column of the table is ignored).
    // Rows carry their "rowid".
    // `columns` limits the row to those columns (a grid's fields); all columns when empty.
    QString listSql(const QString& orderBy = {}, const QStringList& columns = {}) const;
    QVariantList listParams() const;
    QVector<db::Record> list(const QString& orderBy = {}) const;
    // The same rows, in the same order, for a cursor (whole rows read one at a time).
    db::CursorQuery cursorQuery(const QString& orderBy = {}) const;

    // The first row of a key in table order.
    QString keySql(const QStringList& columns = {}) const;
    QVariantList keyParams(const QStringList& key) const;
    std::optional<db::Record> find(const QStringList& key) const;
    bool exists(const QStringList& key) const { return find(key).has_value(); }

    // Valider. `original` is the key of the row opened for modification (empty for a creation);
    // `fields` holds every column to write, key columns included. A modification whose key was
    // changed to the key of another existing row is refused instead of overwriting that row.
    SaveOutcome save(const QStringList& original, const db::Record& fields);

    // Deletes the first row of a key; false when there is none.
    bool removeFirst(const QStringList& key);

    // Check of a cell overwritten in a grid (rowid of the row, column, new value): an empty key
    // column or a key that another row of the scope holds is refused. Returns the refusal text,
    // "" when the value may be written. `rowid` < 0 for a row being added.
    QString checkCell(qint64 rowid, const db::Record& rowAfterEdit) const;

    // Key of a row as the window reads it.
    QStringList keyOf(const db::Record& row) const;

private:
    QString scopeWhere() const;
    QString orderTerm(const QString& orderBy) const;  // "" for table order
    db::Database* db_;
    RecordSpec definition_;
    QStringList columns_;
    QStringList textColumns_;  // sorted in French order
};

// Messages of the checks above.
namespace msg {
inline const QString kCodeObligatoire = QStringLiteral(" Code obligatoire");
inline const QString kLibelleObligatoire = QStringLiteral(" Libellé obligatoire");
inline const QString kCodeExiste = QStringLiteral("Ce code existe déjà");
// Closing a window while a record is being created or modified.
inline const QString kAbandonSaisie =
    QStringLiteral("Une saisie est en cours : voulez-vous l'abandonner ?");
inline const QString kCodeInexistant = QStringLiteral("Ce code n'existe pas");
inline const QString kSupprimer =
    QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? ");
inline const QString kEditionTriee = QStringLiteral("Edition triée par code ? ");
}  // namespace msg

}  // namespace borvex::ui
