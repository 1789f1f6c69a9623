#pragma once
// "Intégration Bon Livraison" (T_livdk): the units of delivery notes taken into the exchange
// table of tripro.mdb, then the exchange file EXBL + number + ".mdb" written in the exchange
// folder, a copy offered on the removable drive and the mail offered. A failed copy or mail
// is said and can be tried again.

#include "exchange/note_window.h"

namespace borvex::exchange {

class T_livdk : public NoteWindow {
    Q_OBJECT
public:
    explicit T_livdk(shell::AppContext& ctx, QWidget* parent = nullptr);

private:
    void Cmdfin_Click() override;
    void cmdextract_Click();
    // Runs `attempt` until it succeeds or the user gives up (false then).
    template <class Attempt>
    bool untilDone(Attempt attempt, const QString& again);

    QString exchangeFolder_;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* cmdextract = nullptr;
};

}  // namespace borvex::exchange
