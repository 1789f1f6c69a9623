// The code pickers: their lists, sorts and picks, and the checks of a typed code.
#include <gtest/gtest.h>

#include "partners/partners_fixture.h"
#include "partners/pickers.h"

namespace borvex::partners {
namespace {

// Each test gets a fresh data folder that SetUp fills with the rows the pickers read. Only
// PartnersData is used, with no windows.
class Pickers : public ::testing::Test {
protected:
    void SetUp() override {
        // Payment modes go in out of code order (03, 01, 02), so the table order and the code
        // order of the mode pickers differ.
        t.paymentMode("03", "Traite");
        t.paymentMode("01", "Chèque");
        // Mode 02 has a Null label, which tests how a missing name is handled when a code is
        // checked.
        t.paymentMode("02", QVariant());
        t.param("C", "B2", "Cliniques");
        t.param("C", "A1", "Hôpitaux");
        t.param("D", "D1", "Dépôt Lyon");
        t.param("R", "R1", "Martin");
        // A1 exists in both list "C" and list "F", so a look-up has to stay within its own list.
        t.param("F", "A1", "Fabricants");
        // A code holding a quote checks that typed codes reach the SQL without breaking it.
        t.param("C", "O'1", "Quote");
        // One discount row, for client class 2.
        t.add("strparrem", {{"rem_clt", "2"}, {"rem_art", "7"}, {"rem_rem", 12.5}});
    }
    QStringList column(const QVector<db::Record>& rows, const QString& field) {
        QStringList values;
        for (const db::Record& r : rows) values << r.text(field);
        return values;
    }
    testing::PartnersData t;
};

// Table-driven check of each picker's definition: grid, button, code and label boxes, what a
// header click does, whether cells can be edited, and the column fields in order. Grid and button
// names repeat between client and supplier pickers. ClientDiscount alone has no label box.
TEST(PickerDefs, ControlsAndBehaviour) {
    const struct {
        Picker which;
        const char *grid, *button, *codeBox, *labelBox;
        HeaderClick header;
        bool editable;
        QStringList fields;
    } cases[] = {
        {Picker::ClientPaymentMode, "DBGrid2", "cmdrglt", "Txtrgt", "lblrglt", HeaderClick::Sort,
         false, {"cde_rglt", "lib_rglt"}},
        {Picker::ClientFamily, "DBGrid3", "cmdfam", "txtfam", "Lblfam", HeaderClick::Sort, false,
         {"num_par", "lib_par"}},
        {Picker::ClientDepot, "DBGrid4", "Cmddep", "txtdep", "Lbldep", HeaderClick::Sort, false,
         {"num_par", "lib_par"}},
        {Picker::ClientRepresentative, "DBGrid5", "Cmdrep", "Txtrep", "Lblrep", HeaderClick::Sort,
         false, {"num_par", "lib_par", "cod_par"}},
        {Picker::ClientDiscount, "DBGrid6", "Cmdrem", "txtrem", "", HeaderClick::Close, false,
         {"rem_clt", "rem_art", "rem_rem"}},
        {Picker::SupplierClient, "DBGrid2", "cmdclt", "txtclt", "Lblclt", HeaderClick::None, true,
         {"clt_cod", "clt_nom", "CLT_CP", "CLT_VIL"}},
        {Picker::SupplierFamily, "DBGrid3", "cmdfam", "txtfam", "Lblfam", HeaderClick::Close, true,
         {"num_par", "lib_par"}},
        {Picker::SupplierPaymentMode, "DBGrid4", "cmdrglt", "txtrglt", "lblrglt",
         HeaderClick::None, true, {"cde_rglt", "lib_rglt"}},
    };
    for (const auto& c : cases) {
        const PickerDef& d = picker(c.which);
        // The button name labels any failure, because grid names repeat across cases.
        SCOPED_TRACE(c.button);
        EXPECT_EQ(d.grid, c.grid);
        EXPECT_EQ(d.button, c.button);
        EXPECT_EQ(d.codeBox, c.codeBox);
        EXPECT_EQ(d.labelBox, c.labelBox);
        EXPECT_EQ(d.header, c.header);
        EXPECT_EQ(d.editable, c.editable);
        EXPECT_EQ(fieldsOf(d.columns), c.fields);
    }
    EXPECT_EQ(picker(Picker::ClientPaymentMode).caption, "LES MODES DE REGLEMENT");
    EXPECT_EQ(picker(Picker::ClientRepresentative).columns[1].caption, "Nom Représentant");
}

TEST_F(Pickers, ListsAndHeaderSorts) {
    // With no sort the rows come in table order and only from the picker's own list.
    EXPECT_EQ(column(pickerRows(t.db, Picker::ClientFamily), "num_par"),
              (QStringList{"B2", "A1", "O'1"}));  // list "C" only, in table order
    // Sorting on num_par puts A1 before B2 before O'1.
    EXPECT_EQ(column(pickerRows(t.db, Picker::ClientFamily, "num_par"), "num_par"),
              (QStringList{"A1", "B2", "O'1"}));
    // Sorting on lib_par orders Cliniques, Hôpitaux, Quote, which here gives the same B2, A1, O'1
    // as table order.
    EXPECT_EQ(column(pickerRows(t.db, Picker::ClientFamily, "lib_par"), "num_par"),
              (QStringList{"B2", "A1", "O'1"}));
    // A sort text that is not a grid column is ignored, so table order stays.
    EXPECT_EQ(column(pickerRows(t.db, Picker::ClientFamily, "rowid DESC"), "num_par"),
              (QStringList{"B2", "A1", "O'1"}));  // not a column of the grid
    // The client payment-mode picker keeps table order (03, 01, 02), while the supplier one lists
    // by code (01, 02, 03).
    EXPECT_EQ(column(pickerRows(t.db, Picker::ClientPaymentMode), "cde_rglt"),
              (QStringList{"03", "01", "02"}));
    EXPECT_EQ(column(pickerRows(t.db, Picker::SupplierPaymentMode), "cde_rglt"),
              (QStringList{"01", "02", "03"}));
    // The supplier family picker reads list "F" only, so its one row is Fabricants.
    EXPECT_EQ(column(pickerRows(t.db, Picker::SupplierFamily), "lib_par"),
              QStringList{"Fabricants"});
}

TEST_F(Pickers, DoubleClickTakes) {
    // An empty sort text gives each picker's default order, and the first row of that order is the
    // one taken.
    const auto first = [&](Picker which) { return pickerRows(t.db, which, "").first(); };
    Pick p = pickFrom(picker(Picker::ClientFamily), first(Picker::ClientFamily));
    EXPECT_EQ(p.code, "B2");
    EXPECT_EQ(p.label, "Cliniques");
    p = pickFrom(picker(Picker::ClientDiscount), first(Picker::ClientDiscount));
    // The discount pick takes rem_clt as its code and has no label, since ClientDiscount has no
    // label box.
    EXPECT_EQ(p.code, "2");  // the client class only
    EXPECT_FALSE(p.label.has_value());
    p = pickFrom(picker(Picker::SupplierPaymentMode), first(Picker::SupplierPaymentMode));
    EXPECT_EQ(p.code, "01");
    // The supplier payment-mode label joins the code, two spaces and the name: "01  Chèque".
    EXPECT_EQ(p.label, "01  Chèque");
}

// A typed payment mode is padded to two digits ("3" gives "03"). An unknown or empty code keeps
// what was typed, labels it "Mode inconnu" and carries the unknown-mode message. A known mode
// whose name is Null yields no label (nullopt).
TEST_F(Pickers, PaymentModeCheckOnLeaving) {
    const struct {
        const char* typed;
        const char* code;
        std::optional<QString> label;
        QString message;
    } cases[] = {
        {"3", "03", "Traite", ""},
        {"01", "01", "Chèque", ""},
        {"2", "02", std::nullopt, ""},  // a Null name leaves the label
        {"99", "99", "Mode inconnu", msg::kModeReglementInconnu},
        {"", "", "Mode inconnu", msg::kModeReglementInconnu},
        {"'", "'", "Mode inconnu", msg::kModeReglementInconnu},
    };
    for (const auto& c : cases) {
        const CodeLookup r = checkPaymentMode(t.db, c.typed);
        EXPECT_EQ(r.code, c.code) << c.typed;
        EXPECT_EQ(r.label, c.label) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
}

// Parameter codes are matched without case and only within the picker's list. An empty field is
// accepted with an empty label, but a single space counts as a code and is refused. The code
// always comes back as typed.
TEST_F(Pickers, ParameterCodeCheckOnLeaving) {
    const struct {
        Picker which;
        const char* typed;
        std::optional<QString> label;
        QString message;
    } cases[] = {
        {Picker::ClientFamily, "A1", "Hôpitaux", ""},
        {Picker::ClientFamily, "a1", "Hôpitaux", ""},
        {Picker::ClientFamily, "O'1", "Quote", ""},
        {Picker::ClientFamily, "D1", "Famille inconnue", msg::kCodeInexistant},  // other list
        // Optional codes: an empty field is accepted and empties the label.
        {Picker::ClientFamily, "", "", ""},
        {Picker::ClientDepot, "", "", ""},
        {Picker::ClientRepresentative, "", "", ""},
        {Picker::SupplierFamily, "", "", ""},
        {Picker::ClientRepresentative, " ", "Représentant inconnu", msg::kCodeInexistant},
        {Picker::ClientDepot, "D1", "Dépôt Lyon", ""},
        {Picker::ClientDepot, "D9", "Dépôt inconnu", msg::kCodeInexistant},
        {Picker::ClientRepresentative, "R1", "Martin", ""},
        {Picker::ClientRepresentative, "R9", "Représentant inconnu", msg::kCodeInexistant},
        {Picker::SupplierFamily, "A1", "Fabricants", ""},
        {Picker::SupplierFamily, "B2", "Famille inconnue", msg::kCodeInexistant},
    };
    for (const auto& c : cases) {
        const CodeLookup r = checkParamCode(t.db, c.which, c.typed);
        EXPECT_EQ(r.code, c.typed);  // kept as typed, not padded
        EXPECT_EQ(r.label, c.label) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
    // A list holding an empty code names it.
    t.param("C", "", "Sans famille");
    EXPECT_EQ(checkParamCode(t.db, Picker::ClientFamily, "").label, "Sans famille");
}

// The RecordStore uses the SupplierFamily keys, so uniqueness is checked within list "F" alone: B2
// exists only in list C and is accepted, Z9 is refused as a duplicate of another F row, and an
// empty code is refused as mandatory.
TEST_F(Pickers, CellsWrittenInPlaceKeepTheListsKeysSound) {
    // T_fouges's family grid: a code may repeat one of another list, not one of its own.
    ui::RecordStore families(t.db, picker(Picker::SupplierFamily).keys);
    // At this point list "F" holds only A1, so this is A1's rowid. Z9 is added just after.
    const qint64 rowid = t.value("SELECT rowid FROM strparam WHERE cod_par = 'F'").toLongLong();
    t.param("F", "Z9", "Autre");
    db::Record row;
    const struct {
        const char* code;
        QString refusal;
    } cases[] = {{"B2", ""}, {"Z9", msg::kCodeExiste}, {"", ui::msg::kCodeObligatoire}};
    for (const auto& c : cases) {
        row.set("num_par", c.code);
        EXPECT_EQ(families.checkCell(rowid, row), c.refusal) << c.code;
    }
    ui::RecordStore modes(t.db, picker(Picker::SupplierPaymentMode).keys);
    row = db::Record();
    row.set("cde_rglt", "01");
    // Rewriting mode 03's row to code 01 would duplicate the existing 01, so checkCell refuses it.
    const qint64 mode3 = t.value("SELECT rowid FROM strparrgt WHERE cde_rglt = '03'").toLongLong();
    EXPECT_EQ(modes.checkCell(mode3, row), msg::kCodeExiste);
}

TEST(ListGrids, Columns) {
    EXPECT_EQ(fieldsOf(clientListColumns()), (QStringList{"clt_cod", "clt_nom", "clt_l5"}));
    EXPECT_EQ(fieldsOf(supplierListColumns()),
              (QStringList{"fou_cod", "fou_nom", "fou_cp", "fou_vil"}));
    EXPECT_EQ(fieldsOf(clientListingColumns()),
              (QStringList{"clt_cod", "clt_nom", "clt_resp", "clt_l5", "clt_rep", "clt_rem",
                           "clt_dep", "clt_fam"}));
    EXPECT_EQ(fieldsOf(supplierListingColumns()),
              (QStringList{"fou_cod", "fou_nom", "fou_fam", "fou_resp", "fou_l1", "fou_l5"}));
}

}  // namespace
}  // namespace borvex::partners
