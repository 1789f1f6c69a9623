/*
 * Opens the sales database, borvex.mdb, veldanor.mdb for installations KE and KL, and trirel.mdb
 * only when installation KF has a user code. Validation selects the statement headers of the
 * chosen period and client from veldanor.mdb and from either the sales database or, in the KF
 * case, the KF table first gathered out of the user folders. StatementScreen then draws one page
 * per click. Printing passes the dates and the optional header and footer pictures to
 * printStatements, then closes the window.
 */
#include "reports/T_reledt.h"

#include "sales/document_store.h"
#include "sales/slip_print.h"
#include "shell/installation_groups.h"

namespace borvex::reports {

namespace {

// The four user folders of installation KF, each once whoever the user.
QStringList userFolders() {
    QStringList out;
    // A backslash is appended to each folder, so the gathering code receives folder prefixes
    // rather than bare names.
    for (const QString& folder : shell::kfUserFolders()) out << folder + QLatin1Char('\\');
    return out;
}

}  // namespace

T_reledt::T_reledt(shell::AppContext& ctx)
    : PeriodWindow(
          ctx, QStringLiteral("T_reledt"), QStringLiteral("Edition des relevés de factures"),
          QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  DES RELEVES"), kStatementScreenWidth) {
    load([this] {
        const shell::AppState& s = ctx_.state;
        if (ctx_.messages.ask(QStringLiteral("Edition automatique de l'entete/pied ? "))) {
            // Under access code KR the pictures are looked up by the access code; otherwise they
            // are looked up by the installation code.
            const QString code = s.cod_acc == QLatin1String("KR") ? s.cod_acc : s.cod_inst;
            imgent = sales::programPicture(s.rep_prg, QStringLiteral("ent_"), code);
            imgpied = sales::programPicture(s.rep_prg, QStringLiteral("pied_"), code);
        }
        sales_ = db::Database::openPath(sales::salesDatabasePath(s));
        // work_ is opened under the same test that cmdvalide_Click uses before it dereferences
        // work_, so it is only touched when it exists.
        if (gathersUserFolders()) work_ = openRequired(s.rep_tri, QStringLiteral("trirel.mdb"));
        main_ = openRequired(s.rep_don, QStringLiteral("borvex.mdb"));
        if (shell::oneOf(s.cod_inst, {"KE", "KL"}))
            nontracked_ = openRequired(s.rep_don, QStringLiteral("veldanor.mdb"));
    });
}

bool T_reledt::gathersUserFolders() const {
    return ctx_.state.cod_inst == QLatin1String("KF") && !ctx_.state.cod_uti.isEmpty();
}

void T_reledt::cmdvalide_Click() {
    if (!periodAccepted()) return;
    const PeriodChoice p = period();
    const QString cli = client();
    if (gathersUserFolders()) {
        gatherUserFolders(*work_, ctx_.state.rep_don, userFolders(), p.startKey(), p.endKey(), cli);
        selections_.sales = selectPeriodHeaders(*work_, p.startKey(), p.endKey(), cli);
    } else {
        selections_.sales = selectPeriodHeaders(*sales_, p.startKey(), p.endKey(), cli);
    }
    if (nontracked_)
        selections_.nontracked = selectPeriodHeaders(*nontracked_, p.startKey(), p.endKey(), cli);
    // nbr_sel is written even when it is zero, before the empty edition is reported.
    ctx_.state.nbr_sel = selections_.count();
    if (selections_.count() == 0) return emptyEdition();
    // Each validation replaces the previous screen, so paging always starts over on the new
    // selection.
    screen_.emplace(selections_, statementClients(*main_));
    showPages();
    CmdDebut_Click();
}

void T_reledt::CmdDebut_Click() {
    // Before the first non-empty validation screen_ is unset, and both paging buttons do nothing.
    if (screen_) screen_->first(*pageView());
}

void T_reledt::Cmdsuite_Click() {
    if (screen_) screen_->next(*pageView());
}

void T_reledt::Cmdimp_Click() {
    const shell::AppState& s = ctx_.state;
    const StatementPrintSetup setup{s.cod_inst,      s.cod_acc, Mskdeb->value(),
                                    Mskfin->value(), imgent,    imgpied};
    printListing(ctx_, this, QStringLiteral("Relevés de factures"), [&](print::Printer& p) {
        printStatements(p, selections_, *main_, statementClients(*main_), setup);
    });
    closeWindow();
}

}  // namespace borvex::reports
