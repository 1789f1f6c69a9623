// The supplier record: display with its labels, the row written, the installation rules, the
// account completion and the checks and outcomes of Valider.
#include <gtest/gtest.h>

#include "partners/partners_fixture.h"
#include "partners/suppliers.h"

namespace borvex::partners {
namespace {

class Suppliers : public ::testing::Test {
protected:
    SupplierView show(const QString& code, const QString& inst = "KB", bool shownImporter = false) {
        return showSupplier(t.db, t.row("strfournis", "fou_cod", code), inst, shownImporter);
    }
    SupplierFields typed(const QString& code, const QString& name) {
        SupplierFields f = clearedSupplier(false);
        f.fou_cod = code;
        f.fou_nom = name;
        f.fou_rglt = "02";
        return f;
    }
    QVariant stored(const QString& code, const QString& column) {
        return t.value("SELECT " + column + " FROM strfournis WHERE fou_cod = ?", {code});
    }
    testing::PartnersData t;
};

TEST(SupplierRules, ByInstallation) {
    const struct {
        const char* inst;
        bool paymentFrame, abbreviation, account, documents;
    } cases[] = {
        {"KB", true, false, true, true},   {"KA", true, true, false, false},
        {"KJ", true, false, false, false}, {"KF", true, true, true, false},
        {"KD", true, true, true, false},   {"KM", false, false, false, false},
        {"KG", false, false, false, false},
    };
    for (const auto& c : cases) {
        const SupplierRules r = supplierRules(c.inst);
        EXPECT_EQ(r.paymentFrame, c.paymentFrame) << c.inst;
        EXPECT_EQ(r.abbreviation, c.abbreviation) << c.inst;
        EXPECT_EQ(r.account, c.account) << c.inst;
        EXPECT_EQ(r.documents, c.documents) << c.inst;
    }
}

TEST_F(Suppliers, NewSupplierHasAnEmptyPaymentModeAndKeepsTheImporterOption) {
    t.supplier("000007", "A");
    t.supplier("ZZ", "B");  // a last code that is not a number
    const SupplierFields f = newSupplier(t.db, true);
    EXPECT_EQ(f.fou_cod, "000008");
    EXPECT_EQ(f.fou_rglt, "");
    EXPECT_TRUE(f.fou_exp);
    EXPECT_EQ(checkSupplier(typed("000008", "X"), "KB"), std::nullopt);
    SupplierFields noMode = f;
    noMode.fou_nom = "X";
    EXPECT_EQ(checkSupplier(noMode, "KB")->message, msg::kModeReglementObligatoire);
}

TEST_F(Suppliers, DisplayLabels) {
    t.paymentMode("01", "Chèque");
    t.paymentMode("02", QVariant());
    t.param("F", "F1", "Fabricants");
    t.param("C", "C1", "Famille client");
    t.client("000012", "CLINIQUE DU PARC");
    const struct {
        QVariantMap row;
        const char* lblrglt;
        const char* rglt;
        const char* lblfam;
        const char* clt;
        const char* lblclt;
    } cases[] = {
        {{}, "01 / Chèque", "01", "", "", ""},
        {{{"fou_rglt", "02"}, {"fou_fam", "F1"}}, "02 / ", "02", "Fabricants", "", ""},
        {{{"fou_rglt", "99"}, {"fou_fam", "C1"}}, "99 / Mode inconnu", "99",
         "code famille inconnu", "", ""},
        // No family, no client: nothing to name.
        {{{"fou_fam", ""}, {"fou_clt", ""}}, "01 / Chèque", "01", "", "", ""},
        {{{"fou_clt", "000012"}}, "01 / Chèque", "01", "", "000012", "CLINIQUE DU PARC"},
        {{{"fou_clt", "12"}}, "01 / Chèque", "01", "", "000012", "CLINIQUE DU PARC"},
        {{{"fou_clt", "000099"}}, "01 / Chèque", "01", "", "000099", "Client inconnu"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString code = QString::number(++n);
        t.supplier(code, "S", c.row);
        const SupplierView v = show(code);
        EXPECT_EQ(v.lblrglt.value_or("-"), c.lblrglt) << n;
        EXPECT_EQ(v.fields.fou_rglt, c.rglt) << n;
        EXPECT_EQ(v.Lblfam, c.lblfam) << n;
        EXPECT_EQ(v.fields.fou_clt, c.clt) << n;
        EXPECT_EQ(v.Lblclt, c.lblclt) << n;
    }
    // Outside the payment-frame installations the label keeps its text and no mode is set.
    const SupplierView other = show("1", "KG");
    EXPECT_FALSE(other.lblrglt.has_value());
    EXPECT_EQ(other.fields.fou_rglt, "");
}

TEST_F(Suppliers, ImporterOption) {
    const struct {
        QVariant exp;
        bool shown, expected;
    } cases[] = {
        {"O", false, true}, {"N", true, false}, {QVariant(), true, false},
        {"X", true, true},  {"X", false, false},  // another value leaves the options
    };
    for (const auto& c : cases) {
        t.db.exec("DELETE FROM strfournis");
        t.supplier("000001", "S", {{"fou_exp", c.exp}});
        EXPECT_EQ(show("000001", "KA", c.shown).fields.fou_exp, c.expected)
            << c.exp.toString().toStdString();
    }
}

TEST_F(Suppliers, InstallationFieldsShownAndStored) {
    const QVariantMap extra{{"fou_exp", "O"},    {"fou_rglt", "03"}, {"fou_abr", "AB"},
                            {"fou_cpt", "401000"}, {"fou_chemin", "FAB"}};
    const struct {
        const char* inst;
        bool payment, abr, cpt, chemin;
    } cases[] = {
        {"KB", true, false, true, true},   {"KA", true, true, false, false},
        {"KJ", true, false, false, false}, {"KF", true, true, true, false},
        {"KD", true, true, true, false},   {"KG", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inst);
        t.db.exec("DELETE FROM strfournis");
        t.supplier("000001", "S", extra);
        SupplierFields f = show("000001", c.inst).fields;
        EXPECT_EQ(f.fou_rglt, c.payment ? "03" : "");
        EXPECT_EQ(f.fou_exp, c.payment);
        EXPECT_EQ(f.fou_abr, c.abr ? "AB" : "");
        EXPECT_EQ(f.fou_cpt, c.cpt ? "401000" : "");
        EXPECT_EQ(f.fou_chemin, c.chemin ? "FAB" : "");
        f.fou_exp = false;
        f.fou_rglt = "04";
        f.fou_abr = "CD";
        f.fou_cpt = "411000";
        f.fou_chemin = "AUTRE";
        ASSERT_TRUE(saveSupplier(t.db, EditMode::Modify, "000001", f, c.inst).written);
        EXPECT_EQ(stored("000001", "fou_exp"), c.payment ? "N" : "O");
        EXPECT_EQ(stored("000001", "fou_rglt"), c.payment ? "04" : "03");
        EXPECT_EQ(stored("000001", "fou_abr"), c.abr ? "CD" : "AB");
        EXPECT_EQ(stored("000001", "fou_cpt"), c.cpt ? "411000" : "401000");
        EXPECT_EQ(stored("000001", "fou_chemin"), c.chemin ? "AUTRE" : "FAB");
    }
}

TEST_F(Suppliers, RowFormatsTheCodesAndKeepsEmptyBoxesEmpty) {
    SupplierFields f = typed("12", "Fabricant");
    f.fou_clt = "7";
    db::Record r = supplierRow(f, "KB");
    EXPECT_EQ(r.text("fou_cod"), "000012");
    EXPECT_EQ(r.text("fou_clt"), "000007");
    f.fou_clt = "";
    ASSERT_TRUE(saveSupplier(t.db, EditMode::Create, "", f, "KB").written);
    EXPECT_FALSE(stored("000012", "fou_clt").isNull());
    EXPECT_EQ(stored("000012", "fou_clt"), "");
    EXPECT_EQ(stored("000012", "fou_resp"), "");
    EXPECT_EQ(show("000012").Lblclt, "");  // no client: nothing to name
}

TEST(SupplierAccount, CompletionToSixCharacters) {
    const struct {
        const char* typed;
        const char* completed;
    } cases[] = {
        {"", "000000"},          {"401", "401000"},   {"41", "410000"},
        {"ab12", "AB1200"},      {"abcdef", "ABCDEF"}, {"401000", "401000"},
        {"4010000", "4010000"},  {"abcdefg", "abcdefg"},  // longer: as it is
    };
    for (const auto& c : cases) EXPECT_EQ(completeSupplierAccount(c.typed), c.completed) << c.typed;
}

TEST_F(Suppliers, ValidationRefusesInOrder) {
    const struct {
        const char* inst;
        std::function<void(SupplierFields&)> change;
        QString message;
        const char* focus;
    } cases[] = {
        {"KB", [](SupplierFields& f) { f.fou_cod = ""; f.fou_nom = ""; },
         msg::kFournisseurObligatoire, "Txtcod"},
        {"KB", [](SupplierFields& f) { f.fou_nom = " "; f.fou_rglt = ""; }, msg::kNomObligatoire,
         "Txtnom"},
        {"KB", [](SupplierFields& f) { f.fou_rglt = ""; }, msg::kModeReglementObligatoire,
         "cmdrglt"},
        {"KD", [](SupplierFields& f) { f.fou_rglt = ""; }, msg::kModeReglementObligatoire,
         "cmdrglt"},
        {"KG", [](SupplierFields& f) { f.fou_rglt = ""; }, "", ""},
        {"KB", [](SupplierFields&) {}, "", ""},
    };
    for (const auto& c : cases) {
        SupplierFields f = typed("000012", "Fabricant");
        c.change(f);
        const auto r = checkSupplier(f, c.inst);
        EXPECT_EQ(r ? r->message : QString(), c.message) << c.inst;
        EXPECT_EQ(r ? r->focus : QString(), c.focus) << c.inst;
    }
}

TEST_F(Suppliers, SaveOutcomes) {
    t.supplier("000010", "Premier");
    t.supplier("000020", "Second");
    const struct {
        EditMode mode;
        const char* returnCode;
        const char* code;
        QString message;
        const char* returnAfter;
        bool written;
    } cases[] = {
        {EditMode::Create, "000020", "12", "", "000012", true},
        // Back to the supplier shown before CmdAjout.
        {EditMode::Create, "000020", "000010", msg::kCodeExiste, "000020", false},
        {EditMode::Modify, "000010", "000099", msg::kCodeInexistant, "000010", false},
        {EditMode::Modify, "000010", "000020", msg::kCodeExiste, "000010", false},
        // The edit band opened by the client picker while browsing.
        {EditMode::Browse, "000010", "000010", "", "000010", true},
        {EditMode::Browse, "000010", "000099", "", "000010", false},
        {EditMode::Browse, "000010", "000020", msg::kCodeExiste, "000010", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const int before = t.value("SELECT count(*) FROM strfournis").toInt();
        const SaveResult r =
            saveSupplier(t.db, c.mode, c.returnCode, typed(c.code, "Nouveau"), "KB");
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.returnCode, c.returnAfter);
        EXPECT_EQ(r.written, c.written);
        if (!c.written) {
            EXPECT_EQ(t.value("SELECT count(*) FROM strfournis").toInt(), before);
            EXPECT_EQ(stored("000020", "fou_nom"), "Second");
        }
    }
    EXPECT_EQ(stored("000010", "fou_nom"), "Nouveau");
}

}  // namespace
}  // namespace borvex::partners
