#pragma once
// The client window "Gestion des clients" over strclient: one client at a time, its three
// addresses (one frame shown at a time), phones, parameters with their pickers (payment mode,
// family, depot, representative, discount class), statements and reminders, bank account,
// the memo (KB, KJ) and the documents folder (KB).

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "partners/clients.h"
#include "partners/partner_window.h"

namespace borvex::partners {

class t_cltges : public PartnerWindow {
    Q_OBJECT
public:
    explicit t_cltges(shell::AppContext& ctx, QWidget* parent = nullptr);

    // The boxes as Valider reads them.
    ClientFields fields() const;

protected:
    void clearFields() override;
    void showPartner(const db::Record& row) override;
    db::Record rowToWrite() override { return clientRow(fields(), inst_); }
    bool checkFields() override;
    void enterEdit(bool creating) override;
    QList<QWidget*> recordFrames() const override;
    void codeAccepted(const QString& code) override;
    void afterListPick() override;

private:
    void setUp();
    QGroupBox* frame(const QString& name, const QString& caption);
    void setFields(const ClientFields& f, bool withCode);
    QString country() const;
    void showAddress(QGroupBox* address);
    bool leaveField(const FieldCheck& check, QLineEdit* box);

    ClientRules rules_;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;  // phones (the skeleton's list band is renamed)
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QGroupBox* Frame9 = nullptr;
    QGroupBox* address_ = nullptr;  // the address frame shown
    QRadioButton* Option1[3] = {};
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QLineEdit* Txtcpt = nullptr;
    QLineEdit* txtccmx = nullptr;
};

}  // namespace borvex::partners
