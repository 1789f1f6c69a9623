#include "platform/ui/error_report.h"

#include "platform/ui/busy_cursor.h"

namespace borvex::ui {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString engineLine(int number, const QString& description) {
    return QString::number(number) + QStringLiteral(": ") + description;
}
}  // namespace

QString errorReportText(int number, const QString& description) {
    return QStringLiteral("L'erreur suivante s'est produite:") + kCrLf + kCrLf + description +
           kCrLf + QStringLiteral("Numéro d'erreur: ") + QString::number(number);
}

void erreur_donnees(MessageService& messages, int number, const QString& description,
                    const QStringList& engineErrors) {
    restoreNormalCursor();
    if (number == 0 || number == db::err::kNoCurrentRecord) return;
    QString text = errorReportText(number, description);
    messages.beep();
    const bool listed =
        !engineErrors.isEmpty() &&
        engineErrors.first().section(QLatin1Char(':'), 0, 0).trimmed() == QString::number(number);
    if (!listed) {
        messages.inform(text, Icon::None);
        return;
    }
    text += kCrLf + kCrLf + QStringLiteral("Afficher la liste des erreurs d'accès aux données?");
    if (messages.ask(text, Icon::Question)) messages.inform(engineErrors.join(kCrLf), Icon::None);
}

void erreur_donnees(MessageService& messages, const db::DbError& error) {
    // A file another workstation held too long: the French text alone, no engine list to offer.
    if (error.isBusy()) {
        erreur_donnees(messages, error.number(), db::kBusyText);
        return;
    }
    QStringList engine;
    if (error.fromEngine()) engine << engineLine(error.number(), error.text());
    erreur_donnees(messages, error.number(), error.text(), engine);
}

void erreur_donnees(MessageService& messages, const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error)) {
        erreur_donnees(messages, *dbError);
        return;
    }
    erreur_donnees(messages, db::err::kGeneric, QString::fromUtf8(error.what()));
}

}  // namespace borvex::ui
