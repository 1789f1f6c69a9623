#pragma once
// The data error report: every event handler that touches data or files catches at its
// boundary and hands the failure here. The program never ends on an error.

#include <QString>
#include <QStringList>
#include <exception>
#include <utility>

#include "platform/db/db_error.h"
#include "platform/ui/message_service.h"

namespace borvex::ui {

// "L'erreur suivante s'est produite:" ... "Numéro d'erreur: n" (CR LF line breaks).
QString errorReportText(int number, const QString& description);

// The report itself. `engineErrors` is the database engine's list for the failed operation
// ("number: text" per line); when its first line carries `number`, the report asks whether to
// show the list. Silent for 0 and 3021. Always sets the mouse pointer back to normal.
void erreur_donnees(MessageService& messages, int number, const QString& description,
                    const QStringList& engineErrors = {});
// A database failure: one the engine reported is on the engine's list, so the report offers the
// list; one the program found itself (files and the like): OK box only. A file
// held by another workstation past the busy timeout reads db::kBusyText, OK box only.
void erreur_donnees(MessageService& messages, const db::DbError& error);
// Any other failure: reported with the generic number, OK box only.
void erreur_donnees(MessageService& messages, const std::exception& error);

// Runs a handler body and reports what it throws. The print-cancel error (32755) is silent,
// as the print procedures want. Returns true when the body ran to its end.
template <class Body>
bool guarded(MessageService& messages, Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const db::DbError& e) {
        if (e.number() != db::err::kPrintCancelled) erreur_donnees(messages, e);
    } catch (const std::exception& e) {
        erreur_donnees(messages, e);
    }
    return false;
}

}  // namespace borvex::ui
