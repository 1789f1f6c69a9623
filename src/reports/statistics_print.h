#pragma once
// The printed statistic: a page header (title and period, page number, the outer group's
// heading, column heads, the frame of the layout), one line per group with its five sums,
// a framed total per outer group, and the closing total of the one-level statistics.
// Portrait holds 45 group lines a page, landscape 31 with the two average unit prices.

#include <QVector>

#include "platform/print/printer.h"
#include "reports/statistics.h"

namespace borvex::reports::stats {

struct PrintOptions {
    QString number;        // mode_menu when the print starts
    QString installation;  // KF and KD print no gross amount; KD three decimals
    QString periodFrom, periodTo;
    bool landscape = false;  // "Edition avec calcul des P.U. moyen  (paysage)"
};

// Prints the statistic on `printer` (the caller sets the orientation and ends the job).
void printStatistic(print::Printer& printer, const QVector<GroupLine>& lines, Names& names,
                    const PrintOptions& options);

}  // namespace borvex::reports::stats
