#pragma once
// The companion programs of the program folder (UTILITAIRE.EXE, ZOLMEK.EXE, etiq.exe): started
// as separate programs, passed nothing, not waited for.

#include <QString>
#include <functional>

#include "platform/ui/message_service.h"

namespace borvex::os {

inline const QString kUtilitaire = QStringLiteral("UTILITAIRE.EXE");
inline const QString kZolmek = QStringLiteral("ZOLMEK.EXE");
inline const QString kEtiq = QStringLiteral("etiq.exe");

// The companion `name` in `programFolder`, found without regard to case, and also without its
// extension ("utilitaire" serves for "UTILITAIRE.EXE" where programs carry none). "" when
// absent.
QString findCompanion(const QString& programFolder, const QString& name);

// "Le programme X est introuvable dans le dossier du programme ..."
QString missingCompanionMessage(const QString& programFolder, const QString& name);

// Starts a program detached, in the program folder; tests replace it.
using ProgramStarter = std::function<bool(const QString& program, const QString& folder)>;
ProgramStarter detachedStarter();

// Finds and starts the companion; a missing or unstartable program gets a message and false.
bool startCompanion(const QString& programFolder, const QString& name, ui::MessageService& messages,
                    const ProgramStarter& starter = detachedStarter());

}  // namespace borvex::os
