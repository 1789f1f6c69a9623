#pragma once
// Text cut into lines of at most 40 characters at the last blank before the limit: the label
// printed under a barcode (reimbursement codes on documents and on product labels), and the rows
// a memo or a text article is stored in.

#include <QString>
#include <QStringList>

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

// How many characters of `line` go on its first line of at most `width`: all of a line that
// fits; else up to and including the last blank among its first `width` characters, or
// `width` when none is a blank (a word longer than the line is cut).
int firstLineLength(const QString& line, int width);

// `line` as lines of at most `width` characters, each cut by firstLineLength: no word is cut
// unless it is longer than a line. The blank at a cut ends its line, so the lines joined give
// `line` back. An empty line gives no line.
QStringList wrapLines(const QString& line, int width);

}  // namespace borvex::text
