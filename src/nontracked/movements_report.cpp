/*
 * Reads the selected movements together with each one's designation, then prints them through
 * ReportPrinter, which holds the vertical position y_ and the running totals per kind. printReport
 * calls pageHeader first, then detail for each movement, with breakPage between lines, and
 * totalsBlock after the whole list or after each reference run. The by-reference layouts also add
 * closingLine and resetTotals per run. The selection helpers turn the frame into a WHERE clause
 * with bound parameters, shared by the on-screen list and the report.
 */
#include "nontracked/movements_report.h"

#include "platform/print/rule_clearance.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::stock::movements {

namespace {

const QString kFont = QStringLiteral("VERDANA");
const QString kQuantityPattern = QStringLiteral("###0.00");
const QString kPricePattern = QStringLiteral("###0.000");

constexpr int kTop = 700;         // lig_y after the page header
// In a global layout, detail lines fall at y 900, 1100 … 13900, so a page holds 66 lines before y_
// exceeds this limit.
constexpr int kLastLine = 13700;  // a line below it starts a new page
constexpr int kLineStep = 200;
constexpr int kBlockStep = 250;
constexpr int kLeft = 50, kRight = 11500, kBottom = 15000;
// The frame's sides and its column rules, down to its bottom: the totals' texts keep clear of them.
const QVector<double> kFrameRules = {kLeft, 1900, 5200, 6000, 6200, 7100, 8100, kRight};

// Only the exact mask counts as no date; an empty string goes on to the validity check and is
// refused.
bool isEmptyDate(const QString& box) {
    return box == text::kEmptyDateMask;
}

struct Movement {
    QString ref, designation, date, kind, comment;
    double qte = 0, pri = 0;
};

// Kinds counted: inventories, entries, exits.
enum Kind { Inventory, Entry, Exit, KindCount };

// Quantities and values summed per kind, indexed by Kind.
struct Totals {
    double qte[KindCount] = {0, 0, 0};
    double val[KindCount] = {0, 0, 0};
};

class ReportPrinter {
public:
    ReportPrinter(print::Printer& p, ReportLayout layout) : p_(p), layout_(layout) {}

    // entete_mvt
    void pageHeader() {
        p_.setFontName(kFont);
        p_.setFontBold(true);
        p_.setFontSize(8);
        p_.printAt(100, 50, QStringLiteral("LES MOUVEMENTS DE STOCK"));
        p_.printAt(7000, 300,
                   QStringLiteral("Edition du : ") + text::todayText() + QStringLiteral(" à ") +
                       text::formatTime(text::currentTime(), QStringLiteral("hh:mm")) +
                       QStringLiteral("  /  Page : ") + QString::number(p_.page()));
        p_.box(kLeft, 500, kRight, kBottom);
        p_.line(kLeft, 850, kRight, 850);
        // The box already draws the two sides, so only the inner column rules are drawn here.
        for (double x : kFrameRules)
            if (x != kLeft && x != kRight) p_.line(x, 500, x, kBottom);
        const std::pair<int, const char*> titles[] = {{200, "REF."},     {2100, "DESIGNATION"},
                                                      {5220, "DATE"},    {6500, "QTE"},
                                                      {7300, "P.Achat"}, {8300, "Commentaires"}};
        for (const auto& [x, title] : titles) p_.printAt(x, 600, QString::fromUtf8(title));
        // Resetting y_ puts the first detail line of every page at kTop + kLineStep.
        y_ = kTop;
        p_.setFontBold(false);
        p_.setFontSize(6);
    }

    void breakPage() {
        // Tests the position of the last line printed, so a page may end exactly at kLastLine +
        // kLineStep.
        if (y_ <= kLastLine) return;
        p_.newPage();
        pageHeader();
    }

    void detail(const Movement& m) {
        y_ += kLineStep;
        p_.printAt(200, y_, m.ref);
        p_.printAt(2000, y_, m.designation);
        p_.printAt(5250, y_, m.date);
        p_.printAt(6100, y_, m.kind);
        rightAligned(7000, text::format(m.qte, kQuantityPattern));
        rightAligned(8000, text::format(m.pri, kPricePattern));
        p_.printAt(8150, y_, m.comment);
        // A kind outside I, E and S maps to KindCount, which is printed but added to no total.
        const int k = m.kind == QLatin1String("I")   ? Inventory
                      : m.kind == QLatin1String("E") ? Entry
                      : m.kind == QLatin1String("S") ? Exit
                                                     : KindCount;
        if (k == KindCount) return;
        totals_.qte[k] += m.qte;
        // Values are summed only in valued layouts, so the quantity layouts print quantities
        // alone.
        if (valued()) totals_.val[k] += m.qte * m.pri;
    }

    void totalsBlock() {
        y_ += kBlockStep;
        p_.line(kLeft, y_, kRight, y_);
        y_ += kLineStep;
        // clearAt moves each label aside just enough to stay off the column rules that cross this
        // block.
        clearAt(200, y_, QStringLiteral("TOTAUX"));
        clearAt(1000, y_, QStringLiteral("Inventaire :"));
        clearAt(3500, y_, valued() ? QStringLiteral("Entrees :") : QStringLiteral("Entrées :"));
        clearAt(6000, y_, QStringLiteral("Sorties :"));
        clearAt(
            8500, y_,
            valued() ? QStringLiteral("Soit sélection :") : QStringLiteral("Soit qté/sélection :"));
        const Totals& t = totals_;
        // The fourth figure is I + E - S; for example, I 5, E 10 and S 4 give 11.
        const double q[] = {t.qte[Inventory], t.qte[Entry], t.qte[Exit],
                            t.qte[Inventory] + t.qte[Entry] - t.qte[Exit]};
        const double v[] = {t.val[Inventory], t.val[Entry], t.val[Exit],
                            t.val[Entry] + t.val[Inventory] - t.val[Exit]};
        for (int i = 0; i < 4; ++i) {
            QString figure = text::format(q[i], kQuantityPattern);
            if (valued())
                figure += QStringLiteral(" (") + text::format(v[i], kQuantityPattern) +
                          QStringLiteral(")");
            // ValuedGlobal prints each figure one line below its label, at the label's x. The
            // other layouts right-align it on the label's own line at the rightX edge.
            if (layout_ == ReportLayout::ValuedGlobal) {
                static constexpr int labelX[] = {1000, 3500, 6000, 8500};
                clearAt(labelX[i], y_ + kLineStep, figure);
            } else if (layout_ == ReportLayout::ValuedByReference) {
                static constexpr int rightX[] = {3200, 5800, 8300, 11300};
                clearAt(rightX[i] - p_.textWidth(figure), y_, figure);
            } else {
                static constexpr int rightX[] = {2500, 5000, 7500, 10500};
                clearAt(rightX[i] - p_.textWidth(figure), y_, figure);
            }
        }
    }

    void closingLine() {
        y_ += kBlockStep;
        p_.line(kLeft, y_, kRight, y_);
    }

    // Called between reference runs so that each run's totals start from zero.
    void resetTotals() { totals_ = Totals{}; }

private:
    bool valued() const {
        return layout_ == ReportLayout::ValuedByReference || layout_ == ReportLayout::ValuedGlobal;
    }
    void rightAligned(int x, const QString& s) { p_.printAt(x - p_.textWidth(s), y_, s); }
    // At x, or moved the least that keeps the text off the frame's rules (they run through the
    // totals block).
    void clearAt(double x, double y, const QString& s) {
        p_.printAt(print::clearOfRules(x, p_.textWidth(s), kFrameRules, print::kLineClearance), y,
                   s);
    }

    print::Printer& p_;
    ReportLayout layout_;
    int y_ = kTop;
    Totals totals_;
};

// The subquery takes the designation of the lowest-rowid article. COALESCE turns a Null art_li1
// into '', so a Null result means that no article exists.
QVector<Movement> selectedMovements(db::Database& db, const MovementQuery& q) {
    QString sql = QStringLiteral(
        "SELECT ref_stk, eta_stk, qte_stk, pri_stk, dat_stk, com_stk, (SELECT COALESCE(a.art_li1, "
        "'') FROM strarticle a WHERE a.art_ref = m.ref_stk ORDER BY a.rowid LIMIT 1) AS "
        "designation FROM strmvtstk m");
    if (!q.where.isEmpty()) sql += QStringLiteral(" WHERE ") + q.where;
    // m.rowid breaks ties, giving a fixed order among equal sort keys.
    sql += QStringLiteral(" ORDER BY ") + q.orderBy + QStringLiteral(", m.rowid");
    QVector<Movement> out;
    const QVector<db::Record> rows = db.select(sql, q.params);
    out.reserve(rows.size());
    for (const db::Record& r : rows) {
        // The designation is read by position because it is the seventh selected column.
        const QVariant designation = r.value(6);
        out.push_back(
            {r.text("ref_stk"),
             designation.isNull() ? QStringLiteral("Référence Inconnue") : designation.toString(),
             r.text("dat_stk"), r.text("eta_stk"), r.text("com_stk"), r.number("qte_stk"),
             r.number("pri_stk")});
    }
    return out;
}

}  // namespace

std::optional<Refusal> checkSelection(const ReportSelection& s) {
    if (s.oneReference && s.reference.isEmpty())
        return Refusal(msg::kReferenceMissing, QStringLiteral("txtselref"));
    if (!isEmptyDate(s.start) && !text::isValidDate(s.start))
        return Refusal(msg::kBadStart, QStringLiteral("Mskdeb"));
    if (!isEmptyDate(s.end) && !text::isValidDate(s.end))
        return Refusal(msg::kBadEnd, QStringLiteral("Mskfin"));
    // Equal dates pass; only an end key below the start key is refused.
    if (!isEmptyDate(s.start) && !isEmptyDate(s.end) &&
        text::toSortKey(s.end) < text::toSortKey(s.start))
        return Refusal(msg::kEndBeforeStart, QStringLiteral("Mskdeb"));
    return std::nullopt;
}

MovementQuery selectionQuery(const ReportSelection& s) {
    MovementQuery q;
    QStringList conditions;
    if (!isEmptyDate(s.start)) {
        conditions << QStringLiteral("tri_stk >= ?");
        q.params << text::toSortKey(s.start);
    }
    if (!isEmptyDate(s.end)) {
        conditions << QStringLiteral("tri_stk <= ?");
        q.params << text::toSortKey(s.end);
    }
    // Index 0 (Tous) and any value outside 1 to 3 add no kind condition.
    static const char* const kinds[] = {nullptr, "I", "E", "S"};
    if (s.kind >= 1 && s.kind <= 3) {
        conditions << QStringLiteral("eta_stk = ?");
        q.params << QString::fromLatin1(kinds[s.kind]);
    }
    if (s.oneReference) {
        conditions << QStringLiteral("ref_stk = ?");
        q.params << s.reference;
    }
    // With no condition, where stays empty and the callers leave out WHERE.
    q.where = conditions.join(QStringLiteral(" AND "));
    return q;
}

ListQuery listQuery(const MovementQuery& q) {
    QString sql = QStringLiteral(
        "SELECT rowid, ref_stk, eta_stk, qte_stk, pri_stk, tri_stk, dat_stk, com_stk, memo_stk "
        "FROM strmvtstk");
    if (!q.where.isEmpty()) sql += QStringLiteral(" WHERE ") + q.where;
    sql += QStringLiteral(" ORDER BY ") + q.orderBy + QStringLiteral(", rowid");
    return {sql, q.params};
}

std::optional<QString> sortField(int column) {
    // Columns 4 and 5 both sort on tri_stk, so "Date" sorts chronologically rather than by the
    // dat_stk text. Column 7 is out of range and gets nullopt.
    static const char* const fields[] = {"ref_stk", "eta_stk", "qte_stk", "pri_stk",
                                         "tri_stk", "tri_stk", "com_stk"};
    if (column < 0 || column > 6) return std::nullopt;
    return QString::fromLatin1(fields[column]);
}

void printReport(print::Printer& printer, db::Database& db, const MovementQuery& q,
                 ReportLayout layout) {
    const QVector<Movement> rows = selectedMovements(db, q);
    ReportPrinter r(printer, layout);
    r.pageHeader();
    const int n = rows.size();
    // A page break is tried only between lines, never after the last one, and the totals print
    // only when there is at least one row.
    if (layout == ReportLayout::QuantityGlobal || layout == ReportLayout::ValuedGlobal) {
        for (int i = 0; i < n;) {
            r.detail(rows[i]);
            if (++i == n) break;
            r.breakPage();
        }
        if (n > 0) r.totalsBlock();
    } else {
        for (int i = 0; i < n;) {
            // Groups are runs of equal references in the order given, so a reference split across
            // the order prints as several groups.
            const QString group = rows[i].ref;
            while (i < n && rows[i].ref == group) {
                r.breakPage();
                r.detail(rows[i++]);
            }
            r.totalsBlock();
            r.closingLine();
            if (i < n) r.breakPage();  // no page with a header alone at the end
            r.resetTotals();
        }
    }
    // Called in every case, so an empty selection still ends a document that holds only the page
    // header.
    printer.endDoc();
}

}  // namespace borvex::stock::movements
