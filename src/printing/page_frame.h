#pragma once
// The page frame of the document layouts: the print position, the page number and the amount
// carried forward of one document copy, and the character rules of the line table.
//
// The line table is ruled with characters: a row of rule marks is a "|" at each X of a column
// list (left to right), and a printed item is closed by 155 "_" at X 0. A new row moves the
// position 200 down and draws the marks of that row at y - 100 and y, leaving the position 50
// lower: rows of the line table stand 250 twips apart.

#include <QString>
#include <QVector>

#include "platform/print/printer.h"

namespace borvex::printing {

// X of the rule marks, in twips, left to right.
using RuleColumns = QVector<double>;

inline constexpr int kItemRuleLength = 155;

class PageFrame {
public:
    explicit PageFrame(print::Printer& printer) : printer_(printer) {}

    print::Printer& printer() { return printer_; }

    double y = 0;        // the current print position (top of the next text), twips
    int page = 0;        // page of the document copy; 0 before its first page
    double carried = 0;  // amount carried forward: the line amounts printed so far, as printed
    // The line table is a frame drawn by the page header: rows carry no marks and stand 200
    // apart (ruleMarks() does nothing).
    bool drawn = false;

    void setColumns(const RuleColumns& columns) { columns_ = columns; }
    // The vertical rules a cell keeps clear of, when the table is not ruled by its marks (a
    // drawn frame); none: the marks' columns.
    void setCellRules(const RuleColumns& rules) { cellRules_ = rules; }
    const RuleColumns& columns() const { return columns_; }

    // Texts: at (x, y) of the frame, or at a given position. Empty texts print nothing.
    void text(double x, const QString& t) { printer_.printAt(x, y, t); }
    void textAt(double x, double atY, const QString& t) { printer_.printAt(x, atY, t); }
    // A text of the line table at x, moved the least that keeps it between two rules (an
    // amount drawn over a rule loses its sign or a digit); at x when no cell holds it.
    void cell(double x, const QString& t) { printer_.printAt(cellX(x, t), y, t); }
    double cellX(double x, const QString& t) const;
    void underscores(double x, double atY, int count);

    // One row of marks at `atY` (the frame's columns unless given).
    void markRow(double atY);
    void markRow(double atY, const RuleColumns& columns);
    // Marks at y - 100 and y; the position ends 50 lower than it was.
    void ruleMarks() { ruleMarks(columns_); }
    void ruleMarks(const RuleColumns& columns);
    // y + 200, then the marks of that row.
    void newRow();
    // The column rules continued down the page: a row every 100 twips from y - 100 while below
    // `limit` (none when y - 100 is already there); the position ends after the last row.
    void fillColumns(double limit);

private:
    print::Printer& printer_;
    RuleColumns columns_;
    RuleColumns cellRules_;
};

}  // namespace borvex::printing
