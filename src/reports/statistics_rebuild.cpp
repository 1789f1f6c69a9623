/*
 * Chooses the databases a statistic is read from and refills table statd of tri.mdb from them.
 * statisticsSources lists them by scope and installation, each marked with whether the rebuild
 * options apply; missingSourceMessage checks that they exist. rebuildStatistics then attaches them
 * read-only, empties statd and inserts each source's rows for the period before one commit.
 * statisticsOptions sets the purchase-price rules from the installation and the user's choice.
 */
#include "reports/statistics_rebuild.h"

#include <QFileInfo>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/attachment.h"
#include "platform/db/database.h"
#include "reports/statistics_sql.h"
#include "sales/document_store.h"
#include "shell/app_state.h"
#include "shell/installation_groups.h"

namespace borvex::reports {

namespace {

const QString kMainAlias = QStringLiteral("stat_base");

// stat_src0, stat_src1 and so on follow the order of sources, which is also the order of the
// inserts.
QString sourceAlias(int index) {
    return QStringLiteral("stat_src%1").arg(index);
}

// Paths keep their backslashes and become slashes only when the disk is read.
QString onDisk(const QString& path) {
    return QString(path).replace('\\', '/');
}

StatisticsSource folderSource(const QString& folder) {
    return {folder, folder + QStringLiteral("vente.mdb"), true};
}

// The folder above the six-letter dossier folder of installation KF: rep_don less its last
// seven characters.
QString kfParentFolder(const shell::AppState& s) {
    // Clamped at 0: a rep_don shorter than seven characters gives an empty parent, and one of 20
    // characters keeps its first 13.
    return s.rep_don.left(qMax(0, s.rep_don.size() - 7));
}

// Any installation not handled here lists no folder, leaving only the KE and KL extra source, if
// any.
QStringList globalFolders(const shell::AppState& s) {
    QStringList folders;
    if (shell::isUserFolderKR(s)) {
        for (const char* sub : {"KX\\", "KV\\", "KW\\"}) folders << s.rep_don + sub;
    } else if (s.cod_inst == QLatin1String("KF") && !s.cod_uti.isEmpty()) {
        for (const QString& sub : shell::kfUserFolders()) folders << s.rep_don + sub + '\\';
    } else if (s.cod_inst == QLatin1String("KF")) {
        const QString parent = kfParentFolder(s);
        folders << parent + "autres\\" << parent + "autres\\KS\\" << parent + "quorna\\";
    }
    return folders;
}

QStringList otherFolders(const shell::AppState& s) {
    // Others exists only for KF without a user code: the two autres folders, without quorna.
    if (s.cod_inst != QLatin1String("KF") || !s.cod_uti.isEmpty()) return {};
    const QString parent = kfParentFolder(s);
    return {parent + "autres\\", parent + "autres\\KS\\"};
}

}  // namespace

// For KD and KF, pan prices win over the average price and the line price comes last; panWhenZero
// counts only when pan prices are not chosen. Other installations keep RebuildOptions' defaults,
// apart from family grouping.
RebuildOptions statisticsOptions(const QString& installation, const PurchaseChoice& choice) {
    RebuildOptions o;
    if (shell::oneOf(installation, {"KD", "KF"})) {
        o.basis = choice.panPrices      ? PurchaseBasis::PanPrice
                  : choice.averagePrice ? PurchaseBasis::AveragePrice
                                        : PurchaseBasis::LinePrice;
        o.panWhenZero = !choice.panPrices && choice.panWhenZero;
    }
    if (installation == QLatin1String("KD")) o.purchaseDecimals = 3;
    o.familyGrouping = shell::oneOf(installation, {"KF", "KB", "KJ", "KD"});
    return o;
}

int rebuildStatistics(db::Database& tri, const QString& mainPath,
                      const QVector<StatisticsSource>& sources, const StatisticsPeriod& period,
                      const RebuildOptions& options) {
    const QString missing = missingSourceMessage(sources);
    // Checked before anything is attached or deleted, so a missing file leaves statd as it was.
    if (!missing.isEmpty()) throw db::DbError(db::err::kFileNotFound, missing);

    // Attached before the transaction (SQLite attaches outside one), read-only: the rebuild
    // writes tri.mdb alone, so other workstations keep writing their documents meanwhile.
    std::vector<std::unique_ptr<db::Attachment>> attached;
    // The attachments stay in this vector until the function returns, after the commit.
    attached.push_back(
        std::make_unique<db::Attachment>(tri, mainPath, kMainAlias, true, db::Access::ReadOnly));
    for (int i = 0; i < sources.size(); ++i)
        attached.push_back(std::make_unique<db::Attachment>(
            tri, onDisk(sources[i].path), sourceAlias(i), true, db::Access::ReadOnly));

    int rows = 0;
    db::Transaction tx(tri);
    tri.exec(QStringLiteral("DELETE FROM main.statd"));
    for (int i = 0; i < sources.size(); ++i) {
        // Sources marked without options, such as veldanor.mdb, are read with default options.
        const RebuildOptions& rules = sources[i].withOptions ? options : RebuildOptions{};
        // Each insert binds the period's first and last; the count returned adds up the rows
        // inserted from all sources.
        rows += tri.exec(statisticsInsertSql(sourceAlias(i), kMainAlias, rules),
                         {period.first, period.last});
    }
    tx.commit();
    return rows;
}

// Dossier, and any value not listed, gives D.
QString scopeCode(StatisticsScope scope) {
    switch (scope) {
        case StatisticsScope::Global:
            return QStringLiteral("G");
        case StatisticsScope::Others:
            return QStringLiteral("A");
        case StatisticsScope::Dossier:
            break;
    }
    return QStringLiteral("D");
}

bool offersGlobalScope(const shell::AppState& s) {
    return shell::isUserFolderKR(s) || s.cod_inst == QLatin1String("KF");
}

// Offered to KF only, and never when cod_acc is KT.
bool offersOthersScope(const shell::AppState& s) {
    return s.cod_inst == QLatin1String("KF") && s.cod_acc != QLatin1String("KT");
}

// The dossier scope reads the current sales database and its archive, both in the sales folder.
QVector<StatisticsSource> statisticsSources(const shell::AppState& s, StatisticsScope scope) {
    QVector<StatisticsSource> sources;
    switch (scope) {
        case StatisticsScope::Dossier: {
            const QString folder = shell::salesFolder(s);
            sources.push_back({folder, sales::salesDatabasePath(s), true});
            sources.push_back({folder, sales::archiveDatabasePath(s), true});
            break;
        }
        case StatisticsScope::Global:
            for (const QString& folder : globalFolders(s)) sources.push_back(folderSource(folder));
            break;
        case StatisticsScope::Others:
            for (const QString& folder : otherFolders(s)) sources.push_back(folderSource(folder));
            break;
    }
    // Non-tracked articles are invoiced apart, in the data folder, read with the plain rule.
    if (shell::oneOf(s.cod_inst, {"KE", "KL"}))
        sources.push_back({s.rep_don, s.rep_don + QStringLiteral("veldanor.mdb"), false});
    return sources;
}

QString missingSourceMessage(const QVector<StatisticsSource>& sources) {
    for (const StatisticsSource& source : sources) {
        // An empty folder skips the folder test; the first missing folder or file ends the loop,
        // so only one is reported.
        if (!source.folder.isEmpty() && !QFileInfo(onDisk(source.folder)).isDir())
            return QStringLiteral("Dossier introuvable : %1").arg(onDisk(source.folder));
        if (!QFileInfo(onDisk(source.path)).isFile())
            return QStringLiteral("Fichier introuvable : %1").arg(onDisk(source.path));
    }
    return {};
}

}  // namespace borvex::reports
