/*
 * Tests sendNoteMail, which mails an exchange file using the sender and recipient account in
 * mail.mdb and the SMTP settings. MailRun creates a dossier with one strmail account, writes a
 * binary attachment into the echange folder, and can point the settings at a local SmtpSink. Tests
 * that need the sink skip when it reports a skip reason. The tests check the received subject,
 * body and bytes; French errors for a refused login or an unverified certificate; refusal of
 * recipients holding line breaks; and failures detected before any message is sent.
 */
#include "exchange/note_mail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fixtures/dossier.h"
#include "platform/os/settings.h"
#include "smtp_sink.h"

namespace borvex::exchange {
namespace {

// Both the sink's expected login and the account's sender address.
const QString kLogin = "expediteur@borvex.test";
const QString kPassword = "s3cret-Pa55";

struct MailRun {
    MailRun() : settings(dossier.programFolder()) {
        db::Database mail = dossier.open("mail.mdb");
        mail.exec("INSERT INTO strmail (expediteur, destinataire, motpasse) VALUES (?, ?, ?)",
                  {kLogin, "recepteur@borvex.test", kPassword});
        exchangeFolder = dossier.root() + "/echange/";
        QDir().mkpath(exchangeFolder);
        // Bytes a text transfer would spoil: NUL, CR LF, high bytes.
        for (int i = 0; i < 3000; ++i) attachment.append(char(i * 7 % 256));
        QFile f(exchangeFolder + "EXBL001234.mdb");
        f.open(QIODevice::WriteOnly);
        f.write(attachment);
    }
    // With trusted false the trust-file setting is empty, so the sink's own certificate is unknown
    // to the client.
    void pointAt(const testing::SmtpSink& sink, bool trusted = true) {
        settings.setValue(os::settings_keys::kSmtpServer, "127.0.0.1");
        settings.setValue(os::settings_keys::kSmtpPort, sink.port);
        settings.setValue(os::settings_keys::kSmtpTrustFile, trusted ? sink.certificate : "");
    }
    void setPassword(const QString& password) {
        db::Database mail = dossier.open("mail.mdb");
        mail.exec("UPDATE strmail SET motpasse = ?", {password});
    }
    os::MailResult send() {
        return sendNoteMail(settings, dossier.dataFolder(), exchangeFolder, "EXBL001234.mdb");
    }
    testing::TestDossier dossier;
    os::Settings settings;
    QString exchangeFolder;
    QByteArray attachment;
};

TEST(NoteMail, ReceivedWithItsSubjectBodyAndAttachmentBytes) {
    testing::SmtpSink sink(kLogin, kPassword);
    if (!sink.skipReason.isEmpty()) GTEST_SKIP() << sink.skipReason.toStdString();
    MailRun run;
    run.pointAt(sink);
    const os::MailResult r = run.send();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(sink.count(), 1);
    // The subject is "Bon de livraison" followed directly by the number taken from the file name,
    // with no space.
    EXPECT_EQ(sink.read(1, "subject"), "Bon de livraison001234");
    EXPECT_EQ(sink.read(1, "from"), kLogin.toUtf8());
    EXPECT_EQ(sink.read(1, "to"), "recepteur@borvex.test");
    EXPECT_EQ(sink.recipients(), "recepteur@borvex.test\n");
    EXPECT_EQ(QString::fromUtf8(sink.read(1, "body")).trimmed(),
              "Faire une intégration de Bons Livraison");
    // The attachment must arrive byte for byte.
    EXPECT_EQ(sink.read(1, "attachment-EXBL001234.mdb"), run.attachment);
}

TEST(NoteMail, RefusedLoginAndUnverifiedServerSaidInFrenchWithoutThePassword) {
    testing::SmtpSink sink(kLogin, kPassword);
    if (!sink.skipReason.isEmpty()) GTEST_SKIP() << sink.skipReason.toStdString();
    MailRun run;
    run.pointAt(sink);
    run.setPassword("wrong-Pa55");
    os::MailResult r = run.send();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error.startsWith("Le serveur de messagerie a refusé l'identifiant"))
        << r.error.toStdString();
    // The error text must not repeat the password it was given.
    EXPECT_FALSE(r.error.contains("wrong-Pa55"));

    // The throw-away certificate is in no system store: without the trust file the server is
    // not believed, and the password is never sent.
    run.setPassword(kPassword);
    run.pointAt(sink, false);
    r = run.send();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(
        r.error.startsWith("Le certificat du serveur de messagerie n'a pas pu être vérifié"))
        << r.error.toStdString();
    // Neither attempt delivered a message to the sink.
    EXPECT_EQ(sink.count(), 0);
}

// A recipient that carries a line break would add a command of its own ("RCPT TO" for a second
// address): refused before the server hears anything.
TEST(NoteMail, RecipientWithALineBreakRefusedBeforeSending) {
    testing::SmtpSink sink(kLogin, kPassword);
    if (!sink.skipReason.isEmpty()) GTEST_SKIP() << sink.skipReason.toStdString();
    MailRun run;
    run.pointAt(sink);
    // Three ways to break a line: CR LF, bare LF and bare CR.
    for (const char* recipient :
         {"recepteur@borvex.test>\r\nRCPT TO:<intrus@borvex.test",
          "recepteur@borvex.test>\nRCPT TO:<intrus@borvex.test", "recepteur@borvex.test\rBcc: x"}) {
        run.dossier.open("mail.mdb").exec("UPDATE strmail SET destinataire = ?", {recipient});
        const os::MailResult r = run.send();
        EXPECT_TRUE(r.error.startsWith("Adresse du destinataire invalide"))
            << r.error.toStdString();
    }
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(sink.recipients(), QByteArray());  // the server heard no recipient at all
}

TEST(NoteMail, RefusedBeforeAnyConnection) {
    MailRun run;
    run.settings.setValue(os::settings_keys::kSmtpServer, "127.0.0.1");
    run.settings.setValue(os::settings_keys::kSmtpPort, 1);  // nothing listens there
    // The unreachable-server error names the host and port.
    EXPECT_TRUE(run.send().error.startsWith("Serveur de messagerie injoignable : 127.0.0.1:1"))
        << run.send().error.toStdString();

    const struct {
        const char* what;
        QString sender;
        QString file;
        const char* message;
    } cases[] = {
        {"blank in the sender", "exp editeur@borvex.test", "EXBL001234.mdb",
         "Adresse de l'expéditeur invalide"},
        {"no exchange file", kLogin, "EXBL009999.mdb", "Pièce jointe introuvable"},
    };
    for (const auto& c : cases) {
        // A sender address with a blank and a missing attachment file are both refused before any
        // message is sent.
        db::Database mail = run.dossier.open("mail.mdb");
        mail.exec("UPDATE strmail SET expediteur = ?", {c.sender});
        const os::MailResult r =
            sendNoteMail(run.settings, run.dossier.dataFolder(), run.exchangeFolder, c.file);
        EXPECT_TRUE(r.error.startsWith(c.message)) << c.what << ": " << r.error.toStdString();
    }
    // With no account row, the result is exactly kNoMailAccount.
    run.dossier.open("mail.mdb").exec("DELETE FROM strmail");
    EXPECT_EQ(run.send().error, kNoMailAccount);
    EXPECT_EQ(noteMailSubject("EXBL001234.mdb"), "Bon de livraison001234");
}

}  // namespace
}  // namespace borvex::exchange
