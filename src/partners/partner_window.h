#pragma once
// What the client window t_cltges and the supplier window T_fouges share, on the record-window
// skeleton: one record shown at a time in frames that stay on screen while browsing, the
// return to browsing on the first code at least the return code, the check of a new code, the
// list view of the searches by code and by name (DBGrid1) with its header sort and its pick,
// the code pickers (a grid over the address frame, or over the record), the documents folder
// of installation KB, and Cmdvisu opening the listing.
//
// A subclass builds its frames in its load and gives: the display of a row (showPartner), the
// clearing (clearFields), the row Valider writes and its checks, the frames hidden by the list
// view (recordFrames).

#include <QHash>
#include <QLabel>
#include <memory>
#include <vector>

#include "partners/documents_frame.h"
#include "partners/partner_records.h"
#include "partners/pickers.h"
#include "shell/record_window.h"

class QBoxLayout;
class QGridLayout;
class QVBoxLayout;

namespace borvex::partners {

class PartnerWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    // How the documents of the folder are opened (tests give their own).
    void setDocumentOpener(os::DocumentOpener opener);
    DocumentsFrames* documents() const { return documents_; }
    // The code the return to browsing looks for.
    const QString& returnCode() const { return returnCode_; }
    bool inListView() const { return listView_; }

protected:
    PartnerWindow(shell::AppContext& ctx, shell::EditFlags& flags, const QString& name,
                  Partner kind, QString listing, QWidget* parent);

    // Set-up, first in the subclass's load: borvex.mdb and the table, the caption, Frame1 with
    // Txtcod and Txtnom, Frame8 with its buttons (Cmdvisu among them), the list grid, the pick
    // area, the skeleton's bands under their names here.
    void setUpPartner(const QString& caption, const QList<ui::GridColumn>& listColumns,
                      bool listEditable);
    // The frames go into this grid; Frame1 stands at (0, 0), Frame8 at (0, 1).
    QGridLayout* recordLayout() const { return recordLayout_; }
    // The cells of the record frames, which the list view and the grids over the record cover.
    void setRecordCells(int rows, int columns);
    // Frame24 and Frame11 of installation KB at the right of the frames, over `rows` rows.
    void addDocuments(const QString& caption, int rows);
    // The pick area lies over these cells of the record layout (the address frame).
    void placePickArea(int row, int column, int rowSpan, int columnSpan);

    // An entry box of the record, as wide as the longest text it takes.
    QLineEdit* addBox(const QString& name, int maxLength);
    // Boxes and labels by objectName: line edits and the memo.
    QString boxText(const QString& name) const;
    void setBoxText(const QString& name, const QString& text);
    QLabel* label(const QString& name) const;
    // A labelled entry in a frame's grid: the caption at (row, column), the box beside it.
    static void addField(QGridLayout* grid, int row, int column, const QString& caption,
                         QWidget* box);

    // Pickers. `inPickArea`: the grid shows over the address frame; otherwise over the whole
    // record, where the list view shows.
    ui::BoundGrid* addPicker(Picker which, bool inPickArea = true);
    ui::BoundGrid* pickerGrid(Picker which) const { return pickers_.value(int(which)); }
    // The button: the grid filled with its list and shown, these grids hidden.
    void openPicker(Picker which, std::initializer_list<ui::BoundGrid*> hide = {});
    void hidePicker(Picker which);
    // After a double click has copied the row into the record.
    virtual void picked(Picker which) {}

    // The list view (cmdreccod, Txtnom left in name-search mode): the list over the record.
    void searchByCode();
    void startNameSearch();  // Cmdrecnom_Click
    bool leaveName();        // Txtnom_LostFocus
    // Txtcod_LostFocus during a creation: the code written as stored; an existing code is
    // refused with "Ce code existe déjà" (the entry stays, to be corrected or cancelled).
    bool leaveCode();
    // A refusal of Valider's checks: its message, the focus on its control; true when refused.
    bool refused(const std::optional<Refusal>& refusal);
    // Leaving a family, depot or representative box: nothing in name-search mode; otherwise the
    // pick list hidden, the code looked up, its label or not-found text, "Ce code n'existe pas".
    bool leaveParamCode(Picker which);
    // A new code was proposed or accepted (the client window copies it to its accounts).
    virtual void codeAccepted(const QString& code) {}
    // The frames the list view hides (Frame1 included).
    virtual QList<QWidget*> recordFrames() const = 0;
    // The pick from the list is shown (the client window sets its address and account boxes).
    virtual void afterListPick() {}
    bool nameSearchMode() const { return isNameSearchMode(Txtcod->text()); }

    // Skeleton hooks.
    void showRow(const db::Record& row) final;
    virtual void showPartner(const db::Record& row) = 0;
    QStringList typedKey() const override { return {storedCode(Txtcod->text())}; }
    QWidget* keyBox(int) const override { return Txtcod; }
    QWidget* firstEditBox(bool) const override { return Txtnom; }
    void enterEdit(bool creating) override;
    void enterBrowse() override;
    void afterSave(bool created) override;
    std::optional<QStringList> keyToRemove() const override;
    bool visuShown(Mode) const override { return true; }  // Cmdvisu lies in Frame8
    void listView() override;                             // opens the listing window

    // The record frames shown again (leaving the list view).
    void showRecord();
    void setListView(bool on);
    // Stands on the row of a code (first in table order) and shows it; the last row when
    // there is none.
    void showCode(const QString& code);

    Partner kind_;
    QString inst_;
    QString listing_;
    QString returnCode_;

    QLineEdit* Txtcod = nullptr;
    QLineEdit* Txtnom = nullptr;
    QGroupBox* Frame8 = nullptr;
    QPushButton* Cmdcpt = nullptr;
    QPushButton* cmdreccod = nullptr;
    QPushButton* Cmdrecnom = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
    DocumentsFrames* documents_ = nullptr;

private:
    void pickFromList(int row);
    void sortList(int section);
    void take(Picker which, int row);
    void headerClicked(Picker which, int section);
    void updatePickArea();

    QList<ui::GridColumn> listColumns_;
    PartnerSearch search_;
    bool listView_ = false;
    QGridLayout* recordLayout_ = nullptr;
    QWidget* pickArea_ = nullptr;
    QList<ui::BoundGrid*> overRecord_;
    QVBoxLayout* pickLayout_ = nullptr;
    QHash<int, ui::BoundGrid*> pickers_;
    std::vector<std::unique_ptr<ui::RecordStore>> pickerStores_;
};

}  // namespace borvex::partners
