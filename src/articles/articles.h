#pragma once
// The article subsystem's plain code: everything T_artges, T_artedt and T_gencode (the windows
// beside it, T_*.h) need of the data, with no widget. A window reads its boxes into an ArticleScreen (or ListingCriteria),
// calls one function, shows the result and the message it returns.
//
// Databases: `main` is borvex.mdb, `compta` compta.mdb, `gencode` gencode.mdb (KB only; may be
// null elsewhere), all of the data folder. The installation comes from
// articleInstallation(ctx.state). Messages are in articles/messages.h (namespace msg).
//
// T_artges, record cycle (article_store.h, article_screen.h)
//   Form_Load                    inst = articleInstallation(state); blocks and captions from inst
//                                (thirdLine, subFamily, kindCaption, fourthAccountCaption, ean);
//                                ref_visu: findArticle(main, ref_visu), else the last article
//   affiche_article              showArticle(main, row, inst, screen)
//   vide_article                 clearArticle(screen, inst, ajout_art)
//   CmdAjout_Click               clearArticle(screen, inst, true)
//   Cmdsuitart_Click             startFromModel(screen)
//   cmdvalide_Click              checkArticle(screen) -> Refusal{message, focus} or nothing;
//                                then saveArticle(main, gencode, screen.fields, inst,
//                                {mode, ref_cours, pending multi-LPP codes}) -> SaveResult:
//                                AlreadyExists "Ce code existe déjà", DoesNotExist "Ce code
//                                n'existe pas" (both end in the cancel step), eanMissing
//                                "probleme Gencode"; a save that throws leaves the edit open
//   cmdannule_Click              articleAtOrAfter(main, ref_cours) -> the row to show (none: empty)
//   CmdSupprime_Click            deleteArticle(main, ref) -> HasStockOrOrders
//                                "Cet article a des produits en stock/en commande"
//   Txtref_LostFocus             lookUpReference(main, typed, editing) -> count 0 / 1 / 2+,
//                                reference, list (DBGrid10); 0 while browsing "Référence Inconnue"
//   Cmdref_Click                 allArticlesByReference()
//   Cmdli1_Click                 clearArticle + Txtref = kDesignationSearchMark
//   Txtli1_LostFocus             designationQuery(text); firstRows(main, q, 1) says whether any
//                                ("Aucun article sélectionné"); Txtli*_KeyPress: msg::kApostrophe
//
// T_artges, field handlers (article_screen.h, article_codes.h), run while editing
//   Txtop1/2/3_LostFocus         leaveKind(main, screen, inst), leaveStocked, leaveTracked
//   Txttyp/Txthom/Txtste/Txtori  leaveManufacturingType(screen, inst) (then, creating in KB,
//                                peekFreeEan(gencode) may be shown), leaveMarking,
//                                leaveSterilisation, leaveOrigin; txtgpie, txtrem: leavePieces,
//                                leaveDiscountClass (every mode)
//   Txtfou_LostFocus             supplierCode(text), lookupSupplier -> showLookup(label7, ...)
//   Txtfam/txtsfam_LostFocus     leaveFamily(main, screen, inst, creating), leaveSubFamily;
//                                lists familyListQuery(familyLetter(kind)), subFamilyListQuery
//                                (empty: msg::kAucuneSousFamille), supplierListQuery(column)
//   Txttva_LostFocus             applyVatCheck(screen, checkVatCode(main, code), creating)
//   the VAT code shown           followVatCode(main, screen) after every read or change of the
//                                screen: the rate and Label10 always those of the code shown
//   Option7_Click                choosePriceBasis(screen, basis, editing, creating)
//   Txtpv1/Txtttc_LostFocus      computePrices(screen, creating)
//   Txtcpt.._LostFocus, Cmdvte.. checkAccount(compta, kind, text) (refusal: open the list),
//                                accountListQuery(kind, inst), accountRule(kind).typ_cpt/box
//   Option1_Click                chooseCategory(screen, category) (Multi: open Frame8)
//   Txttip/txtlpp_LostFocus      leaveTipsCode(main, screen, inst, creating), leaveLppCode;
//                                NotFound: open tipsListQuery() / lppListQuery(column)
//                                (DBGrid2b where inst.tipsPrice())
//   Frame8 (several LPP)         openMultiLpp / readMultiLpp, multiLppName (nullopt: "Ce code
//                                n'existe pas"), saveMultiLpp or SaveRequest::multiLpp
//   Cmdvisstk_Click              unitsInStockQuery(ref) (genre not "O": msg::kNonSuivie; none:
//                                msg::kAucunProduit; count: selectionCountText)
//   Grids written in place       ui::RecordStore(db, codeListSpec(list)).checkCell(...)
//
// T_gencode (ean.h)
//   grid                         gencodeListQuery(column), checkCell with gencodeSpec()
//   cmdmaj/cmdmajpro/cmdmajhis   runEanPass(main | main | historic, gencode, Articles | Units |
//                                Units), then msg::kMiseAJourTerminee
//
// T_artedt (listing.h)
//   cmdvalide_Click              buildSelection(criteria, inst) -> query + lib_sel; no row:
//                                msg::kEditionVide; else selectionCountText(n)
//   pickers                      pickerArticlesQuery(), familyListQuery("A"), supplierListQuery(),
//                                tipsListQuery(), lppListQuery(); code checks lookupFamily(..,
//                                "A"), lookupSupplier(supplierCode(..)), lookupTips, lookupLpp +
//                                showLookup
//   Cmdimp_Click                 printCountText(n); unless inst.noPrintDialog() the print dialog
//                                (32755: silent); printListing(printer, layout, rows, lib_sel,
//                                nom_soc); then the window closes

#include "articles/article_codes.h"
#include "articles/article_screen.h"
#include "articles/article_store.h"
#include "articles/ean.h"
#include "articles/installation.h"
#include "articles/listing.h"
#include "articles/messages.h"
