/*
 * Builds the supplier window on the partner skeleton. setUp lays out the address, phone,
 * family/client, payment/importer and account frames around boxes made from supplierBoxes(), then
 * wires the three pickers and the leave checks. Values move between the boxes and a SupplierFields
 * through fields() and setFields(), which the overrides use to show, clear, check and write a
 * supplier. Choosing a client hides the record behind the client picker; picked() brings it back
 * and, while browsing, reopens the shown supplier for modification.
 */
#include "partners/T_fouges.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "shell/window_look.h"

namespace borvex::partners {

namespace {

// Every frame gets a grid layout here, which is what lets grid() cast its layout.
QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& caption) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    new QGridLayout(f);
    return f;
}

// Valid only for frames made by makeFrame; any other layout would be cast wrongly.
QGridLayout* grid(QGroupBox* f) {
    return static_cast<QGridLayout*>(f->layout());
}

}  // namespace

T_fouges::T_fouges(shell::AppContext& ctx, QWidget* parent)
    : PartnerWindow(ctx, ctx.state.fou, QStringLiteral("T_fouges"), Partner::Supplier,
                    QStringLiteral("T_fouedt"), parent) {
    load([this] { setUp(); });
}

void T_fouges::setUp() {
    setUpPartner("Gestion des fournisseurs", supplierListColumns(), true);
    rules_ = supplierRules(inst_);

    // Each name looked up in box below must come from this loop, since QHash returns a null
    // pointer for a missing name.
    QHash<QString, QLineEdit*> box;
    for (const SupplierBox& b : supplierBoxes()) {
        const QString name = QLatin1String(b.box);
        if (name == "Txtcod" || name == "Txtnom" || name == "txtchemin") continue;
        box[name] = addBox(name, b.maxLength);
    }
    addField(fieldsLayout(), 2, 0, "Responsable", box["Txtresp"]);

    Frame2 = makeFrame(this, "Frame2", "Adresse du fournisseur");
    int line = 0;
    // Five address lines fill rows 0 to 4 of one column.
    for (const char* name : {"Txtl1", "Txtl2", "Txtl3", "txtl4", "txtl5"})
        grid(Frame2)->addWidget(box[name], line++, 0);
    grid(Frame2)->setColumnStretch(1, 1);

    Frame5 = makeFrame(this, "Frame5", QString());
    addField(grid(Frame5), 0, 0, "N° Téléphone", box["Txttel1"]);
    grid(Frame5)->addWidget(box["Txttel2"], 1, 1);
    addField(grid(Frame5), 2, 0, "N° Télécopie", box["Txtfax1"]);
    grid(Frame5)->addWidget(box["Txtfax2"], 3, 1);
    addField(grid(Frame5), 4, 0, "@mail", box["Txtmail"]);
    grid(Frame5)->setRowStretch(5, 1);
    grid(Frame5)->setColumnStretch(2, 1);

    Frame6 = makeFrame(this, "Frame6", QString());
    QPushButton* cmdfam = addButton("cmdfam", "Famille");
    QPushButton* cmdclt = addButton("cmdclt", "Code Client");
    grid(Frame6)->addWidget(cmdfam, 0, 0);
    grid(Frame6)->addWidget(box["txtfam"], 0, 1);
    grid(Frame6)->addWidget(shell::namedLabel("Lblfam", {}, Frame6), 0, 2);
    grid(Frame6)->addWidget(cmdclt, 1, 0);
    grid(Frame6)->addWidget(box["txtclt"], 1, 1);
    grid(Frame6)->addWidget(shell::namedLabel("Lblclt", {}, Frame6), 1, 2);
    grid(Frame6)->addWidget(new QLabel("(si ce fournisseur est un client)", Frame6), 2, 0, 1, 3);
    grid(Frame6)->setColumnStretch(2, 1);

    Frame3 = makeFrame(this, "Frame3", QString());
    addField(grid(Frame3), 0, 0, "Abréviation", box["txtabr"]);
    QPushButton* cmdrglt = addButton("cmdrglt", "&Règlement");
    grid(Frame3)->addWidget(cmdrglt, 1, 0);
    // The label lblrglt spans columns 1 and 2 of the same row, over the hidden box.
    box["txtrglt"]->hide();  // set by the picker only; its label shows it
    grid(Frame3)->addWidget(box["txtrglt"], 1, 1);
    grid(Frame3)->addWidget(shell::namedLabel("lblrglt", {}, Frame3), 1, 1, 1, 2);
    auto* Frame4 = new QGroupBox("Importateur", Frame3);
    Frame4->setObjectName("Frame4");
    auto* importer = new QHBoxLayout(Frame4);
    const QStringList captions = {"Oui", "Non"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(captions[i], Frame4);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        importer->addWidget(Option1[i]);
    }
    // A new window starts with the importer set to "Non".
    Option1[1]->setChecked(true);
    grid(Frame3)->addWidget(Frame4, 2, 0, 1, 3);
    grid(Frame3)->setColumnStretch(2, 1);

    Frame7 = makeFrame(this, "Frame7", QString());
    addField(grid(Frame7), 0, 0, "Affectation comptable", box["Txtcpt"]);
    grid(Frame7)->setColumnStretch(2, 1);

    QGridLayout* record = recordLayout();
    record->addWidget(Frame2, 1, 0);
    record->addWidget(Frame5, 1, 1);
    record->addWidget(Frame6, 2, 0);
    record->addWidget(Frame3, 2, 1);
    record->addWidget(Frame7, 3, 0);
    placePickArea(1, 0, 1, 2);
    // The frame stays hidden without rules_.paymentFrame, and recordFrames leaves it out in that
    // case.
    Frame3->setVisible(rules_.paymentFrame);
    // documents_ is created only here, so clearFields and showPartner check it before use.
    if (rules_.documents) addDocuments("Documents du Fournisseur", 4);

    addPicker(Picker::SupplierClient, false);
    setRecordCells(4, 2);
    addPicker(Picker::SupplierFamily);
    addPicker(Picker::SupplierPaymentMode);
    // The family list opens over the main grid and the client picker's grid.
    connect(cmdfam, &QPushButton::clicked, this, [this] {
        openPicker(Picker::SupplierFamily, {DBGrid1, pickerGrid(Picker::SupplierClient)});
    });
    connect(cmdrglt, &QPushButton::clicked, this,
            [this] { openPicker(Picker::SupplierPaymentMode); });
    connect(cmdclt, &QPushButton::clicked, this, &T_fouges::chooseClient);

    QLineEdit* Txtcpt = box["Txtcpt"];
    // Leaving the account box rewrites it through completeSupplierAccount and never refuses.
    focusChecks_.add(Txtcpt, [Txtcpt] {
        Txtcpt->setText(completeSupplierAccount(Txtcpt->text()));
        return true;
    });
    focusChecks_.add(box["txtfam"], [this] { return leaveParamCode(Picker::SupplierFamily); });
}

void T_fouges::chooseClient() {
    act([&] {
        // Nothing to take from an empty client table: the record stays.
        if (!db_.selectOne("SELECT 1 FROM strclient LIMIT 1")) return;
        hidePicker(Picker::SupplierFamily);
        hidePicker(Picker::SupplierPaymentMode);
        openPicker(Picker::SupplierClient, {DBGrid1});
        // The client list covers the record and both bands until a client is taken.
        for (QWidget* w : recordFrames()) w->hide();
        Frmopt->hide();
        Frmmaj->hide();
    });
}

void T_fouges::picked(Picker which) {
    // Only the client picker needs the record brought back; the other pickers return here
    // untouched.
    if (which != Picker::SupplierClient) return;
    showRecord();
    if (mode() != Mode::Browse) {
        Frmopt->hide();
        Frmmaj->show();
        return;
    }
    // bof or eof means no current supplier, so there is no key to modify.
    if (cursor().bof() || cursor().eof()) {
        // No supplier shown: the client stays in its box, the window browses on.
        Frmopt->show();
        return;
    }
    // Taken while browsing: the shown supplier is opened for modification with the boxes as
    // they stand, the client taken included, so that Valider writes them.
    const SupplierFields typed = fields();
    const QString labels[] = {label("Lblfam")->text(), label("Lblclt")->text(),
                              label("lblrglt")->text()};
    modifyKey(store_->keyOf(cursor().current()));
    setFields(typed, true);
    label("Lblfam")->setText(labels[0]);
    label("Lblclt")->setText(labels[1]);
    label("lblrglt")->setText(labels[2]);
}

SupplierFields T_fouges::fields() const {
    SupplierFields f;
    // Each SupplierBox names a box and a member pointer, so adding a field to supplierBoxes()
    // makes it read and written with no other change.
    for (const SupplierBox& b : supplierBoxes()) f.*b.member = boxText(b.box);
    f.fou_exp = importer();
    return f;
}

void T_fouges::setFields(const SupplierFields& f, bool withCode) {
    // With withCode false the code box keeps its text; clearFields relies on this.
    for (const SupplierBox& b : supplierBoxes())
        if (withCode || b.member != &SupplierFields::fou_cod) setBoxText(b.box, f.*b.member);
    // Index 0 is "Oui", index 1 "Non".
    Option1[f.fou_exp ? 0 : 1]->setChecked(true);
}

void T_fouges::clearFields() {
    // The current importer choice is handed to clearedSupplier.
    setFields(clearedSupplier(importer()), false);
    label("Lblclt")->clear();
    label("Lblfam")->clear();
    if (documents_) documents_->clear();
}

void T_fouges::showPartner(const db::Record& row) {
    const SupplierView v = showSupplier(db_, row, inst_, importer());
    setFields(v.fields, true);
    // Without a value, lblrglt keeps the text it already had.
    if (v.lblrglt) label("lblrglt")->setText(*v.lblrglt);
    label("Lblfam")->setText(v.Lblfam);
    label("Lblclt")->setText(v.Lblclt);
    if (documents_) documents_->display(v.fields.fou_chemin);
}

bool T_fouges::checkFields() {
    // refused() is true when checkSupplier gives a refusal, so a true result means the fields
    // passed.
    return !refused(checkSupplier(fields(), inst_));
}

QList<QWidget*> T_fouges::recordFrames() const {
    QList<QWidget*> frames{Frame1, Frame2, Frame5, Frame6, Frame7, Frame8};
    // Frame3 is listed only when the rules show it, so hiding and showing the record frames never
    // reveals it.
    if (rules_.paymentFrame) frames << Frame3;
    return frames;
}

}  // namespace borvex::partners
