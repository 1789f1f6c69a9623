#pragma once
// What the parts of T_gespro share: its texts and a few small helpers of its boxes.
#include <QLabel>
#include <QLineEdit>

#include "partners/pickers.h"
#include "platform/db/database.h"
#include "sales/plain_documents.h"
#include "sales/proforma_documents.h"
#include "shell/window_look.h"

namespace borvex::sales::gespro {

namespace nt = plain;  // what the proformas share with the non-tracked invoices
namespace pf = proforma;

inline const QString kName = QStringLiteral("T_gespro");
inline const QString kPrintWindow = QStringLiteral("T_docedt4");
inline const QString kRatePattern = QStringLiteral("#0.00");
inline const QString kAmountPattern = QStringLiteral("#####0.00");
inline const QString kQuantityPattern = QStringLiteral("####0.00");

template <class... W>
inline void setShown(bool on, W*... widgets) {
    (widgets->setVisible(on), ...);
}

inline QLabel* caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

// The depot of the lines, as the header shows it.
inline QString depotLabel(db::Database& db, const QString& depot) {
    if (depot.isEmpty()) return {};
    return depot + QStringLiteral("  ") +
           partners::paramLabel(db, QStringLiteral("D"), depot).value_or(QString());
}

inline QLineEdit* hiddenBox(const char* name, QWidget* parent) {
    QLineEdit* b = shell::namedBox(QString::fromLatin1(name), 0, parent);
    b->hide();
    return b;
}

}  // namespace borvex::sales::gespro
