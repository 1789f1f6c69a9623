#pragma once
// A real SMTP server for the mail tests: aiosmtpd (smtp_sink.py) on a free loopback port with
// a certificate made for the run by openssl, STARTTLS and login required. Started by the
// constructor, stopped by the destructor; `skipReason` says why it could not start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace borvex::testing {

class SmtpSink {
public:
    SmtpSink(const QString& login, const QString& password) {
        const QString python = pythonWithAiosmtpd();
        if (python.isEmpty()) {
            skipReason = "python3 with aiosmtpd is not installed (Debian python3-aiosmtpd)";
            return;
        }
        certificate = dir_.filePath("server.pem");
        const QString key = dir_.filePath("server.key");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                                  "-out", certificate, "-days", "1", "-subj", "/CN=127.0.0.1",
                                  "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            skipReason = "openssl could not make a certificate";
            return;
        }
        received = dir_.filePath("received");
        QDir().mkpath(received);
        QString source = qEnvironmentVariable("BORVEX_SOURCE_DIR");
        if (source.isEmpty())
            source = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../..";
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(python, {source + "/tests/exchange/smtp_sink.py", "127.0.0.1", certificate,
                               key, login, password, received});
        QByteArray said;
        while (server_.waitForReadyRead(20000)) {
            said += server_.readAll();
            if (said.startsWith("ready ") && said.endsWith('\n')) {
                port = quint16(said.mid(6).trimmed().toUInt());
                return;
            }
        }
        skipReason = "the SMTP server did not start";
    }
    ~SmtpSink() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.closeWriteChannel();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

    // What the n-th mail received holds under `name` ("subject", "to", "attachment-X.mdb").
    QByteArray read(int n, const QString& name) const {
        QFile f(received + "/" + QString::number(n) + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every recipient the server was given (RCPT TO), one a line, accepted mail or not.
    QByteArray recipients() const {
        QFile f(received + "/rcpt.log");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int count() const {
        return int(QDir(received).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    }

    QString skipReason;
    quint16 port = 0;
    QString certificate;
    QString received;

private:
    static QString pythonWithAiosmtpd() {
        for (const QString& candidate :
             {QString("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
            if (candidate.isEmpty() || !QFileInfo(candidate).isExecutable()) continue;
            if (QProcess::execute(candidate, {"-c", "import aiosmtpd"}) == 0) return candidate;
        }
        return QString();
    }

    QTemporaryDir dir_;
    QProcess server_;
};

}  // namespace borvex::testing
