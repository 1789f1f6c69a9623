#pragma once
// Triggers and views found in a database file. The layouts of the system hold none, so any one
// was put there by another program: a connection never runs them (database.cpp), the opening
// names them to the user and the repair removes them.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/db/database.h"

namespace borvex::db {

struct PlantedObject {
    QString schema;  // "main" or the alias of an attached file
    QString type;    // "trigger" or "view"
    QString name;
    QString table;  // the table a trigger watches
};

// The triggers and views of `db`'s own file and of the files attached to it (one query on each
// file's schema table).
QVector<PlantedObject> plantedObjects(Database& db);

// Drops them; the failure of one throws DbError.
void removePlantedObjects(Database& db, const QVector<PlantedObject>& objects);

// "déclencheur « name » (table t)" or "vue « name »", one per line.
QStringList describePlantedObjects(const QVector<PlantedObject>& objects);

// The description of the data error report naming what `fileName` holds.
QString plantedObjectsReport(const QString& fileName, const QVector<PlantedObject>& objects);

}  // namespace borvex::db
