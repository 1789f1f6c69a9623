#include "reports/T_docext.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "platform/print/print_service.h"
#include "platform/text/codes.h"
#include "platform/ui/error_report.h"
#include "printing/invoice_extract.h"
#include "sales/document_kind.h"
#include "sales/document_store.h"

namespace borvex::reports {

T_docext::T_docext(shell::AppContext& ctx) : ReportWindow(ctx, QStringLiteral("T_docext")) {
    setWindowTitle(QStringLiteral("Edition extrait de facture"));
    auto* layout = new QVBoxLayout(this);
    auto* number = new QHBoxLayout;
    number->addWidget(label("Label1", "N° Facture  :", this));
    txtextrait = box("txtextrait", 0, this);
    number->addWidget(txtextrait);
    layout->addLayout(number);
    frmmaj = frame("frmmaj", QString(), this);
    auto* buttons = new QHBoxLayout(frmmaj);
    QPushButton* valide = button("cmdvalide", "&Valider", frmmaj);
    QPushButton* annule = button("cmdannule", "&Annuler", frmmaj);
    buttons->addWidget(valide);
    buttons->addWidget(annule);
    layout->addWidget(frmmaj);
    onLeave(txtextrait, [this] {
        txtextrait->setText(text::padCode(txtextrait->text(), 6));
        return true;
    });
    onClick(valide, [this] { cmdvalide_Click(); });
    onClick(annule, [this] { closeWindow(); });
    load([this] {
        store_ = std::make_unique<sales::DocumentStore>(sales::openSalesDocuments(ctx_.state));
    });
}

T_docext::~T_docext() = default;

void T_docext::cmdvalide_Click() {
    frmmaj->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        frmmaj->setEnabled(true);
        txtextrait->setFocus();
    });
    txtextrait->setText(text::padCode(txtextrait->text(), 6));
    printing::DocumentSource source(store_->db(), sales::tablesOf(sales::DocKind::Invoice));
    const printing::ExtractLookup found = printing::findInvoiceExtract(source, txtextrait->text());
    if (!found.extract) {
        ctx_.messages.inform(found.refusal);
        return;
    }
    const QString place = printing::placePrefix(ctx_.state.cod_inst, ctx_.settings);
    const bool printed = ui::guarded(ctx_.messages, [&] {
        ctx_.print.choix_imprimante(this);
        const auto printer = ctx_.print.createPrinter(QStringLiteral("Extrait de facture"));
        printing::printInvoiceExtract(*printer, source, *found.extract, place);
    });
    // A cancelled dialog or a failure ends the job (the printer's end) and the window.
    if (!printed) closeWindow();
}

}  // namespace borvex::reports
