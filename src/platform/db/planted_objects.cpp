#include "platform/db/planted_objects.h"

namespace borvex::db {

QVector<PlantedObject> plantedObjects(Database& db) {
    QVector<PlantedObject> found;
    for (const Record& file : db.select(QStringLiteral("SELECT name FROM pragma_database_list"))) {
        const QString schema = file.text(QStringLiteral("name"));
        // The temporary schema belongs to this connection, not to a file.
        if (schema == QLatin1String("temp")) continue;
        for (const Record& r :
             db.select(QStringLiteral("SELECT type, name, tbl_name FROM %1.sqlite_master "
                                      "WHERE type IN ('trigger', 'view') ORDER BY rowid")
                           .arg(Database::quoted(schema))))
            found.push_back({schema, r.text(QStringLiteral("type")), r.text(QStringLiteral("name")),
                             r.text(QStringLiteral("tbl_name"))});
    }
    return found;
}

void removePlantedObjects(Database& db, const QVector<PlantedObject>& objects) {
    for (const PlantedObject& o : objects) {
        const QString kind =
            o.type == QLatin1String("view") ? QStringLiteral("VIEW") : QStringLiteral("TRIGGER");
        db.exec(QStringLiteral("DROP %1 IF EXISTS %2.%3")
                    .arg(kind, Database::quoted(o.schema), Database::quoted(o.name)));
    }
}

QStringList describePlantedObjects(const QVector<PlantedObject>& objects) {
    QStringList lines;
    for (const PlantedObject& o : objects) {
        if (o.type == QLatin1String("view"))
            lines << QStringLiteral("vue « %1 »").arg(o.name);
        else
            lines << QStringLiteral("déclencheur « %1 » (table %2)").arg(o.name, o.table);
    }
    return lines;
}

QString plantedObjectsReport(const QString& fileName, const QVector<PlantedObject>& objects) {
    return QStringLiteral(
               "La base %1 contient des déclencheurs ou des vues qui ne font pas "
               "partie du programme ; ils ne sont pas exécutés, « Réparation et "
               "compactage » les supprime :\r\n")
               .arg(fileName) +
           describePlantedObjects(objects).join(QStringLiteral("\r\n"));
}

}  // namespace borvex::db
