// The demo's articles, typed into the article screen in the window's order (kind, stock and
// tracking boxes, type, marking, sterilisation, family, supplier, VAT, category and price) with
// each box's handler run, then checked and saved as Valider does.

#include "app/demo_steps.h"
#include "articles/articles.h"

namespace borvex::app::demo {

namespace {

using articles::Category;

// One demo article as it is typed into the screen. The fields are UTF-8 strings converted when
// used, and entries leave empty the fields their kind never reads.
struct Article {
    const char* ref;
    const char* label1;
    const char* label2;
    const char* supplierRef;
    const char* stocked;  // Txtop2
    const char* tracked;  // Txtop3
    const char* type;     // F / N / G for a tracked article
    const char* sterilised;
    const char* homologation;  // CE number; "" for none ("NON SOUMIS")
    const char* family;
    const char* supplier;
    const char* vat;
    Category category;
    const char* code;     // LPP or TIPS code of the category
    const char* priceHt;  // articles without a code: price excluding VAT
    // Only the two grafts set it; every other entry leaves it empty.
    const char* origin = "";
};

// Eleven entries: six tracked implants with an LPP code, two grafts with a TIPS code, and three
// consumables priced excluding VAT, the last of which is not stocked.
const Article kArticles[] = {
    {"HAN-TIG-C12", "TIGE FEMORALE CIMENTEE INOX", "TAILLE 12 - COL 135 DEGRES", "OM-TC1012", "O",
     "O", "N", "O", "CE 0459", "HAN", "1", "2", Category::Lpp, "3109421", ""},
    {"HAN-COT-DM52", "COTYLE DOUBLE MOBILITE", "DIAMETRE 52 MM", "OM-DM0052", "O", "O", "N", "O",
     "CE 0459", "HAN", "1", "2", Category::Lpp, "3151370", ""},
    {"HAN-TET-C28", "TETE FEMORALE CERAMIQUE", "DIAMETRE 28 MM - COL M", "OM-TC2803", "O", "O", "N",
     "O", "CE 0459", "HAN", "1", "2", Category::Lpp, "3160962", ""},
    {"GEN-FEM-T3D", "COMPOSANT FEMORAL POSTERO-STABILISE", "TAILLE 3 - DROIT", "OM-GF0303", "O",
     "O", "N", "O", "CE 0459", "GEN", "1", "2", Category::Lpp, "3185730", ""},
    {"GEN-TIB-T3", "EMBASE TIBIALE CIMENTEE", "TAILLE 3", "OM-GT0300", "O", "O", "N", "O",
     "CE 0459", "GEN", "1", "2", Category::Lpp, "3118852", ""},
    {"RAC-VIS-6545", "VIS PEDICULAIRE POLYAXIALE", "DIAMETRE 6,5 X 45 MM", "OM-VP6545", "O", "O",
     "N", "O", "CE 0123", "RAC", "1", "2", Category::Lpp, "3130260", ""},
    {"GRF-TETE-FEM", "TETE FEMORALE CRYOCONSERVEE", "GREFFON OSSEUX HUMAIN", "BG-TF01", "O", "O",
     "G", "N", "", "GRF", "2", "0", Category::Tips, "3461234", "", "H"},
    {"GRF-SPONG-30", "SPONGIEUX BROYE VIRO-INACTIVE", "FLACON DE 30 CC", "BG-SP30", "O", "O", "G",
     "O", "", "GRF", "2", "0", Category::Tips, "3461257", "", "H"},
    {"CIM-GENTA-40", "CIMENT OSSEUX A LA GENTAMICINE", "DOSE DE 40 G", "OM-CG40", "O", "N", "", "",
     "", "CON", "1", "2", Category::None, "", "68,00"},
    {"LAV-PULSE", "SYSTEME DE LAVAGE PULSE", "USAGE UNIQUE", "OM-LP01", "O", "N", "", "", "", "CON",
     "1", "2", Category::None, "", "54,00"},
    {"DRN-REDON-10", "DRAIN DE REDON CH10", "STERILE - A L'UNITE", "OM-DR10", "N", "N", "", "", "",
     "CON", "1", "2", Category::None, "", "6,50"},
};

QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

// Hands a handler's refusal text to require, labelled with the article's reference.
void check(const QString& refusal, const QString& ref) {
    require(refusal, QStringLiteral("article ") + ref);
}

// Runs the same check as Valider, then saves with no window and a default request. Any outcome
// other than a new row is reported as a duplicate reference.
void save(Context& c, articles::ArticleScreen& s, const articles::ArticleInstallation& inst) {
    const QString ref = s.fields.txtref;
    if (const auto refusal = articles::checkArticle(s)) check(refusal->message, ref);
    const articles::SaveResult saved =
        articles::saveArticle(c.main, nullptr, s.fields, inst, articles::SaveRequest{});
    require(saved.outcome == ui::SaveOutcome::Created, QStringLiteral("référence en double"),
            QStringLiteral("article ") + ref);
}

// Boxes are filled in the window's order, and each box's handler runs right after its value
// because a handler can change later boxes. The tracked branch follows txtaig as leaveTracked left
// it, not the table's tracked flag.
void writeArticle(Context& c, const Article& a, const articles::ArticleInstallation& inst) {
    articles::ArticleScreen s;
    articles::clearArticle(s, inst, true);
    articles::ArticleFields& f = s.fields;
    f.category = a.category;
    f.txtref = utf8(a.ref);
    f.txtli1 = utf8(a.label1);
    f.txtli2 = utf8(a.label2);
    f.txtrfou = utf8(a.supplierRef);
    f.txtop1 = QStringLiteral("A");
    check(articles::leaveKind(c.main, s, inst), f.txtref);
    f.txtop2 = utf8(a.stocked);
    check(articles::leaveStocked(s), f.txtref);
    f.txtop3 = utf8(a.tracked);
    check(articles::leaveTracked(s), f.txtref);
    if (f.txtaig == QLatin1String("O")) {
        f.txttyp = utf8(a.type);
        check(articles::leaveManufacturingType(s, inst), f.txtref);
        // An empty homologation gives N and leaves the CE number box untouched.
        f.txthom = *a.homologation ? QStringLiteral("O") : QStringLiteral("N");
        check(articles::leaveMarking(s), f.txtref);
        if (*a.homologation) f.txtnho = utf8(a.homologation);
        f.txtste = utf8(a.sterilised);
        check(articles::leaveSterilisation(s), f.txtref);
        f.txtori = utf8(a.origin);
        check(articles::leaveOrigin(s), f.txtref);
    }
    f.txtfam = utf8(a.family);
    // leaveFamily reports through its result and leaves its message in label8, which require shows
    // on failure.
    require(articles::leaveFamily(c.main, s, inst, true), s.label8, f.txtref);
    f.txtcrp = kArticleCommissionCode;
    // The supplier code is built from the table's short number, then looked up and shown in
    // label7.
    f.txtfou = articles::supplierCode(utf8(a.supplier));
    const articles::CodeLookup supplier = articles::lookupSupplier(c.main, f.txtfou);
    require(supplier.found, articles::msg::kCodeInexistant, f.txtref);
    articles::showLookup(s.label7, supplier);
    // The VAT check writes its verdict in label10, and the demo fails when that verdict is the
    // unknown-code message.
    articles::applyVatCheck(s, articles::checkVatCode(c.main, utf8(a.vat)), true);
    require(s.label10 != articles::msg::kCodeInexistant, s.label10, f.txtref);
    if (a.category == Category::Lpp) {
        f.txtlpp = utf8(a.code);
        require(articles::leaveLppCode(c.main, s, true) == articles::CodeLeave::Found,
                articles::msg::kCodeInexistant, f.txtref);
    } else if (a.category == Category::Tips) {
        f.txttip = utf8(a.code);
        require(articles::leaveTipsCode(c.main, s, inst, true) == articles::CodeLeave::Found,
                articles::msg::kCodeInexistant, f.txtref);
    } else {
        // Only articles without a category have a price typed: the basis is set to excluding VAT
        // first, then computePrices derives the other prices from txtpv1.
        articles::choosePriceBasis(s, articles::PriceBasis::HT, true, true);
        f.txtpv1 = utf8(a.priceHt);
        articles::computePrices(s, true);
    }
    save(c, s, inst);
}

// A text article: its text printed wherever it is put on a document.
void writeTextArticle(Context& c, const articles::ArticleInstallation& inst) {
    articles::ArticleScreen s;
    articles::clearArticle(s, inst, true);
    articles::ArticleFields& f = s.fields;
    f.category = Category::None;
    f.txtref = QStringLiteral("TXT-DEPOT");
    f.txtli1 = QStringLiteral("CONDITIONS DU DEPOT");
    // Kind T makes this a text article, so none of the stock, tracking, family, supplier, VAT or
    // price boxes is filled.
    f.txtop1 = QStringLiteral("T");
    check(articles::leaveKind(c.main, s, inst), f.txtref);
    f.txtmemo = QStringLiteral(
        "Matériel mis en dépôt : à restituer sous huit jours s'il n'est pas posé.\r\n"
        "Tout implant posé est facturé au prix LPP en vigueur.");
    save(c, s, inst);
}

}  // namespace

void writeArticles(Context& c) {
    // The installation settings are read once and shared by every article written.
    const articles::ArticleInstallation inst = articles::articleInstallation(c.state);
    for (const Article& a : kArticles) writeArticle(c, a, inst);
    writeTextArticle(c, inst);
    // The count adds the text article to the table's eleven entries, giving 12.
    c.done << QStringLiteral("%1 articles (implants suivis, greffons, consommables, texte)")
                  .arg(std::size(kArticles) + 1);
}

}  // namespace borvex::app::demo
