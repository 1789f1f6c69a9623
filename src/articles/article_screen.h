#pragma once
// What the article record window shows, as plain values: its boxes, options, labels and
// blocks. The window copies an ArticleScreen into its controls and back; the procedures here
// clear it, fill it from a row and run the field handlers' rules on it, so that every rule can
// be tested without widgets.
//
// Members carry the controls' names in lower case (txtref is the box "Txtref", label41 the
// label "Label41", frame5 the block "Frame5").

#include <QString>

#include "articles/installation.h"
#include "platform/db/database.h"

namespace borvex::articles {

// Option1 "Catégorie :": 0 "TIPS", 1 "LPP", 2 "Plusieurs LPP"; None when no option is chosen.
enum class Category { None, Tips, Lpp, Multi };
// Option7 "Cet article est vendu": 0 "HT", 1 "TTC".
enum class PriceBasis { None, HT, TTC };

// The boxes and options the save writes and the checks read.
struct ArticleFields {
    QString txtref, txtrfou;
    QString txtcpt, txtcpte, txtcpta, txtcpts;
    QString txtli1, txtli2, txtli3;
    QString txttip, txtlpp;
    QString txttyp, txthom, txtste;
    QString txtfam, txtsfam, txtfou, txtnho;
    QString txttva, txtpv1, txtttc, txtres;
    QString txttar, txtrem, txtmin;
    QString txtaig, txtcrp, txtori, txtgpie, txtmemo;
    QString txtart_ean;
    QString txtop1, txtop2, txtop3;  // kind, kept in stock, tracked
    Category category = Category::Lpp;
    PriceBasis basis = PriceBasis::TTC;
};

struct ArticleScreen {
    ArticleFields fields;

    // Window values shown in labels; a modification never writes them back.
    double qte_art = 0, pam_art = 0, dpa_art = 0, cde_clt = 0, cde_fou = 0;
    double taux_tva = 5.5;  // rate of the VAT code shown; the prices are computed with it
    QString vatCode;        // the code taux_tva and label10 were read for
    QString ref_cours;      // reference of the article last shown or saved

    // Labels.
    QString label2;   // TIPS name
    QString label41;  // LPP name
    QString label8;   // family name
    QString label43;  // sub-family name
    QString label7;   // supplier name
    QString label10;  // VAT rate
    // "N° HOMOLOGATION :" / "CODE CE :" before Txtnho; the window's own caption until an article
    // or a kind sets it, so a first creation never shows it empty.
    QString label3 = QStringLiteral("N° HOMOLOGATION :");
    QString label33;  // stock genre
    QString label36;  // origin
    QString label19, label22, label24, label28, label29;  // stock figures

    // Blocks: shown (frames) or enabled (the three type boxes).
    bool frame1 = true;            // identification
    bool frame3 = false;           // memo of a text article
    bool frame6 = true;            // regulatory
    bool frame7 = true;            // type, marking, sterilisation
    bool frame12 = true;           // commercial
    bool frame5 = false;           // piece numbers (and EAN in KB): manufactured articles
    bool eanShown = false;         // Label38 "GENCODE :" and txtart_ean
    bool typeBoxesEnabled = true;  // Txttyp, Txthom, Txtste
};

// Stock genre from the three kind boxes: "T" text, "N" not stocked, "O" tracked, "K" stocked and
// not tracked; "" while they say nothing yet.
QString stockGenre(const QString& kind, const QString& stocked, const QString& tracked);
// Label33: "Article tenu en stock et suivi" ("O"), "... et non suivi" ("K"),
// "Article non tenu en stock et non suivi" ("N"); "" otherwise.
QString stockGenreCaption(const QString& genre);
// Label3: "N° HOMOLOGATION :" for a tracked article, "CODE CE :" for the others.
QString homologationCaption(const QString& genre);
// Label36: "Origine Humaine", "Origine Animale", "Origine Ni Humaine, Ni Animale" (empty); ""
// for any other value.
QString originCaption(const QString& origin);

// The four default accounts of a new article.
inline const QString kDefaultSalesAccount = QStringLiteral("700000000");
inline const QString kDefaultExportAccount = QStringLiteral("700100000");
inline const QString kDefaultPurchaseAccount = QStringLiteral("600000000");
inline const QString kDefaultFourthAccount = QStringLiteral("300000000");

// vide_article: clears the window and gives a new article its defaults (`creating`: the four
// default accounts, otherwise the accounts keep what they showed). Kind boxes, price basis
// (outside KA/KR), Label41, Label10, Label43, Label3 and the blocks stay as they are.
void clearArticle(ArticleScreen& s, const ArticleInstallation& inst, bool creating);

// affiche_article: fills the screen from a strarticle row, with the names of its codes (TIPS,
// LPP, family, sub-family, supplier), its VAT rate and the blocks of its stock genre.
void showArticle(db::Database& main, const db::Record& row, const ArticleInstallation& inst,
                 ArticleScreen& s);

// "&Compl. Gamme": the article shown stays as the model of a new one; its EAN is emptied and
// its stock figures set to zero.
void startFromModel(ArticleScreen& s);

// Field handlers of the kind and regulatory boxes, run while creating or modifying (the
// window checks that). Each upper-cases its box first and returns the refusal to show, "" for
// none; on a refusal the caller gives the focus back to the box. A handler whose box is empty
// does nothing, except leavePieces and leaveDiscountClass.
QString leaveKind(db::Database& main, ArticleScreen& s, const ArticleInstallation& inst);  // Txtop1
QString leaveStocked(ArticleScreen& s);                                                    // Txtop2
QString leaveTracked(ArticleScreen& s);                                                    // Txtop3
// Txttyp: "Taper F / N ou G !!" is shown but the handler goes on; type "F" shows the piece-number
// block, with the EAN in KB.
QString leaveManufacturingType(ArticleScreen& s, const ArticleInstallation& inst);
QString leaveMarking(ArticleScreen& s);        // Txthom: "N" puts "NON SOUMIS" into Txtnho
QString leaveSterilisation(ArticleScreen& s);  // Txtste
QString leaveOrigin(ArticleScreen& s);         // Txtori: "H", "A" or empty
void leavePieces(ArticleScreen& s);            // txtgpie: anything but "O"/"N" becomes "O"
void leaveDiscountClass(ArticleScreen& s);     // txtrem: outside 0..9 or not a number: "0"

}  // namespace borvex::articles
