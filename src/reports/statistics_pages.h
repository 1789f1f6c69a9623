#pragma once
// The screen pages of a statistic, drawn through a printer on the window's page view: the
// title block right of the buttons, the column head, then at most 17 group lines (one-level
// statistics) or 25 inner lines of one outer group (two levels), the outer group's subtotal
// on the page where it ends, and the grand total after the last line.
//
// What carries over from one page to the next is the position in the group lines and the
// running totals; "&Début" starts again from the first line with the totals at 0. The number of
// the statistic is read at each page, so a statistic chosen again from the menu draws the same
// lines its own way.

#include <QVector>

#include "platform/print/printer.h"
#include "reports/statistics.h"

namespace borvex::reports::stats {

class ScreenPages {
public:
    explicit ScreenPages(QVector<GroupLine> lines) : lines_(std::move(lines)) {}

    // "&Début": totals at 0, back to the first line.
    void restart();
    bool atEnd() const { return next_ >= lines_.size(); }
    bool finished() const { return atEnd() && started_; }
    // "&Page Suivante": draws the next page on `printer` (already cleared by the caller);
    // false, drawing nothing, when the last page has been drawn.
    bool drawNext(print::Printer& printer, const QString& number, const QString& periodFrom,
                  const QString& periodTo, Names& names);

    double totalAmount() const { return totCa_; }
    double totalQuantity() const { return totQte_; }
    const QVector<GroupLine>& lines() const { return lines_; }

private:
    void oneLevel(print::Printer& p, const QString& number, Names& names, double& pos);
    void twoLevels(print::Printer& p, const QString& number, Names& names, double& pos);
    void families(print::Printer& p, Names& names, const QString& client, double& pos);

    QVector<GroupLine> lines_;
    int next_ = 0;
    bool started_ = false;  // a page drawn since the restart
    double cumCa_ = 0, cumQte_ = 0, totCa_ = 0, totQte_ = 0;
    // Statistic 52: the family a page left unfinished and its sums so far.
    bool familyOpen_ = false;
    double familyCa_ = 0, familyQte_ = 0;
};

// The screen title and column head of a statistic (99 has no column head).
QString screenTitle(const QString& number);
QString screenColumnHead(const QString& number);

}  // namespace borvex::reports::stats
