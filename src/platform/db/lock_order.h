#pragma once
// The one order in which writers take the locks of the database files.
//
// A write transaction (BEGIN IMMEDIATE) takes the write lock of its connection's own file first,
// then of each attached file in the order they were attached, waiting for each in turn while it
// holds the ones before. Two writers taking two files in opposite orders would each hold one and
// wait for the other until the busy timeout, and both fail. So every writer spanning several
// files takes them in this one order:
//
//   1. the documents files: vente.mdb, then proforma.mdb, then veldanor.mdb
//   2. the main database borvex.mdb
//   3. the archive historic.mdb
//   4. any other file (ancillaire.mdb, compta.mdb, tri.mdb, the work files...)
//
// In practice:
//  - a writer over several files is one connection, opened on the file that comes first in the
//    order, the others attached (OrderedFiles opens such a connection from a list of files);
//  - db::attach keeps the attached files in this order whatever order the code attaches them in,
//    and refuses to attach for writing a file that comes before the connection's own file;
//  - a file a writer only reads is attached read-only (Access::ReadOnly): it takes no write lock;
//  - what a writer needs from a file it does not write is read before BEGIN
//    (Database::setBeforeTransaction), not while it holds its write locks; should that file change
//    in the meantime, it is read again inside, from a file that comes later in the order only, so
//    whoever holds it never waits for the writer's files.
// A file still held by another workstation past the busy timeout makes the transaction fail
// whole with kBusyText (db_error.h): nothing is half-written.

#include <QHash>
#include <QString>
#include <QVector>

#include "platform/db/database.h"

namespace borvex::db {

// Place of a file in the order, by its name whatever its folder and case: 0 for vente.mdb up to
// 5 for files that are not named above. Files of the same place keep the order they come in.
int lockRank(const QString& path);

// A file of a writer spanning several files, and the name its tables are qualified with.
struct OrderedFile {
    QString path;
    QString alias;
    bool required = true;  // false: left out when the file does not exist
};

// One connection over several files in the lock order: opened on the first present file of the
// order, the others attached after it. A required file missing throws DbError(kFileNotFound).
class OrderedFiles {
public:
    explicit OrderedFiles(QVector<OrderedFile> files);

    Database& db() { return db_; }
    // The file of `alias` is open (a file not required may be absent).
    bool has(const QString& alias) const { return schemas_.contains(alias); }
    // The schema that names the file of `alias` in SQL, quoted: "main" for the file the
    // connection is opened on, the alias for the attached ones. Throws DbError for an absent file.
    QString schema(const QString& alias) const;

private:
    Database db_;
    QHash<QString, QString> schemas_;
};

}  // namespace borvex::db
