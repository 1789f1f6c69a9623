#pragma once
// The batch-utility window, in the mode the menu put into sel_param when it loaded:
// "FAM" change of an article family code, "ANG" English labels of the articles (grid),
// "PRO" article fields carried into the unsold units, "STK" recount of the tracked stock and
// purchase prices (run while the window loads). The work itself is in batch_updates.h.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <optional>

#include "platform/db/database.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::maintenance {

inline const QString kDebutTraitement = QStringLiteral("Début du traitement");
inline const QString kFinTraitement = QStringLiteral("Fin du traitement");
inline const QString kTaperOuiNon = QStringLiteral("Taper : (O)ui  (N)on");
inline const QString kTrancheImpossible = QStringLiteral("tranche de n° impossible");
inline const QString kChoisirFamille = QStringLiteral("Veuillez choisir la famille à modifier");
inline const QString kChoisirRemplacement =
    QStringLiteral("Veuillez choisir la famille de remplacement ");

class T_utilit : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_utilit(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_utilit() override;

    QString mode() const { return mode_; }
    bool loadFailed() const override { return !loaded_; }

private:
    void buildFamilyMode();
    void buildEnglishMode();
    void buildUnitMode();
    void init_reponses();
    void closeWindow();

    void DBGrid7_DblClick(int row);
    void cmdval_fam_Click();
    void cmdval_art_Click();
    bool answerLeft(QLineEdit* box);
    bool txtimmdeb_LostFocus();
    bool txtimmfin_LostFocus();
    void cmdvalide_Click();
    void cmdannule_Click();

    shell::AppContext& ctx_;
    QString mode_;
    bool loaded_ = false;
    db::Database db_;
    ui::FocusChecks focusChecks_;
    std::optional<std::pair<QString, QString>> rangeKeys_;

    // Family change.
    ui::BoundGrid* DBGrid7 = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* txtfam1 = nullptr;
    QLineEdit* txtfam2 = nullptr;
    QGroupBox* frmmaj = nullptr;
    QGroupBox* Frame6 = nullptr;
    // English labels.
    ui::BoundGrid* DBGrid2 = nullptr;
    // Unit fields.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txttip = nullptr;
    QLineEdit* txtfou = nullptr;
    QLineEdit* txttar = nullptr;
    QLineEdit* txtpac = nullptr;
    QLineEdit* txtnho = nullptr;
    QLineEdit* txtlib = nullptr;
    QLineEdit* txtdes = nullptr;
    QLineEdit* txtlpp = nullptr;
    QLineEdit* txtang = nullptr;
    QLineEdit* txtimmdeb = nullptr;
    QLineEdit* txtimmfin = nullptr;
    QRadioButton* Option1_0 = nullptr;
    QRadioButton* Option1_1 = nullptr;
};

}  // namespace borvex::maintenance
