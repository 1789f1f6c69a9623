#pragma once
// What the parts of T_veldanor share: its texts and a few small helpers of its controls.
#include <QLayout>
#include <QPushButton>

#include "nontracked/nontracked_form.h"

namespace borvex::stock::veldanor {

inline const QString kPrintWindow = QStringLiteral("T_docedt5");
inline const QString kPrintUnavailable = QStringLiteral(
    "L'édition des factures et avoirs d'articles non suivis n'est pas encore disponible.");
inline const QString kRatePattern = QStringLiteral("#0.00");
inline const QString kAmountPattern = QStringLiteral("#####0.00");

template <class... W>
inline void setShown(bool on, W*... widgets) {
    (widgets->setVisible(on), ...);
}

inline QPushButton* pushInto(QWidget* parent, QLayout* layout, const QString& name,
                             const QString& caption) {
    QPushButton* b = form::button(parent, name, caption);
    layout->addWidget(b);
    return b;
}

}  // namespace borvex::stock::veldanor
