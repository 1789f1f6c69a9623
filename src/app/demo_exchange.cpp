// The delivery note the demo's implant supplier sent, waiting in the exchange folder to be
// integrated: ORTHOMEDIC FRANCE works with the same application, so its export of a delivery
// note to ORTHO-DISTRIBUTION SUD is written here by that export's own row builder and file copy,
// on a work file of the supplier's, as its workstation would have written it. Its units carry
// the maker's serial and catalogue reference, the reference the demo's articles hold as their
// supplier reference, so the integration finds each article.

#include <QDir>
#include <QTemporaryDir>

#include "app/demo_steps.h"
#include "data/layouts.h"
#include "exchange/exchange_files.h"
#include "exchange/note_export.h"
#include "exchange/received_file.h"
#include "platform/text/dates.h"
#include "stock/stock_rules.h"

namespace borvex::app::demo {

namespace {

// The supplier's delivery note: its number, its date, our order and our client code there.
const QString kNoteNumber = QStringLiteral("025930");
constexpr int kNoteDaysAgo = 2;
const QString kOurOrder = QStringLiteral("CF0115");
const QString kOurCodeThere = QStringLiteral("000412");
// The supplier's installation sends the common columns only.
const QString kSupplierInstallation = QStringLiteral("KA");

struct SentUnit {
    const char* catalogueRef;  // our articles' art_rfou
    const char* label;
    const char* lpp;
    const char* serial;  // the maker's serial number
    const char* lot;
    double price;  // the line's amount excluding VAT: our purchase price
};

const SentUnit kSent[] = {
    {"OM-TC1012", "TIGE FEMORALE CIMENTEE INOX", "3109421", "T1200451", "L24F0318", 612.00},
    {"OM-TC1012", "TIGE FEMORALE CIMENTEE INOX", "3109421", "T1200452", "L24F0318", 612.00},
    {"OM-DM0052", "COTYLE DOUBLE MOBILITE", "3151370", "D5200187", "L24F0402", 705.00},
    {"OM-DM0052", "COTYLE DOUBLE MOBILITE", "3151370", "D5200188", "L24F0402", 705.00},
    {"OM-TC2803", "TETE FEMORALE CERAMIQUE", "3160962", "C2800733", "L24E1127", 214.50},
    {"OM-TC2803", "TETE FEMORALE CERAMIQUE", "3160962", "C2800734", "L24E1127", 214.50},
};

// A sterilisation or expiry month as units store it: year "/" month.
QString storedMonth(const QDate& d) {
    return stock::monthYearToStored(d.toString(QStringLiteral("MM/yyyy")));
}

// The unit as the supplier's own file holds it once delivered on its note.
db::Record supplierUnit(const Context& c, const SentUnit& s, int index) {
    const QDate received = c.dayAgo(kNoteDaysAgo + 20);
    const QDate sterilised = c.dayAgo(kNoteDaysAgo + 60);
    db::Record u;  // every unit column, Null where the supplier's unit holds nothing
    for (const db::ColumnDef& column : data::strproduitTable().columns) u.set(column.name, {});
    u.set("imm_art", received.toString(QStringLiteral("yyMM")) +
                         QString::number(311 + index).rightJustified(4, '0'));
    u.set("ref_art", QString::fromUtf8(s.catalogueRef));
    u.set("lot_art", QString::fromUtf8(s.lot));
    u.set("num_ste", QStringLiteral("ST") + sterilised.toString(QStringLiteral("yyMM")));
    u.set("dat_ste", storedMonth(sterilised));
    u.set("dat_per", storedMonth(sterilised.addYears(5)));
    u.set("num_dep", QStringLiteral("001"));
    u.set("tes_vte", QStringLiteral("L"));
    u.set("num_vte", kNoteNumber);
    u.set("dat_vte", c.daysAgo(kNoteDaysAgo));
    u.set("tri_vte", text::toSortKey(c.dayAgo(kNoteDaysAgo)));
    u.set("clt_vte", kOurCodeThere);
    u.set("ref_vte", kOurOrder);
    u.set("pro_li1", QString::fromUtf8(s.label));
    u.set("pro_tip", QString(""));
    u.set("pro_lpp", QString::fromUtf8(s.lpp));
    u.set("pro_nho", QStringLiteral("CE 0459"));
    u.set("pro_typ", QStringLiteral("N"));
    u.set("pro_tar", QStringLiteral("H"));
    u.set("fab_con", QStringLiteral("N"));
    u.set("fou_imm", QString::fromUtf8(s.serial));
    u.set("fou_ref", QString::fromUtf8(s.catalogueRef));
    u.set("pro_ann", QStringLiteral("20"));
    return u;
}

// The supplier's empty exchange work file, as its installation supplies it.
db::Database supplierWorkFile(const QString& path) {
    db::Database work = db::Database::openOrCreate(path);
    for (const db::DatabaseDef& d : data::workDatabases())
        if (d.fileName == QLatin1String("tripro.mdb")) db::upgrade(work, d.tables);
    return work;
}

}  // namespace

void writeReceivedNote(Context& c) {
    const QString what = QStringLiteral("bon de livraison reçu ") + kNoteNumber;
    QTemporaryDir supplier;
    require(supplier.isValid(), QStringLiteral("dossier temporaire impossible"), what);
    const QString workFile = QDir(supplier.path()).filePath(QStringLiteral("tripro.mdb"));
    {
        db::Database work = supplierWorkFile(workFile);
        db::Transaction transaction(work);
        db::Statement insert = work.prepareInsert(exchange::kExchangeTable,
                                                  exchange::exportColumns(kSupplierInstallation));
        for (int i = 0; i < int(std::size(kSent)); ++i) {
            db::Record line;
            line.set("fac_ht", kSent[i].price);
            insert.exec(exchange::exportRow(supplierUnit(c, kSent[i], i), line,
                                            QStringLiteral("EUR"), kSupplierInstallation));
        }
        transaction.commit();
    }
    const exchange::FileCopy copy = exchange::writeExchangeFile(
        workFile, exchange::readExchangeFolder(c.state.rep_prg), kNoteNumber);
    require(copy.message, what);
    c.done << QStringLiteral("bon de livraison %1 de ORTHOMEDIC FRANCE reçu (%2 produits) : %3")
                  .arg(kNoteNumber)
                  .arg(std::size(kSent))
                  .arg(copy.path);
}

}  // namespace borvex::app::demo
