#pragma once
// The document numbers the archive historic.mdb holds, for the numbering of the documents beside
// it: a new number is never one the archive holds (numbering.h).
//
// They are read before a write transaction on the documents begins, so that a writer seldom
// waits for the archive while it holds vente.mdb and borvex.mdb (platform/db/lock_order.h).
// Archived numbers change only when the archive is written: they are read again only when its
// file changed since (db::fileStamp), so most transactions do not open the archive at all.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/file_stamp.h"

namespace borvex::sales {

class ArchivedNumbers {
public:
    // `tables`: the header tables whose numbers are kept (others are added when asked for).
    ArchivedNumbers(const QString& archivePath, const QStringList& tables);

    // Before a write transaction on the documents: reads the numbers again when the archive
    // changed since they were read, waiting while another workstation writes it (no lock of the
    // documents is held yet). A failure leaves them unread, for series() to read.
    void refresh() noexcept;

    // The numbers of one header table.
    struct Series {
        QSet<QString> inYear;  // "yyyy|000000"
        QSet<QString> any;     // "000000"
        // Whether `number` is held in `year` or, with `anyYear`, in any year.
        bool holds(const QString& number, const QString& year, bool anyYear) const;
    };

    // Inside the write transaction: the archive's numbers of `table`. When they are not up to
    // date (the archive changed since refresh(): an archiving committed while this writer waited
    // for the documents; or a table not read yet) they are read here, waiting the usual busy
    // time for the archive as any write waits for its files: the lock order puts the archive
    // after the documents, so whoever holds it never waits for this writer's files. Only a
    // refresh() that already waited the busy time out makes it try once without waiting. A
    // busy archive throws the busy refusal (DbError).
    const Series& series(const QString& table);

private:
    void read(int busyTimeoutMs);

    QString path_;
    QStringList tables_;
    std::optional<db::FileStamp> readAt_;  // the archive as it stood when read; nullopt: unread
    QHash<QString, Series> series_;        // by table, lower case
    bool waitedBusy_ = false;              // the last refresh() waited for the archive in vain
};

}  // namespace borvex::sales
