#pragma once
// The header boxes that a proforma (T_gespro) and a non-tracked invoice (T_veldanor) fill alike
// from their view; each window then fills the boxes of its own.

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "platform/ui/date_box.h"
#include "sales/plain_documents.h"

namespace borvex::sales::plain {

struct HeaderBoxes {
    QLineEdit *txtno, *txtclt, *Txtnom;
    QLineEdit* const* address;  // the five address boxes
    QLineEdit *txtrefc, *Txtrep, *txtexp, *Txtmon;
    QLabel* lblmon;
    QLineEdit* Txteur;
    ui::DateBox *Mskdatf, *Mskdatc;
    QLineEdit *txtremc, *txtdep, *txtrglt;
};

// Empties the boxes (the dates to "__/__/____", the currency label too) and proposes `currency`.
void clearHeaderBoxes(const HeaderBoxes& b, const QString& currency);
// Shows a stored header (the document date's key is the window's to keep).
void showHeaderView(const HeaderView& v, const HeaderBoxes& b);

}  // namespace borvex::sales::plain
