/*
 * Builds and runs the client record window on PartnerWindow. setUp creates the boxes of
 * clientBoxes and lays them out in frames. It also wires the five code pickers and the checks run
 * when a field loses focus. fields and setFields copy between the widgets and ClientFields through
 * the same box table. showPartner fills the widgets and the looked-up labels from a row, and
 * checkFields asks checkClient before a save. Three address frames share one grid cell:
 * showAddress shows at most one, and address_ records which one for recordFrames.
 */
#include "partners/t_cltges.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "shell/window_look.h"

namespace borvex::partners {

t_cltges::t_cltges(shell::AppContext& ctx, QWidget* parent)
    : PartnerWindow(ctx, ctx.state.clt, QStringLiteral("t_cltges"), Partner::Client,
                    QStringLiteral("t_cltedt"), parent) {
    load([this] { setUp(); });
}

// The frame gets its QGridLayout at once, which the static_cast in setUp's grid helper depends on.
QGroupBox* t_cltges::frame(const QString& name, const QString& caption) {
    auto* f = new QGroupBox(caption, this);
    f->setObjectName(name);
    new QGridLayout(f);
    return f;
}

void t_cltges::setUp() {
    setUpPartner("Gestion des clients", clientListColumns(), false);
    // rules_ must be set here, before the country captions, the memo and the documents part below
    // read it.
    rules_ = clientRules(inst_);

    // Every text box of the record, by name (Txtcod and Txtnom are the shared ones).
    QHash<QString, QLineEdit*> box;
    for (const ClientBox& b : clientBoxes()) {
        const QString name = QLatin1String(b.box);
        // These four boxes are not made here. txtmemo is built further down as a plain text edit,
        // so box[] holds no entry for them.
        if (name == "Txtcod" || name == "Txtnom" || name == "txtmemo" || name == "txtchemin")
            continue;
        box[name] = addBox(name, b.maxLength);
    }
    auto grid = [](QGroupBox* f) { return static_cast<QGridLayout*>(f->layout()); };

    addField(fieldsLayout(), 2, 0, "Responsable", box["Txtresp"]);
    addField(fieldsLayout(), 3, 0, "N° Intracommunautaire", box["Txtnic"]);

    Frame2 = frame("Frame2", "Adresse du Client");
    Frame3 = frame("Frame3", "Adresse Facture");
    Frame4 = frame("Frame4", "Adresse Livraison");
    const struct {
        QGroupBox* frame;
        QStringList boxes;
    } addresses[] = {{Frame2, {"Txtl1", "Txtl2", "Txtl3", "txtl4", "txtl5"}},
                     {Frame3, {"Txtfac1", "Txtfac2", "Txtfac3", "Txtfac4", "Txtfac5"}},
                     {Frame4, {"Txtliv1", "Txtliv2", "Txtliv3", "Txtliv4", "Txtliv5"}}};
    for (const auto& a : addresses) {
        // The stretch in column 1 keeps each address box at its own width, against the left edge.
        for (int i = 0; i < a.boxes.size(); ++i) grid(a.frame)->addWidget(box[a.boxes[i]], i, 0);
        grid(a.frame)->setColumnStretch(1, 1);
    }

    Frame5 = frame("Frame5", QString());
    addField(grid(Frame5), 0, 0, "N° Téléphone", box["Txttel1"]);
    grid(Frame5)->addWidget(box["Txttel2"], 1, 1);
    addField(grid(Frame5), 2, 0, "N° Télécopie", box["Txtfax1"]);
    grid(Frame5)->addWidget(box["Txtfax2"], 3, 1);
    addField(grid(Frame5), 4, 0, "@mail", box["Txtmail"]);
    grid(Frame5)->setRowStretch(5, 1);
    grid(Frame5)->setColumnStretch(2, 1);

    Frame6 = frame("Frame6", "Paramétrages divers du client");
    auto* countries = new QHBoxLayout;
    // Only the first country caption depends on the installation.
    const QStringList captions = {rules_.firstCountryCaption, "Export", "Intracomm"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(captions[i], Frame6);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        countries->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    grid(Frame6)->addLayout(countries, 0, 0, 1, 3);
    Txtcpt = box["Txtcpt"];
    txtccmx = box["txtccmx"];
    auto* accounts = new QHBoxLayout;
    accounts->addWidget(Txtcpt);
    accounts->addWidget(txtccmx);
    grid(Frame6)->addWidget(new QLabel("Imputation Comptable", Frame6), 1, 0);
    grid(Frame6)->addLayout(accounts, 1, 1, 1, 2);
    addField(grid(Frame6), 2, 0, "Autorisation de facturation", box["txtfac"]);
    const struct {
        const char* button;
        const char* caption;
        const char* box;
        const char* label;
        Picker picker;
    } codes[] = {{"cmdfam", "Code Famille", "txtfam", "Lblfam", Picker::ClientFamily},
                 {"Cmddep", "Code Dépôt", "txtdep", "Lbldep", Picker::ClientDepot},
                 {"Cmdrep", "Code Représentant", "Txtrep", "Lblrep", Picker::ClientRepresentative},
                 {"Cmdrem", "Code Remise", "txtrem", nullptr, Picker::ClientDiscount}};
    // Row 3 follows the country options in row 0, the accounts in row 1 and the billing
    // authorisation in row 2.
    int row = 3;
    for (const auto& c : codes) {
        QPushButton* button = addButton(c.button, c.caption);
        grid(Frame6)->addWidget(button, row, 0);
        grid(Frame6)->addWidget(box[c.box], row, 1);
        // The discount class has no label, so its row holds only the button and the box.
        if (c.label) grid(Frame6)->addWidget(shell::namedLabel(c.label, {}, Frame6), row, 2);
        ++row;
    }
    grid(Frame6)->setColumnStretch(2, 1);
    grid(Frame6)->setVerticalSpacing(2);  // seven rows: the window stays within a laptop screen

    Frame7 = frame("Frame7", "Edition Diverses");
    Check5 = new QCheckBox("Relevé", Frame7);
    Check5->setObjectName("Check5");
    Check6 = new QCheckBox("Relance", Frame7);
    Check6->setObjectName("Check6");
    grid(Frame7)->addWidget(Check5, 0, 0);
    grid(Frame7)->addWidget(Check6, 0, 1);

    Frame9 = frame("Frame9", "Règlement");
    QPushButton* cmdrglt = addButton("cmdrglt", "Mode Règlement");
    // One row of its own per line, so that a long box does not widen the short ones.
    const struct {
        std::initializer_list<std::pair<const char*, QWidget*>> items;
    } rows[] = {
        {{{nullptr, cmdrglt},
          {nullptr, box["Txtrgt"]},
          {nullptr, shell::namedLabel("lblrglt", {}, Frame9)}}},
        {{{"Banque", box["Txtbque"]}, {"Guichet", box["Txtguic"]}}},
        {{{"N° Compte", box["Txtncpt"]}, {"Rib", box["Txtrib"]}}},
        {{{"Domiciliation", box["Txtdom"]}}},
    };
    int line = 0;
    for (const auto& r : rows) {
        auto* row = new QHBoxLayout;
        for (const auto& [caption, w] : r.items) {
            if (caption) row->addWidget(new QLabel(caption, Frame9));
            row->addWidget(w);
        }
        row->addStretch();
        grid(Frame9)->addLayout(row, line++, 0);
    }
    grid(Frame9)->setRowStretch(line, 1);

    txtmemo = new QPlainTextEdit(this);
    txtmemo->setObjectName("txtmemo");
    // The memo is capped at four text lines in height.
    txtmemo->setMaximumHeight(txtmemo->fontMetrics().lineSpacing() * 4);
    txtmemo->setVisible(rules_.memo);

    QGridLayout* record = recordLayout();
    // The three address frames share cell (1,0). showAddress keeps only one of them visible.
    record->addWidget(Frame2, 1, 0);
    record->addWidget(Frame3, 1, 0);
    record->addWidget(Frame4, 1, 0);
    record->addWidget(Frame5, 1, 1);
    record->addWidget(Frame6, 2, 0);
    record->addWidget(Frame9, 2, 1);
    record->addWidget(Frame7, 3, 0);
    record->addWidget(txtmemo, 3, 1);
    setRecordCells(4, 2);
    placePickArea(1, 0, 1, 2);
    if (rules_.documents) addDocuments("Documents du Client", 4);
    // The client address is the one shown at first.
    address_ = Frame2;
    Frame3->hide();
    Frame4->hide();

    for (const Picker p : {Picker::ClientPaymentMode, Picker::ClientFamily, Picker::ClientDepot,
                           Picker::ClientRepresentative, Picker::ClientDiscount})
        addPicker(p);
    auto opens = [this](Picker which) {
        return [this, which] {
            // Every pick grid and the list grid DBGrid1 are passed along with the picker to open.
            openPicker(which,
                       {pickerGrid(Picker::ClientPaymentMode), pickerGrid(Picker::ClientFamily),
                        pickerGrid(Picker::ClientDepot), pickerGrid(Picker::ClientRepresentative),
                        pickerGrid(Picker::ClientDiscount), DBGrid1});
        };
    };
    connect(cmdrglt, &QPushButton::clicked, this, opens(Picker::ClientPaymentMode));
    for (const auto& c : codes)
        connect(findChild<QPushButton*>(c.button), &QPushButton::clicked, this, opens(c.picker));

    const struct {
        const char* name;
        QGroupBox* frame;
        const char* caption;
    } addressButtons[] = {{"Cmdcli", Frame2, "Adresse  Client"},
                          {"Cmdfac", Frame3, "Adresse  Facture"},
                          {"Cmdliv", Frame4, "Adresse  Livraison"}};
    auto* frame8 = static_cast<QVBoxLayout*>(Frame8->layout());
    for (int i = 0; i < 3; ++i) {
        const auto& a = addressButtons[i];
        QPushButton* b = addButton(a.name, a.caption);
        // Inserting at index i puts the three address buttons at the top of Frame8, in the order
        // client, invoice, delivery.
        frame8->insertWidget(i, b);
        QGroupBox* address = a.frame;
        connect(b, &QPushButton::clicked, this, [this, address] { showAddress(address); });
    }

    focusChecks_.add(Txtcpt, [this] {
        // In name-search mode the account boxes are left unchecked. Otherwise leaveField writes
        // back the checked value and refuses the leave when a message comes back.
        return nameSearchMode() || leaveField(checkClientAccount(Txtcpt->text()), Txtcpt);
    });
    focusChecks_.add(txtccmx, [this] {
        return nameSearchMode() || leaveField(checkSecondAccount(txtccmx->text()), txtccmx);
    });
    QLineEdit* txtfac = box["txtfac"];
    focusChecks_.add(txtfac, [this, txtfac] {
        return leaveField(checkBillingAuthorisation(txtfac->text()), txtfac);
    });
    QLineEdit* Txtrgt = box["Txtrgt"];
    // The payment-mode check runs in every mode and always returns true, so the field can be left
    // even after "Mode de règlement inconnu". The label changes only when the lookup gives one.
    focusChecks_.add(Txtrgt, [this, Txtrgt] {
        hidePicker(Picker::ClientPaymentMode);
        const CodeLookup l = checkPaymentMode(db_, Txtrgt->text());
        Txtrgt->setText(l.code);
        if (l.label) label("lblrglt")->setText(*l.label);
        if (!l.message.isEmpty()) ctx_.messages.inform(l.message);
        return true;
    });
    for (const Picker p : {Picker::ClientFamily, Picker::ClientDepot, Picker::ClientRepresentative})
        focusChecks_.add(box[picker(p).codeBox], [this, p] { return leaveParamCode(p); });
    QLineEdit* txtrem = box["txtrem"];
    focusChecks_.add(txtrem, [this, txtrem] {
        // The discount class is not checked in name-search mode. Otherwise its picker is hidden
        // before the check.
        if (nameSearchMode()) return true;
        hidePicker(Picker::ClientDiscount);
        return leaveField(checkDiscountClass(txtrem->text()), txtrem);
    });
}

// The checked value is written back whatever the outcome, so the corrected text shows even when
// the leave is refused. false is the refusal handed back to the focus check.
bool t_cltges::leaveField(const FieldCheck& check, QLineEdit* box) {
    box->setText(check.value);
    if (check.ok()) return true;
    ctx_.messages.inform(check.message);
    return false;
}

QString t_cltges::country() const {
    // The index of the checked option is mapped by countryOfOption; with none checked, the result
    // is kCountryFrance.
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) return countryOfOption(i);
    return kCountryFrance;
}

ClientFields t_cltges::fields() const {
    ClientFields f;
    for (const ClientBox& b : clientBoxes()) f.*b.member = boxText(b.box);
    f.clt_exp = country();
    f.clt_edtr = Check5->isChecked();
    f.clt_rbl = Check6->isChecked();
    return f;
}

void t_cltges::setFields(const ClientFields& f, bool withCode) {
    // When withCode is false the code box is left alone, so clearing keeps the code already in it.
    for (const ClientBox& b : clientBoxes())
        if (withCode || b.member != &ClientFields::clt_cod) setBoxText(b.box, f.*b.member);
    const int option = countryOptionIndex(f.clt_exp);
    // A clt_exp that countryOptionIndex does not recognise gives an index below 0, which leaves
    // the country options as they are.
    if (option >= 0) Option1[option]->setChecked(true);
    Check5->setChecked(f.clt_edtr);
    Check6->setChecked(f.clt_rbl);
}

void t_cltges::clearFields() {
    // The current country goes to clearedClient, and the codes' labels are emptied beside the
    // boxes.
    setFields(clearedClient(country()), false);
    for (const char* name : {"Lbldep", "Lblfam", "Lblrep"}) label(name)->clear();
    if (documents_) documents_->clear();
}

void t_cltges::showPartner(const db::Record& row) {
    const ClientView v = showClient(db_, row, inst_, country());
    setFields(v.fields, true);
    label("lblrglt")->setText(v.lblrglt);
    label("Lblfam")->setText(v.Lblfam);
    label("Lbldep")->setText(v.Lbldep);
    label("Lblrep")->setText(v.Lblrep);
    // The documents part exists only when setUp added it under rules_.documents.
    if (documents_) documents_->display(v.fields.clt_chemin);
}

bool t_cltges::checkFields() {
    // The result is true only when checkClient finds nothing to refuse.
    return !refused(checkClient(fields(), inst_));
}

void t_cltges::enterEdit(bool creating) {
    PartnerWindow::enterEdit(creating);
    // After the base class enters edit mode, the client address is shown again whichever frame was
    // shown before.
    showAddress(Frame2);
}

QList<QWidget*> t_cltges::recordFrames() const {
    // Only the address frame chosen at present is listed, not all three.
    QList<QWidget*> frames{Frame1, address_, Frame5, Frame6, Frame7, Frame8, Frame9};
    if (rules_.memo) frames << txtmemo;
    return frames;
}

void t_cltges::codeAccepted(const QString& code) {
    // An accepted code is copied into both account boxes, whichever of the two is visible.
    Txtcpt->setText(code);
    txtccmx->setText(code);
}

void t_cltges::afterListPick() {
    showAddress(Frame2);
    // Only one of the two account boxes shows, chosen by rules_.secondAccount.
    txtccmx->setVisible(rules_.secondAccount);
    Txtcpt->setVisible(!rules_.secondAccount);
}

void t_cltges::showAddress(QGroupBox* address) {
    address_ = address;
    // In list view all three address frames are hidden. address_ is still updated, and
    // recordFrames lists that frame.
    for (QGroupBox* f : {Frame2, Frame3, Frame4}) f->setVisible(f == address && !inListView());
}

}  // namespace borvex::partners
