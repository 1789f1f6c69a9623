/*
 * Maps between a strclient row and the window's ClientFields through the static clientBoxes()
 * table, which pairs each text box with its column, a member pointer and an optional ClientRules
 * flag that limits the box to some installations. showClient starts from clearedClient's defaults,
 * copies each applicable column in, then sets the country option, the check boxes and the
 * looked-up labels. clientRow walks the same table the other way, then overrides the code,
 * account, billing, country and check-box columns with their stored forms. The per-box checks
 * return a value and a message, checkClient reruns them in Valider's order, and saveClient hands
 * clientRow to detail::savePartner.
 */
#include "partners/clients.h"

#include <QRegularExpression>

#include "partners/pickers.h"
#include "shell/app_state.h"

namespace borvex::partners {

namespace {

using shell::oneOf;

// What a box shows for a Null column ("" keeps the cleared value).
QString nullText(const ClientBox& b) {
    // A Null payment mode shows "01" and a Null family, depot or representative shows "000"; any
    // other column gets "", so showClient leaves the cleared value in place.
    const QLatin1String c(b.column);
    if (c == QLatin1String("clt_rgt")) return QStringLiteral("01");
    if (c == QLatin1String("clt_fam") || c == QLatin1String("clt_dep") ||
        c == QLatin1String("clt_rep"))
        return QStringLiteral("000");
    return {};
}

}  // namespace

// Exact, case-sensitive match: "n" or "" gives -1, which showClient treats as an unknown code.
int countryOptionIndex(const QString& code) {
    if (code == kCountryFrance) return 0;
    if (code == kCountryExport) return 1;
    if (code == kCountryIntracomm) return 2;
    return -1;
}

// Any index other than 0 or 1, including -1 from countryOptionIndex, falls to Intracomm.
QString countryOfOption(int index) {
    if (index == 0) return kCountryFrance;
    if (index == 1) return kCountryExport;
    return kCountryIntracomm;
}

// Installation codes are compared exactly; an unknown code leaves all three flags false and the
// caption "France".
ClientRules clientRules(const QString& inst) {
    ClientRules r;
    r.memo = oneOf(inst, {"KB", "KJ"});
    r.secondAccount = oneOf(inst, {"KA", "KM", "KF"});
    r.documents = inst == QLatin1String("KB");
    r.firstCountryCaption = inst == QLatin1String("KD") ? QStringLiteral("Suisse")
                                                        : QStringLiteral("France");
    return r;
}

// Built on the first call and returned by reference for the program's life. The list order is the
// order in which showClient and clientRow visit the columns, and the last member names the
// ClientRules flag a box needs (nullptr for every installation).
const QList<ClientBox>& clientBoxes() {
    using F = ClientFields;
    static const QList<ClientBox> boxes{
        {"Txtcod", "clt_cod", 6, &F::clt_cod, nullptr},
        {"Txtnom", "clt_nom", 30, &F::clt_nom, nullptr},
        {"Txtresp", "clt_resp", 30, &F::clt_resp, nullptr},
        {"Txtnic", "clt_nic", 20, &F::clt_nic, nullptr},
        {"Txtl1", "clt_l1", 25, &F::clt_l1, nullptr},
        {"Txtl2", "clt_l2", 25, &F::clt_l2, nullptr},
        {"Txtl3", "clt_l3", 25, &F::clt_l3, nullptr},
        {"txtl4", "clt_l4", 25, &F::clt_l4, nullptr},
        {"txtl5", "clt_l5", 30, &F::clt_l5, nullptr},
        {"Txtfac1", "clt_fac1", 25, &F::clt_fac1, nullptr},
        {"Txtfac2", "clt_fac2", 25, &F::clt_fac2, nullptr},
        {"Txtfac3", "clt_fac3", 25, &F::clt_fac3, nullptr},
        {"Txtfac4", "clt_fac4", 25, &F::clt_fac4, nullptr},
        {"Txtfac5", "clt_fac5", 30, &F::clt_fac5, nullptr},
        {"Txtliv1", "clt_liv1", 25, &F::clt_liv1, nullptr},
        {"Txtliv2", "clt_liv2", 25, &F::clt_liv2, nullptr},
        {"Txtliv3", "clt_liv3", 25, &F::clt_liv3, nullptr},
        {"Txtliv4", "clt_liv4", 25, &F::clt_liv4, nullptr},
        {"Txtliv5", "clt_liv5", 30, &F::clt_liv5, nullptr},
        {"Txttel1", "clt_tel1", 15, &F::clt_tel1, nullptr},
        {"Txttel2", "clt_tel2", 15, &F::clt_tel2, nullptr},
        {"Txtfax1", "clt_fax1", 15, &F::clt_fax1, nullptr},
        {"Txtfax2", "clt_fax2", 15, &F::clt_fax2, nullptr},
        {"Txtmail", "clt_mail", 30, &F::clt_mail, nullptr},
        {"Txtbque", "clt_bque", 5, &F::clt_bque, nullptr},
        {"Txtguic", "clt_guic", 5, &F::clt_guic, nullptr},
        {"Txtncpt", "clt_ncpt", 11, &F::clt_ncpt, nullptr},
        {"Txtrib", "clt_rib", 2, &F::clt_rib, nullptr},
        {"Txtdom", "clt_dom", 25, &F::clt_dom, nullptr},
        {"Txtrgt", "clt_rgt", 2, &F::clt_rgt, nullptr},
        {"txtfam", "clt_fam", 3, &F::clt_fam, nullptr},
        {"txtdep", "clt_dep", 3, &F::clt_dep, nullptr},
        {"Txtrep", "clt_rep", 3, &F::clt_rep, nullptr},
        {"txtrem", "clt_rem", 1, &F::clt_rem, nullptr},
        {"Txtcpt", "clt_cpt", 6, &F::clt_cpt, nullptr},
        {"txtfac", "clt_fac", 1, &F::clt_fac, nullptr},
        {"txtccmx", "clt_ccmx", 8, &F::clt_ccmx, &ClientRules::secondAccount},
        {"txtmemo", "clt_memo", 0, &F::clt_memo, &ClientRules::memo},
        {"txtchemin", "clt_chemin", 15, &F::clt_chemin, &ClientRules::documents},
    };
    return boxes;
}

// Only these four fields are set; every other text stays "" and both check boxes stay false from
// ClientFields' initialisers.
ClientFields clearedClient(const QString& shownCountry) {
    ClientFields f;
    f.clt_rgt = QStringLiteral("01");
    f.clt_exp = shownCountry;
    f.clt_rem = QStringLiteral("0");
    f.clt_fac = QStringLiteral("O");
    return f;
}

ClientFields newClient(db::Database& db, const QString& shownCountry) {
    ClientFields f = clearedClient(shownCountry);
    f.clt_cod = proposeCode(db, Partner::Client);
    f.clt_cpt = f.clt_cod;  // a new client's account is proposed equal to its code
    // The second account takes the code as well, even in installations that do not store it;
    // clientRow leaves it out there.
    f.clt_ccmx = f.clt_cod;
    return f;
}

ClientView showClient(db::Database& db, const db::Record& row, const QString& inst,
                      const QString& shownCountry) {
    const ClientRules rules = clientRules(inst);
    ClientView v;
    ClientFields& f = v.fields;
    // Starting from the cleared record means that a column the row lacks, or a box of another
    // installation, shows its default rather than the previous client's value.
    f = clearedClient(shownCountry);
    for (const ClientBox& b : clientBoxes()) {
        if (!b.appliesTo(rules) || !row.contains(b.column)) continue;
        const QVariant value = row.value(b.column);
        // A Null column takes nullText when it has one, else keeps the cleared value: Null clt_rgt
        // shows "01", Null clt_nom stays "", and Null clt_rem keeps "0".
        if (!value.isNull())
            f.*b.member = value.toString();
        else if (!nullText(b).isEmpty())
            f.*b.member = nullText(b);
    }
    // A missing or Null clt_exp reads as France "N". A known code is shown, while an unknown one
    // such as "X" keeps shownCountry, so the option buttons do not move.
    const QVariant exp = row.contains("clt_exp") ? row.value("clt_exp") : QVariant();
    const QString country = exp.isNull() ? kCountryFrance : exp.toString();
    // Another code leaves the options as they were.
    f.clt_exp = countryOptionIndex(country) >= 0 ? country : shownCountry;
    // Only "O" turns a check box on; a missing column leaves it off.
    f.clt_edtr = row.contains("clt_edtr") && row.text("clt_edtr") == QLatin1String("O");
    f.clt_rbl = row.contains("clt_rbl") && row.text("clt_rbl") == QLatin1String("O");

    // Labels are looked up from the values just set, so a Null family is already "000" here. A
    // payment-mode lookup that gives no value shows "Mode inconnu".
    v.lblrglt = paymentModeLabel(db, f.clt_rgt).value_or(QStringLiteral("Mode inconnu"));
    v.Lblfam = optionalParamLabel(db, "C", f.clt_fam, unknownParamLabel(Picker::ClientFamily));
    v.Lbldep = optionalParamLabel(db, "D", f.clt_dep, unknownParamLabel(Picker::ClientDepot));
    v.Lblrep =
        optionalParamLabel(db, "R", f.clt_rep, unknownParamLabel(Picker::ClientRepresentative));
    return v;
}

db::Record clientRow(const ClientFields& f, const QString& inst) {
    const ClientRules rules = clientRules(inst);
    db::Record r;
    for (const ClientBox& b : clientBoxes())
        if (b.appliesTo(rules)) r.set(b.column, boxText(f.*b.member));
    // The loop's code and account values are replaced by their storedCode form, the same
    // formatting that checkClientAccount gives the box.
    r.set("clt_cod", storedCode(f.clt_cod));
    // As the checks on leaving leave them.
    r.set("clt_cpt", storedCode(f.clt_cpt));
    // Upper-cased as checkBillingAuthorisation leaves it, so "o" is written as "O".
    r.set("clt_fac", f.clt_fac.toUpper());
    // A round trip through the option index: "N", "O" and "I" are written unchanged, and any other
    // text becomes "I".
    r.set("clt_exp", countryOfOption(countryOptionIndex(f.clt_exp)));
    // Booleans are written as "O"/"N", the form that showClient reads back.
    r.set("clt_edtr", f.clt_edtr ? "O" : "N");
    r.set("clt_rbl", f.clt_rbl ? "O" : "N");
    return r;
}

FieldCheck checkClientAccount(const QString& text) {
    // Compiled once; the anchors make the whole text exactly six digits.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    FieldCheck c;
    // The formatted value is returned even when the check refuses it, so the box shows the stored
    // form beside the message.
    c.value = storedCode(text);
    // Six digits: a text that is not a number would sort inside the range and pass.
    if (!sixDigits.match(c.value).hasMatch() || c.value == QLatin1String("000000"))
        c.message = msg::kCompteIncorrect;
    return c;
}

// Only an empty text is refused; blanks pass unchanged.
FieldCheck checkSecondAccount(const QString& text) {
    FieldCheck c;
    c.value = text;
    if (text.isEmpty()) c.message = msg::kCompteIncorrect;
    return c;
}

FieldCheck checkBillingAuthorisation(const QString& text) {
    FieldCheck c;
    // Case is folded before the test, so "n" passes as "N". A refused text such as "x" is replaced
    // by "O", the new client's default, and carries kCodeInvalide.
    c.value = text.toUpper();
    if (c.value != QLatin1String("O") && c.value != QLatin1String("N")) {
        c.message = msg::kCodeInvalide;
        c.value = QStringLiteral("O");
    }
    return c;
}

FieldCheck checkDiscountClass(const QString& text) {
    FieldCheck c;
    c.value = text;
    // Exactly one character from '0' to '9': "" and "10" both fail. The value is never changed.
    if (text.size() != 1 || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('9'))
        c.message = msg::kCodeRemiseIncorrect;
    return c;
}

std::optional<Refusal> checkClient(const ClientFields& f, const QString& inst) {
    // Valider can be reached without leaving a box, so the leaving checks are rerun on the current
    // texts; only their refusal is used, and no formatted value is returned.
    if (isBlank(f.clt_cod)) return Refusal{msg::kClientObligatoire, "Txtcod"};
    if (isBlank(f.clt_nom)) return Refusal{msg::kNomObligatoire, "Txtnom"};
    if (!checkClientAccount(f.clt_cpt).ok()) return Refusal{msg::kCompteIncorrect, "Txtcpt"};
    // txtccmx is checked only where secondAccount stores it, so an empty clt_ccmx passes in the
    // other installations.
    if (clientRules(inst).secondAccount && !checkSecondAccount(f.clt_ccmx).ok())
        return Refusal{msg::kCompteIncorrect, "txtccmx"};
    if (!checkBillingAuthorisation(f.clt_fac).ok()) return Refusal{msg::kCodeInvalide, "txtfac"};
    if (!checkDiscountClass(f.clt_rem).ok()) return Refusal{msg::kCodeRemiseIncorrect, "txtrem"};
    return std::nullopt;
}

SaveResult saveClient(db::Database& db, EditMode mode, const QString& returnCode,
                      const ClientFields& f, const QString& inst) {
    // Writes the row that clientRow builds; checkClient is not rerun here.
    return detail::savePartner(db, Partner::Client, mode, returnCode, clientRow(f, inst), true);
}

}  // namespace borvex::partners
