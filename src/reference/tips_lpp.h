#pragma once
// Recomputing the LPP codes of the articles from their TIPS codes, then of the tracked units
// (main and archive databases) and of the open delivery-note lines from their articles.

#include <QString>
#include <QVector>

#include "platform/db/database.h"
#include "shell/app_state.h"

namespace borvex::reference {

// The TIPS code as strlpp links it: trimmed, without spaces, without "." except one that follows
// exactly six kept characters ("123 456.7" -> "123456.7", "12.34.56" -> "123456").
QString normaliseTips(const QString& tips);

// Folder of vente.mdb and historic.mdb for this run: the alternate folder for KF with access
// KS, the user folder for KA with access KR and a user code, the data folder otherwise.
QString conversionSalesFolder(const shell::AppState& s);

struct ConversionError {
    QString ref, label1, label2, tips;
    QString reason;  // "Inconnu" or "Multiple"
};

struct ConversionReport {
    int articlesCoded = 0;  // articles given the LPP code of their TIPS code
    int articlesKept = 0;   // articles whose code could not be recomputed and was kept
    int units = 0;          // units of borvex.mdb updated
    int archivedUnits = 0;  // units of historic.mdb updated
    int deliveryLines = 0;  // lines of delivery notes not yet invoiced updated
    QVector<ConversionError> errors;
};

// Runs the whole conversion in one transaction over the three databases. An article keeps its
// code when none can be computed for it: a "MULTI" article, an article without a TIPS code, a
// TIPS code linked to no LPP code or to several (those two are listed as errors). Units and lines
// follow the articles that were coded. `mainPath` is borvex.mdb; `salesFolder` holds vente.mdb
// and historic.mdb (each skipped when absent). The files are locked in the order of every writer
// (platform/db/lock_order.h), so the run never waits crosswise on a sales workstation. A failure
// in any file rolls every file back.
ConversionReport convertTipsToLpp(const QString& mainPath, const QString& salesFolder);

}  // namespace borvex::reference
