#include "reference/code_price_window.h"

#include <QEvent>
#include <QGridLayout>

#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "platform/ui/busy_cursor.h"
#include "reference/price_push.h"

namespace borvex::reference {

namespace {
const char* kPriceFormat = "####0.00";
}

CodePriceWindow::CodePriceWindow(shell::AppContext& ctx, CodePriceConfig config, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.par, config.window, parent), config_(std::move(config)) {
    load([this] { setUp(); });
}

void CodePriceWindow::setUp() {
    setWindowTitle(config_.caption);
    keepsPrice_ = config_.keepsPrice(ctx_.state.cod_inst);
    openStore({config_.table, {config_.codeField}, {}});
    const ui::GridEditing inPlace{true, false, store_.get(), {}};
    DBGrid2 = addGrid("DBGrid2", config_.priceGrid, inPlace, config_.priceGridTitle);
    DBGrid1 = addGrid("DBGrid1", config_.plainGrid,
                      config_.plainGridEditable ? inPlace : ui::GridEditing{});
    DBGrid2->setSortOnHeaderClick(config_.sortable);
    connectDoubleClick(DBGrid1);
    connectDoubleClick(DBGrid2);
    setListGrid(keepsPrice_ ? DBGrid2 : DBGrid1);

    auto* fields = fieldsLayout();
    Txtcod = addLineEdit("Txtcod", config_.codeLength);
    Txtlib = addLineEdit("Txtlib", config_.labelLength);
    txtttc = addLineEdit("txtttc", 0);
    Label2 = new QLabel("Prix de vente TTC", Frame1);
    Label2->setObjectName("Label2");
    auto* label1 = new QLabel("Code", Frame1);
    label1->setObjectName("Label1");
    fields->addWidget(label1, 0, 0);
    fields->addWidget(Txtcod, 0, 1);
    fields->addWidget(Label2, 0, 2);
    fields->addWidget(txtttc, 0, 3);
    fields->addWidget(Txtlib, 1, 0, 1, 4);
    fields->setRowStretch(2, 1);  // the fields stay at the top when the list is hidden
    Label2->setVisible(keepsPrice_);
    txtttc->setVisible(keepsPrice_);
    focusChecks_.add(txtttc, [this] {
        txtttc->setText(text::format(txtttc->text(), kPriceFormat));
        return true;
    });
    txtttc->installEventFilter(this);
}

bool CodePriceWindow::eventFilter(QObject* watched, QEvent* event) {
    // The price is reformatted on entering the field as well as on leaving it.
    if (watched == txtttc && event->type() == QEvent::FocusIn)
        txtttc->setText(text::format(txtttc->text(), kPriceFormat));
    return shell::RecordWindow::eventFilter(watched, event);
}

void CodePriceWindow::clearFields() {
    Txtcod->clear();
    Txtlib->clear();
    txtttc->setText("0");
}

void CodePriceWindow::showRow(const db::Record& row) {
    Txtcod->setText(row.text(config_.codeField));
    Txtlib->setText(row.text(config_.labelField));
    if (keepsPrice_ && !row.value(config_.priceField).isNull())
        txtttc->setText(text::format(row.value(config_.priceField), "General Number"));
}

db::Record CodePriceWindow::rowToWrite() {
    db::Record r;
    r.set(config_.codeField, Txtcod->text());
    r.set(config_.labelField, Txtlib->text());
    if (keepsPrice_) {
        const std::optional<double> price = text::parseNumber(txtttc->text());
        if (!price) throw db::typeMismatch();
        r.set(config_.priceField, *price);
    }
    return r;
}

bool CodePriceWindow::checkFields() {
    if (Txtcod->text().isEmpty()) {
        refuse(ui::msg::kCodeObligatoire, Txtcod);
        return false;
    }
    if (Txtlib->text().isEmpty()) {
        refuse(ui::msg::kLibelleObligatoire, Txtlib);
        return false;
    }
    return true;
}

QWidget* CodePriceWindow::firstEditBox(bool creating) const {
    return creating ? Txtcod : Txtlib;
}

void CodePriceWindow::enterBrowse() {
    DBGrid1->setVisible(listGrid() == DBGrid1);
    DBGrid2->setVisible(listGrid() == DBGrid2);
}

void CodePriceWindow::beforeModifyFromGrid(ui::BoundGrid* grid) {
    Frame5->hide();
    grid->hide();
}

void CodePriceWindow::afterSave(bool) {
    // Without a price field there is no price to push: the question is not asked.
    if (!keepsPrice_) return;
    if (!ctx_.messages.ask(config_.pushQuestion)) return;
    const double price = text::parseNumber(txtttc->text()).value_or(0);
    int count = 0;
    {
        ui::BusyCursor busy;
        count = pushCodePrice(db_, config_.articleColumn, Txtcod->text(), price);
    }
    txtttc->setText(text::format(price, "#####0.00"));
    if (count == 0) return;
    ui::restoreNormalCursor();
    ctx_.messages.inform("Obligatoire : Faire une mise à jour des produits à partir des articles");
}

QString CodePriceWindow::listViewOrder() {
    return listGrid() && listGrid()->queryModel() ? listGrid()->queryModel()->sortField()
                                                  : QString();
}

ui::ListPrintLayout CodePriceWindow::listPrintLayout() const {
    ui::ListPrintLayout layout;
    layout.title = config_.printTitle;
    layout.fontAfterHeader = 7;
    layout.pageLimit = ui::kRowsOf72;
    const CodePriceConfig c = config_;
    const bool price = keepsPrice_;
    layout.printRow = [c, price](print::Printer& p, const db::Record& row, double y) {
        p.printAt(0, y, row.text(c.codeField));
        p.printAt(3000, y, row.text(c.labelField).trimmed());
        if (price) p.printAt(2000, y, text::format(row.value(c.priceField), "### ##0.00"));
    };
    return layout;
}

T_parlpp::T_parlpp(shell::AppContext& ctx, QWidget* parent)
    : CodePriceWindow(ctx,
                      {"T_parlpp",
                       "Les Codes LPP",
                       "strlpp",
                       "lpp_code",
                       "lpp_lib",
                       "lpp_ttc",
                       7,
                       80,
                       {{"lpp_code", "LPP", 1545},
                        {"lpp_tips", "TIPS", 1995},
                        {"lpp_lib", "Libellé", 6495},
                        {"lpp_ttc", "P.TTC", 1545, "General Number"}},
                       {{"lpp_code", "LPP", 2505}, {"lpp_lib", "Libellé", 7995}},
                       false,
                       true,
                       "art_lpp",
                       "Voulez vous mettre à jour les ARTICLES PV/RESP ? ",
                       "LISTE DES LPP",
                       [](const QString& inst) { return inst != QLatin1String("KD"); },
                       "RELATIONS TIPS ET LPP"},
                      parent) {}

T_partips::T_partips(shell::AppContext& ctx, QWidget* parent)
    : CodePriceWindow(ctx,
                      {"T_partips",
                       "Les Codes TIPS",
                       "strpartips",
                       "cod_tips",
                       "lib_tips",
                       "ttc_tips",
                       21,
                       120,
                       {{"cod_tips", "TIPS", 2505},
                        {"lib_tips", "Libellé", 7995},
                        {"ttc_tips", "", 1545, "General Number"}},
                       {{"cod_tips", "TIPS", 2505}, {"lib_tips", "Libellé", 7995}},
                       true,
                       false,
                       "art_tip",
                       "Voulez vous mettre à jour les fiches? ",
                       "LISTE DES TIPS",
                       [](const QString& inst) {
                           return inst == QLatin1String("KB") || inst == QLatin1String("KA") ||
                                  inst == QLatin1String("KL");
                       }},
                      parent) {}

}  // namespace borvex::reference
