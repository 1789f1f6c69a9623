#pragma once
// "Les Articles ": the article record window. A thin view over articles.h: each handler reads
// the boxes into an ArticleScreen, calls the article code, and shows the screen again.
//
// It follows the record window skeleton (navigation, Nouvel Article, Modifier, Supprimer, the
// edit flags state.art) with its own save, cancel step and deletion rule, and blocks shown by
// the article's stock genre instead of a list. Browsing runs in table order after loading and
// in reference order after the cancel step, so that a save shows the saved article.

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <array>
#include <optional>

#include "articles/articles.h"
#include "shell/record_window.h"

namespace borvex::articles {

class T_artges : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit T_artges(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_artges() override;

    const ArticleScreen& screen() const { return screen_; }

public slots:
    void validate() override;  // cmdvalide_Click
    void cancel() override;    // cmdannule_Click
    void remove() override;    // CmdSupprime_Click
    void listView() override;  // Cmdvisu_Click: the article listing

protected:
    void clearFields() override;
    void showRow(const db::Record& row) override;
    db::Record rowToWrite() override;
    QStringList typedKey() const override;
    QWidget* keyBox(int) const override;
    QWidget* firstEditBox(bool creating) const override;
    void enterEdit(bool creating) override;
    bool visuShown(Mode) const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Binding {
        QLineEdit* box;
        QString ArticleFields::*field;
    };
    struct LabelBinding {
        QLabel* label;
        QString ArticleScreen::*text;
    };

    void setUp();
    void build();
    void buildIdentification();
    void buildRegulatory(QWidget* parent);
    void buildCommercial(QWidget* parent);
    void buildGrids();
    void buildMultiLpp();
    void connectHandlers();
    void afterLoad();

    // The screen and the controls.
    void readScreen();
    void paintBoxes();
    void paintBlocks();
    void paint() {
        paintBoxes();
        paintBlocks();
    }
    bool editing() const { return mode() == Mode::Create || mode() == Mode::Modify; }
    bool creating() const { return mode() == Mode::Create; }
    // A focus check sends the focus on to `to`, unless the user went to a button.
    void moveOnTo(QWidget* to);
    void onFocusIn(QWidget* box);

    // Record cycle.
    void cancelStep();
    void completeRange();  // Cmdsuitart "&Compl. Gamme"
    void showReference(const QString& reference);
    bool leaveReference();
    void listByReference();  // Cmdref
    void searchByDesignation();
    bool leaveDesignation();
    void similarContinue();  // Cmdsuits
    void similarAbandon();   // Cmdabans
    void chooseFromList(int row);
    void chooseMatch(int row);

    // Field handlers.
    bool leaveWith(const std::function<QString()>& rule);
    void showPicker(ui::BoundGrid* grid, QSqlDatabase db, const ArticleQuery& query);
    void hidePickers();
    void openSuppliers();
    void pickSupplier(int row);
    bool leaveSupplier();
    void openFamilies();
    void openSubFamilies();
    void pickFamily(int row);
    bool leaveFamilyBox();
    bool leaveSubFamilyBox();
    bool leaveVat();
    void choosePriceOption(PriceBasis basis);
    bool leavePrice();
    void openAccounts(AccountKind kind);
    void pickAccount(int row);
    bool leaveAccount(AccountKind kind);
    void chooseCategoryOption(Category category);
    void openTips();
    void pickTips(int row);
    bool leaveTips();
    void openLpp();
    void pickLpp(int row);
    bool leaveLpp();
    void offerEan();

    // Several LPP codes (Frame8).
    void openMultiLppFrame();
    void pickMultiLpp(int row);
    bool leaveMultiLppBox(int index);
    void endMultiLpp();
    std::array<QString, 3> multiLppCodes() const;

    // Stock views and hand-overs.
    void showUnits();
    void openUnit(int row);
    void showMovements();
    void openSupplierWindow();

    ArticleInstallation inst_;
    ArticleScreen screen_;
    db::Database compta_;
    std::optional<db::Database> gencode_;
    QString openedRef_;                        // the article a modification opened
    std::optional<MultiLpp> pendingMultiLpp_;  // codes of a new article, stored with it
    QString typ_fam_;                          // the family list DBGrid4 shows: "A", "W" or "S"
    AccountKind typ_cpt_ = AccountKind::Sales;
    std::unique_ptr<ui::RecordStore> supplierKeys_, familyKeys_, accountKeys_, tipsKeys_, lppKeys_;

    std::vector<Binding> boxes_;
    std::vector<LabelBinding> labels_;

    // Frame1: identification.
    QPushButton* Cmdref = nullptr;
    QPushButton* Cmdli1 = nullptr;
    QLineEdit* Txtref = nullptr;
    QLineEdit* Txtli1 = nullptr;
    QLineEdit* Txtli2 = nullptr;
    QLineEdit* txtli3 = nullptr;
    QLineEdit* Txtrfou = nullptr;
    QLabel* LabelType = nullptr;
    QLineEdit* Txtop1 = nullptr;
    QLineEdit* Txtop2 = nullptr;
    QLineEdit* Txtop3 = nullptr;
    QLabel* Label33 = nullptr;
    QGroupBox* Frame15 = nullptr;
    QLabel *Label19 = nullptr, *Label22 = nullptr, *Label24 = nullptr, *Label28 = nullptr,
           *Label29 = nullptr;
    QLineEdit* Txtmin = nullptr;
    QLineEdit* Txtaig = nullptr;
    QLineEdit* txttar = nullptr;

    // Frame6: regulatory.
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QLineEdit* Txttyp = nullptr;
    QLineEdit* Txthom = nullptr;
    QLineEdit* Txtste = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QPushButton* cmdtips = nullptr;
    QLineEdit* Txttip = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdlpp = nullptr;
    QLineEdit* txtlpp = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txtnho = nullptr;

    // Frame12: commercial.
    QGroupBox* Frame12 = nullptr;
    QPushButton* Cmdfou = nullptr;
    QLineEdit* Txtfou = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* Cmdfam = nullptr;
    QLineEdit* Txtfam = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* cmdsfam = nullptr;
    QLineEdit* txtsfam = nullptr;
    QLabel* Label43 = nullptr;
    QLineEdit* Txtrem = nullptr;
    QLineEdit* Txtcrp = nullptr;
    QLineEdit* Txtori = nullptr;
    QLabel* Label36 = nullptr;
    std::array<QRadioButton*, 2> Option7{};
    QLineEdit* Txtpv1 = nullptr;
    QLineEdit* Txtttc = nullptr;
    QLineEdit* Txttva = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Txtres = nullptr;
    QPushButton* Cmdvte = nullptr;
    QPushButton* Cmdexp = nullptr;
    QPushButton* Cmdach = nullptr;
    QPushButton* Cmdstk = nullptr;
    QLineEdit* Txtcpt = nullptr;
    QLineEdit* Txtcpte = nullptr;
    QLineEdit* Txtcpta = nullptr;
    QLineEdit* Txtcpts = nullptr;

    // Frame5 (the skeleton's list band is renamed): piece numbers and EAN code.
    QGroupBox* FramePieces = nullptr;
    QLineEdit* txtgpie = nullptr;
    QLabel* Label38 = nullptr;
    QLineEdit* txtart_ean = nullptr;
    // Frame3: the memo of a text article.
    QGroupBox* Frame3 = nullptr;
    QPlainTextEdit* Txtmemo = nullptr;
    // Frame4: other windows.
    QGroupBox* Frame4 = nullptr;
    QPushButton* Cmdvisstk = nullptr;
    QPushButton* Cmdvismvt = nullptr;
    QPushButton* Cmdgesfou = nullptr;
    QPushButton* Cmdsuitart = nullptr;
    // Frame2: similar designations.
    QGroupBox* Frame2 = nullptr;
    QPushButton* Cmdsuits = nullptr;
    QPushButton* Cmdabans = nullptr;

    // Grids: the article lists above the blocks, the pick lists beside them.
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid10 = nullptr;
    ui::BoundGrid* DBGrid5 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
    ui::BoundGrid* DBGrid2b = nullptr;
    ui::BoundGrid* DBGrid3 = nullptr;
    ui::BoundGrid* DBGrid4 = nullptr;
    ui::BoundGrid* DBGrid6 = nullptr;
    ui::BoundGrid* DBGrid7 = nullptr;
    ui::BoundGrid* DBGrid8 = nullptr;
    QLabel* Label37 = nullptr;
    QVBoxLayout* pickers_ = nullptr;

    // Frame8: several LPP codes, over the whole window.
    QGroupBox* Frame8 = nullptr;
    ui::BoundGrid* DBGrid9 = nullptr;
    std::array<QLineEdit*, 3> txtlppN{};
    std::array<QLabel*, 3> lbllppN{};
    QPushButton* cmdfinlpp = nullptr;
};

}  // namespace borvex::articles
