#pragma once
// "EAN-CODE": the EAN code list of installation KB (gencode.mdb), kept in an editable grid,
// and the three passes that copy the codes into the articles, the tracked units and the
// archived units.

#include <QGroupBox>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "articles/ean.h"
#include "platform/db/database.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/record_store.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::articles {

class T_gencode : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_gencode(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_gencode() override;
    bool loadFailed() const override { return !loaded_; }

public slots:
    void updateArticles();  // cmdmaj
    void updateUnits();     // cmdmajpro
    void updateArchive();   // cmdmajhis
    void quit();            // Cmdquitte

private:
    void showCodes(int sortColumn);  // affiche_gencodes and the header sort
    void runPass(db::Database& target, EanPass pass);

    shell::AppContext& ctx_;
    db::Database main_, gencode_, historic_;
    std::unique_ptr<ui::RecordStore> keys_;
    bool loaded_ = false;
    ui::BoundGrid* DBGrid2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdmaj = nullptr;
    QPushButton* cmdmajpro = nullptr;
    QPushButton* cmdmajhis = nullptr;
    QPushButton* Cmdquitte = nullptr;
};

}  // namespace borvex::articles
