#pragma once
// The transfer of a proforma into a delivery note of the sales documents.
//
// The note goes into the vente.mdb the sales windows read (the full location rule of
// document_store.h, so also the alternate folder of installation KF with access code KS), and
// takes the next delivery-note number of the sales entry (numbering.h). Its header copies the
// proforma's, dated today, with fac_blv the proforma's number and the proforma's currency rate;
// its lines are the proforma's rows with their own line codes and fac_nbl the proforma's number:
// the placeholder "000", the free texts "TX" and the rows of articles that are not tracked (a
// genre other than "O" and not empty). A tracked article's row and a row whose article is gone
// stay out. Then the proforma is marked "T" and is never written again.
//
// All of it is one transaction over vente.mdb and proforma.mdb (attached): a failure leaves
// neither a note nor a marked proforma.

#include <QString>
#include <optional>

#include "sales/document_kind.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::sales::proforma {

namespace msg {
inline const QString kUnknownProforma = QStringLiteral("Impossible .. N° Inconnu ??");
inline const QString kOnlyNotTracked =
    QStringLiteral("Nous ne transfèrerons que les articles non suivis");
inline const QString kTransferDone = QStringLiteral("Transfert en Bon Livraison terminé");
}  // namespace msg

struct NoteTransfer {
    QString refusal;   // unknown proforma, already transferred: nothing written
    DocumentKey note;  // the new delivery note
    int lines = 0;     // rows copied, the placeholder included
    bool ok() const { return refusal.isEmpty(); }
};

// Why the proforma cannot be transferred (read from proforma.mdb); nullopt when it can.
std::optional<QString> transferRefusal(const shell::AppState& s, const DocumentKey& proforma);

// The transfer, dated `today` ("dd/mm/yyyy"). Throws db::DbError when a file is missing or a
// write fails (nothing is then written).
NoteTransfer transferToDeliveryNote(const shell::AppState& s, const DocumentKey& proforma,
                                    const QString& today);

}  // namespace borvex::sales::proforma
