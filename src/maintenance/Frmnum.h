#pragma once
// "Changement de numérotation": the last number of the series chosen in the menu and the next
// number wanted; leaving the next-number box (Enter, Tab or the mouse) checks it and, after a
// confirmation, writes the series' placeholder row. The frame keeps its series, its database
// and the date of the menu choice from the choice to the check.

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "maintenance/menu_frame.h"
#include "maintenance/renumbering.h"
#include "platform/ui/focus_checks.h"

namespace borvex::maintenance {

class Frmnum : public MenuFrame {
    Q_OBJECT
public:
    explicit Frmnum(shell::AppContext& ctx, QWidget* parent = nullptr);

    // The computer's date (tests set another).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

protected:
    bool menuChosen() override;
    void shown() override;

private:
    bool Txtnum5_LostFocus();
    void finish(const QString& message, const QString& title);

    ui::FocusChecks focusChecks_;
    std::optional<Series> series_;
    QString folder_;
    QDate choice_;

    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Txtnum4 = nullptr;
    QLineEdit* Txtnum5 = nullptr;
    QLineEdit* txtan = nullptr;
};

}  // namespace borvex::maintenance
