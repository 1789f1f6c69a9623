#pragma once
// The stock movement window of non-tracked articles: browse the movements, create, modify and
// delete them (posted to the article, movements_posting.h), pick articles, see one article's
// history, and hand a reference to the article window.

#include <QWidget>
#include <optional>

#include "nontracked/movements_posting.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace borvex::ui {
class BoundGrid;
class DateBox;
}  // namespace borvex::ui

namespace borvex::stock {

class T_nsvges : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_nsvges(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_nsvges() override;
    bool loadFailed() const override { return !loaded_; }

    // The movement in the fields (0: none): what Modifier and Supprimer act on.
    qint64 shownMovement() const { return shown_; }

private:
    bool editing() const { return ctx_.state.nsv.busy(); }
    void showFields(const movements::MovementView& v);
    void efface_mouvement();
    void affiche_mouvement();
    void move(void (db::Cursor::*step)(), bool (db::Cursor::*blocked)() const);
    void CmdAjout_Click();
    void CmdModifier_Click();
    void cmdvalide_Click();
    void cmdannule_Click();
    void CmdSupprime_Click();
    bool txtref_LostFocus();
    bool txtlib_LostFocus();
    void DBGrid1_DblClick(int row);
    void DBGrid2_DblClick(int row);
    void affiche_historique(const QString& ref);
    void Cmdvisart_Click();
    void setBrowsing(bool on);
    bool refuse(const Refusal& r);
    void closeWindow();

    shell::AppContext& ctx_;
    bool loaded_ = false;
    db::Database db_;
    std::optional<db::Cursor> list_;
    ui::FocusChecks focusChecks_;
    qint64 shown_ = 0;
    QString shownRef_;

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtref = nullptr;
    QLineEdit* txtlib = nullptr;
    QLineEdit* txteta = nullptr;
    QLineEdit* txtqte = nullptr;
    QLineEdit* txtpri = nullptr;
    ui::DateBox* mskdatstk = nullptr;
    QLineEdit* txtcom = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QLabel* Label6 = nullptr;
    QGroupBox* Frmopt = nullptr;
    QGroupBox* frmmaj = nullptr;
    QList<QPushButton*> browseButtons_;  // disabled on an empty movement table
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
};

}  // namespace borvex::stock
