#pragma once
// The installation's settings: one INI file "borvex.ini" in the program folder. It holds the
// places outside the data folder (hand-over file, removable drive, statistics and dBase
// folders) and the values each installation supplies (PDF folder, SMTP server, firm details,
// built-in passwords). Every accessor has a default, so a missing file is a working setup.

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace borvex::os {

namespace settings_keys {
inline constexpr const char* kHandOverFile = "places/handOverFile";
inline constexpr const char* kRemovableDrive = "places/removableDrive";
inline constexpr const char* kStatisticsFolder = "places/statisticsFolder";
inline constexpr const char* kDbaseFolder = "places/dbaseFolder";
inline constexpr const char* kPdfFolder = "places/pdfFolder";
inline constexpr const char* kSmtpServer = "mail/smtpServer";
inline constexpr const char* kSmtpPort = "mail/smtpPort";
inline constexpr const char* kSmtpSender = "mail/sender";
inline constexpr const char* kSmtpTrustFile = "mail/trustFile";
inline constexpr const char* kFactorName = "factor/name";
inline constexpr const char* kFactorAddress = "factor/address";
inline constexpr const char* kFactorPhone = "factor/phone";
inline constexpr const char* kFactorBank = "factor/bank";
inline constexpr const char* kIssuerName = "issuer/name";
inline constexpr const char* kIssuerAddress = "issuer/address";
inline constexpr const char* kIssuerTown = "issuer/town";
inline constexpr const char* kIssuerPhone = "issuer/phone";
inline constexpr const char* kIssuerFax = "issuer/fax";
inline constexpr const char* kIssuerSiret = "issuer/siret";
inline constexpr const char* kMotDePasseGestion = "codes/motDePasseGestion";
inline constexpr const char* kCodeSecoursAcces = "codes/codeSecoursAcces";
inline constexpr const char* kCodeModifNonSuivis = "codes/codeModifNonSuivis";
inline constexpr const char* kCorrectionImmatKA = "corrections/immatriculationKA";
inline constexpr const char* kCorrectionSlipKL = "corrections/transferSlipKL";
inline constexpr const char* kFirstCataloguePrefix = "transfer/firstCataloguePrefix";
inline constexpr const char* kSecondCataloguePrefix = "transfer/secondCataloguePrefix";
}  // namespace settings_keys

class Settings {
public:
    // The file `fileName` of the program folder (found without regard to case).
    explicit Settings(const QString& programFolder,
                      const QString& fileName = QStringLiteral("borvex.ini"));
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    QString filePath() const;
    QString programFolder() const { return programFolder_; }

    // Any key ("group/name"); other modules keep their own keys here.
    QString value(const QString& key, const QString& defaultValue = {}) const;
    QVariant variant(const QString& key, const QVariant& defaultValue = {}) const;
    void setValue(const QString& key, const QVariant& value);  // written at once
    bool contains(const QString& key) const;

    // The hand-over file of a document to open; by default "atraiter.txt" of the work folder.
    QString handOverFile(const QString& workFolder) const;
    QString removableDrive() const;    // default "A:\"
    QString statisticsFolder() const;  // default "C:\Program files\borvex\"
    QString dbaseFolder() const;       // default "C:\dbiii"
    QString pdfFolder() const;         // PDF output without a printer; default "<program>/pdf/"

    QString smtpServer() const;  // default ""
    int smtpPort() const;        // default 25
    QString smtpSender() const;  // default ""
    // The certificates (PEM) the mail server's certificate is verified against; "" for the
    // system's own store.
    QString smtpTrustFile() const;

    // The factoring firm printed on one installation's invoices; empty by default.
    QString factorName() const;
    QString factorAddress() const;
    QString factorPhone() const;
    QString factorBank() const;

    // The issuing firm printed at the foot of one installation's non-tracked documents: name
    // (default "QUIVANE"), street address, postcode and town, phone, fax, SIRET (digits);
    // empty by default but the name.
    QString issuerName() const;
    QString issuerAddress() const;
    QString issuerTown() const;
    QString issuerPhone() const;
    QString issuerFax() const;
    QString issuerSiret() const;

    QString motDePasseGestion() const;  // default "MOXE"
    QString codeSecoursAcces() const;   // default "WQ"
    // The code that unlocks the modification of a non-tracked invoice or credit note.
    QString codeModifNonSuivis() const;  // default "WURMA"

    // The selections that show the product listing's batch corrections: the immatriculation
    // range (both bounds) of KA's return to depot 001, default "04060621", and the transfer
    // slip of KL's move to depot 900, default "000052". Empty: the button is never shown.
    QString correctionImmatriculationKA() const;
    QString correctionTransferSlipKL() const;

    // The accounting transfer's two client catalogues of installation KA with a user: the
    // three- and five-character reference prefixes whose lines get their own revenue account.
    // Empty by default: no catalogue.
    QString firstCataloguePrefix() const;
    QString secondCataloguePrefix() const;

private:
    QString programFolder_;
    std::unique_ptr<QSettings> ini_;
};

}  // namespace borvex::os
