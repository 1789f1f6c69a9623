#pragma once
// The install step: creates or upgrades every database of a data folder and a work folder,
// writes the profile row and the start-up path files when absent.

#include <QString>
#include <QStringList>

namespace borvex::data {

struct InitOptions {
    QString programFolder;
    QString dataFolder;
    QString workFolder;
    QString installation = QStringLiteral("KA");
    QString company = QStringLiteral("BORVEX");
};

// Returns what was done, a line each. Throws db::DbError on failure.
QStringList initDossier(const InitOptions& options);

}  // namespace borvex::data
