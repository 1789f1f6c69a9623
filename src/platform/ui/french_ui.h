#pragma once
// The interface is French throughout, Qt's own texts included: the standard buttons of the
// message boxes ("Oui", "Non", "Annuler") and the print and file dialogs.

namespace borvex::ui {

// Loads Qt's French translations (qtbase_fr from Qt's translations folder, else from the
// "translations" folder beside the program) into the running application and makes French the
// default locale. Call once the application object exists; later calls do nothing. False when
// no translation was found: Qt's own texts then stay in English.
bool useFrenchInterface();

}  // namespace borvex::ui
