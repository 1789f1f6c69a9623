#pragma once
// T_btredt "Edition / Réédition des Bons de transfert": prints the transfer slips of a range
// (print mode "RED", from the menu: the user types the first and last number) or the slip just
// entered ("EDT": num_deb = num_fin, set by T_btrges or the instrument-set deposit), with a number
// of copies and a sort option. It reads vente.mdb where the sales-database rule puts it, hides
// T_btrges while it is open and, in mode "EDT", shows it again when it closes. A print always
// closes the window; a cancelled print dialog is silent. The page itself: slip_print.h.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <optional>

#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "sales/document_store.h"
#include "sales/slip_print.h"
#include "shell/app_context.h"

namespace borvex::sales {

inline const QString kRangeReversed = QStringLiteral("N° FIN > N° DEBUT ??? ");

class T_btredt : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_btredt(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_btredt() override;
    bool loadFailed() const override { return !loaded_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdValide_Click();
    void cmdAnnule_Click();
    void imprime_bons();
    SlipSort sortOption() const;

    shell::AppContext& ctx_;
    ui::FocusChecks focusChecks_;
    std::optional<DocumentStore> store_;
    QString mode_;
    SlipInstallation inst_;
    QImage header_, footer_;
    bool loaded_ = false;
    bool hidEntry_ = false;
    bool closing_ = false;

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtfirstfac = nullptr;
    QLineEdit* txtlastfac = nullptr;
    QRadioButton* Option1[3] = {};
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtexpfa = nullptr;
    QGroupBox* frmmaj = nullptr;
    QPushButton* cmdAnnule = nullptr;
    QPushButton* cmdValide = nullptr;
};

}  // namespace borvex::sales
