#pragma once
// The label printed under a barcode (reimbursement codes on documents and on product labels):
// at most two lines, cut at the last blank before position 41.

#include <QString>

namespace borvex::text {

struct LabelLines {
    QString first;
    QString second;  // empty when the label takes one line
};

// The label without its outer blanks. Shorter than 41 characters, or with no blank at position
// 41 or later: one line. Otherwise the first line runs up to and including the last blank
// before position 41 and the second holds the rest, trimmed, whatever its length; when no blank
// stands before position 41 the label is cut after its 40th character.
LabelLines cutLabel(const QString& label);

}  // namespace borvex::text
