#include "platform/os/mail.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <memory>
#include <mutex>

namespace borvex::os {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// A line break or another control character in an address would end the SMTP command or the
// header it is written into and start one of the sender's choosing.
bool hasControlCharacter(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 32 || c.unicode() == 127) return true;
    return false;
}

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 126 || c.unicode() < 32) return false;
    return true;
}

// A header value as RFC 2047 wants it when it holds more than printable ASCII.
QByteArray headerText(const QString& value) {
    if (isAscii(value)) return value.toLatin1();
    return "=?UTF-8?B?" + value.toUtf8().toBase64() + "?=";
}

QByteArray rfc2822Now() {
    return QLocale::c()
        .toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t"))
        .toLatin1();
}

QString refusalOf(CURLcode code, const MailServer& server, const char* detail) {
    const QString where = server.host + QLatin1Char(':') + QString::number(server.port);
    QString sentence;
    switch (code) {
        case CURLE_LOGIN_DENIED:
            sentence = QStringLiteral(
                "Le serveur de messagerie a refusé l'identifiant ou le mot de passe de "
                "l'expéditeur");
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            sentence = QStringLiteral("Serveur de messagerie injoignable : ") + where;
            break;
        case CURLE_USE_SSL_FAILED:
            sentence = QStringLiteral(
                "Le serveur de messagerie n'offre pas de connexion chiffrée : message non envoyé");
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            sentence = QStringLiteral(
                "Le certificat du serveur de messagerie n'a pas pu être vérifié : message non "
                "envoyé");
            break;
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            sentence = QStringLiteral("Lecture impossible de la pièce jointe");
            break;
        default:
            sentence = QStringLiteral("Envoi du message impossible par ") + where;
            break;
    }
    const QString cause = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    return sentence + QStringLiteral(" (") + cause.trimmed() + QLatin1Char(')');
}

}  // namespace

MailResult sendMail(const MailServer& server, const MailMessage& message) {
    if (server.host.trimmed().isEmpty())
        return {QStringLiteral("Aucun serveur de messagerie n'est défini dans les réglages")};
    if (message.sender.isEmpty() || message.sender.contains(QLatin1Char(' ')) ||
        hasControlCharacter(message.sender))
        return {QStringLiteral("Adresse de l'expéditeur invalide : \"") +
                message.sender.simplified() + QLatin1Char('"')};
    if (message.recipient.trimmed().isEmpty())
        return {QStringLiteral("Adresse du destinataire manquante")};
    if (hasControlCharacter(message.recipient.trimmed()))
        return {QStringLiteral("Adresse du destinataire invalide (retour à la ligne ou caractère "
                               "de contrôle) : \"") +
                message.recipient.simplified() + QStringLiteral("\" : message non envoyé")};
    const QFileInfo attachment(message.attachmentPath);
    if (!attachment.isFile() || !attachment.isReadable())
        return {QStringLiteral("Pièce jointe introuvable : ") + message.attachmentPath};
    if (!server.trustFile.isEmpty() && !QFileInfo(server.trustFile).isFile())
        return {QStringLiteral("Fichier de certificats introuvable : ") + server.trustFile};

    initialiseCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return {QStringLiteral("Envoi du message impossible (initialisation)")};
    CURL* c = curl.get();

    const bool implicitTls = server.port == 465;
    const QByteArray url = (implicitTls ? QByteArray("smtps://") : QByteArray("smtp://")) +
                           server.host.trimmed().toUtf8() + ':' + QByteArray::number(server.port);
    const QByteArray user = message.sender.toUtf8();
    const QByteArray password = message.password.toUtf8();
    const QByteArray from = '<' + user + '>';
    const QByteArray to = '<' + message.recipient.trimmed().toUtf8() + '>';
    const QByteArray trust = QFile::encodeName(server.trustFile);
    const QByteArray file = QFile::encodeName(attachment.absoluteFilePath());
    const QByteArray name = attachment.fileName().toUtf8();
    const QByteArray body = message.body.toUtf8();
    char detail[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trust.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, trust.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, to.constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Date: " + rfc2822Now()).constData());
    headers = curl_slist_append(headers, ("From: " + from).constData());
    headers = curl_slist_append(headers, ("To: " + to).constData());
    headers = curl_slist_append(headers, ("Subject: " + headerText(message.subject)).constData());
    std::unique_ptr<curl_slist, ListDeleter> headerList(headers);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_filedata(part, file.constData());
    curl_mime_filename(part, name.constData());
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK) return {};
    return {refusalOf(code, server, detail)};
}

}  // namespace borvex::os
