#pragma once
// Start-up of the program without widgets: the path files, the dossier list and its access
// check, the installation profile. The main window drives it and shows what it returns.

#include <QString>
#include <QVector>
#include <stdexcept>

#include "shell/app_state.h"

namespace borvex::shell {

// A start-up failure with its French message for the user.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct DossierRow {
    QString nom;          // soc_nom
    QString chemin;       // soc_chemin
    QString mot;          // soc_mot
    QString utilisateur;  // soc_utilisateur
};

struct ProfileResult {
    QString logoPath;  // the logo file found, empty when none
    QString title;
    // Triggers and views found in the data folder's databases, described for the data error
    // report; empty when there are none.
    QString plantedObjects;
};

// Title of the main window once the profile is read.
QString mainWindowTitle(const AppState& s);
// logo_ + code + ".JPG" for KA and KR, ".BMP" for any other code.
QString logoFileName(const QString& profileCode);

class Startup {
public:
    enum class Mode { SingleDossier, DossierList };
    enum class Access { Refused, Accepted };

    explicit Startup(AppState& state) : s_(state) {}

    // Program folder, work folder, then either the data folder of CHEMIN.QH or the dossier
    // list (the column soc_utilisateur added when missing). Throws StartupError.
    Mode begin(const QString& programFolder);
    const QVector<DossierRow>& dossiers() const { return dossiers_; }

    // A dossier row chosen in the grid: its data folder and access code.
    void chooseDossier(int row);
    bool dossierChosen() const { return chosen_ >= 0; }

    // The typed code becomes upper case (the box shows it so); compared trimmed with the
    // chosen dossier's code, trimmed. On success sets the user code and folder.
    Access checkAccess(QString& typed);

    // Back to the dossier choice after a dossier whose data could not be read.
    void forgetDossier();

    // Reads strspecif of borvex.mdb in rep_don into the state. Throws StartupError.
    ProfileResult readProfile();

private:
    void loadDossierList();

    AppState& s_;
    QVector<DossierRow> dossiers_;
    int chosen_ = -1;
};

inline const QString kWrongAccessCode = QStringLiteral(" Mot de Passe Incorrect");

}  // namespace borvex::shell
