#include "platform/os/settings.h"

#include "platform/os/files.h"

namespace borvex::os {

namespace k = settings_keys;

namespace {

QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace

Settings::Settings(const QString& programFolder, const QString& fileName)
    : programFolder_(programFolder),
      ini_(std::make_unique<QSettings>(findInFolder(programFolder, fileName),
                                       QSettings::IniFormat)) {}

Settings::~Settings() = default;

QString Settings::filePath() const {
    return ini_->fileName();
}

QString Settings::value(const QString& key, const QString& defaultValue) const {
    return ini_->value(key, defaultValue).toString();
}

QVariant Settings::variant(const QString& key, const QVariant& defaultValue) const {
    return ini_->value(key, defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& value) {
    ini_->setValue(key, value);
    ini_->sync();
}

bool Settings::contains(const QString& key) const {
    return ini_->contains(key);
}

QString Settings::handOverFile(const QString& workFolder) const {
    const QString configured = value(k::kHandOverFile);
    if (!configured.trimmed().isEmpty()) return configured;
    return withSlash(workFolder) + QStringLiteral("atraiter.txt");
}

QString Settings::firstCataloguePrefix() const {
    return value(k::kFirstCataloguePrefix);
}
QString Settings::secondCataloguePrefix() const {
    return value(k::kSecondCataloguePrefix);
}

QString Settings::removableDrive() const {
    return value(k::kRemovableDrive, QStringLiteral("A:\\"));
}

QString Settings::statisticsFolder() const {
    return value(k::kStatisticsFolder, QStringLiteral("C:\\Program files\\borvex\\"));
}

QString Settings::dbaseFolder() const {
    return value(k::kDbaseFolder, QStringLiteral("C:\\dbiii"));
}

QString Settings::pdfFolder() const {
    return value(k::kPdfFolder, withSlash(toFsPath(programFolder_)) + QStringLiteral("pdf/"));
}

QString Settings::smtpServer() const {
    return value(k::kSmtpServer);
}

int Settings::smtpPort() const {
    bool ok = false;
    const int port = variant(k::kSmtpPort, 25).toInt(&ok);
    return ok && port > 0 ? port : 25;
}

QString Settings::smtpSender() const {
    return value(k::kSmtpSender);
}

QString Settings::smtpTrustFile() const {
    return value(k::kSmtpTrustFile);
}

QString Settings::factorName() const {
    return value(k::kFactorName);
}
QString Settings::factorAddress() const {
    return value(k::kFactorAddress);
}
QString Settings::factorPhone() const {
    return value(k::kFactorPhone);
}
QString Settings::factorBank() const {
    return value(k::kFactorBank);
}

QString Settings::issuerName() const {
    return value(k::kIssuerName, QStringLiteral("QUIVANE"));
}
QString Settings::issuerAddress() const {
    return value(k::kIssuerAddress);
}
QString Settings::issuerTown() const {
    return value(k::kIssuerTown);
}
QString Settings::issuerPhone() const {
    return value(k::kIssuerPhone);
}
QString Settings::issuerFax() const {
    return value(k::kIssuerFax);
}
QString Settings::issuerSiret() const {
    return value(k::kIssuerSiret);
}

QString Settings::motDePasseGestion() const {
    return value(k::kMotDePasseGestion, QStringLiteral("MOXE"));
}

QString Settings::codeSecoursAcces() const {
    return value(k::kCodeSecoursAcces, QStringLiteral("WQ"));
}

QString Settings::codeModifNonSuivis() const {
    return value(k::kCodeModifNonSuivis, QStringLiteral("WURMA"));
}

QString Settings::correctionImmatriculationKA() const {
    return value(k::kCorrectionImmatKA, QStringLiteral("04060621")).trimmed();
}

QString Settings::correctionTransferSlipKL() const {
    return value(k::kCorrectionSlipKL, QStringLiteral("000052")).trimmed();
}

}  // namespace borvex::os
