#pragma once
// FooterFrame (Frame4), the footer of a priced document, the same in every window that has one:
// the payment mode (Cmdrgt "&Mode règlement", its code lblrgt and label lbllibrgt), the due date
// (Mskedat, "Echéance "), the rates and the advance (txtrem "Taux de Remise", txtesc "Taux
// d'escompte", txtacpt "Acompte"), the carriage (Frame10 "Frais de Port": "Franco :" Option2_0
// "oui" / Option2_1 "non", Txtport "Montant HT", Txtexo "Montant Exonéré"), the total (Label31)
// and Cmdvalpied "&Valider". The window fills it, checks its boxes and saves it with its own data
// code; a DocumentWindow places it with addFooter().

#include <QGroupBox>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace borvex::ui {
class DateBox;
}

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
};

}  // namespace borvex::shell
