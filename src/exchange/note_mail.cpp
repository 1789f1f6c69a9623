/*
 * Sends an exported delivery-note file by mail. sendNoteMail opens mail.mdb in the data folder,
 * reads the account with readMailAccount, and passes the message built by noteMail to
 * os::sendMail, using the server from the settings.
 */
#include "exchange/note_mail.h"

#include "platform/os/settings.h"

namespace borvex::exchange {

std::optional<MailAccount> readMailAccount(db::Database& mail) {
    const auto row = mail.selectOne(QStringLiteral(
        "SELECT expediteur, destinataire, motpasse FROM strmail ORDER BY rowid LIMIT 1"));
    if (!row) return std::nullopt;
    return MailAccount{row->text("expediteur"), row->text("destinataire"), row->text("motpasse")};
}

QString noteMailSubject(const QString& fic_exbl) {
    // For example, "EXBL001234.mdb" gives "Bon de livraison001234", with no space, and "EXBL.mdb"
    // gives "Bon de livraison.mdb".
    return QStringLiteral("Bon de livraison") + fic_exbl.mid(4, 6);
}

os::MailMessage noteMail(const MailAccount& account, const QString& exchangeFolder,
                         const QString& fic_exbl) {
    // The attachment path joins folder and name as they stand, so exchangeFolder must end with its
    // separator.
    return {account.expediteur,        account.motpasse, account.destinataire,
            noteMailSubject(fic_exbl), kNoteMailBody,    exchangeFolder + fic_exbl};
}

os::MailResult sendNoteMail(const os::Settings& settings, const QString& dataFolder,
                            const QString& exchangeFolder, const QString& fic_exbl) {
    std::optional<MailAccount> account;
    try {
        db::Database mail = db::Database::open(dataFolder, QStringLiteral("mail.mdb"));
        account = readMailAccount(mail);
    } catch (const db::DbError& e) {
        return {QStringLiteral("Lecture impossible du compte de messagerie (mail.mdb) : ") +
                e.text()};
    }
    if (!account) return {kNoMailAccount};
    const os::MailServer server{settings.smtpServer(), settings.smtpPort(),
                                settings.smtpTrustFile()};
    return os::sendMail(server, noteMail(*account, exchangeFolder, fic_exbl));
}

}  // namespace borvex::exchange
