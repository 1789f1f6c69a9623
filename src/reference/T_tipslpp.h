#pragma once
// "TIPS / LPP": recomputes the LPP codes from the TIPS codes in one run.

#include <QWidget>

#include "reference/tips_lpp.h"
#include "shell/app_context.h"

namespace borvex::reference {

class T_tipslpp : public QWidget {
    Q_OBJECT
public:
    explicit T_tipslpp(shell::AppContext& ctx, QWidget* parent = nullptr);

public slots:
    void run();      // cmdok1 "&Validation"
    void abandon();  // cmdabd1 "&Abandon"

private:
    void printErrorList(const ConversionReport& report);

    shell::AppContext& ctx_;
};

}  // namespace borvex::reference
