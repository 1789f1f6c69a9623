/*
 * Fills the header widgets shared by both windows, either blanking them or showing a stored
 * HeaderView. clearHeaderBoxes empties every line edit and label, resets both dates to the empty
 * mask, then proposes a currency. showHeaderView writes each view field into its box and leaves
 * dateKey to the caller.
 */
#include "sales/plain_header_boxes.h"

#include "platform/text/dates.h"

namespace borvex::sales::plain {

void clearHeaderBoxes(const HeaderBoxes& b, const QString& currency) {
    for (QLineEdit* box : {b.txtno, b.txtdep, b.txtclt, b.Txtnom, b.txtrefc, b.Txtrep, b.txtexp,
                           b.txtrglt, b.txtremc})
        box->clear();
    for (int i = 0; i < 5; ++i) b.address[i]->clear();
    b.lblmon->clear();
    for (ui::DateBox* d : {b.Mskdatf, b.Mskdatc}) d->setValue(text::kEmptyDateMask);
    b.Txtmon->setText(currency);
}

void showHeaderView(const HeaderView& v, const HeaderBoxes& b) {
    b.txtno->setText(v.txtno);
    b.txtclt->setText(v.txtclt);
    b.txtremc->setText(v.txtremc);
    b.txtdep->setText(v.txtdep);
    b.txtrglt->setText(v.txtrglt);
    b.Txtnom->setText(v.Txtnom);
    // QStringList::value gives an empty string past the end, so a view with fewer than five
    // address lines clears the remaining boxes.
    for (int i = 0; i < 5; ++i) b.address[i]->setText(v.address.value(i));
    b.Mskdatf->setValue(v.Mskdatf);
    b.txtrefc->setText(v.txtrefc);
    b.Mskdatc->setValue(v.Mskdatc);
    b.Txtrep->setText(v.Txtrep);
    b.txtexp->setText(v.txtexp);
    b.Txtmon->setText(v.Txtmon);
    b.lblmon->setText(v.lblmon);
    b.Txteur->setText(v.Txteur);
}

}  // namespace borvex::sales::plain
