/*
 * Integrates a received tripro file into strproduit. integrateUnits first refuses an invalid note
 * date or unknown supplier, then fits every row (fitReceivedRow) before writing. Inside one
 * transaction it reserves a block of immatriculations, checks supplier serials, then for each row
 * with a known article inserts a unit, journals its creation and folds its price into that
 * article's ArticleState. Article stock and average are written once per article after the loop,
 * and only then is the transaction committed. The remaining functions preset and check the header
 * boxes and word the unknown-reference message.
 */
#include "exchange/integration.h"

#include <QHash>
#include <map>

#include "data/unit_movements.h"
#include "exchange/integration_rows.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/decimal_text.h"
#include "stock/immat_numbering.h"
#include "stock/stock_entry.h"
#include "stock/stock_entry_screen.h"

namespace borvex::exchange {

namespace {

// These installation codes get ind_ste, fam_dep and num_conf appended both to the column list and
// to each inserted row.
bool copiesInstallationFields(const QString& inst) {
    return inst == QLatin1String("KD") || inst == QLatin1String("KJ") ||
           inst == QLatin1String("KB") || inst == QLatin1String("KF");
}

// Null becomes a non-null empty QString.
QString textOf(const QVariant& v) {
    return v.isNull() ? QString("") : v.toString();
}

double numberOr0(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// An article as the run keeps it between its units: read once, written once at the end.
struct ArticleState {
    qint64 rowid = 0;
    db::Record row;  // the columns the units copy
    // stock and average start as the article's art_stk and art_pam and carry each unit's update to
    // the next; receipt holds the latest, written after the loop.
    QVariant stock, average;
    std::optional<stock::ArticleReceipt> receipt;
};

// One more unit at `price`: the average is kept when the new stock or value is nil; stock and
// average are kept to two decimals, as each unit's save would have stored them.
void receive(ArticleState& a, double price) {
    const double n = a.stock.isNull() ? 1.0 : a.stock.toDouble() + 1.0;
    double m = numberOr0(a.average);
    // Example: stock 4, average 10, price 15 gives n = 5, t = 4×10 + 15 = 55, m = 11; a null stock
    // counts as 0, so the first unit gives n = 1.
    const double t = (n - 1) * m + price;
    if (n != 0 && t != 0) m = t / n;
    a.receipt = stock::ArticleReceipt{text::roundTo(n, 2), price, text::roundTo(m, 2)};
    // Feeding back the rounded values makes the next unit start from what would have been stored.
    a.stock = a.receipt->stock;
    a.average = *a.receipt->average;
}

// The received columns a unit copies, by their position in the rows: the rows of one read share
// their names, so the positions are found once per read instead of once per value.
enum Received {
    kLot,
    kIno,
    kPee,
    kReg,
    kPie,
    kNumSte,
    kDatSte,
    kDatPer,
    kProVte,
    kProAnn,
    kNofArt,
    kProMon,
    kImmArt,
    kFabCon,
    kFabCau,
    kIndSte,
    kFamDep,
    kNumConf,
    kReceived
};

// Maps each Received column to its position by case-insensitive name, then reads values by
// position from the current row; a column the row lacks reads as a null QVariant. row_ points at
// the caller's record, so it must outlive the reads that follow read().
class ReceivedRow {
public:
    void read(const db::Record& row) {
        static const char* const names[kReceived] = {
            "lot_art", "ino_cer", "pee_cer", "reg_art", "pie_art", "num_ste",
            "dat_ste", "dat_per", "pro_vte", "pro_ann", "nof_art", "pro_mon",
            "imm_art", "fab_con", "fab_cau", "ind_ste", "fam_dep", "num_conf"};
        // Positions are rebuilt only when a row's name list differs from the previous one.
        if (row.names() != names_) {
            names_ = row.names();
            for (int c = 0; c < kReceived; ++c) {
                at_[c] = -1;
                // When a name repeats, the first matching position is kept.
                for (int i = 0; i < names_.size() && at_[c] < 0; ++i)
                    if (names_[i].compare(QLatin1String(names[c]), Qt::CaseInsensitive) == 0)
                        at_[c] = i;
            }
        }
        row_ = &row;
    }
    QVariant operator[](Received c) const { return at_[c] >= 0 ? row_->value(at_[c]) : QVariant(); }
    QString text(Received c) const { return textOf((*this)[c]); }

private:
    QStringList names_;
    int at_[kReceived] = {};
    const db::Record* row_ = nullptr;
};

// The order is the order of values built in integrateUnits: 49 base columns, 52 with the
// installation ones; inserting by position depends on it.
const QStringList& unitColumns(bool installationFields) {
    static const QStringList base{
        "imm_art", "lot_art", "ino_cer", "pee_cer", "reg_art", "pie_art", "num_ste",
        "dat_ste", "dat_per", "pro_pac", "pro_ann", "nof_art", "pro_mon", "dat_cre",
        "mot_pas", "fou_imm", "fou_ref", "ref_art", "pro_li1", "pro_tip", "pro_lpp",
        "pro_nho", "pro_typ", "pro_vte", "pro_tar", "num_cde", "dat_cde", "tri_cde",
        "fou_cde", "num_liv", "dat_liv", "tri_liv", "dat_dlv", "tri_dlv", "num_dep",
        "clt_dep", "nom_dep", "nbl_dep", "tes_vte", "num_vte", "dat_vte", "tri_vte",
        "clt_vte", "ref_vte", "reg_pat", "reg_clt", "reg_dat", "fab_con", "fab_cau"};
    static const QStringList withInstallation =
        base + QStringList{"ind_ste", "fam_dep", "num_conf"};
    return installationFields ? withInstallation : base;
}

}  // namespace

QString productCountText(int rows) {
    return QString::number(rows) + QStringLiteral(" produits à intégrer");
}

IntegrationHeader presetHeader(const db::Record& firstRow, const QString& cod_inst,
                               const IntegrationHeader& current) {
    IntegrationHeader h = current;
    if (!firstRow.value("num_vte").isNull()) h.txtnumvte = firstRow.value("num_vte").toString();
    if (!firstRow.value("dat_vte").isNull()) h.Mskdatvte = firstRow.value("dat_vte").toString();
    h.Txtnumcde = QString("");
    h.Mskdatcde = stock::kEmptyDate;
    h.txtfournis = cod_inst == QLatin1String("KF") || cod_inst == QLatin1String("KJ")
                       ? QStringLiteral("000100")
                   : cod_inst == QLatin1String("KD") ? QStringLiteral("000017")
                                                     : QString("");
    return h;
}

namespace {

bool notAfter(const QString& date, const QString& noteDate) {
    return text::isValidDate(date) && text::toSortKey(date) <= text::toSortKey(noteDate);
}

}  // namespace

std::optional<stock::Refusal> checkPlannedAgainstNote(const QString& planned,
                                                      const QString& noteDate) {
    if (notAfter(planned, noteDate)) return std::nullopt;
    return stock::Refusal{kInvalidDate, QStringLiteral("mskdatdlv")};
}

std::optional<stock::Refusal> checkOrderAgainstNote(const QString& order, const QString& noteDate) {
    // The empty mask is accepted without a date check; any other text must be a valid date not
    // after the note date.
    if (order == stock::kEmptyDate || notAfter(order, noteDate)) return std::nullopt;
    return stock::Refusal{kInvalidDate, QStringLiteral("Mskdatcde")};
}

QString unknownReferenceMessage(const QString& key, const QString& senderImmatriculation) {
    return QStringLiteral("Référence FOURNISSEUR inconnue ") + key +
           QStringLiteral(" impossible de créer : ") + senderImmatriculation;
}

IntegrationResult integrateUnits(db::Database& db, const QVector<db::Record>& rows,
                                 const IntegrationHeader& header, const IntegrationContext& ctx) {
    IntegrationResult result;
    // A note date that is invalid or yields no prefix refuses on Mskdatvte before anything else is
    // read.
    const auto prefix = text::isValidDate(header.Mskdatvte)
                            ? stock::immatPrefix(header.Mskdatvte, ctx.rep_don)
                            : std::nullopt;
    if (!prefix) {
        result.refusal = stock::Refusal{kInvalidDate, QStringLiteral("Mskdatvte")};
        return result;
    }
    const QString supplier = text::padCode(header.txtfournis.trimmed(), 6);
    // An empty supplier code is refused as unknown without a look-up.
    const auto name = supplier.isEmpty() ? std::nullopt : stock::supplierName(db, supplier);
    if (!name) {
        result.refusal = stock::Refusal{kUnknownSupplier, QStringLiteral("txtfournis")};
        return result;
    }
    result.supplierName = *name;
    const QString note = text::padCode(header.txtnumvte.trimmed(), 6);

    // The file is input: every row as a window would have written it, or nothing at all.
    QVector<db::Record> fitted = rows;
    for (qsizetype i = 0; i < fitted.size(); ++i) {
        // Rows are numbered from 1 in the message, and the first refused row stops the whole file.
        const QString refusal = fitReceivedRow(fitted[i], int(i + 1));
        if (!refusal.isEmpty()) {
            result.refusal = stock::Refusal{refusal};
            return result;
        }
    }

    stock::ArchivedUnits archive(db, stock::archivePath(ctx.archiveFolder));
    db::Transaction transaction(db);
    // Row i gets number block.first + i, including rows later skipped for an unknown reference,
    // which leaves the gaps.
    const stock::NumberBlock block = stock::nextImmatriculations(db, transaction, archive, *prefix);
    // A file longer than the numbers left would run into the next month: refused whole.
    if (block.available <= 0 || fitted.size() > block.available) {
        result.refusal = stock::Refusal{stock::kMonthFullMessage};
        return result;
    }
    // Read under the write lock: no other workstation can give the serial meanwhile.
    if (const QString refusal = checkReceivedSerials(db, fitted, supplier); !refusal.isEmpty()) {
        result.refusal = stock::Refusal{refusal};
        return result;
    }

    const bool installationFields = copiesInstallationFields(ctx.cod_inst);
    const QStringList& columns = unitColumns(installationFields);
    db::Statement insertUnit = db.prepareInsert(QStringLiteral("strproduit"), columns);
    // When several articles share an art_rfou, the lowest rowid wins; positions 1–6 are copied
    // into the unit, 7 or 8 gives the price, 9 the tariff, 10 and 11 start the ArticleState.
    db::Statement findArticle = db.prepare(
        QStringLiteral("SELECT rowid, art_ref, art_li1, art_tip, art_lpp, art_nho, art_typ, "
                       "art_pv1, art_ttc, art_tar, art_stk, art_pam FROM strarticle "
                       "WHERE art_rfou = ? ORDER BY rowid LIMIT 1"));
    data::MovementJournal journal(db);
    const data::MovementPlace place{data::kEntryMovement, QStringLiteral("strproduit"),
                                    header.Mskdatvte.right(4), note, QString("")};
    QVector<int> movedIndexes;
    QStringList movedNames;
    // Keeps only the journalled columns this column list holds, with their positions in row, so
    // each journal record is taken from row without name look-ups.
    for (const QString& c : data::movedUnitColumns())
        if (columns.indexOf(c) >= 0) {
            movedIndexes << int(columns.indexOf(c));
            movedNames << c;
        }

    // A non-null empty text for the columns a new unit leaves blank.
    const QString empty("");
    const QString today = text::todaySortKey();
    // Nine values in the order num_cde … tri_dlv of unitColumns; each tri_ value is its date's
    // sort key.
    const QVariantList headerValues{header.Txtnumcde,
                                    header.Mskdatcde,
                                    text::toSortKey(header.Mskdatcde),
                                    supplier,
                                    note,
                                    header.Mskdatvte,
                                    text::toSortKey(header.Mskdatvte),
                                    header.mskdatdlv,
                                    text::toSortKey(header.mskdatdlv)};

    // Articles by look-up key (one read per key) and by row (one state per article, however
    // its keys are written).
    QHash<QString, qint64> articleOfKey;
    std::map<qint64, ArticleState> articles;
    QVariantList row, moved;
    row.reserve(columns.size());
    ReceivedRow in;
    for (qsizetype i = 0; i < fitted.size(); ++i) {
        const db::Record& received = fitted[i];
        in.read(received);
        const QString imm = stock::immatriculationText(block.first + i);
        const QString key = articleKeyOf(received);
        // An empty key names no article (it would match every article without a reference).
        auto known = key.isEmpty() ? articleOfKey.end() : articleOfKey.find(key);
        if (!key.isEmpty() && known == articleOfKey.end()) {
            const QVector<db::Record> found = findArticle.select({key});
            const qint64 rowid = found.isEmpty() ? 0 : found.first().value(0).toLongLong();
            // An article reached through two different keys keeps the state made on the first, so
            // its units accumulate in one place.
            if (rowid && !articles.count(rowid))
                articles[rowid] = ArticleState{rowid, found.first(), found.first().value(10),
                                               found.first().value(11), std::nullopt};
            known = articleOfKey.insert(key, rowid);
        }
        // end() is left only for an empty key; 0 marks a key looked up without result.
        if (known == articleOfKey.end() || *known == 0) {
            result.unknownReferences << unknownReferenceMessage(key, in.text(kImmArt));
            continue;
        }
        ArticleState& article = articles[*known];
        const db::Record& a = article.row;
        // Tariff "H" takes art_pv1 as the unit's pro_vte, any other value art_ttc.
        const QVariant tariff = a.value(9);
        // Where the unit's fou_imm and fou_ref come from: the rule the article's key follows.
        const SupplierColumns taken = supplierColumnsOf(received);
        row.clear();
        row << imm << in[kLot] << in[kIno] << in[kPee] << in[kReg] << in[kPie] << in[kNumSte]
            << in[kDatSte] << in[kDatPer] << in[kProVte] << in[kProAnn] << in[kNofArt]
            << in[kProMon] << today << textOf(ctx.cod_ope) << received.value(taken.serial)
            << received.value(taken.reference) << a.value(1) << a.value(2) << a.value(3)
            << a.value(4) << a.value(5) << a.value(6)
            << (tariff.toString() == QLatin1String("H") ? a.value(7) : a.value(8)) << tariff;
        row += headerValues;
        // num_dep "001", tes_vte "N", and the sale and regulation columns empty, up to fab_con and
        // fab_cau.
        row << QStringLiteral("001") << empty << empty << empty << QStringLiteral("N") << empty
            << empty << empty << empty << empty << empty << empty << empty << in[kFabCon]
            << in[kFabCau];
        // Appended last, in the order withInstallation lists them.
        if (installationFields) row << in[kIndSte] << in[kFamDep] << in[kNumConf];
        insertUnit.exec(row);
        result.created << imm;

        moved.clear();
        // Values in movedNames order, as the journal record pairs them.
        for (int c : movedIndexes) moved << row[c];
        journal.recordCreation(in.text(kProAnn), imm, db::Record(movedNames, moved), place);
        // The sender's pro_vte, stored in the unit's pro_pac position, is the price averaged into
        // the article; null counts as 0.
        receive(article, numberOr0(in[kProVte]));
    }
    for (const auto& [rowid, article] : articles)
        if (article.receipt) stock::recordArticleReceipt(db, rowid, *article.receipt);
    // Only here is the transaction committed; every earlier return leaves it uncommitted.
    transaction.commit();
    return result;
}

}  // namespace borvex::exchange
