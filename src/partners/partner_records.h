#pragma once
// What the client window (t_cltges) and the supplier window (T_fouges) do alike on their table:
// the proposed code of a new record, the look-up of a typed code, the searches of the list
// view, the row shown again after a save, a cancellation or a deletion, and the deletion.
// Plain data code on borvex.mdb; no widgets. Every typed value travels as a bound parameter,
// so quotes in codes and names are ordinary characters.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/db/database.h"
#include "platform/ui/record_store.h"

namespace borvex::partners {

enum class Partner { Client, Supplier };

// Table and columns of a kind of partner: strclient (clt_cod, clt_nom) or strfournis
// (fou_cod, fou_nom).
struct PartnerTable {
    QString table;
    QString code;
    QString name;
};
const PartnerTable& partnerTable(Partner kind);

// The table and its key, for RecordStore: the saves, and the grids written in place (the
// supplier list, the supplier window's client picker, the listing grids), which refuse an
// empty or duplicate code through RecordStore::checkCell.
ui::RecordSpec partnerSpec(Partner kind);

inline constexpr int kCodeWidth = 6;
// The code box holding this text puts the window in name-search mode: leaving the name box
// then lists the names that begin with it, and several checks on leaving do nothing.
inline const QString kNameSearchCode = QStringLiteral("000000");
inline bool isNameSearchMode(const QString& codeBox) {
    return codeBox == kNameSearchCode;
}

// A code or a name of blanks only is no code or name.
inline bool isBlank(const QString& box) {
    return box.trimmed().isEmpty();
}

// An entry box of a record window: its objectName, the column it shows, its maximum length
// (0: none), the member of the window's fields, and the installation rule that stores it
// (nullptr: every installation).
template <class Fields, class Rules>
struct FieldBox {
    const char* box;
    const char* column;
    int maxLength;
    QString Fields::*member;
    bool Rules::*rule;
    bool appliesTo(const Rules& rules) const { return !rule || rules.*rule; }
};

// What an entry box writes: its text, "" (never Null) when it is empty.
inline QString boxText(const QString& box) {
    return box.isNull() ? QString("") : box;
}

// A code as it is written: "12" -> "000012"; a text that is not a number stays as typed.
QString storedCode(const QString& typed);

// The code CmdAjout proposes: the highest numeric code plus one, six digits ("000001" when the
// table holds no numeric code). Codes that are not numbers are passed over; the proposal is
// never a code that exists (past "999999" the lowest free code is taken; "" when all are
// taken). Runs on the code index.
QString proposeCode(db::Database& db, Partner kind);

// The check of the code box on leaving it during a creation (Txtcod_LostFocus): the code as
// written and whether a record has it. When it exists the window says "Ce code existe déjà",
// takes the code as its return code and goes back to browsing (which shows that record);
// otherwise the client window copies the code into Txtcpt and txtccmx.
struct NewCodeCheck {
    QString code;
    bool exists = false;
};
NewCodeCheck checkNewCode(db::Database& db, Partner kind, const QString& typed);

// The row shown on returning to browsing (cmdannule_Click and every save and deletion): the
// first record, in code order, whose code is at least the return code; nullopt when there is
// none, and the window then shows its last record. Runs on the code index.
struct RowPosition {
    qint64 rowid = -1;
    QString code;
};
std::optional<RowPosition> returnPosition(db::Database& db, Partner kind,
                                          const QString& returnCode);

// The row of a code picked in the list view (DBGrid1_DblClick): the first with that code.
std::optional<RowPosition> findCode(db::Database& db, Partner kind, const QString& code);

// The list view's query (DBGrid1): all records by code (cmdreccod) or the records whose name
// begins with the trimmed name box, by name (Txtnom_LostFocus in name-search mode; an empty
// box lists every record that has a name). A header click sorts the same records by the
// clicked column alone: sql(column). Rows carry their rowid.
class PartnerSearch {
public:
    static PartnerSearch byCode(Partner kind);
    static PartnerSearch byName(Partner kind, const QString& nameBox);

    // `columns` after the rowid ("*" when empty). `orderBy`: one of `columns` (the code or the
    // name when `columns` is empty); anything else keeps the search's own order.
    QString sql(const QStringList& columns = {}, const QString& orderBy = {}) const;
    const QVariantList& params() const { return params_; }
    QVector<db::Record> rows(db::Database& db, const QStringList& columns = {},
                             const QString& orderBy = {}) const;

private:
    Partner kind_ = Partner::Client;
    QString where_;
    QVariantList params_;
    QString order_;
};

// Deletes the record of a code (the first one, in table order); false when there is none.
// Nothing that refers to the code is looked at, as deletion has always done.
bool removePartner(db::Database& db, Partner kind, const QString& code);

// Where a refused entry sends the focus: the objectName of the control.
struct Refusal {
    QString message;
    QString focus;
};

// What the windows' edit band was opened for.
enum class EditMode {
    Create,  // CmdAjout
    Modify,  // CmdModifier
    Browse,  // neither: T_fouges's client picker shows the edit band while browsing
};

// The end of a Valider after its field checks.
struct SaveResult {
    ui::SaveOutcome outcome = ui::SaveOutcome::Updated;
    bool written = false;
    QString message;     // "" for a save, or a refusal the window does not show
    QString returnCode;  // where the window goes back to browsing
};

// The messages of these windows.
namespace msg {
inline const QString kClientObligatoire = QStringLiteral(" N° Client obligatoire");
inline const QString kFournisseurObligatoire = QStringLiteral(" N° Fournisseur obligatoire");
inline const QString kNomObligatoire = QStringLiteral(" Nom obligatoire");
inline const QString kModeReglementObligatoire = QStringLiteral("Mode règlement obligatoire");
inline const QString kCompteIncorrect = QStringLiteral("N° Compte incorrect");
inline const QString kCodeInvalide = QStringLiteral("code invalide");
inline const QString kCodeRemiseIncorrect = QStringLiteral("Code remise incorrect");
inline const QString kModeReglementInconnu = QStringLiteral("Mode de règlement inconnu");
using ui::msg::kCodeExiste;
using ui::msg::kCodeInexistant;
using ui::msg::kSupprimer;
}  // namespace msg

namespace detail {
// RecordStore::save with the windows' rules: the existence check is made on the code as it is
// written; a modification (and the browse-mode save) works on `returnCode`'s record and is
// refused when the code box was moved onto another record. `existsReturnsTyped`: after "Ce code
// existe déjà" in a creation the window shows the typed code (clients) or the record shown
// before (suppliers).
SaveResult savePartner(db::Database& db, Partner kind, EditMode mode, const QString& returnCode,
                       const db::Record& row, bool existsReturnsTyped);
}  // namespace detail

}  // namespace borvex::partners
