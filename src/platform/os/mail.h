#pragma once
// One mail with one attachment through an SMTP server (libcurl), sent at once with no dialog.
// The connection is always encrypted and the server's certificate verified: a server that
// offers no TLS is refused rather than sent the password in clear. Port 465 speaks TLS from
// the start, any other port upgrades with STARTTLS. Failures come back as French sentences;
// the password appears in none of them and is never logged. An address holding a line break or
// another control character is refused before any connection: it would add SMTP commands or
// headers of its own.

#include <QString>

namespace borvex::os {

struct MailServer {
    QString host;
    int port = 25;
    QString trustFile;  // PEM certificates to verify the server against; "" for the system's
};

struct MailMessage {
    QString sender;  // also the login name
    QString password;
    QString recipient;
    QString subject;
    QString body;
    QString attachmentPath;  // sent under its file name
};

struct MailResult {
    QString error;  // French; empty when the server accepted the mail
    bool ok() const { return error.isEmpty(); }
};

MailResult sendMail(const MailServer& server, const MailMessage& message);

}  // namespace borvex::os
