// Random sequences of the sales road's writes (stock entries, slips, delivery notes, invoices
// with notes integrated, credit notes, consignment slips, line and document deletions, valid and
// not) with the traceability invariant checked after every operation:
//  - every unit's state, depot and document columns agree with its movements replayed in order,
//    and the line of its latest movement names it;
//  - art_stk equals the count of the article's units in stock;
//  - no line number twice, no document number twice, no lines without their placeholder.
// A few fixed seeds run in CI; BORVEX_SEQUENCE_SEEDS=N runs N seeds (BORVEX_SEQUENCE_LENGTH the
// operations of each, BORVEX_SEQUENCE_FIRST_SEED the first seed).

#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <iostream>
#include <random>

#include "data/unit_movements.h"
#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/note_integration.h"
#include "sales/numbering.h"
#include "slips_fixture.h"
#include "stock/stock_entry.h"

namespace borvex::sales {
namespace {

const QStringList kClients{"000123", "000456"};
const QStringList kDepots{"001", "123", "456"};
// deleteLine maps strlivl to deliveries, strfacl to invoices and strcsgl to consignments, and
// treats the slip line table separately.
const QStringList kLineTables{"strlivl", "strfacl", "strcsgl", "strbtrl"};

// Each Road owns one fresh dossier. It records the slips and documents that were created so that
// later steps can reuse them, and it checks the invariant against the database alone.
class Road {
public:
    // R1 starts at zero stock, which matches the count of zero units that checkStock compares it
    // with at the outset.
    explicit Road(unsigned seed) : rng_(seed), fixedToday_(QDate(2024, 6, 15)) {
        t_.db().exec("UPDATE strarticle SET art_stk = 0 WHERE art_ref = 'R1'");
        t_.db().exec("UPDATE strarticle SET art_typ = 'N', art_ste = 'N' WHERE art_ref = 'R1'");
        state_.rep_don = t_.dossier.dataFolder();
        state_.rep_uti = t_.dossier.dataFolder();
        state_.cod_inst = "KA";
        state_.mon_soc = "EUR";
        main_ = t_.dossier.open("borvex.mdb");
        // Stock entries name supplier 000017, so the supplier must exist before the first entry.
        t_.addRow("strfournis", {{"fou_cod", "000017"}, {"fou_nom", "IMPLANTS SA"}});
    }

    // One random operation; returns what it did, for the failure's trace.
    std::string step() {
        // Out of ten draws, deleteLine gets two cases, a credit of either kind gets one, and the
        // default splits one case evenly between deleteEmpty and renumberOrTransfer.
        switch (pick(10)) {
            case 0: return enterStock();
            case 1: return writeSlip();
            case 2: return sell(DocKind::Delivery);
            case 3: return sell(DocKind::Invoice);
            case 4: return sell(DocKind::Consignment);
            case 5: return sell(pick(2) ? DocKind::Credit : DocKind::ConsignmentCredit);
            case 6: return integrateNotes();
            case 7:
            case 8: return deleteLine();
            default: return pick(2) ? deleteEmpty() : renumberOrTransfer();
        }
    }

    // Every broken rule, one text each.
    QStringList broken() {
        QStringList out;
        checkUnits(out);
        checkStock(out);
        checkNumbers(out);
        return out;
    }

private:
    // n must be at least 1; pick(1) always returns 0.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T>
    const T& pickOf(const QList<T>& list) {
        // The list must not be empty.
        return list[pick(list.size())];
    }
    // Months run from 1 to 5 and days from 1 to 28, so every drawn date exists.
    QString date() { return QDate(2024, 1 + pick(5), 1 + pick(28)).toString("dd/MM/yyyy"); }

    // A unit: mostly one that may fit, sometimes any (the writers must refuse the rest).
    QString anyUnit() {
        const QVector<db::Record> units =
            t_.db().select("SELECT imm_art FROM strproduit ORDER BY rowid");
        // With no units at all, the returned code matches no unit, and any writer given it must
        // refuse it.
        if (units.isEmpty()) return "99999999";
        return units[pick(units.size())].text("imm_art");
    }
    QString unitWhere(const QString& condition, const QVariantList& params) {
        const QVector<db::Record> units = t_.db().select(
            "SELECT imm_art FROM strproduit WHERE " + condition + " ORDER BY rowid", params);
        // When nothing matches, or on one draw in five, any unit is used instead, so refusals are
        // exercised too.
        if (units.isEmpty() || pick(5) == 0) return anyUnit();
        return units[pick(units.size())].text("imm_art");
    }

    std::string enterStock() {
        stock::EntryInput in = stock::clearedEntry();
        // R1 must load for installation KA, because the result is dereferenced unchecked.
        in.article = *stock::loadEntryArticle(main_, "R1", "KA");
        // Three draws in four enter stock into depot 001, and the rest into 123.
        in.Txtdepstk = pick(4) ? "001" : "123";
        in.Txtnumpro = QString::number(1 + pick(3));
        in.Txtnlivstk = "BL" + QString::number(pick(100));
        in.Mskdlivstk = "10/05/2024";
        in.Mskdlvstk = "09/05/2024";
        in.Txtfoustk = "000017";
        in.Txtpacstk = "20,00";
        in.txtlotartstk = "LOT-\"A'é";
        const stock::EntryResult r =
            stock::createUnits(main_, in, stock::entryContext(state_, QDate(2024, 6, 15)));
        return "stock entry " + in.Txtnumpro.toStdString() + (r.ok() ? "" : " refused");
    }

    std::string writeSlip() {
        const QString client = pickOf(kClients);
        const QString source = pickOf(kDepots);
        SlipHeader h = t_.header(client, source, date());
        DocumentKey key;
        // Half the time an existing slip gets another line, provided one exists.
        if (pick(2) && !slips_.isEmpty()) {
            key = pickOf(slips_);
        } else {
            const SlipSaved saved = createSlip(t_.store, h);
            if (!saved.ok()) return "slip refused: " + saved.refusal.toStdString();
            key = saved.key;
            slips_.append(key);
        }
        const std::optional<db::Record> header = slipHeaderRowOf(t_.db(), key);
        // The unit is chosen from the slip's departure depot, as recorded in its stored header
        // rather than the generated one.
        const QString from = header->text("fac_depd");
        const QString imm = unitWhere("tes_vte = 'N' AND num_dep = ?", {from});
        SlipLineEntry e;
        e.ref = "R1";
        e.unit = unitKeyOf(imm);
        // A refused write is acceptable; only the invariant decides whether the test passes.
        const SlipLinesWritten w = writeSlipLines(t_.store, key, e, t_.inst);
        return "slip " + key.number.toStdString() + " unit " + imm.toStdString() +
               (w.ok() ? "" : " refused");
    }

    DocumentKey document(DocKind kind) {
        // documents_ is indexed by the DocKind value, so each kind used must be below 5.
        QList<DocumentKey>& mine = documents_[int(kind)];
        if (!mine.isEmpty() && pick(2)) return pickOf(mine);
        const DocumentKey key = t_.create(kind, date(), pickOf(kClients));
        // An empty number means creation was refused, and such a key is not recorded.
        if (!key.number.isEmpty()) mine.append(key);
        return key;
    }

    std::string sell(DocKind kind) {
        const DocumentKey key = document(kind);
        if (key.number.isEmpty()) return "document refused";
        const std::optional<db::Record> header = headerRow(t_.db(), kind, key);
        const QString client = header->text("fac_clt");
        const QString imm =
            isCredit(kind) ? unitWhere("tes_vte = 'O' AND clt_vte = ?", {client})
                           : unitWhere("tes_vte = 'N'", {});
        TrackedLines l;
        l.price = *priceArticle(t_.db(), "R1", t_.pricing(client));
        // The consignment depot follows the client: 000123 gets 123, and any other client gets
        // 456.
        l.depots = allowedDepots(kind, "N", client == "000123" ? "123" : "456", "");
        l.returnDepot = pickOf(kDepots);
        const TrackedWritten w = writeTrackedLines(t_.store, kind, key, {unitKeyOf(imm)}, l);
        return typeDocOf(kind).toStdString() + " " + key.number.toStdString() + " unit " +
               imm.toStdString() + (w.ok() ? "" : " refused: " + w.refusal.toStdString());
    }

    std::string integrateNotes() {
        const DocKind kind = pick(2) ? DocKind::Invoice : DocKind::Consignment;
        const DocumentKey key = document(kind);
        if (key.number.isEmpty()) return "document refused";
        const QString client = headerRow(t_.db(), kind, key)->text("fac_clt");
        // Sometimes a note of any state: empty, invoiced or another client's.
        QVector<DocumentKey> notes = openDeliveryNotes(t_.db(), client);
        // On one draw in four, or when the client has no open notes, any recorded delivery note is
        // used, whatever its state.
        if (pick(4) == 0 || notes.isEmpty()) {
            const QList<DocumentKey>& all = documents_[int(DocKind::Delivery)];
            if (all.isEmpty()) return "no note";
            notes = {pickOf(all)};
        }
        int done = 0;
        for (const DocumentKey& note : notes)
            done += integrateDeliveryNote(t_.store, kind, key, note).ok();
        return "integrate " + std::to_string(done) + "/" + std::to_string(notes.size()) +
               " into " + typeDocOf(kind).toStdString() + " " + key.number.toStdString();
    }

    std::string deleteLine() {
        const QString table = pickOf(kLineTables);
        const QVector<db::Record> lines = t_.db().select(
            QStringLiteral("SELECT fac_aa, fac_no, fac_lg, fac_qte FROM %1 WHERE fac_lg <> '000' "
                           "ORDER BY rowid")
                .arg(table));
        if (lines.isEmpty()) return "no line in " + table.toStdString();
        const db::Record l = lines[pick(lines.size())];
        const DocumentKey key{l.text("fac_aa"), l.text("fac_no")};
        const QString line = l.text("fac_lg");
        QString refusal;
        if (table == kSlipLinesTable) {
            refusal = deleteSlipLine(t_.store, key, line, t_.inst).refusal;
        } else {
            DocKind kind = table == "strlivl"   ? DocKind::Delivery
                           : table == "strfacl" ? DocKind::Invoice
                                                : DocKind::Consignment;
            // The kind derived from the table is refined by documentKind for this key before the
            // line is deleted.
            kind = documentKind(t_.db(), kind, key);
            refusal = deleteDocumentLine(t_.store, kind, key, line).refusal;
        }
        return "delete " + table.toStdString() + " " + key.number.toStdString() + "/" +
               line.toStdString() + (refusal.isEmpty() ? "" : " refused: " + refusal.toStdString());
    }

    std::string deleteEmpty() {
        const DocKind kinds[] = {DocKind::Delivery, DocKind::Invoice, DocKind::Consignment};
        const DocKind kind = kinds[pick(3)];
        QList<DocumentKey>& mine = documents_[int(kind)];
        if (mine.isEmpty()) return "no document";
        const int i = pick(mine.size());
        const Outcome done = deleteEmptyDocument(t_.store, kind, mine[i]);
        const std::string what = "delete document " + typeDocOf(kind).toStdString() + " " +
                                 mine[i].number.toStdString();
        // Only a document that was actually deleted leaves the list; refused ones stay available
        // to later steps.
        if (done.ok()) mine.removeAt(i);
        return what + (done.ok() ? "" : " refused");
    }

    std::string renumberOrTransfer() {
        if (slips_.isEmpty()) return "no slip";
        const DocumentKey key = pickOf(slips_);
        if (pick(2)) return renumberSlipLines(t_.store, key).ok() ? "renumber" : "renumber refused";
        const std::optional<db::Record> old = slipHeaderRowOf(t_.db(), key);
        // The slip is transferred to the other client, and its old arrival depot becomes the new
        // departure depot.
        const QString client = old->text("fac_clt") == "000123" ? "000456" : "000123";
        const SlipTransfer done = transferSlip(t_.store, key, old->text("fac_depa"),
                                               t_.header(client, old->text("fac_depa"), date()),
                                               t_.inst);
        if (done.ok()) slips_.append(done.key);
        return "transfer slip " + key.number.toStdString() + (done.ok() ? "" : " refused");
    }

    // ---- The invariant ----

    static bool same(const QVariant& a, const QVariant& b) {
        // A null value matches only another null; doubles agree within 1e-9; everything else is
        // compared as text, so an integer 5 matches the string "5".
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
            return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
        return a.toString() == b.toString();
    }

    void checkUnits(QStringList& out) {
        for (const db::Record& u : t_.db().select("SELECT * FROM strproduit ORDER BY rowid")) {
            const QString imm = u.text("imm_art");
            const QVector<data::StoredMovement> moves =
                data::unitMovements(t_.db(), u.text("pro_ann"), imm);
            if (moves.isEmpty()) {
                out << imm + " has no movement";
                continue;
            }
            db::Record replay;
            // Later movements overwrite earlier values column by column, so the replay holds each
            // column's latest recorded value; columns that no movement records are not checked.
            for (const data::StoredMovement& m : moves)
                for (int i = 0; i < m.after.size(); ++i) replay.set(m.after.names()[i], m.after.value(i));
            for (int i = 0; i < replay.size(); ++i) {
                const QString column = replay.names()[i];
                if (!same(replay.value(i), u.value(column)))
                    out << imm + " " + column + " is " + u.text(column) + ", its movements say " +
                               replay.value(i).toString();
            }
            const data::MovementPlace& last = moves.last().place;
            // An entry movement is not tied to a document line, so there is no line to look up.
            if (last.kind == data::kEntryMovement) continue;
            // scalar returns an invalid variant when no row matches, which means no line carries
            // this unit.
            const bool named = t_.db()
                                   .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE fac_aa = ? AND "
                                                          "fac_no = ? AND fac_lg = ? AND fac_imm = ?")
                                               .arg(last.table),
                                           {last.year, last.number, last.line, imm})
                                   .isValid();
            if (!named)
                out << imm + " latest movement " + last.table + " " + last.number + "/" +
                           last.line + " has no line naming it";
        }
    }

    void checkStock(QStringList& out) {
        const double stock =
            t_.db().scalar("SELECT art_stk FROM strarticle WHERE art_ref = 'R1'").toDouble();
        const int units =
            t_.db()
                .scalar("SELECT COUNT(*) FROM strproduit WHERE ref_art = 'R1' AND tes_vte = 'N'")
                .toInt();
        // The stored stock is compared exactly with the unit count, so a fractional art_stk always
        // fails.
        if (stock != units)
            out << QStringLiteral("art_stk %1 for %2 units in stock").arg(stock).arg(units);
    }

    void checkNumbers(QStringList& out) {
        for (const QString& table : kLineTables) {
            for (const db::Record& r :
                 t_.db().select(QStringLiteral("SELECT fac_aa, fac_no, fac_lg FROM %1 GROUP BY "
                                               "fac_aa, fac_no, fac_lg HAVING COUNT(*) > 1")
                                    .arg(table)))
                out << table + " line twice " + r.text("fac_no") + "/" + r.text("fac_lg");
            // SUM over the comparison counts the "000" rows in each document, so a document that
            // has lines but no placeholder sums to 0.
            for (const db::Record& r :
                 t_.db().select(QStringLiteral("SELECT fac_aa, fac_no FROM %1 GROUP BY fac_aa, "
                                               "fac_no HAVING SUM(fac_lg = '000') = 0")
                                    .arg(table)))
                out << table + " lines without placeholder " + r.text("fac_no");
        }
        for (const QString& header : {"strlive", "strface", "strcsge"})
            for (const db::Record& r :
                 t_.db().select(QStringLiteral("SELECT fac_aa, fac_no FROM %1 WHERE fac_lg = 'ENT' "
                                               "GROUP BY fac_aa, fac_no HAVING COUNT(*) > 1")
                                    .arg(header)))
                out << header + " number twice " + r.text("fac_no");
        // Slips are grouped by number alone, so a slip number must be unique across years as well.
        for (const db::Record& r : t_.db().select(
                 "SELECT fac_no FROM strbtre WHERE fac_lg = 'ENT' GROUP BY fac_no HAVING "
                 "COUNT(*) > 1"))
            out << "slip number twice " + r.text("fac_no");
    }

    std::mt19937 rng_;
    // fixedToday_ is declared before t_, so today is already pinned when the fixture is built.
    text::ScopedToday fixedToday_;
    testing::SlipsFixture t_;
    shell::AppState state_;
    db::Database main_;
    QList<DocumentKey> documents_[5];
    QList<DocumentKey> slips_;
};

int fromEnvironment(const char* name, int fallback) {
    const QByteArray v = qgetenv(name);
    // An unset or empty variable gives the fallback; a non-numeric value gives 0.
    return v.isEmpty() ? fallback : v.toInt();
}

TEST(TraceabilitySequences, EveryUnitAgreesWithItsMovementsAfterEveryOperation) {
    // By default, seeds 1, 2 and 3 each run 300 operations.
    const int seeds = fromEnvironment("BORVEX_SEQUENCE_SEEDS", 3);
    const int length = fromEnvironment("BORVEX_SEQUENCE_LENGTH", 300);
    const int first = fromEnvironment("BORVEX_SEQUENCE_FIRST_SEED", 1);
    for (int seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each seed gets a new Road and dossier, so no state carries over between seeds.
        Road road(static_cast<unsigned>(seed));
        std::vector<std::string> done;
        for (int i = 0; i < length; ++i) {
            done.push_back(road.step());
            const QStringList broken = road.broken();
            if (broken.isEmpty()) continue;
            std::string trace;
            // At most the last 12 operations are shown; with 5 done, k starts at 0.
            for (size_t k = done.size() > 12 ? done.size() - 12 : 0; k < done.size(); ++k)
                trace += "\n  " + done[k];
            // FAIL() returns from the test, so no later seed runs after a failure.
            FAIL() << "after operation " << i << ": " << broken.join("; ").toStdString()
                   << "\nlast operations:" << trace;
        }
        // When BORVEX_SEQUENCE_TRACE is set, each seed that passes prints its whole list of
        // operations.
        if (!qEnvironmentVariableIsEmpty("BORVEX_SEQUENCE_TRACE"))
            for (const std::string& d : done) std::cout << d << "\n";
    }
}

}  // namespace
}  // namespace borvex::sales
