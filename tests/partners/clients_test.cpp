// The client record: defaults, display with its labels, the row written, the installation
// rules, the checks on leaving and the checks and outcomes of Valider.
#include <gtest/gtest.h>

#include "partners/clients.h"
#include "partners/partners_fixture.h"

namespace borvex::partners {
namespace {

// Works on the record functions directly, with no window.
class Clients : public ::testing::Test {
protected:
    // Reads the row by code and shows it, by default under KA with the France option shown.
    ClientView show(const QString& code, const QString& inst = "KA",
                    const QString& shownCountry = kCountryFrance) {
        return showClient(t.db, t.row("strclient", "clt_cod", code), inst, shownCountry);
    }
    // A cleared record with code, name and both accounts equal to the code. With a six-digit code
    // under KA, checkClient accepts it, as the last refusal case shows.
    ClientFields typed(const QString& code, const QString& name) {
        ClientFields f = clearedClient(kCountryFrance);
        f.clt_cod = code;
        f.clt_nom = name;
        f.clt_cpt = code;
        f.clt_ccmx = code;
        return f;
    }
    // Returns the raw QVariant so a test can tell Null from "".
    QVariant stored(const QString& code, const QString& column) {
        return t.value("SELECT " + column + " FROM strclient WHERE clt_cod = ?", {code});
    }
    testing::PartnersData t;
};

// Installation codes are compared with their case, so "kb" gets the same rules as an unknown code
// such as "KG".
TEST(ClientRules, ByInstallation) {
    const struct {
        const char* inst;
        bool memo, secondAccount, documents;
        const char* firstCountry;
    } cases[] = {
        {"KB", true, false, true, "France"},  {"KJ", true, false, false, "France"},
        {"KA", false, true, false, "France"}, {"KM", false, true, false, "France"},
        {"KF", false, true, false, "France"}, {"KD", false, false, false, "Suisse"},
        {"KG", false, false, false, "France"}, {"kb", false, false, false, "France"},
    };
    for (const auto& c : cases) {
        const ClientRules r = clientRules(c.inst);
        EXPECT_EQ(r.memo, c.memo) << c.inst;
        EXPECT_EQ(r.secondAccount, c.secondAccount) << c.inst;
        EXPECT_EQ(r.documents, c.documents) << c.inst;
        EXPECT_EQ(r.firstCountryCaption, c.firstCountry) << c.inst;
    }
}

// "X01" is ignored, so the proposal is 120 + 1 = 121, padded to six digits and copied into both
// accounts.
TEST_F(Clients, NewClientGetsDefaultsAndTheProposedCodeAsAccounts) {
    t.client("000120", "A");
    t.client("X01", "B");
    // The country passed in becomes clt_exp unchanged.
    const ClientFields f = newClient(t.db, kCountryExport);
    EXPECT_EQ(f.clt_cod, "000121");
    EXPECT_EQ(f.clt_cpt, "000121");
    EXPECT_EQ(f.clt_ccmx, "000121");
    EXPECT_EQ(f.clt_rgt, "01");
    EXPECT_EQ(f.clt_rem, "0");
    EXPECT_EQ(f.clt_fac, "O");
    EXPECT_EQ(f.clt_exp, kCountryExport);  // the option left selected
    EXPECT_FALSE(f.clt_edtr);
    EXPECT_FALSE(f.clt_rbl);
    EXPECT_EQ(f.clt_nom, "");
    EXPECT_EQ(f.clt_fam, "");
}

// A row that is Null except for its code reads as the defaults, with their labels looked up.
TEST_F(Clients, DisplayOfNullFieldsAndTheirLabels) {
    t.paymentMode("01", "Chèque");
    t.client("000001");  // every field but the code Null
    const ClientView v = show("000001");
    EXPECT_EQ(v.fields.clt_cod, "000001");
    EXPECT_EQ(v.fields.clt_nom, "");
    EXPECT_EQ(v.fields.clt_rgt, "01");
    EXPECT_EQ(v.lblrglt, "Chèque");
    EXPECT_EQ(v.fields.clt_fam, "000");
    EXPECT_EQ(v.fields.clt_dep, "000");
    EXPECT_EQ(v.fields.clt_rep, "000");
    EXPECT_EQ(v.Lblfam, "Famille inconnue");
    EXPECT_EQ(v.Lbldep, "Dépôt inconnu");
    EXPECT_EQ(v.Lblrep, "Représentant inconnu");
    EXPECT_EQ(v.fields.clt_exp, kCountryFrance);
    EXPECT_EQ(v.fields.clt_fac, "O");
    EXPECT_EQ(v.fields.clt_rem, "0");
    // Saved again: the defaults are stored.
    ASSERT_TRUE(saveClient(t.db, EditMode::Modify, "000001", v.fields, "KA").written);
    EXPECT_EQ(stored("000001", "clt_fam"), "000");
    EXPECT_EQ(stored("000001", "clt_rgt"), "01");
    EXPECT_EQ(stored("000001", "clt_exp"), "N");
    EXPECT_EQ(stored("000001", "clt_resp").toString(), "");
    EXPECT_FALSE(stored("000001", "clt_resp").isNull());  // an empty box is "", not Null
}

// Labels come from the list with the matching letter. A Null label shows empty, an unknown code
// shows the unknown label, and an empty code shows nothing.
TEST_F(Clients, DisplayLabelsFromTheLists) {
    t.paymentMode("03", QVariant());  // a mode without label
    t.param("C", "000", "Famille zéro");
    t.param("C", "A1", "Cliniques");
    t.param("D", "D1", QVariant());  // a depot without label
    t.param("R", "R1", "Martin");
    // The "F" list is not read for clients: family A1 of 000002 shows the "C" label.
    t.param("F", "A1", "Famille fournisseur");  // another list
    t.client("000001", "X", {{"clt_rgt", "03"}, {"clt_dep", "D1"}, {"clt_rep", "R1"}});
    t.client("000002", "Y", {{"clt_rgt", "99"}, {"clt_fam", "A1"}, {"clt_dep", "D2"}});
    ClientView v = show("000001");
    EXPECT_EQ(v.lblrglt, "");
    EXPECT_EQ(v.Lblfam, "Famille zéro");  // Null family reads "000"
    EXPECT_EQ(v.Lbldep, "");
    EXPECT_EQ(v.Lblrep, "Martin");
    v = show("000002");
    // An unknown mode is kept as stored and labelled "Mode inconnu".
    EXPECT_EQ(v.fields.clt_rgt, "99");
    EXPECT_EQ(v.lblrglt, "Mode inconnu");
    EXPECT_EQ(v.Lblfam, "Cliniques");
    EXPECT_EQ(v.Lbldep, "Dépôt inconnu");
    // Optional codes left empty name nothing.
    t.client("000003", "Z", {{"clt_fam", ""}, {"clt_dep", ""}, {"clt_rep", ""}});
    v = show("000003");
    EXPECT_EQ(v.Lblfam, "");
    EXPECT_EQ(v.Lbldep, "");
    EXPECT_EQ(v.Lblrep, "");
}

// A stored "O", "I" or "N" sets the country. Null reads "N", and any other code keeps the option
// that was shown.
TEST_F(Clients, CountryOptionsAndCheckBoxes) {
    const struct {
        QVariant exp;
        const char* shown;
        const char* expected;
    } cases[] = {
        {"O", "N", "O"}, {"I", "N", "I"}, {"N", "O", "N"},
        {QVariant(), "I", "N"},  // Null reads France
        {"E", "I", "I"},         // another code leaves the options as they were
    };
    for (const auto& c : cases) {
        // Each case starts from an empty table so that code 000001 can be reused.
        t.db.exec("DELETE FROM strclient");
        t.client("000001", "X", {{"clt_exp", c.exp}});
        EXPECT_EQ(show("000001", "KA", c.shown).fields.clt_exp, c.expected) << c.exp.toString().toStdString();
    }
    // Index 0 gives "N", 1 gives "O", and 2 or any other index, -1 here, gives "I".
    EXPECT_EQ(countryOfOption(0), "N");
    EXPECT_EQ(countryOfOption(1), "O");
    EXPECT_EQ(countryOfOption(2), "I");
    EXPECT_EQ(countryOfOption(-1), "I");

    t.client("000002", "Y", {{"clt_edtr", "o"}, {"clt_rbl", "O"}});
    const ClientFields f = show("000002").fields;
    // The box is checked only by an upper-case "O", so lower-case "o" leaves it unchecked.
    EXPECT_FALSE(f.clt_edtr);  // only "O" checks the box
    EXPECT_TRUE(f.clt_rbl);
    // The boxes are written back as "N" and "O".
    ASSERT_TRUE(saveClient(t.db, EditMode::Modify, "000002", f, "KA").written);
    EXPECT_EQ(stored("000002", "clt_edtr"), "N");
    EXPECT_EQ(stored("000002", "clt_rbl"), "O");
}

// Each installation reads and writes only its own fields among ccmx, memo and chemin.
TEST_F(Clients, InstallationFieldsShownAndStored) {
    const QVariantMap extra{{"clt_ccmx", "C0001"}, {"clt_memo", "Livrer le matin"},
                            {"clt_chemin", "DUPONT"}};
    const struct {
        const char* inst;
        bool ccmx, memo, chemin;
    } cases[] = {
        {"KA", true, false, false}, {"KM", true, false, false}, {"KF", true, false, false},
        {"KB", false, true, true},  {"KJ", false, true, false}, {"KD", false, false, false},
        {"KG", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inst);
        t.db.exec("DELETE FROM strclient");
        t.client("000001", "X", extra);
        ClientFields f = show("000001", c.inst).fields;
        EXPECT_EQ(f.clt_ccmx, c.ccmx ? "C0001" : "");
        EXPECT_EQ(f.clt_memo, c.memo ? "Livrer le matin" : "");
        EXPECT_EQ(f.clt_chemin, c.chemin ? "DUPONT" : "");
        // Saved with other values: only the installation's fields change; a new client gets
        // Null in the others.
        f.clt_ccmx = "C0002";
        f.clt_memo = "Autre";
        f.clt_chemin = "AUTRE";
        ASSERT_TRUE(saveClient(t.db, EditMode::Modify, "000001", f, c.inst).written);
        EXPECT_EQ(stored("000001", "clt_ccmx"), c.ccmx ? "C0002" : "C0001");
        EXPECT_EQ(stored("000001", "clt_memo"), c.memo ? "Autre" : "Livrer le matin");
        EXPECT_EQ(stored("000001", "clt_chemin"), c.chemin ? "AUTRE" : "DUPONT");
        // Created under a new code, the fields that belong to other installations are stored as
        // Null.
        f.clt_cod = "000002";
        ASSERT_TRUE(saveClient(t.db, EditMode::Create, "000001", f, c.inst).written);
        EXPECT_EQ(stored("000002", "clt_ccmx").isNull(), !c.ccmx);
        EXPECT_EQ(stored("000002", "clt_memo").isNull(), !c.memo);
        EXPECT_EQ(stored("000002", "clt_chemin").isNull(), !c.chemin);
    }
}

// A numeric code such as "12" is padded to six digits, while "X01" and "O'NEIL" are written as
// typed. The account is padded the same way, and billing is upper-cased.
TEST_F(Clients, RowWritesCodesThroughTheFormat) {
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"12", "000012"}, {"000012", "000012"}, {"X01", "X01"}, {"O'NEIL", "O'NEIL"}};
    for (const auto& c : cases) {
        ClientFields f = typed(c.typed, "Nom");
        f.clt_cpt = "41";
        f.clt_fac = "n";
        const db::Record r = clientRow(f, "KA");
        EXPECT_EQ(r.text("clt_cod"), c.written) << c.typed;
        EXPECT_EQ(r.text("clt_cpt"), "000041");
        EXPECT_EQ(r.text("clt_fac"), "N");
    }
}

// Each check returns the value to put back in the box and a message, which is empty when the value
// is accepted.
TEST(ClientChecks, OnLeavingTheBoxes) {
    const struct {
        FieldCheck (*check)(const QString&);
        const char* text;
        const char* value;
        QString message;
    } cases[] = {
        {checkClientAccount, "41", "000041", ""},
        {checkClientAccount, "000001", "000001", ""},
        {checkClientAccount, "999999", "999999", ""},
        {checkClientAccount, "0", "000000", msg::kCompteIncorrect},
        {checkClientAccount, "", "", msg::kCompteIncorrect},
        {checkClientAccount, "1234567", "1234567", msg::kCompteIncorrect},
        {checkClientAccount, "ABC", "ABC", msg::kCompteIncorrect},
        {checkClientAccount, "12A", "12A", msg::kCompteIncorrect},
        {checkSecondAccount, "", "", msg::kCompteIncorrect},
        {checkSecondAccount, "C1", "C1", ""},
        {checkBillingAuthorisation, "n", "N", ""},
        {checkBillingAuthorisation, "O", "O", ""},
        {checkBillingAuthorisation, "x", "O", msg::kCodeInvalide},
        {checkBillingAuthorisation, "", "O", msg::kCodeInvalide},
        {checkDiscountClass, "5", "5", ""},
        {checkDiscountClass, "0", "0", ""},
        {checkDiscountClass, "9", "9", ""},
        {checkDiscountClass, "A", "A", msg::kCodeRemiseIncorrect},
        {checkDiscountClass, "", "", msg::kCodeRemiseIncorrect},
        {checkDiscountClass, "/", "/", msg::kCodeRemiseIncorrect},
    };
    for (const auto& c : cases) {
        const FieldCheck r = c.check(c.text);
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
}

// checkClient reports only the first failure, in the order code, name, account, second account,
// billing, discount. With code and name both empty, only the code is named.
TEST_F(Clients, ValidationRefusesInOrder) {
    const struct {
        const char* inst;
        std::function<void(ClientFields&)> change;
        QString message;
        const char* focus;
    } cases[] = {
        {"KA", [](ClientFields& f) { f.clt_cod = ""; }, msg::kClientObligatoire, "Txtcod"},
        {"KA", [](ClientFields& f) { f.clt_cod = "  "; }, msg::kClientObligatoire, "Txtcod"},
        {"KA", [](ClientFields& f) { f.clt_cod = ""; f.clt_nom = ""; }, msg::kClientObligatoire,
         "Txtcod"},
        {"KA", [](ClientFields& f) { f.clt_nom = ""; f.clt_cpt = "ABC"; }, msg::kNomObligatoire,
         "Txtnom"},
        {"KA", [](ClientFields& f) { f.clt_cpt = "0"; }, msg::kCompteIncorrect, "Txtcpt"},
        {"KA", [](ClientFields& f) { f.clt_ccmx = ""; }, msg::kCompteIncorrect, "txtccmx"},
        {"KB", [](ClientFields& f) { f.clt_ccmx = ""; }, "", ""},  // not stored in KB
        {"KA", [](ClientFields& f) { f.clt_fac = "X"; }, msg::kCodeInvalide, "txtfac"},
        {"KA", [](ClientFields& f) { f.clt_rem = "A"; }, msg::kCodeRemiseIncorrect, "txtrem"},
        {"KA", [](ClientFields&) {}, "", ""},
    };
    for (const auto& c : cases) {
        ClientFields f = typed("000012", "Clinique");
        c.change(f);
        const auto r = checkClient(f, c.inst);
        // A null result means the record is accepted, so message and focus are compared as empty.
        EXPECT_EQ(r ? r->message : QString(), c.message) << c.message.toStdString();
        EXPECT_EQ(r ? r->focus : QString(), c.focus) << c.message.toStdString();
    }
}

// The cases run in order: the first creates 000012 and the third renames 000010. A refused save
// changes neither the count nor the second client.
TEST_F(Clients, SaveOutcomes) {
    t.client("000010", "Premier", {{"clt_l5", "LYON"}});
    t.client("000020", "Second");
    const struct {
        EditMode mode;
        const char* returnCode;  // the client shown
        const char* code;        // the code box
        ui::SaveOutcome outcome;
        QString message;
        const char* returnAfter;
        bool written;
    } cases[] = {
        {EditMode::Create, "000020", "12", ui::SaveOutcome::Created, "", "000012", true},
        {EditMode::Create, "000020", "000010", ui::SaveOutcome::AlreadyExists, msg::kCodeExiste,
         "000010", false},
        {EditMode::Modify, "000010", "000010", ui::SaveOutcome::Updated, "", "000010", true},
        {EditMode::Modify, "000010", "000099", ui::SaveOutcome::DoesNotExist,
         msg::kCodeInexistant, "000010", false},
        // Moved onto another client: refused instead of overwriting it.
        {EditMode::Modify, "000010", "000020", ui::SaveOutcome::AlreadyExists, msg::kCodeExiste,
         "000010", false},
        {EditMode::Browse, "000020", "000020", ui::SaveOutcome::Updated, "", "000020", true},
        {EditMode::Browse, "000020", "000099", ui::SaveOutcome::DoesNotExist, "", "000020",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Taken before each case so that a refused save can be shown to change nothing.
        const int before = t.value("SELECT count(*) FROM strclient").toInt();
        const QVariant secondName = stored("000020", "clt_nom");
        const SaveResult r =
            saveClient(t.db, c.mode, c.returnCode, typed(c.code, "Nouveau nom"), "KA");
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.returnCode, c.returnAfter);
        EXPECT_EQ(r.written, c.written);
        if (!c.written) {
            EXPECT_EQ(t.value("SELECT count(*) FROM strclient").toInt(), before);
            EXPECT_EQ(stored("000020", "clt_nom"), secondName);
        }
    }
    EXPECT_EQ(stored("000012", "clt_nom"), "Nouveau nom");
    EXPECT_EQ(stored("000010", "clt_nom"), "Nouveau nom");
    // typed() leaves clt_l5 empty, so updating 000010 overwrites "LYON" with "".
    EXPECT_EQ(stored("000010", "clt_l5"), "");  // every field of the window is written
}

// Quotes in the code and the name pass through saving, display, the duplicate check and removal.
TEST_F(Clients, QuotesAreOrdinaryCharacters) {
    ClientFields f = typed("O'1", "Clinique d'Arès");
    ASSERT_TRUE(saveClient(t.db, EditMode::Create, "", f, "KA").written);
    EXPECT_EQ(show("O'1").fields.clt_nom, "Clinique d'Arès");
    // Saving the same record again is refused as an existing code.
    EXPECT_EQ(saveClient(t.db, EditMode::Create, "", f, "KA").message, msg::kCodeExiste);
    EXPECT_TRUE(removePartner(t.db, Partner::Client, "O'1"));
}

}  // namespace
}  // namespace borvex::partners
