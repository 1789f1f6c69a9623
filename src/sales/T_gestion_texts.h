/*
 * Gives the parts of T_gestion fixed message texts, number patterns, each document kind's window
 * caption and label, and helpers that build named labels and buttons, read a currency's label and
 * fill a date box. Everything sits in an unnamed namespace, so each file including it gets its own
 * copies. textsOf finds a kind's texts by scanning kKindTexts in order.
 */
#pragma once
// What the parts of T_gestion share: its texts and a few small helpers of its boxes.
#include <QLabel>
#include <QPushButton>

#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "sales/document_kind.h"
#include "shell/window_look.h"

namespace borvex::sales::gestion {

namespace {

inline const QString kName = QStringLiteral("T_gestion");
// Both patterns show two decimals; amounts leave room for more leading digits than rates.
inline const QString kRatePattern = QStringLiteral("#0.00");
inline const QString kAmountPattern = QStringLiteral("#####0.00");
inline const QString kMainDepotLabel = QStringLiteral("DEPOT INITIAL");
// Shown as a document number when none is known.
inline const QString kUnknownNumber = QStringLiteral("N° inconnu");
inline const QString kNoDocumentForClient = QStringLiteral(" Aucun document pour ce client");
inline const QString kModificationsAllowed =
    QStringLiteral("modifs possibles : chirurgien/transport/bon/patient/lignes ");
// Shown before a document left without lines is deleted.
inline const QString kNoLines = QStringLiteral("Aucune ligne sur ce document, nous le supprimons");
inline const QString kBadLineNumber = QStringLiteral("N° de ligne incorrect");
inline const QString kNoUnit = QStringLiteral("Aucune immatriculation disponible");

// The window's caption by what "&Créer" makes, and the label of a document by its kind.
struct KindTexts {
    // The key textsOf matches; each kind appears once in kKindTexts.
    DocKind kind;
    const char* caption;
    const char* label;
};
// Order matters: textsOf falls back to the entry at index 1, the Invoice texts.
inline constexpr KindTexts kKindTexts[] = {
    {DocKind::Delivery, "Gestion des Bons de Livraison", "Bon de Livraison"},
    {DocKind::Invoice, "Gestion des Factures", "Facture"},
    {DocKind::Credit, "Gestion des Avoirs", "Avoir"},
    {DocKind::Consignment, "Gestion des Bons de Consignation", "Bon de Consignation"},
    {DocKind::ConsignmentCredit, "Gestion des Avoirs de Consignation", "Avoir Consignation"},
};

// A kind with no entry here, such as one added to DocKind later, gets the Invoice caption and
// label rather than an error.
inline const KindTexts& textsOf(DocKind k) {
    for (const KindTexts& t : kKindTexts)
        if (t.kind == k) return t;
    return kKindTexts[1];
}

// Only the header table names are compared; two kinds count as sharing tables when those are
// equal.
inline bool sameTables(DocKind a, DocKind b) {
    return tablesOf(a).header == tablesOf(b).header;
}

// The label starts with empty text and is at least 160 pixels wide unless `width` says otherwise.
inline QLabel* valueLabel(const QString& name, QWidget* parent, int width = 160) {
    QLabel* l = shell::namedLabel(name, QString(), parent);
    l->setMinimumWidth(width);
    return l;
}

// With autoDefault off, a focused picker button does not become the dialog's default, so Enter
// does not press it.
inline QPushButton* pickerButton(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = shell::namedButton(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

// When a code repeats in strmonnaie, the row with the lowest rowid gives the label.
inline QString currencyLabel(db::Database& db, const QString& code) {
    return db
        .scalar("SELECT mon_lib FROM strmonnaie WHERE mon_cle = ? ORDER BY rowid LIMIT 1", {code})
        .toString();
}

// An empty or invalid stored date shows the empty mask, so the box never holds a malformed date.
inline QString dateOrMask(const QString& stored) {
    return text::isValidDate(stored) ? stored : text::kEmptyDateMask;
}

}  // namespace

}  // namespace borvex::sales::gestion
