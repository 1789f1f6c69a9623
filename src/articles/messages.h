/*
 * Gathers the French messages of the article windows as shared constants. It also re-exports three
 * messages of the record store so callers reach every text through one namespace.
 */
#pragma once
// The French texts of the article windows, in one place.

#include <QString>

#include "platform/ui/record_store.h"

namespace borvex::articles::msg {

// Codes and references.
using ui::msg::kCodeExiste;
using ui::msg::kCodeInexistant;
using ui::msg::kSupprimer;
inline const QString kReferenceInconnue = QStringLiteral("Référence Inconnue");
// Differs from kReferenceInconnue only in the lower-case "inconnue"; both are kept as distinct
// texts.
inline const QString kReferenceInconnueTableVide = QStringLiteral("Référence inconnue");
inline const QString kAucunArticle = QStringLiteral("Aucun article sélectionné");
// The text keeps its doubled space before the apostrophe.
inline const QString kApostrophe = QStringLiteral("le symbole  ' est interdit");
inline const QString kCodeInconnu = QStringLiteral("Code Inconnu");  // multi-LPP boxes
inline const QString kVatUnknown = QStringLiteral("Inconnu");        // VAT label of a shown article

// Deletion.
inline const QString kStockOuCommande =
    QStringLiteral("Cet article a des produits en stock/en commande");

// Field handlers.
inline const QString kTaperON = QStringLiteral("Taper O ou N !!");
// The letters match the art_typ values F, N and G that the listing's type choices filter on.
inline const QString kTaperFNG = QStringLiteral("Taper F / N ou G !!");
inline const QString kOrigineIncorrecte = QStringLiteral("Origine incorrecte");
inline const QString kAucuneSousFamille = QStringLiteral("Aucune s/famille pour cette famille");
inline const QString kNombreIncorrect = QStringLiteral("Valeur numérique incorrecte");

// Stock and movements.
inline const QString kNonSuivie = QStringLiteral("Cette référence n'est pas suivie");
inline const QString kAucunProduit = QStringLiteral("aucun produit en stock pour cette référence");
inline const QString kReserveNonSuivies =
    QStringLiteral("Ce choix est réservé aux références non suivies");
// Ends with a space, so selectionCountText gives "Nbre sélection : 12".
inline const QString kNbreSelection = QStringLiteral("Nbre sélection : ");

// EAN codes.
inline const QString kProblemeGencode = QStringLiteral("probleme Gencode");
inline const QString kMiseAJourTerminee = QStringLiteral("mise à jour terminée");

// Listings.
inline const QString kEditionVide = QStringLiteral("edition vide");

}  // namespace borvex::articles::msg
