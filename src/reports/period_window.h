#pragma once
// The windows that choose a period and clients and then draw their pages on themselves (the
// statements T_reledt, the due dates T_echedt): Frame1 with the date boxes and the client
// options, Frame7 "&Valider"/"&Annuler", FrmVisu "Choix Visu/edition" over a page view.

#include "platform/print/page_view.h"
#include "platform/ui/date_box.h"
#include "reports/period_choice.h"
#include "reports/report_window.h"

namespace borvex::reports {

class PeriodWindow : public ReportWindow {
    Q_OBJECT
public:
    // `pageWidth`: the twips the screen page writes across, its rightmost text included.
    PeriodWindow(shell::AppContext& ctx, const QString& name, const QString& title,
                 const QString& caption, int pageWidth);

    print::PageView* pageView() const { return view_; }

protected:
    // Runs the checks in order; on a refusal shows them, then "Opération abandonnée", closes
    // the window and returns false.
    bool periodAccepted();
    PeriodChoice period() const;
    QString client() const;  // "000000" for every client
    // "Edition vide" and the window closed.
    void emptyEdition();
    // The choice hidden, the page view and FrmVisu shown.
    void showPages();

    virtual void cmdvalide_Click() = 0;
    virtual void CmdDebut_Click() = 0;
    virtual void Cmdsuite_Click() = 0;
    virtual void Cmdimp_Click() = 0;

    ui::DateBox *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit* Txtcli = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame3 = nullptr, *Frame7 = nullptr, *FrmVisu = nullptr;

private:
    void Option1_Click();
    print::PageView* view_ = nullptr;
};

}  // namespace borvex::reports
