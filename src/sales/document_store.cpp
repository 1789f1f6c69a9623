/*
 * Opens a documents file with the main database attached as "bvx". When an archive path is given,
 * the store also keeps an ArchivedNumbers over the numbered header tables, which refreshes before
 * each transaction on the connection. The free functions build the dossier's file paths with
 * forward slashes and open vente.mdb with them.
 */
#include "sales/document_store.h"

#include "platform/db/attachment.h"
#include "sales/document_kind.h"
#include "sales/transfer_slips.h"
#include "shell/app_state.h"

namespace borvex::sales {

namespace {

QString fileIn(const QString& folder, const char* name) {
    // No separator is added, so the folder must end with its own: "C:\dos\" and "vente.mdb" give
    // "C:/dos/vente.mdb".
    return QString(folder + QLatin1String(name)).replace('\\', '/');
}

}  // namespace

DocumentStore::DocumentStore(const QString& documentsPath, const QString& mainPath,
                             const QString& archivePath, NumberSeries series)
    : db_(db::Database::openPath(documentsPath)),
      documentsPath_(QString(documentsPath).replace('\\', '/')),
      archivePath_(QString(archivePath).replace('\\', '/')),
      series_(series) {
    db::attach(db_, mainPath, QStringLiteral("bvx"));
    // Without an archive no ArchivedNumbers exists, and archivedNumbers() returns null.
    if (archivePath_.isEmpty()) return;
    // The series of the documents files that have an archive: vente.mdb's.
    const QStringList numbered{tablesOf(DocKind::Delivery).header,
                               tablesOf(DocKind::Invoice).header,
                               tablesOf(DocKind::Consignment).header, kSlipHeaderTable};
    archived_ = std::make_shared<ArchivedNumbers>(archivePath_, numbered);
    // The hook holds its own share of the ArchivedNumbers and no pointer to this store, so a store
    // returned by value, as openSalesDocuments does, keeps its hook on the same object.
    db_.setBeforeTransaction([archived = archived_] { archived->refresh(); });
}

QString salesDatabasePath(const shell::AppState& s) {
    return fileIn(shell::salesFolder(s), "vente.mdb");
}

QString archiveDatabasePath(const shell::AppState& s) {
    return fileIn(shell::salesFolder(s), "historic.mdb");
}

QString mainDatabasePath(const shell::AppState& s) {
    return fileIn(s.rep_don, "borvex.mdb");
}

DocumentStore openSalesDocuments(const shell::AppState& s) {
    // The series is left at its default, AfterLastRow.
    return DocumentStore(salesDatabasePath(s), mainDatabasePath(s), archiveDatabasePath(s));
}

}  // namespace borvex::sales
