#pragma once
// The supplier window "Gestion des fournisseurs" over strfournis: one supplier at a time, its
// address and phones, its family and its client code (pickers), the abbreviation, payment mode
// and importer frame of the installations that keep them, the account, and the documents
// folder (KB). Its list and its pick grids are written in place, with the key check.

#include <QRadioButton>

#include "partners/partner_window.h"
#include "partners/suppliers.h"

namespace borvex::partners {

class T_fouges : public PartnerWindow {
    Q_OBJECT
public:
    explicit T_fouges(shell::AppContext& ctx, QWidget* parent = nullptr);

    // The boxes as Valider reads them.
    SupplierFields fields() const;

protected:
    void clearFields() override;
    void showPartner(const db::Record& row) override;
    db::Record rowToWrite() override { return supplierRow(fields(), inst_); }
    bool checkFields() override;
    QList<QWidget*> recordFrames() const override;
    void picked(Picker which) override;

private:
    void setUp();
    void setFields(const SupplierFields& f, bool withCode);
    bool importer() const { return Option1[0]->isChecked(); }
    void chooseClient();  // cmdclt_Click

    SupplierRules rules_;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame5 = nullptr;  // phones (the skeleton's list band is renamed)
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QRadioButton* Option1[2] = {};
};

}  // namespace borvex::partners
