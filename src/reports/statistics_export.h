#pragma once
// The statistic written as two text files of the statistics folder: CASTAT.TXT, a report
// with titles, column heads, one line per group and totals, and CADATA.TXT, the same figures
// as comma-separated lines. Statistics 1, 2, 5, 6 and 10 only.
//
// Both files are built in memory and written whole: CADATA.TXT replaces its previous content
// only after CASTAT.TXT did, and when CADATA.TXT cannot be written CASTAT.TXT is put back as it
// was. A figure wider than its field is written in full (the line grows); a label is cut to
// its field.

#include <QStringList>
#include <QVector>

#include "reports/statistics.h"

namespace borvex::reports::stats {

inline const QString kExportDone = QStringLiteral("FICHIERS CASTAT.TXT CADATA.TXT TERMINES");
inline const QString kExportUnavailable = QStringLiteral(
    "Ce choix n'est pas disponible pour cette statistique : téléphonez au service "
    "informatique.");

bool isExportable(const QString& number);

struct ExportFiles {
    QStringList castat, cadata;
};

ExportFiles buildExport(const QVector<GroupLine>& lines, Names& names, const QString& number,
                        const QString& periodFrom, const QString& periodTo);

// Writes both files into `folder` (a path as the settings give it); the French reason when
// they could not be written, both files then as they were.
QString writeExport(const QString& folder, const ExportFiles& files);

}  // namespace borvex::reports::stats
