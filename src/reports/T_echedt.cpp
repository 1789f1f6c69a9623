#include "reports/T_echedt.h"

#include "sales/document_store.h"

namespace borvex::reports {

T_echedt::T_echedt(shell::AppContext& ctx)
    : PeriodWindow(ctx, QStringLiteral("T_echedt"),
                   QStringLiteral("Edition des factures par date d'echeance"),
                   QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  D'ECHEANCE"),
                   kDueDateScreenWidth) {
    load([this] {
        const shell::AppState& s = ctx_.state;
        // Each file checked now, so a missing one is named when the window opens.
        sources_ << db::Database::openPath(sales::salesDatabasePath(s)).path();
        tridu_ = openRequired(s.rep_tri, QStringLiteral("tridu.mdb"));
        emptyDueDateCopy(*tridu_);
        if (s.cod_inst == QLatin1String("KL"))
            sources_ << openRequired(s.rep_don, QStringLiteral("veldanor.mdb")).path();
    });
}

void T_echedt::cmdvalide_Click() {
    if (!periodAccepted()) return;
    const PeriodChoice p = period();
    const QString cli = client();
    const int found = copyDueDateHeaders(*tridu_, sources_, cli);
    ctx_.state.nbr_sel = found;
    if (found == 0) return emptyEdition();
    rows_ = selectDueDates(*tridu_, p.startKey(), p.endKey(), cli);
    if (rows_.isEmpty()) return emptyEdition();
    screen_.emplace(rows_);
    showPages();
    CmdDebut_Click();
}

void T_echedt::CmdDebut_Click() {
    if (screen_) screen_->first(*pageView());
}

void T_echedt::Cmdsuite_Click() {
    if (screen_) screen_->next(*pageView());
}

void T_echedt::Cmdimp_Click() {
    printListing(ctx_, this, QStringLiteral("Factures par échéance"), [&](print::Printer& p) {
        printDueDates(p, rows_, Mskdeb->value(), Mskfin->value());
    });
    closeWindow();
}

}  // namespace borvex::reports
