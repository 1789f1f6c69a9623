#pragma once
// FooterFrame (Frame4), the footer of a priced document, the same in every window that has one:
// the payment mode (Cmdrgt "&Mode règlement", its code lblrgt and label lbllibrgt), the due date
// (Mskedat, "Echéance "), the rates and the advance (txtrem "Taux de Remise", txtesc "Taux
// d'escompte", txtacpt "Acompte"), the carriage (Frame10 "Frais de Port": "Franco :" Option2_0
// "oui" / Option2_1 "non", Txtport "Montant HT", Txtexo "Montant Exonéré"), the total (Label31)
// and Cmdvalpied "&Valider". The window fills it, checks its boxes and saves it with its own data
// code; a DocumentWindow places it with addFooter().

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>

#include "platform/ui/date_box.h"

class QPushButton;
class QRadioButton;

namespace borvex::shell {

// Where the footers of the windows differ.
struct FooterLook {
    QString title;             // the frame's caption
    int rateLength = 0;        // txtrem and txtesc: the longest text (0: no limit)
    int amountLength = 0;      // txtacpt, Txtport and Txtexo
    bool longDueDate = false;  // Mskedat shows "dd-mmm-yyyy" while it is left
};

class FooterFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit FooterFrame(const FooterLook& look, QWidget* parent = nullptr);

    QPushButton* Cmdrgt = nullptr;
    QLabel* lblrgt = nullptr;
    QLabel* lbllibrgt = nullptr;
    ui::DateBox* Mskedat = nullptr;
    QLineEdit* txtrem = nullptr;
    QLineEdit* txtesc = nullptr;
    QLineEdit* txtacpt = nullptr;
    QGroupBox* Frame10 = nullptr;
    QRadioButton* Option2[2] = {};
    QLineEdit* Txtport = nullptr;
    QLineEdit* Txtexo = nullptr;
    QLabel* Label31 = nullptr;
    QPushButton* Cmdvalpied = nullptr;
    // The captions of txtrem, txtesc and txtacpt.
    QList<QLabel*> rateCaptions;

    // The stored footer of a document's view whose fields bear the boxes' names (txtrem,
    // txtesc, txtacpt, Txtexo, Txtport, lblrgt, lbllibrgt, Mskedat).
    template <class View>
    void showStored(const View& v);
    // A new document's footer: no due date, the rates and amounts at 0.
    void clearStored();
};

template <class View>
void FooterFrame::showStored(const View& v) {
    txtrem->setText(v.txtrem);
    txtesc->setText(v.txtesc);
    txtacpt->setText(v.txtacpt);
    Txtexo->setText(v.Txtexo);
    Txtport->setText(v.Txtport);
    lblrgt->setText(v.lblrgt);
    lbllibrgt->setText(v.lbllibrgt);
    Mskedat->setValue(v.Mskedat);
}

}  // namespace borvex::shell
