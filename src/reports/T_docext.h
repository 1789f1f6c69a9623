#pragma once
// "Edition extrait de facture" (T_docext): a number, then the extract of that invoice printed
// one page per line with an immatriculation (printing/invoice_extract.h). Reads only.

#include <memory>

#include "reports/report_window.h"

namespace borvex::sales {
class DocumentStore;
}

namespace borvex::reports {

class T_docext : public ReportWindow {
    Q_OBJECT
public:
    explicit T_docext(shell::AppContext& ctx);
    ~T_docext() override;

private:
    void cmdvalide_Click();

    std::unique_ptr<sales::DocumentStore> store_;
    QLineEdit* txtextrait = nullptr;
    QGroupBox* frmmaj = nullptr;
};

}  // namespace borvex::reports
