#pragma once
// "Visualisation / Edition des articles": selects articles on a set of criteria, shows them in a
// grid with their count and prints them as a list, a tariff or the restocking report. The
// criteria's pickers fill the code boxes; a code left is named beside its box.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <map>
#include <vector>

#include "articles/articles.h"
#include "platform/db/database.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

class QGridLayout;
class QVBoxLayout;

namespace borvex::articles {

class T_artedt : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_artedt(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_artedt() override;
    bool loadFailed() const override { return !loaded_; }

    // The selection printing reads (a Valider, or the article picker opened since).
    const ArticleQuery& selection() const { return selection_; }
    const QString& lib_sel() const { return libSel_; }

public slots:
    void select();  // cmdvalide
    void print();   // Cmdimp
    void quit();    // cmdannule, Cmdquitte

private:
    QGroupBox* optionGroup(int group, const QString& title, const QStringList& captions,
                           int chosen);
    int chosen(int group) const;
    ListingCriteria criteria() const;
    bool act(const std::function<void()>& body);
    ui::BoundGrid* makeGrid(const QString& name, const QList<ui::GridColumn>& columns);
    void showPicker(ui::BoundGrid* grid, const ArticleQuery& query, const QStringList& columns);

    // Option handlers: each looks at the option chosen in its group.
    void referenceOption();   // Option1
    void familyOption();      // Option2
    void typeOption();        // Option3
    void tipsLppOption();     // Option7
    void supplierOption();    // Option8
    void commissionOption();  // Option10

    void openArticles(const QString& mode);  // Cmdref, Cmdrefdeb, cmdreffin
    void pickArticle(int row);
    void pickCode(ui::BoundGrid* grid, int row);
    bool checkCode(QLineEdit* box);

    shell::AppContext& ctx_;
    ArticleInstallation inst_;
    db::Database main_;
    bool loaded_ = false;
    ui::FocusChecks focusChecks_;
    ArticleQuery selection_;
    QString libSel_;
    QString mode_ref_;
    std::map<int, std::vector<QRadioButton*>> options_;
    QVBoxLayout* lists_ = nullptr;

    QLineEdit *txtref = nullptr, *Txtrefdeb = nullptr, *Txtreffin = nullptr, *txtfam = nullptr,
              *txtfou = nullptr, *txtcom = nullptr, *txttip = nullptr, *txtlpp = nullptr;
    QPushButton *Cmdref = nullptr, *Cmdrefdeb = nullptr, *cmdreffin = nullptr, *cmdfam = nullptr,
                *cmdfou = nullptr, *Cmdtips = nullptr, *cmdlpp = nullptr;
    QLabel *Label5 = nullptr, *Label7 = nullptr, *Label9 = nullptr, *Label11 = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr, *Frame5 = nullptr, *Frame11 = nullptr,
              *Frame13 = nullptr, *Frame16 = nullptr, *Frame19 = nullptr, *Frame20 = nullptr,
              *Frame23 = nullptr, *Frame24 = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr, *Cmdimp = nullptr, *Cmdquitte = nullptr;
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid1KB = nullptr, *DBGrid1b = nullptr, *DBGrid2 = nullptr,
                  *DBGrid3 = nullptr, *DBGrid4 = nullptr, *DBGrid8 = nullptr;
};

}  // namespace borvex::articles
