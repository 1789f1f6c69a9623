#pragma once
// The mail that carries an exported delivery-note file: the account is the first row of
// strmail (mail.mdb of the data folder, kept up outside the program), the server and its
// trust file come from the settings. Sent at once, without a dialog.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "platform/os/mail.h"

namespace borvex::os {
class Settings;
}

namespace borvex::exchange {

inline const QString kNoteMailBody = QStringLiteral("Faire une intégration de Bons Livraison");
inline const QString kNoMailAccount =
    QStringLiteral("Aucun compte de messagerie n'est enregistré (mail.mdb, table strmail)");

struct MailAccount {
    QString expediteur;    // sender address and login name
    QString destinataire;  // recipient address
    QString motpasse;      // the login's password: never shown nor logged
};

// The first row of strmail; nullopt when the table is empty.
std::optional<MailAccount> readMailAccount(db::Database& mail);

// "Bon de livraison" + the six digits of "EXBL001234.mdb" (characters 5 to 10).
QString noteMailSubject(const QString& fic_exbl);

// The mail of `fic_exbl` (a file name of the exchange folder `exchangeFolder`).
os::MailMessage noteMail(const MailAccount& account, const QString& exchangeFolder,
                         const QString& fic_exbl);

// Reads the account of `dataFolder`'s mail.mdb and sends; every failure is a French message.
os::MailResult sendNoteMail(const os::Settings& settings, const QString& dataFolder,
                            const QString& exchangeFolder, const QString& fic_exbl);

}  // namespace borvex::exchange
