#pragma once
// The client listing "Visualisation / Edition des Clients": a selection on codes, names,
// family, depot, representative and discount class, its grid, and the print "LISTE DES
// CLIENTS" in the simplified (20 a page) or the complete layout (8 a page). A new selection
// may be made at any time.

#include "partners/listing_window.h"

namespace borvex::partners {

class t_cltedt : public ListingWindow {
    Q_OBJECT
public:
    explicit t_cltedt(shell::AppContext& ctx, QWidget* parent = nullptr);

protected:
    Selection makeSelection() const override;

private:
    void setUp();
    void chooseLayout();  // Cmdimp_Click
    void print();         // Cmdok_Click

    QLineEdit* txtfam = nullptr;
    QLineEdit* txtdep = nullptr;
    QLineEdit* Txtrep = nullptr;
    QLineEdit* txtrem = nullptr;
    QGroupBox* Frame6 = nullptr;
    QRadioButton* Option2_0 = nullptr;
    QRadioButton* Option2_1 = nullptr;
    QPushButton* Cmdok = nullptr;
};

}  // namespace borvex::partners
