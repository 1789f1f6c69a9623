// T_artges: the pickers and checks of the coded boxes (supplier, families, VAT, prices, accounts,
// TIPS, LPP and multi-LPP) and the units and movements of the article.
#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "articles/T_artges.h"
#include "articles/T_artges_parts.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/controls.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_setup.h"

namespace borvex::articles {

using namespace artges;

// Hides the eight picker grids, so at most one of them shows after showPicker; DBGrid7 and DBGrid9
// are left as they are.
void T_artges::hidePickers() {
    for (ui::BoundGrid* g :
         {DBGrid1, DBGrid2, DBGrid2b, DBGrid3, DBGrid4, DBGrid5, DBGrid6, DBGrid8})
        g->hide();
}

void T_artges::showPicker(ui::BoundGrid* grid, QSqlDatabase db, const ArticleQuery& query) {
    // On a failed query the grids already shown stay as they were; only a successful query hides
    // the other pickers before showing this one.
    if (!grid->setQuery(db, query.sql, query.params)) return;
    hidePickers();
    grid->show();
}

void T_artges::offerEan() {
    // The first free code is shown; it is taken, under the reference saved, by Valider.
    if (!gencode_) return;
    if (const std::optional<QString> code = peekFreeEan(*gencode_)) {
        screen_.fields.txtart_ean = *code;
    } else {
        screen_.fields.txtart_ean.clear();
        ctx_.messages.inform(msg::kProblemeGencode);
    }
    paintBoxes();
}

void T_artges::openSuppliers() {
    act([&] {
        showPicker(DBGrid3, db_.handle(),
                   withColumns(supplierListQuery(), {"fou_cod", "fou_nom", "fou_l5"}));
    });
}

void T_artges::pickSupplier(int row) {
    act([&] {
        readScreen();
        // A row is taken only while editing; the pickers are hidden in either case.
        if (editing()) {
            const db::Record r = DBGrid3->queryModel()->record(row);
            screen_.fields.txtfou = r.text("fou_cod");
            screen_.label7 = r.text("fou_nom");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid2b, DBGrid3}) g->hide();
    });
}

bool T_artges::leaveSupplier() {
    if (!editing()) return true;
    readScreen();
    // The typed code goes through supplierCode before the lookup; an unknown code opens the
    // supplier list, but the box can always be left.
    screen_.fields.txtfou = supplierCode(screen_.fields.txtfou);
    const CodeLookup supplier = lookupSupplier(db_, screen_.fields.txtfou);
    showLookup(screen_.label7, supplier);
    paintBoxes();
    if (!supplier.found) openSuppliers();
    return true;
}

void T_artges::openFamilies() {
    act([&] {
        // typ_fam_ tells pickFamily which box the row fills: with letter A the family list and its
        // keys are used, with any other letter the ancillary families.
        typ_fam_ = familyLetter(Txtop1->text());
        *familyKeys_ = ui::RecordStore(
            db_, codeListSpec(typ_fam_ == QLatin1String("A") ? CodeList::Families
                                                             : CodeList::AncillaryFamilies));
        showPicker(DBGrid4, db_.handle(),
                   withColumns(familyListQuery(typ_fam_), {"num_par", "lib_par"}));
    });
}

void T_artges::openSubFamilies() {
    act([&] {
        const ArticleQuery q = subFamilyListQuery(Txtfam->text());
        // At least one row is checked for first, so an empty sub-family list gives a message
        // instead of an empty grid.
        if (firstRows(db_, q, 1).isEmpty()) {
            ctx_.messages.inform(msg::kAucuneSousFamille);
            return;
        }
        // S makes pickFamily fill the sub-family box and its label instead of the family box.
        typ_fam_ = QStringLiteral("S");
        *familyKeys_ = ui::RecordStore(db_, codeListSpec(CodeList::SubFamilies));
        showPicker(DBGrid4, db_.handle(), withColumns(q, {"num_par", "lib_par"}));
    });
}

void T_artges::pickFamily(int row) {
    act([&] {
        readScreen();
        const bool take = editing();
        if (take) {
            const db::Record r = DBGrid4->queryModel()->record(row);
            if (typ_fam_ == QLatin1String("S")) {
                screen_.fields.txtsfam = r.text("num_par");
                screen_.label43 = r.text("lib_par");
            } else {
                screen_.fields.txtfam = r.text("num_par");
                screen_.label8 = r.text("lib_par");
            }
            paintBoxes();
        }
        // The grids up to DBGrid5 are hidden whether or not a row was taken.
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid2b, DBGrid3, DBGrid4, DBGrid5}) g->hide();
        // In KA a new article takes the sales account of the family chosen.
        if (take && inst_.code == QLatin1String("KA") && typ_fam_ == QLatin1String("A") &&
            creating())
            leaveFamilyBox();
    });
}

bool T_artges::leaveFamilyBox() {
    if (!editing()) return true;
    readScreen();
    // leaveFamily reports whether the code was found; an unknown code reopens the family list, and
    // the box can still be left.
    const bool found = leaveFamily(db_, screen_, inst_, creating());
    paintBoxes();
    if (!found) openFamilies();
    return true;
}

bool T_artges::leaveSubFamilyBox() {
    // The sub-family box is checked only when inst_.subFamily() holds; otherwise leaving it does
    // nothing.
    if (!editing() || !inst_.subFamily()) return true;
    readScreen();
    const bool found = leaveSubFamily(db_, screen_);
    paintBoxes();
    if (!found) openSubFamilies();
    return true;
}

bool T_artges::leaveVat() {
    if (!editing()) return true;
    readScreen();
    const VatCheck vat = checkVatCode(db_, screen_.fields.txttva);
    applyVatCheck(screen_, vat, creating());
    paintBoxes();
    // The only leave in this file that returns false: when the VAT code is refused at once.
    // Otherwise focus goes to Txtpv1 for HT prices, or Txtttc for any other basis.
    if (vat.refusedAtOnce) return false;
    moveOnTo(screen_.fields.basis == PriceBasis::HT ? Txtpv1 : Txtttc);
    return true;
}

void T_artges::choosePriceOption(PriceBasis basis) {
    act([&] {
        readScreen();
        choosePriceBasis(screen_, basis, editing(), creating());
        paintBoxes();
        if (!editing()) return;
        // An empty supplier box is sent to first; otherwise focus goes to the price box of the
        // chosen basis.
        if (Txtfou->text().isEmpty())
            Txtfou->setFocus();
        else
            (basis == PriceBasis::HT ? Txtpv1 : Txtttc)->setFocus();
    });
}

bool T_artges::leavePrice() {
    // Unlike the other leaves there is no editing check: prices are recomputed in any mode, then
    // focus moves on to Txtres.
    readScreen();
    computePrices(screen_, creating());
    paintBoxes();
    moveOnTo(Txtres);
    return true;
}

void T_artges::openAccounts(AccountKind kind) {
    act([&] {
        typ_cpt_ = kind;
        // Accounts are listed from compta_, not from the article database; typ_cpt_ tells
        // pickAccount which box the row fills.
        showPicker(DBGrid6, compta_.handle(),
                   withColumns(accountListQuery(kind, inst_), {"cpt_aff", "cpt_lib"}));
    });
}

void T_artges::pickAccount(int row) {
    act([&] {
        readScreen();
        if (editing()) {
            // accountField gives a pointer to member, so this one assignment fills the sales,
            // export, purchase or fourth account box.
            screen_.fields.*accountField(typ_cpt_) =
                DBGrid6->queryModel()->record(row).text("cpt_aff");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid2b, DBGrid3, DBGrid4, DBGrid5, DBGrid6})
            g->hide();
    });
}

bool T_artges::leaveAccount(AccountKind kind) {
    if (!editing()) return true;
    typ_cpt_ = kind;
    readScreen();
    const QString refusal = checkAccount(compta_, kind, screen_.fields.*accountField(kind));
    // A non-empty refusal text is shown and the account list opened, yet the box is still left.
    if (!refusal.isEmpty()) {
        ctx_.messages.inform(refusal);
        openAccounts(kind);
    }
    return true;
}

void T_artges::chooseCategoryOption(Category category) {
    act([&] {
        if (!editing()) return;
        readScreen();
        chooseCategory(screen_, category);
        paintBoxes();
        // Each category sends focus to its own box; Multi opens the frame of several LPP codes
        // instead.
        if (category == Category::Tips) Txttip->setFocus();
        if (category == Category::Lpp) txtlpp->setFocus();
        if (category == Category::Multi) openMultiLppFrame();
    });
}

void T_artges::openTips() {
    act([&] {
        // The TIPS list is offered only while the first option of Option1 is checked.
        if (!Option1[0]->isChecked()) return;
        const bool priced = inst_.tipsPrice();
        QStringList columns{"cod_tips", "lib_tips"};
        // With TIPS prices the list adds ttc_tips and uses DBGrid2b, else DBGrid2; pickTips tells
        // them apart through sender().
        if (priced) columns << "ttc_tips";
        showPicker(priced ? DBGrid2b : DBGrid2, db_.handle(),
                   withColumns(tipsListQuery(), columns));
    });
}

void T_artges::pickTips(int row) {
    act([&] {
        auto* grid = qobject_cast<ui::BoundGrid*>(sender());
        readScreen();
        // sender() is null when the slot is not called from a grid signal, and then nothing is
        // taken.
        const bool take = editing() && grid;
        if (take) {
            const db::Record r = grid->queryModel()->record(row);
            screen_.fields.txttip = r.text("cod_tips");
            screen_.label2 = r.text("lib_tips");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid2, DBGrid2b, DBGrid1, DBGrid8}) g->hide();
        if (take) Txttip->setFocus();
    });
}

bool T_artges::leaveTips() {
    if (!editing()) return true;
    readScreen();
    const CodeLeave left = leaveTipsCode(db_, screen_, inst_, creating());
    paintBoxes();
    // OtherCategory moves on to the LPP box, NotFound reopens the TIPS list, Found moves on to the
    // supplier box.
    if (left == CodeLeave::OtherCategory) moveOnTo(txtlpp);
    if (left == CodeLeave::NotFound) openTips();
    if (left == CodeLeave::Found) moveOnTo(Txtfou);
    return true;
}

void T_artges::openLpp() {
    act([&] {
        // The LPP list is offered only while the second option of Option1 is checked.
        if (!Option1[1]->isChecked()) return;
        showPicker(DBGrid8, db_.handle(),
                   withColumns(lppListQuery(), {"lpp_code", "lpp_tips", "lpp_lib", "lpp_ttc"}));
    });
}

void T_artges::pickLpp(int row) {
    act([&] {
        readScreen();
        const bool take = editing();
        if (take) {
            const db::Record r = DBGrid8->queryModel()->record(row);
            screen_.fields.txtlpp = r.text("lpp_code");
            // An LPP row fills the TIPS code as well as the LPP code.
            screen_.fields.txttip = r.text("lpp_tips");
            screen_.label41 = r.text("lpp_lib");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid8}) g->hide();
        if (take) txtlpp->setFocus();
    });
}

bool T_artges::leaveLpp() {
    if (!editing()) return true;
    readScreen();
    const CodeLeave left = leaveLppCode(db_, screen_, creating());
    paintBoxes();
    // Only NotFound keeps the user on the LPP list; any other outcome moves on to the supplier
    // box.
    if (left == CodeLeave::NotFound)
        openLpp();
    else
        moveOnTo(Txtfou);
    return true;
}

// --- Several LPP codes ---

void T_artges::openMultiLppFrame() {
    readScreen();
    chooseCategory(screen_, Category::Multi);
    paintBoxes();
    MultiLpp codes;
    // Codes held from an earlier opening come first; without them the codes stored under the typed
    // reference are read, else the three boxes start empty.
    if (creating()) {
        // A new article's codes are held until it is saved, under the reference saved.
        if (pendingMultiLpp_)
            codes = *pendingMultiLpp_;
        else if (std::optional<MultiLpp> stored = readMultiLpp(db_, Txtref->text()))
            codes = *stored;
    } else {
        // An existing article's codes are read under the reference it was opened with, not the one
        // typed in Txtref.
        codes = openMultiLpp(db_, openedRef_);
    }
    for (int i = 0; i < 3; ++i) {
        txtlppN[i]->setText(codes.codes[i]);
        lbllppN[i]->setText(codes.labels[i]);
    }
    const ArticleQuery all = withColumns(lppListQuery(), {"lpp_code", "lpp_tips", "lpp_lib"});
    DBGrid9->setQuery(db_.handle(), all.sql, all.params);
    // The frame covers the whole window and is raised above the other boxes while the codes are
    // chosen.
    Frame8->setGeometry(rect());
    Frame8->show();
    Frame8->raise();
    DBGrid9->show();
    txtlppN[0]->setFocus();
}

std::array<QString, 3> T_artges::multiLppCodes() const {
    return {txtlppN[0]->text(), txtlppN[1]->text(), txtlppN[2]->text()};
}

void T_artges::pickMultiLpp(int row) {
    act([&] {
        const db::Record r = DBGrid9->queryModel()->record(row);
        // The row goes to the first empty box; once the first two are filled, the third is
        // overwritten even if it already holds a code.
        int box = 2;
        if (txtlppN[0]->text().isEmpty())
            box = 0;
        else if (txtlppN[1]->text().isEmpty())
            box = 1;
        txtlppN[box]->setText(r.text("lpp_code"));
        lbllppN[box]->setText(r.text("lpp_lib"));
    });
}

bool T_artges::leaveMultiLppBox(int index) {
    QLineEdit* box = txtlppN[index];
    // An empty box just clears its label.
    if (box->text().isEmpty()) {
        lbllppN[index]->clear();
        return true;
    }
    const std::optional<QString> name = multiLppName(db_, box->text());
    // An unknown code is refused with a message and cleared with its label, yet the box can still
    // be left.
    if (!name) {
        ctx_.messages.inform(msg::kCodeInexistant);
        box->clear();
        lbllppN[index]->clear();
        return true;
    }
    lbllppN[index]->setText(*name);
    return true;
}

void T_artges::endMultiLpp() {
    act([&] {
        const std::array<QString, 3> codes = multiLppCodes();
        // A new article's codes and labels are held in pendingMultiLpp_ until it is saved; in
        // Modify they are written at once, and in any other mode nothing is kept.
        if (creating()) {
            MultiLpp held;
            held.codes = codes;
            for (int i = 0; i < 3; ++i) held.labels[i] = lbllppN[i]->text();
            pendingMultiLpp_ = held;
        } else if (mode() == Mode::Modify) {
            saveMultiLpp(db_, openedRef_, codes);
        }
        Frame8->hide();
        Txtfou->setFocus();
    });
}

// --- Stock views and hand-overs ---

void T_artges::showUnits() {
    act([&] {
        // Units are listed only for an article whose Txtaig box holds O.
        if (Txtaig->text() != QLatin1String("O")) {
            ctx_.messages.inform(msg::kNonSuivie);
            return;
        }
        const ArticleQuery q = withColumns(unitsInStockQuery(Txtref->text()), kUnitColumns);
        // At least one row is checked for first, so an article without units gives a message
        // rather than an empty grid.
        if (firstRows(db_, q, 1).isEmpty()) {
            ctx_.messages.inform(msg::kAucunProduit);
            return;
        }
        if (!DBGrid7->setQuery(db_.handle(), q.sql, q.params)) return;
        // The selection count is taken from the model's total, not from the rows shown.
        Label37->setText(selectionCountText(DBGrid7->queryModel()->totalCount()));
        Label37->show();
        DBGrid7->show();
    });
}

void T_artges::openUnit(int row) {
    act([&] {
        // The unit window takes the immatriculation once it is part of the program.
        if (!ctx_.windows.isRegistered(QStringLiteral("T_proges"))) return;
        Label37->hide();
        DBGrid7->hide();
        // imm_visu carries the chosen unit to T_proges; this window then closes.
        ctx_.state.imm_visu = DBGrid7->queryModel()->record(row).text("imm_art");
        ctx_.windows.open(QStringLiteral("T_proges"));
        closeWindow();
    });
}

void T_artges::showMovements() {
    act([&] {
        // Movements are shown only for an article whose Txtaig box holds K; the reference goes
        // through ref_visu and this window closes.
        if (Txtaig->text() != QLatin1String("K")) {
            ctx_.messages.inform(msg::kReserveNonSuivies);
            return;
        }
        ctx_.state.ref_visu = Txtref->text();
        ctx_.windows.open(QStringLiteral("T_nsvges"));
        closeWindow();
    });
}

void T_artges::openSupplierWindow() {
    act([&] {
        // The supplier list is hidden before the supplier window opens; this window stays open.
        DBGrid3->hide();
        ctx_.windows.open(QStringLiteral("T_fouges"));
    });
}

}  // namespace borvex::articles
