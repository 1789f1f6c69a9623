/*
 * Builds the statistics window from twip coordinates and moves it through stages by showing and
 * hiding frames. The stages are the current file's span (Frame2), the regeneration period (Frame1
 * and Frame7, plus the purchase-price choices in Frame24 for KD and KF), the selection criteria
 * (Frame3, Frame9 and Frame11 with Frame8), then screen paging (FrmVisu), paper printing (Frame28)
 * and file export. Regeneration rebuilds tri.mdb from sources that depend on the chosen scope.
 * Screen, paper and export all read groups from tri.mdb, numbered by mode_menu and filtered by the
 * criteria boxes. Screen pages are cached in pages_ and dropped on each criteria validation.
 */
#include "reports/T_staedt.h"

#include <QRadioButton>

#include "platform/os/settings.h"
#include "platform/print/page_view.h"
#include "platform/print/print_service.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/message_service.h"
#include "reports/statistics_export.h"
#include "reports/statistics_print.h"
#include "reports/statistics_rebuild.h"
#include "shell/app_state.h"

namespace borvex::reports {

namespace {
// Every placement divides by this value, so the 10110 by 8040 twip window becomes 674 by 536
// pixels.
constexpr int kTwipsPerPixel = 15;

// The captions of the narrow frames in a smaller font, so that they fit their twips.
void smaller(QWidget* w) {
    QFont f = w->font();
    // Scales the point size by 0.8, so a 10-point caption becomes 8 points.
    f.setPointSizeF(f.pointSizeF() * 0.8);
    w->setFont(f);
}
}  // namespace

T_staedt::T_staedt(shell::AppContext& ctx, QWidget* parent)
    : ReportWindow(ctx, QStringLiteral("T_staedt"), parent) {
    setWindowTitle(QStringLiteral("Edition des Statistiques"));
    load([this] {
        const auto& s = ctx_.state;
        tri_ = openRequired(s.rep_tri, "tri.mdb");
        main_ = openRequired(s.rep_don, "borvex.mdb");
        compta_ = openOptional(s.rep_don, "compta.mdb");
        // names_ keeps the addresses of main_ and of compta_, or null when compta.mdb could not be
        // opened, so both databases must stay in place while names_ is used.
        names_.emplace(&*main_, compta_ ? &*compta_ : nullptr);
        build();
        // Every stage frame starts hidden, and only the span frame is shown below.
        showFrames({Frame3, Frame11, Frame8, Frame9, Frame1, Frame7, Frame24, Frame28, FrmVisu},
                   false);
        Frame2->show();
        // The defaults are delivery price, "Oui" when the price is zero, and PAN "Non". Because of
        // the PAN default, Option4_Click leaves Frame25 and Frame27 visible.
        check("Option2", 0);
        check("Option3", 0);
        check("Option4", 1);
        Option4_Click();
        // When tri.mdb has a span, its dates preset the period boxes and its labels fill the span
        // frame.
        if (const auto span = stats::readSpan(*tri_)) {
            Mskdeb->setValue(span->firstDate);
            Mskfin->setValue(span->lastDate);
            Label4->setText(span->firstLabel);
            Label5->setText(span->lastLabel);
        } else {
            cmdsuit_Click();  // an empty file: the question before the window is shown
        }
    });
}

void T_staedt::place(QWidget* w, int left, int top, int width, int height) {
    // The division is integer division, so fractions are truncated: 615 twips become 41 pixels and
    // 4575 become 305.
    w->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                   height / kTwipsPerPixel);
}

void T_staedt::showFrames(std::initializer_list<QWidget*> frames, bool visible) {
    for (QWidget* f : frames) f->setVisible(visible);
}

// Both radio buttons join the one shared "Option1" group at the indices all and one. The hidden
// values frame starts at 2880 twips and is width minus 3000 wide. The entry pushed to groups_
// starts with no boxes; valueBox fills them through groups_.last(), so a group's boxes must be
// created right after the group itself.
QGroupBox* T_staedt::selectionGroup(const QString& name, const QString& caption, int all, int one,
                                    const QString& allText, const QString& oneText,
                                    const QString& valueFrame, QWidget* parent, int width) {
    QGroupBox* g = frame(name, caption, parent);
    QRadioButton* a = option("Option1", all, allText, g);
    QRadioButton* o = option("Option1", one, oneText, g);
    // "Tous" starts checked, which is why the values frame starts hidden.
    a->setChecked(true);
    place(a, 240, 240, 1000, 300);
    place(o, 1320, 240, 1500, 300);
    QGroupBox* values = frame(valueFrame, {}, g);
    place(values, 2880, 60, width - 3000, 540);
    values->hide();
    for (QRadioButton* r : {a, o})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button being checked reacts, so a switch from one button to the other runs
            // Option1_Click once, and that call reconsiders every group.
            if (on) guarded([this] { Option1_Click(); });
        });
    groups_.push_back({o, values, {}});
    // The group is placed at the origin; each caller moves it to its own position afterwards.
    place(g, 0, 0, width, 615);
    return g;
}

void T_staedt::build() {
    resize(10110 / kTwipsPerPixel, 8040 / kTwipsPerPixel);
    // The page view covers the whole window and is created first, so the frames created after it
    // are stacked above it.
    view_ = new print::PageView(this);
    view_->setObjectName("PageView");
    place(view_, 0, 0, 10110, 8040);

    Frame2 = frame("Frame2", "FICHIER DE STATISTIQUES ACTUEL ", this);
    place(Frame2, 360, 240, 4575, 2295);
    place(label("Label6", "De la ", Frame2), 240, 360, 700, 300);
    Label4 = label("Label4", {}, Frame2);
    place(Label4, 960, 360, 3495, 300);  // the frame's width: a whole date shows
    place(label("Label7", "à la", Frame2), 240, 960, 700, 300);
    Label5 = label("Label5", {}, Frame2);
    place(Label5, 960, 960, 3495, 300);
    QPushButton* cmdsuit = button("cmdsuit", "&Suite", Frame2);
    place(cmdsuit, 3480, 1680, 900, 400);
    onClick(cmdsuit, [this] { cmdsuit_Click(); });

    Frame1 = frame("Frame1", {}, this);
    place(Frame1, 960, 2160, 5415, 2535);
    QLabel* l1 = label("Label1", "VEUILLEZ  CHOISIR  LES  DATES  DE  VOTRE  STATISTIQUE", Frame1);
    smaller(l1);
    place(l1, 240, 600, 5100, 300);
    place(label("Label2", "Date début :", Frame1), 480, 1320, 1200, 300);
    Mskdeb = dateBox("Mskdeb", Frame1);
    place(Mskdeb, 1680, 1320, 1500, 330);
    place(label("Label3", "Date fin :", Frame1), 480, 1800, 1200, 300);
    Mskfin = dateBox("Mskfin", Frame1);
    place(Mskfin, 1680, 1800, 1500, 330);

    Frame7 = frame("Frame7", {}, this);
    place(Frame7, 360, 6240, 5295, 735);
    QPushButton* cmdannule = button("cmdannule", "&Annuler", Frame7);
    place(cmdannule, 1080, 240, 1000, 400);
    onClick(cmdannule, [this] { closeWindow(); });
    QPushButton* cmdvalide = button("cmdvalide", "&Valider", Frame7);
    place(cmdvalide, 3360, 240, 1000, 400);
    onClick(cmdvalide, [this] { cmdvalide_Click(); });

    Frame24 = frame("Frame24", "Prix d'Achat", this);
    place(Frame24, 6720, 1800, 3135, 4455);
    smaller(Frame24);
    Frame27 = frame("Frame27", {}, Frame24);
    place(Frame27, 120, 240, 2900, 1100);
    place(option("Option2", 0, "Prix Achat connu à la livraison", Frame27), 120, 200, 2700, 300);
    place(option("Option2", 1, "Prix Achat Moyen / référence", Frame27), 120, 600, 2700, 300);
    Frame25 = frame("Frame25", "Si Prix Achat = 0", Frame24);
    place(Frame25, 120, 1440, 2900, 1500);
    place(option("Option3", 0, "Oui", Frame25), 120, 240, 800, 300);
    place(option("Option3", 1, "Non", Frame25), 1200, 240, 800, 300);
    QLabel* l10 = label("Label10",
                        "On considérera le Prix d'Achat Normal (P.A.N.) consenti par le "
                        "fournisseur ",
                        Frame25);
    l10->setWordWrap(true);
    place(l10, 120, 600, 2700, 850);
    QGroupBox* Frame26 = frame("Frame26", "Les PAN", Frame24);
    place(Frame26, 120, 3120, 2900, 1250);
    QRadioButton* pan = option("Option4", 0, "Oui", Frame26);
    place(pan, 120, 240, 800, 300);
    place(option("Option4", 1, "Non", Frame26), 1200, 240, 800, 300);
    connect(pan, &QRadioButton::toggled, this, [this] { guarded([this] { Option4_Click(); }); });
    QLabel* l11 = label("Label11",
                        "On considérera uniquement le Prix d'Achat Normal (P.A.N.) consenti par "
                        "le fournisseur ",
                        Frame26);
    l11->setWordWrap(true);
    place(l11, 120, 600, 2700, 600);

    Frame3 = frame("Frame3", {}, this);
    place(Frame3, 360, 240, 7935, 1575);
    Frame11 = frame("Frame11", {}, this);
    place(Frame11, 360, 1920, 5655, 2175);
    Frame9 = frame("Frame9", {}, this);
    place(Frame9, 360, 3960, 5655, 2175);

    auto valueBox = [this](const QString& name, int length) {
        // This always targets the group created last, which is how each box joins the
        // selectionGroup call just before it.
        QWidget* values = groups_.last().values;
        QLineEdit* b = box(name, length, values);
        groups_.last().boxes << b;
        return b;
    };
    QGroupBox* g =
        selectionGroup("Frame4", "Clients", 0, 1, "Tous", "Un/Plusieurs", "Frame10", Frame3, 7815);
    place(g, 60, 120, 7815, 615);
    place(label("Label8", "Du N°", groups_.last().values), 60, 180, 600, 300);
    txtselcltdeb = valueBox("txtselcltdeb", 6);
    place(txtselcltdeb, 700, 120, 1000, 330);
    place(label("Label9", "Au N°", groups_.last().values), 1900, 180, 600, 300);
    Txtselcltfin = valueBox("Txtselcltfin", 6);
    place(Txtselcltfin, 2540, 120, 1000, 330);

    struct Simple {
        const char* frame;
        const char* caption;
        int all, one;
        const char* allText;
        const char* oneText;
        const char* values;
        QGroupBox* container;
        int top;
        const char* box;
        int length;
        QLineEdit** target;
    };
    // Each row gives the group frame, its caption, the Option1 indices for all and one, the values
    // frame, the container, the top in twips, the box name, its maximum length and the member that
    // receives the box.
    const Simple simple[] = {
        {"Frame6", "Famille Clients", 2, 3, "Tous", "Un", "Frame5", Frame3, 720, "txtselfam", 3,
         &txtselfam},
        {"Frame12", "Chirurgien", 4, 5, "Tous", "Un", "Frame17", Frame9, 720, "txtselchr", 3,
         &txtselchr},
        {"Frame18", "Représentant", 7, 6, "Tous", "Un", "Frame19", Frame9, 120, "txtselrep", 3,
         &txtselrep},
        {"Frame13", "Famille Articles", 8, 9, "Tous", "Un", "Frame14", Frame11, 720, "txtselfama",
         3, &txtselfama},
        {"Frame15", "Articles", 11, 10, "Tous", "Un", "Frame16", Frame11, 120, "txtselref", 13,
         &txtselref},
        {"Frame20", "Monnaie", 13, 12, "Toutes", "Une", "Frame21", Frame9, 1440, "txtselmon", 3,
         &txtselmon},
        {"Frame22", "Regroupement Famille Articles", 14, 15, "Tous", "Un", "Frame23", Frame11, 1440,
         "txtselregf", 3, &txtselregf},
    };
    for (const Simple& s : simple) {
        QGroupBox* group = selectionGroup(s.frame, QString::fromUtf8(s.caption), s.all, s.one,
                                          s.allText, s.oneText, s.values, s.container, 5175);
        place(group, 60, s.top, 5175, 615);
        *s.target = valueBox(s.box, s.length);
        // Only txtselref, with 13 characters, gets 1800 twips; every three-character box gets 700.
        place(*s.target, 60, 120, s.length > 3 ? 1800 : 700, 330);
    }
    // Client codes padded to six digits, the currency upper-cased, when left.
    for (QLineEdit* b : {txtselcltdeb, Txtselcltfin})
        onLeave(b, [b] {
            b->setText(text::format(b->text(), "000000"));
            return true;
        });
    onLeave(txtselmon, [this] {
        txtselmon->setText(txtselmon->text().toUpper());
        return true;
    });

    Frame8 = frame("Frame8", {}, this);
    place(Frame8, 4200, 6240, 3735, 735);
    QPushButton* cmdann = button("cmdann", "&Annuler", Frame8);
    place(cmdann, 480, 240, 1000, 400);
    onClick(cmdann, [this] { closeWindow(); });
    QPushButton* cmdval = button("cmdval", "&Valider", Frame8);
    place(cmdval, 2040, 240, 1000, 400);
    onClick(cmdval, [this] { cmdval_Click(); });

    FrmVisu = frame("FrmVisu", "Choix Visu/edition", this);
    place(FrmVisu, 0, 0, 5055, 855);
    smaller(FrmVisu);
    const std::pair<const char*, const char*> visu[] = {
        {"CmdDébut", "&Début"}, {"Cmdfin", "&Fin"},     {"Cmdsuite", "&Page Suivante"},
        {"Cmdfic", "&Fichier"}, {"Cmdimp", "&Edition"},
    };
    // The handlers are matched by index with visu, lefts and widths, all five entries long.
    const std::function<void()> handlers[] = {
        [this] { CmdDebut_Click(); }, [this] { Cmdfin_Click(); }, [this] { Cmdsuite_Click(); },
        [this] { Cmdfic_Click(); },   [this] { Cmdimp_Click(); },
    };
    // "&Page Suivante" wider than the others, so that its caption shows whole.
    const int lefts[] = {120, 1000, 1880, 3100, 3980}, widths[] = {855, 855, 1200, 855, 855};
    for (int i = 0; i < 5; ++i) {
        QPushButton* b =
            button(QString::fromUtf8(visu[i].first), QString::fromUtf8(visu[i].second), FrmVisu);
        place(b, lefts[i], 240, widths[i], 495);
        onClick(b, handlers[i]);
    }

    Frame28 = frame("Frame28", "Format  d'Edition", this);
    place(Frame28, 4920, 360, 4695, 1935);
    // Shown over the screen page: opaque, in the smaller font so both captions fit.
    Frame28->setAutoFillBackground(true);
    smaller(Frame28);
    place(option("Option5", 0, "Edition classique (portrait)", Frame28), 240, 360, 4200, 300);
    place(option("Option5", 1, "Edition avec calcul des P.U. moyen  (paysage)", Frame28), 240, 780,
          4200, 300);
    // Portrait printing is the default choice.
    check("Option5", 0);
    QPushButton* cmdchxedt = button("cmdchxedt", "&Edition", Frame28);
    place(cmdchxedt, 3600, 1320, 900, 400);
    onClick(cmdchxedt, [this] { cmdchxedt_Click(); });
}

void T_staedt::cmdsuit_Click() {
    // "No" keeps the current statistics and goes straight to the criteria. "Yes" opens the period
    // entry with both dates cleared.
    if (!ctx_.messages.ask(stats::kRegenerateQuestion, ui::Icon::Question)) {
        Frame2->hide();
        affiche_selection();
        return;
    }
    showFrames({Frame2, FrmVisu}, false);
    showFrames({Frame1, Frame7}, true);
    // The purchase-price frame is offered only to installations KD and KF.
    Frame24->setVisible(shell::oneOf(ctx_.state.cod_inst, {"KD", "KF"}));
    Mskdeb->setValue(stats::kEmptyDate);
    Mskfin->setValue(stats::kEmptyDate);
}

void T_staedt::cmdvalide_Click() {
    const stats::PeriodCheck period = stats::checkPeriod(Mskdeb->value(), Mskfin->value());
    // Every message from the check is shown, even when the period is accepted.
    for (const QString& m : period.messages) ctx_.messages.inform(m);
    if (!period.accepted()) {
        ctx_.messages.inform(stats::kAbandoned);
        closeWindow();
        return;
    }
    // Hiding Frame24 does not reset its radio buttons; regenerate still reads them.
    Frame24->hide();
    regenerate();
}

void T_staedt::regenerate() {
    const auto& s = ctx_.state;
    // Dossier is the default scope. The global question comes first. The question about AUTRES is
    // asked only when the global scope is not offered or was refused.
    StatisticsScope scope = StatisticsScope::Dossier;
    if (offersGlobalScope(s) &&
        ctx_.messages.ask(QStringLiteral("Voulez-vous la globalite de vos facturations ? ")))
        scope = StatisticsScope::Global;
    else if (offersOthersScope(s) &&
             ctx_.messages.ask(QStringLiteral("Voulez-vous la globalite de AUTRES ? ")))
        scope = StatisticsScope::Others;
    const QVector<StatisticsSource> sources = statisticsSources(s, scope);
    // A missing folder or database is named before statd is touched.
    if (const QString missing = missingSourceMessage(sources); !missing.isEmpty()) {
        ctx_.messages.inform(missing, ui::Icon::Exclamation);
        ctx_.messages.inform(stats::kAbandoned);
        closeWindow();
        return;
    }
    PurchaseChoice choice;
    // PAN "Oui" (index 0) means PAN prices only. Option2 index 1 means the average price per
    // reference. Option3 index 0 means the PAN replaces a zero price.
    choice.panPrices = checkedIndex("Option4", 2) == 0;
    choice.averagePrice = checkedIndex("Option2", 2) == 1;
    choice.panWhenZero = checkedIndex("Option3", 2) == 0;
    // The period is recomputed from the dates already accepted by cmdvalide_Click, to give the
    // rebuild its first and last values.
    const stats::PeriodCheck period = stats::checkPeriod(Mskdeb->value(), Mskfin->value());
    {
        // The block limits the busy cursor to the rebuild, so it ends before the criteria are
        // shown.
        ui::BusyCursor busy;
        rebuildStatistics(*tri_, main_->path(), sources, {period.first, period.last},
                          statisticsOptions(s.cod_inst, choice));
    }
    affiche_selection();
}

void T_staedt::affiche_selection() {
    showFrames({Frame1, Frame7}, false);
    showFrames({Frame3, Frame8, Frame9, Frame11}, true);
    // All value frames are hidden here without touching the radio buttons.
    for (const Group& g : groups_) g.values->hide();
}

void T_staedt::Option1_Click() {
    for (const Group& g : groups_) {
        g.values->setVisible(g.one->isChecked());
        // A group set back to "Tous" has its boxes cleared, so filters() passes empty text for
        // that criterion.
        if (!g.one->isChecked())
            for (QLineEdit* b : g.boxes) b->clear();
    }
}

void T_staedt::Option4_Click() {
    // With PAN prices only, the delivery or average choice and the zero-price choice do not apply,
    // so their frames are hidden.
    const bool panOnly = checkedIndex("Option4", 2) == 0;
    Frame25->setVisible(!panOnly);
    Frame27->setVisible(!panOnly);
}

stats::Filters T_staedt::filters() const {
    // The values are given by position: client start and end, client family, article, article
    // family, representative, surgeon, currency, then article family grouping.
    return {txtselcltdeb->text(), Txtselcltfin->text(), txtselfam->text(),
            txtselref->text(),    txtselfama->text(),   txtselrep->text(),
            txtselchr->text(),    txtselmon->text(),    txtselregf->text()};
}

stats::ScreenPages& T_staedt::pages() {
    const QString number = ctx_.state.mode_menu;
    // The screen groups are read again only when none are cached or when mode_menu has changed
    // since the last read.
    if (!pages_ || pagesNumber_ != number) {
        pages_.emplace(stats::readGroups(*tri_, number, filters(), ctx_.state.cod_inst,
                                         stats::Medium::Screen));
        pagesNumber_ = number;
    }
    return *pages_;
}

void T_staedt::cmdval_Click() {
    showFrames({Frame3, Frame8, Frame9, Frame11, Frame24}, false);
    // An empty result under the current filters closes the window before any page is drawn.
    if (!stats::hasRows(*tri_, filters(), ctx_.state.cod_inst)) {
        ctx_.messages.inform(stats::kEmptyStatistic);
        closeWindow();
        return;
    }
    // Dropping the cache makes the first page read the groups under the filters just validated.
    pages_.reset();
    showFrames({Frame1, Frame7}, false);
    FrmVisu->show();
    CmdDebut_Click();
}

void T_staedt::CmdDebut_Click() {
    // Restarts the cached pages, then draws the first one through Cmdsuite_Click.
    pages().restart();
    Cmdsuite_Click();
}

void T_staedt::Cmdsuite_Click() {
    stats::ScreenPages& p = pages();
    if (p.finished()) return;  // the last page stays
    view_->clear();
    p.drawNext(view_->printer(), ctx_.state.mode_menu, Mskdeb->value(), Mskfin->value(), *names_);
}

void T_staedt::Cmdfin_Click() {
    FrmVisu->hide();
    closeWindow();
}

void T_staedt::Cmdimp_Click() {
    Frame28->show();
}

void T_staedt::cmdchxedt_Click() {
    const QString number = ctx_.state.mode_menu;
    // Option5 index 1 is the landscape edition with average unit prices.
    const bool landscape = checkedIndex("Option5", 2) != 0;
    ctx_.print.setOrientation(landscape ? print::Orientation::Landscape
                                        : print::Orientation::Portrait);
    const QVector<stats::GroupLine> lines =
        stats::readGroups(*tri_, number, filters(), ctx_.state.cod_inst, stats::Medium::Paper);
    showFrames({Frame28, FrmVisu}, false);
    const stats::PrintOptions options{number, ctx_.state.cod_inst, Mskdeb->value(), Mskfin->value(),
                                      landscape};
    const bool printed = printListing(ctx_, this, windowTitle(), [&](print::Printer& printer) {
        stats::printStatistic(printer, lines, *names_, options);
    });
    if (!printed) {  // cancelled or failed: reported unless cancelled, then the window closes
        ctx_.print.setOrientation(print::Orientation::Portrait);
        closeWindow();
        return;
    }
    // After a successful print, the screen goes back to its first page.
    FrmVisu->show();
    CmdDebut_Click();
}

void T_staedt::Cmdfic_Click() {
    const QString number = ctx_.state.mode_menu;
    // For a statistic that cannot be exported, a message is shown and the view returns to page
    // one.
    if (!stats::isExportable(number)) {
        ctx_.messages.inform(stats::kExportUnavailable);
        FrmVisu->show();
        CmdDebut_Click();
        return;
    }
    FrmVisu->hide();
    const stats::ExportFiles files = stats::buildExport(
        stats::readGroups(*tri_, number, filters(), ctx_.state.cod_inst, stats::Medium::Paper),
        *names_, number, Mskdeb->value(), Mskfin->value());
    // An empty string from writeExport means the files were written. Any other text is shown, and
    // the window closes.
    if (const QString failure = stats::writeExport(ctx_.settings.statisticsFolder(), files);
        !failure.isEmpty()) {
        ctx_.messages.inform(failure, ui::Icon::Exclamation);
        closeWindow();
        return;
    }
    // The completion message is shown only to installation KA.
    if (ctx_.state.cod_inst == QLatin1String("KA")) ctx_.messages.inform(stats::kExportDone);
    FrmVisu->show();
    CmdDebut_Click();
}

}  // namespace borvex::reports
