#include "shell/footer_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/date_box.h"
#include "shell/window_look.h"

namespace borvex::shell {

namespace {

QPushButton* command(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = namedButton(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

QRadioButton* option(const QString& name, const QString& caption, QWidget* parent) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

}  // namespace

FooterFrame::FooterFrame(const FooterLook& look, QWidget* parent) : QGroupBox(look.title, parent) {
    setObjectName(QStringLiteral("Frame4"));
    Cmdrgt = command(QStringLiteral("Cmdrgt"), QStringLiteral("&Mode règlement"), this);
    lblrgt = namedLabel(QStringLiteral("lblrgt"), QString(), this);
    lblrgt->setMinimumWidth(40);
    lbllibrgt = namedLabel(QStringLiteral("lbllibrgt"), QString(), this);
    lbllibrgt->setMinimumWidth(200);
    Mskedat = new ui::DateBox(this);
    Mskedat->setObjectName(QStringLiteral("Mskedat"));
    Mskedat->setLongDisplay(look.longDueDate);
    txtrem = namedBox(QStringLiteral("txtrem"), look.rateLength, this);
    txtesc = namedBox(QStringLiteral("txtesc"), look.rateLength, this);
    txtacpt = namedBox(QStringLiteral("txtacpt"), look.amountLength, this);

    auto* g = new QGridLayout(this);
    g->addWidget(Cmdrgt, 0, 0);
    g->addWidget(lblrgt, 0, 1);
    g->addWidget(lbllibrgt, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Echéance "), this), 1, 0);
    g->addWidget(Mskedat, 1, 1);
    const std::pair<const char*, QLineEdit*> rates[] = {
        {"Taux de Remise", txtrem}, {"Taux d'escompte", txtesc}, {"Acompte", txtacpt}};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(rates[i].first), this);
        rateCaptions << caption;
        g->addWidget(caption, 2 + i, 0);
        g->addWidget(rates[i].second, 2 + i, 1);
    }

    Frame10 = new QGroupBox(QStringLiteral("Frais de Port"), this);
    Frame10->setObjectName(QStringLiteral("Frame10"));
    Option2[0] = option(QStringLiteral("Option2_0"), QStringLiteral("oui"), Frame10);
    Option2[1] = option(QStringLiteral("Option2_1"), QStringLiteral("non"), Frame10);
    Txtport = namedBox(QStringLiteral("Txtport"), look.amountLength, Frame10);
    Txtexo = namedBox(QStringLiteral("Txtexo"), look.amountLength, Frame10);
    auto* carriage = new QGridLayout(Frame10);
    carriage->addWidget(new QLabel(QStringLiteral("Franco :"), Frame10), 0, 0);
    carriage->addWidget(Option2[0], 0, 1);
    carriage->addWidget(Option2[1], 0, 2);
    carriage->addWidget(new QLabel(QStringLiteral("Montant HT"), Frame10), 1, 0);
    carriage->addWidget(Txtport, 1, 1);
    carriage->addWidget(new QLabel(QStringLiteral("Montant Exonéré"), Frame10), 2, 0);
    carriage->addWidget(Txtexo, 2, 1);
    // Created last: the tab order runs from the payment mode through the carriage to the save.
    Label31 = namedLabel(QStringLiteral("Label31"), QString(), this);
    Cmdvalpied = command(QStringLiteral("Cmdvalpied"), QStringLiteral("&Valider"), this);

    g->addWidget(Frame10, 0, 3, 4, 1);
    g->addWidget(Label31, 5, 0, 1, 2);
    g->addWidget(Cmdvalpied, 5, 3);
    g->setColumnStretch(2, 1);
}

void FooterFrame::clearStored() {
    Mskedat->setValue(ui::kEmptyDate);
    for (QLineEdit* b : {txtrem, txtesc, txtacpt, Txtport, Txtexo}) b->setText(QStringLiteral("0"));
}

}  // namespace borvex::shell
