#pragma once
// "Edition des Statistiques" (T_staedt): the span of statd, its regeneration for a period and
// a scope, the nine filters, then the statistic chosen in the menu (mode_menu) page by page on
// the window, on paper in two layouts, or in the two export files. The data code is in
// statistics.h (grouped sums), statistics_pages.h, statistics_print.h, statistics_export.h and
// statistics_rebuild.h; the window moves between its stages and reads mode_menu at each step.

#include <optional>

#include "reports/report_window.h"
#include "reports/statistics.h"
#include "reports/statistics_pages.h"

namespace borvex::print {
class PageView;
}

namespace borvex::reports {

class T_staedt : public ReportWindow {
    Q_OBJECT
public:
    explicit T_staedt(shell::AppContext& ctx, QWidget* parent = nullptr);

private:
    void build();
    QGroupBox* selectionGroup(const QString& name, const QString& caption, int all, int one,
                              const QString& allText, const QString& oneText,
                              const QString& valueFrame, QWidget* parent, int width);
    void place(QWidget* w, int left, int top, int width, int height);

    void cmdsuit_Click();
    void cmdvalide_Click();
    void regenerate();
    void affiche_selection();
    void cmdval_Click();
    void CmdDebut_Click();
    void Cmdsuite_Click();
    void Cmdfin_Click();
    void Cmdimp_Click();
    void cmdchxedt_Click();
    void Cmdfic_Click();
    void Option1_Click();
    void Option4_Click();

    stats::Filters filters() const;
    // The pages of the statistic mode_menu names now: read again when it changed.
    stats::ScreenPages& pages();
    void showFrames(std::initializer_list<QWidget*> frames, bool visible);

    std::optional<db::Database> tri_, main_, compta_;
    std::optional<stats::Names> names_;
    std::optional<stats::ScreenPages> pages_;
    QString pagesNumber_;  // the statistic pages_ was read for

    print::PageView* view_ = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame1 = nullptr, *Frame7 = nullptr, *Frame24 = nullptr,
              *Frame25 = nullptr, *Frame27 = nullptr, *Frame3 = nullptr, *Frame11 = nullptr,
              *Frame9 = nullptr, *Frame8 = nullptr, *FrmVisu = nullptr, *Frame28 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr;
    ui::DateBox *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit *txtselcltdeb = nullptr, *Txtselcltfin = nullptr, *txtselfam = nullptr,
              *txtselchr = nullptr, *txtselrep = nullptr, *txtselfama = nullptr,
              *txtselref = nullptr, *txtselmon = nullptr, *txtselregf = nullptr;
    // The eight groups: their "one" option, value frame and boxes.
    struct Group {
        QRadioButton* one;
        QWidget* values;
        QList<QLineEdit*> boxes;
    };
    QList<Group> groups_;
};

}  // namespace borvex::reports
