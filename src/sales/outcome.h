#pragma once
// What a sales write gives back: done, or refused with the French message the window shows.
// Refusals are expected answers to user input and leave the databases as they were; failures of
// the database itself are db::DbError exceptions.

#include <QString>

namespace borvex::sales {

namespace msg {
inline const QString kDocumentFull = QStringLiteral("Document plein - ligne non crée");
inline const QString kLineExists = QStringLiteral("Cette ligne existe déjà");
inline const QString kAmongNotes =
    QStringLiteral("Les lignes des bons de livraison repris restent en fin de document");
inline const QString kUnknownPaymentMode = QStringLiteral("mode reglement inconnu");
inline const QString kUnknownCurrency = QStringLiteral("Monnaie inconnue");
inline const QString kBadDate = QStringLiteral("Date incorrecte");
inline const QString kInvalidDate = QStringLiteral("Date invalide");
inline const QString kClientRequired = QStringLiteral("Client obligatoire");
inline const QString kUnknownDocument = QStringLiteral("Document introuvable");
inline const QString kTransferred =
    QStringLiteral("Document transféré : il ne peut plus être modifié");
inline const QString kYearChange = QStringLiteral("La date doit rester dans l'année du document");
inline const QString kClientChange =
    QStringLiteral("Le document a des lignes : son client ne peut plus changer");
inline const QString kUnknownArticle = QStringLiteral("Référence inconnue");
inline const QString kTrackedArticle =
    QStringLiteral("Article suivi : saisissez son immatriculation");
inline const QString kUnknownUnit = QStringLiteral("Immatriculation inconnue");
inline const QString kUnitSold = QStringLiteral("Cette immatriculation a été vendue");
inline const QString kUnitDelivered = QStringLiteral("Cette immatriculation a été livrée");
inline const QString kUnitInDepot = QStringLiteral("Cette immatriculation est au dépôt ");
inline const QString kUnitNotSoldToClient =
    QStringLiteral("Cette immatriculation n'a pas été vendue à ce client");
inline const QString kUnitOtherArticle =
    QStringLiteral("Cette immatriculation est d'une autre référence : ");
inline const QString kUnitNotAvailable =
    QStringLiteral("Cette immatriculation n'est pas disponible");
inline const QString kNoReturnDepot = QStringLiteral("Dépôt de retour obligatoire");
inline const QString kNoteNotOpen =
    QStringLiteral("Ce bon de livraison n'est plus à facturer pour ce client");
inline const QString kNoteEmpty =
    QStringLiteral("Ce bon de livraison n'a aucune ligne : il n'est pas facturé");
inline const QString kNotAnInvoice = QStringLiteral(
    "Seuls les factures et les bons de consignation reprennent des bons de livraison");
inline const QString kTooManyNotes = QStringLiteral("Trop de bons de livraison sur ce document");
inline const QString kNoFreeNumber = QStringLiteral("Plus aucun numéro libre dans cette série");
// A client or parameter code that no row holds, as the sales entry says it on leaving its box.
inline const QString kNoSuchCode = QStringLiteral("Ce code n'existe pas");
inline const QString kUnknownDepot = QStringLiteral("Dépôt inconnu");
inline const QString kBadQuantity = QStringLiteral("Quantité incorrecte");
inline const QString kQuantityRequired = QStringLiteral("Quantité obligatoire");
inline const QString kNegativeQuantity =
    QStringLiteral("Quantité négative : un retour se saisit sur un avoir");
inline const QString kBadAmount = QStringLiteral("Montant incorrect");
}  // namespace msg

// A result struct of a write (with a `refusal` member) that refuses with this message.
template <class Result>
Result refusedWith(const QString& message) {
    Result r;
    r.refusal = message;
    return r;
}

struct Outcome {
    QString refusal;  // empty when done
    bool ok() const { return refusal.isEmpty(); }
    static Outcome done() { return {}; }
    static Outcome refused(const QString& message) { return {message}; }
};

}  // namespace borvex::sales
