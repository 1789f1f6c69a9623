#pragma once
// The supplier listing "Visualisation / Edition des fournisseurs": a selection on codes, names
// and family, its grid, and the print "LISTE DES FOURNISSEURS" (9 suppliers a page). Once a
// selection finds suppliers, only the family box, the grid, "&Editer" and "&Quitter" remain.

#include "partners/listing_window.h"

namespace borvex::partners {

class T_fouedt : public ListingWindow {
    Q_OBJECT
public:
    explicit T_fouedt(shell::AppContext& ctx, QWidget* parent = nullptr);

protected:
    Selection makeSelection() const override;
    void selectionFound() override;

private:
    void setUp();
    void print();  // Cmdimp_Click

    QLineEdit* txtfam = nullptr;
};

}  // namespace borvex::partners
