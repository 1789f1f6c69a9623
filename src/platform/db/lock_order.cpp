/*
 * Places database files in the writers' lock order and opens one connection over them. lockRank
 * gives a file its place by its name. The OrderedFiles constructor drops absent optional files and
 * sorts the rest by place. It opens the first and attaches the others, recording for each alias
 * the schema that schema() later returns quoted.
 */
#include "platform/db/lock_order.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/db/attachment.h"

namespace borvex::db {

int lockRank(const QString& path) {
    static const QStringList order{QStringLiteral("vente.mdb"), QStringLiteral("proforma.mdb"),
                                   QStringLiteral("veldanor.mdb"), QStringLiteral("borvex.mdb"),
                                   QStringLiteral("historic.mdb")};
    const QString name = QFileInfo(QString(path).replace('\\', '/')).fileName().toLower();
    const int rank = int(order.indexOf(name));
    // Names that are not in the list all share the rank after the last one, which is 5.
    return rank < 0 ? int(order.size()) : rank;
}

OrderedFiles::OrderedFiles(QVector<OrderedFile> files) {
    QVector<OrderedFile> present;
    for (OrderedFile& f : files) {
        f.path.replace('\\', '/');
        if (QFileInfo(f.path).isFile()) {
            present << f;
        } else if (f.required) {
            // A missing required file stops construction before any file is opened.
            throw DbError(err::kFileNotFound,
                          QStringLiteral("Fichier introuvable : %1").arg(f.path));
        }
    }
    if (present.isEmpty())
        throw DbError(err::kFileNotFound,
                      QStringLiteral("Fichier introuvable : %1")
                          .arg(files.isEmpty() ? QString() : files.first().path));
    std::stable_sort(present.begin(), present.end(),
                     [](const OrderedFile& a, const OrderedFile& b) {
                         return lockRank(a.path) < lockRank(b.path);
                     });
    // The file ranked first becomes main, so its lock is taken first; stable_sort keeps files of
    // equal rank in the order they were given.
    db_ = Database::openPath(present.first().path);
    schemas_.insert(present.first().alias, QStringLiteral("main"));
    for (int i = 1; i < present.size(); ++i) {
        attach(db_, present[i].path, present[i].alias);
        schemas_.insert(present[i].alias, present[i].alias);
    }
}

QString OrderedFiles::schema(const QString& alias) const {
    const auto it = schemas_.constFind(alias);
    if (it == schemas_.constEnd())
        throw DbError(err::kGeneric, QStringLiteral("Fichier non ouvert : %1").arg(alias));
    return Database::quoted(*it);
}

}  // namespace borvex::db
