/*
 * A window that lets the user choose a range of documents, transfer slips or sold units and move
 * it between the working file and historic.mdb, in either direction. The constructor opens both
 * files and assigns source and destination by direction. The user then fills the bounds from a
 * grid of the source (showPicker, then pick), or types them. cmdvalide_Click checks the bounds,
 * counts what would move and freezes the bounds, showing the rows. Cmdok_Click drops the grid,
 * runs the move, reports refusals and closing messages, and closes the window. mode_choix holds
 * which bound the grid fills, and countedUnits_ carries the counted units from the count to the
 * move.
 */
#include "maintenance/archive_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/db/db_error.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "shell/window_look.h"
#include "stock/immat_numbering.h"

namespace borvex::maintenance {

namespace {

// This is the sold mark of tes_vte. The unit picker and the unit grid both filter on it.
const QString kSold = QStringLiteral("O");
// These are the values of mode_choix. An empty mode_choix means a grid click only hides the grid.
const QString kFirstMode = QStringLiteral("DEBIMM");
const QString kLastMode = QStringLiteral("FINIMM");

// Archiving documents takes its title from typeDoc_: "LIV" and "FAC" by name, and any other
// accepted type as consignment. Every document reactivation shares one title.
QString caption(const ArchiveWindowKind& k, const QString& typeDoc) {
    const bool archive = k.direction == MoveDirection::Archive;
    switch (k.family) {
        case ArchiveFamily::Slips:
            return archive ? QStringLiteral("Archivage des Bons de transfert")
                           : QStringLiteral("Réactualisation des bons de transfert");
        case ArchiveFamily::Units:
            return archive ? QStringLiteral("Archivage des Produits Vendus")
                           : QStringLiteral("Réactualisation de produits archivés");
        case ArchiveFamily::Documents:
            if (!archive) return QStringLiteral("Réactualisation");
            if (typeDoc == QLatin1String("LIV"))
                return QStringLiteral("Archivage des Bons de Livraison");
            if (typeDoc == QLatin1String("FAC")) return QStringLiteral("Archivage des Factures");
            return QStringLiteral("Archivage des Bons de Consignation");
    }
    return {};
}

QString sentence(const ArchiveWindowKind& k) {
    const QString verb = k.direction == MoveDirection::Archive ? QStringLiteral("archiver")
                                                               : QStringLiteral("réactualiser");
    switch (k.family) {
        case ArchiveFamily::Slips:
            return QStringLiteral(
                       "Nous allons %1 les bons de transfert dont les numeros sont "
                       "compris entre ")
                .arg(verb);
        case ArchiveFamily::Documents:
            return QStringLiteral(
                       "Nous allons %1 les documents dont les numeros sont compris entre ")
                .arg(verb);
        case ArchiveFamily::Units:
            // As the reactivation window has always read.
            return k.direction == MoveDirection::Archive
                       ? QStringLiteral(
                             "Nous allons archiver les produits vendus dont "
                             "l'immatriculation est comprise entre ")
                       : QStringLiteral(
                             "Nous allons réactualiserer les produits vendus dont "
                             "l'immatriculation est comprise entre ");
    }
    return {};
}

// Each entry gives a field, a header, a width and, for TTC, a format. gridColumns reads the fields
// into every SELECT of the window, so each field must exist in the family's table.
QList<ui::GridColumn> columnsOf(ArchiveFamily family) {
    switch (family) {
        case ArchiveFamily::Slips:
            return {{"fac_aa", "Année", 600},           {"fac_no", "N° ", 800},
                    {"fac_dat", "date", 1000},          {"fac_btr", "Bon Transport", 1200},
                    {"fac_trs", "Transp", 700},         {"fac_depd", "Initial", 600},
                    {"fac_depa", "dépôt", 600},         {"fac_clt", "N° Client", 900},
                    {"fac_nom", "Nom du client", 2500}, {"fac_l1", "Adresse", 2500},
                    {"fac_l5", "Ville", 1800},          {"fac_pat", "Nom du patient", 2000}};
        case ArchiveFamily::Documents:
            return {{"fac_aa", "Annee", 600},
                    {"fac_no", "N° ", 800},
                    {"fac_datf", "date", 1000},
                    {"fac_clt", "N° Client", 900},
                    {"fac_nom", "Nom du client", 2500},
                    {"fac_l1", "Adresse", 2500},
                    {"fac_l5", "Ville", 1800},
                    {"fac_cpt", "T", 300},
                    {"fac_ttc", "TTC", 1100, "Standard"}};
        case ArchiveFamily::Units:
            return {{"pro_ann", "", 400},
                    {"imm_art", "Immatriculation", 1200},
                    {"ref_art", "Référence", 1500},
                    {"fou_cde", "Fournis", 800},
                    {"num_dep", "dépôt", 600},
                    {"tes_vte", "vendu", 600},
                    {"num_vte", "N° Pièce", 900},
                    {"dat_vte", "Date Pièce", 1100},
                    {"dat_per", "Péremption", 1000},
                    {"pro_li1", "Libellé", 3500}};
    }
    return {};
}

}  // namespace

ArchiveWindow::ArchiveWindow(shell::AppContext& ctx, const ArchiveWindowKind& kind, QWidget* parent)
    : ReportWindow(ctx, QString::fromLatin1(kind.name), parent), kind_(kind) {
    build();
    load([this] {
        const auto& s = ctx_.state;
        // The document type must be known before the title is set. An unknown type throws out of
        // this step.
        if (kind_.family == ArchiveFamily::Documents) takeDocumentType();
        setWindowTitle(caption(kind_, typeDoc_));
        // vente.mdb and its archive by the sales rule without the user folder; the units'
        // archive where the stock entry and the trace look for it too.
        const QString salesFolder = shell::salesFolder(s, shell::SalesRule::WithoutUser);
        const QString archiveFolder = units() ? stock::unitArchiveFolder(s) : salesFolder;
        db::Database work = units() ? openRequired(s.rep_don, QStringLiteral("borvex.mdb"))
                                    : openRequired(salesFolder, QStringLiteral("vente.mdb"));
        db::Database archive = openRequired(archiveFolder, QStringLiteral("historic.mdb"));
        // When archiving, the work file is the source and historic.mdb the destination;
        // reactivation swaps them. workPath and archivePath undo the swap, so the move functions
        // always receive the work file first.
        source_.emplace(archiving() ? std::move(work) : std::move(archive));
        destination_.emplace(archiving() ? std::move(archive) : std::move(work));
    });
}

// An unknown type, a credit note and a consignment credit all throw, with the type in the text.
// docKind_ and typeDoc_ change only after the check, so a refused type keeps the previous ones.
void ArchiveWindow::takeDocumentType() {
    const auto kind = sales::kindFromTypeDoc(ctx_.state.type_doc);
    if (!kind || *kind == sales::DocKind::Credit || *kind == sales::DocKind::ConsignmentCredit)
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("Type de document inconnu : %1").arg(ctx_.state.type_doc));
    docKind_ = *kind;
    typeDoc_ = ctx_.state.type_doc;
}

void ArchiveWindow::build() {
    auto* layout = new QVBoxLayout(this);
    Frame2 = frame("Frame2", QString(), this);
    auto* f2 = new QGridLayout(Frame2);
    Label1 = label("Label1", sentence(kind_), Frame2);
    f2->addWidget(Label1, 0, 0, 1, 4);
    QFont bold = font();
    bold.setBold(true);
    Label3 = label("Label3", QString(), Frame2);
    Label5 = label("Label5", QString(), Frame2);
    Label3->setFont(bold);
    Label5->setFont(bold);
    // Units get two ten-character key boxes; documents and slips get a year box and two number
    // boxes. The other family's boxes are not created here, which is why firstBox and lastBox
    // choose by family and reset tests each box for null.
    if (units()) {
        txtdebimm = box("txtdebimm", 10, Frame2);
        txtfinimm = box("txtfinimm", 10, Frame2);
        firstPicker = button("Cmddebimm", "Immat. &Début", Frame2);
        lastPicker = button("Cmdfinimm", "Immat. &Fin", Frame2);
        f2->addWidget(
            label("Label6", "ATTENTION SAISIR LES IMMATRICULATIONS SUR 10c (19 ou 20 + immat)",
                  Frame2),
            4, 0, 1, 4);
    } else {
        txtann = box("txtann", 4, Frame2);
        txtdeb = box("txtdeb", 10, Frame2);
        Txtfin = box("Txtfin", 10, Frame2);
        firstPicker = button("cmddeb", "Numéro &Début", Frame2);
        lastPicker = button("Cmdfin", "Numéro  &Fin", Frame2);
        f2->addWidget(label("Label6", "Pour l'année", Frame2), 4, 0);
        f2->addWidget(txtann, 4, 1);
    }
    // The bold label takes the place of its box once a pick hides it.
    f2->addWidget(firstPicker, 1, 0);
    f2->addWidget(firstBox(), 1, 1);
    f2->addWidget(Label3, 1, 1);
    f2->addWidget(label("Label2", "et", Frame2), 2, 1);
    f2->addWidget(lastPicker, 3, 0);
    f2->addWidget(lastBox(), 3, 1);
    f2->addWidget(Label5, 3, 1);
    layout->addWidget(Frame2);

    Frame1 = frame("Frame1", QString(), this);
    auto* f1 = new QHBoxLayout(Frame1);
    f1->addWidget(label("Label4", "Lancement du traitement", Frame1));
    cmdvalide = button("cmdvalide", "&Valider", Frame1);
    // Both buttons read "Valider". cmdvalide counts; Cmdok stays hidden until a non-zero count,
    // and it runs the move.
    Cmdok = button("Cmdok", "&Valider", Frame1);
    Cmdquitte = button("Cmdquitte", "&Quitter", Frame1);
    f1->addWidget(cmdvalide);
    f1->addWidget(Cmdok);
    f1->addWidget(Cmdquitte);
    layout->addWidget(Frame1);

    DBGrid1 = grid("DBGrid1", QString(), columnsOf(kind_.family), this,
                   [this](const db::Record& row) { pick(row); });
    layout->addWidget(DBGrid1, 1);
    // The areas keep their height while the grid is hidden.
    for (QGroupBox* area : {Frame2, Frame1})
        area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addStretch();

    onClick(firstPicker, [this] { showPicker(kFirstMode); });
    onClick(lastPicker, [this] { showPicker(kLastMode); });
    onClick(cmdvalide, [this] { cmdvalide_Click(); });
    onClick(Cmdok, [this] { Cmdok_Click(); });
    onClick(Cmdquitte, [this] { closeWindow(); });
    for (QLineEdit* b : {firstBox(), lastBox()}) {
        if (units())
            onLeave(b, [this, b] {
                if (unitKeyAccepted(b->text())) return true;
                ctx_.messages.inform(msg::kUnitKeyLength);
                b->clear();
                return false;
            });
        else
            onLeave(b, [b] {
                b->setText(sixDigitBound(b->text()));
                return true;
            });
    }
    reset();
    resize(900, 520);
}

QString ArchiveWindow::workPath() const {
    return (archiving() ? source_ : destination_)->path();
}

QString ArchiveWindow::archivePath() const {
    return (archiving() ? destination_ : source_)->path();
}

QLineEdit* ArchiveWindow::firstBox() const {
    return units() ? txtdebimm : txtdeb;
}

QLineEdit* ArchiveWindow::lastBox() const {
    return units() ? txtfinimm : Txtfin;
}

// Puts the window back in its first state: the bounds are cleared and visible, the labels are
// empty, the counted units are forgotten, only Valider and Quitter show, and the grid is hidden.
void ArchiveWindow::reset() {
    mode_choix.clear();
    countedUnits_.clear();
    for (QLineEdit* b : {firstBox(), lastBox(), txtann})
        if (b) {
            b->clear();
            b->show();
        }
    Label3->clear();
    Label5->clear();
    Frame2->setEnabled(true);
    Frame1->show();
    Frame2->show();
    cmdvalide->show();
    Cmdquitte->show();
    Cmdok->hide();
    DBGrid1->hide();
}

void ArchiveWindow::setVisible(bool visible) {
    // When a Documents window is shown again while already visible and the shared type_doc has
    // changed, it takes the new type, retitles and resets. While moving_ is set it keeps docKind_,
    // which the running move uses.
    if (visible && isVisible() && !moving_ && kind_.family == ArchiveFamily::Documents &&
        ctx_.state.type_doc != typeDoc_) {
        guarded([this] {
            takeDocumentType();
            setWindowTitle(caption(kind_, typeDoc_));
            reset();
        });
    }
    ReportWindow::setVisible(visible);
}

QStringList ArchiveWindow::gridColumns() const {
    // rowid leads, then the family's fields in the order of columnsOf.
    QStringList names{QStringLiteral("rowid")};
    for (const auto& c : columnsOf(kind_.family)) names << c.field;
    return names;
}

void ArchiveWindow::showPicker(const QString& mode) {
    const QString columns = gridColumns().join(QStringLiteral(", "));
    QString sql;
    QVariantList params;
    switch (kind_.family) {
        case ArchiveFamily::Slips:
            // The slip picker lists every strbtre row of every year. The document picker filters
            // on the transfer mark only where transferMarkChooses says so.
            sql = QStringLiteral("SELECT %1 FROM strbtre ORDER BY fac_aa, fac_no, fac_lg")
                      .arg(columns);
            break;
        case ArchiveFamily::Documents: {
            // Every header row; archiving delivery notes and invoices offers the transferred ones.
            const bool mark = transferMarkChooses(docKind_, kind_.direction);
            sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY fac_aa, fac_no, fac_lg")
                      .arg(columns, sales::tablesOf(docKind_).header,
                           mark ? QStringLiteral(" WHERE fac_cpt = ?") : QString());
            if (mark) params << sales::kTransferredMark;
            break;
        }
        case ArchiveFamily::Units:
            sql = QStringLiteral(
                      "SELECT %1 FROM strproduit WHERE tes_vte = ? ORDER BY pro_ann, "
                      "imm_art")
                      .arg(columns);
            params << kSold;
            break;
    }
    // A failed query leaves mode_choix and the grid as they were.
    if (!DBGrid1->setQuery(source_->handle(), sql, params)) return;
    mode_choix = mode;
    DBGrid1->show();
}

void ArchiveWindow::pick(const db::Record& row) {
    // A counted selection is shown for reading only.
    if (!Frame2->isEnabled()) return;
    const bool first = mode_choix == kFirstMode;
    if (first || mode_choix == kLastMode) {
        QLineEdit* b = first ? firstBox() : lastBox();
        if (units()) {
            // The key is century plus immatriculation: pro_ann "19" and imm_art "12345678" give
            // "1912345678", ten characters as unitKeyAccepted wants.
            b->setText(row.text("pro_ann") + row.text("imm_art"));
        } else {
            b->setText(row.text("fac_no"));
            txtann->setText(row.text("fac_aa"));  // the last pick decides the year
        }
        (first ? Label3 : Label5)->setText(b->text());
        // The box hides and its bold label shows the picked value in the same cell.
        b->hide();
    }
    DBGrid1->hide();
}

void ArchiveWindow::cmdvalide_Click() {
    const QString first = firstBox()->text();
    const QString last = lastBox()->text();
    const QString year = units() ? QString() : txtann->text();
    // Focus goes to the picker rather than the box, since the box may be hidden after a pick.
    switch (firstEmptyBound(kind_.family, first, last, year)) {
        case EmptyBound::First:
            firstPicker->setFocus();
            return;
        case EmptyBound::Last:
            lastPicker->setFocus();
            return;
        case EmptyBound::Year:
            txtann->setFocus();
            return;
        case EmptyBound::None:
            break;
    }
    // From here on the window works on these bounds.
    Frame2->setEnabled(false);
    mode_choix.clear();
    cmdvalide->hide();
    Cmdquitte->hide();
    ctx_.messages.inform(msg::kStart);

    ui::BusyCursor busy;
    const QString work = workPath(), archive = archivePath();
    const QString columns = gridColumns().join(QStringLiteral(", "));
    int count = 0;
    QString sql;
    QVariantList params;
    switch (kind_.family) {
        case ArchiveFamily::Slips:
            // The count comes from the functions that also receive the archive path. The grid
            // query below reads the source file only.
            count = int(slipsToMove(work, archive, kind_.direction, year, first, last).size());
            sql = QStringLiteral(
                      "SELECT %1 FROM strbtre WHERE fac_aa = ? AND fac_no >= ? AND "
                      "fac_no <= ? ORDER BY fac_no, fac_lg")
                      .arg(columns);
            params = {year, first, last};
            break;
        case ArchiveFamily::Documents: {
            count = int(documentsToMove(work, archive, docKind_, kind_.direction, year, first, last)
                            .size());
            // Every header row of the documents that move.
            const bool mark = transferMarkChooses(docKind_, kind_.direction);
            // Every header row ("ENT", "F01"..) of a document in the range whose "ENT" row exists,
            // carrying the transfer mark when it chooses.
            sql = QStringLiteral(
                      "SELECT %1 FROM %2 h WHERE fac_aa = ? AND fac_no >= ? AND fac_no "
                      "<= ? AND EXISTS (SELECT 1 FROM %2 e WHERE e.fac_aa = h.fac_aa "
                      "AND e.fac_no = h.fac_no AND e.fac_lg = ?%3) ORDER BY fac_no, "
                      "fac_lg")
                      .arg(columns, sales::tablesOf(docKind_).header,
                           mark ? QStringLiteral(" AND e.fac_cpt = ?") : QString());
            params = {year, first, last, sales::kHeaderRow};
            if (mark) params << sales::kTransferredMark;
            break;
        }
        case ArchiveFamily::Units:
            // This list is exactly what Cmdok_Click moves, so later edits of the boxes cannot
            // change which units move.
            countedUnits_ = unitsToMove(work, archive, kind_.direction, first, last);
            count = int(countedUnits_.size());
            // Keys compare as century then immatriculation: "1900000100".."2000000050" takes the
            // 19 units from 00000100 up and the 20 units up to 00000050. The grid lists them by
            // imm_art alone.
            sql = QStringLiteral(
                      "SELECT %1 FROM strproduit WHERE pro_ann || imm_art >= ? AND "
                      "pro_ann || imm_art <= ? AND tes_vte = ? ORDER BY imm_art")
                      .arg(columns);
            params = {first, last, kSold};
            break;
    }
    ui::restoreNormalCursor();
    ctx_.messages.inform(countMessage(kind_.family, kind_.direction, count));
    Cmdquitte->show();
    // With nothing to move, only Quitter remains and the bounds stay frozen until the window
    // closes.
    if (count == 0) {
        Cmdquitte->setFocus();
        return;
    }
    Cmdok->show();
    // Cmdok shows even when the grid's query fails.
    if (DBGrid1->setQuery(source_->handle(), sql, params)) DBGrid1->show();
}

void ArchiveWindow::Cmdok_Click() {
    Cmdok->hide();
    Cmdquitte->hide();
    // The grid's reading of the source ends before the move writes there.
    dropGrids();
    // The pointer is cleared once the grid is dropped. Every path below ends by closing the
    // window.
    DBGrid1 = nullptr;
    // This keeps setVisible from switching the document type while the move runs.
    moving_ = true;
    const QString work = workPath(), archive = archivePath();
    MoveResult result;
    {
        ui::BusyCursor busy;
        const QString first = firstBox()->text(), last = lastBox()->text();
        const QString year = units() ? QString() : txtann->text();
        // guarded returns false when the move threw, after reporting the error through
        // ctx_.messages.
        const bool done = ui::guarded(ctx_.messages, [&] {
            switch (kind_.family) {
                case ArchiveFamily::Slips:
                    result = moveSlips(work, archive, kind_.direction, year, first, last);
                    break;
                case ArchiveFamily::Documents:
                    result =
                        moveDocuments(work, archive, docKind_, kind_.direction, year, first, last);
                    break;
                case ArchiveFamily::Units:
                    // Units move by the counted list, not by the bounds. moveUnits takes only
                    // those still sold when their transaction runs.
                    result = moveUnits(work, archive, kind_.direction, countedUnits_);
                    break;
            }
        });
        if (!done) {
            // Reported; what was committed stays moved, every item whole in one file.
            closeWindow();
            return;
        }
    }
    ui::restoreNormalCursor();
    // Each refusal is shown first, then "Fin du traitement" and, where it applies, the request to
    // recompact.
    for (const QString& refusal : result.refusals) ctx_.messages.inform(refusal);
    for (const QString& text : closingMessages(kind_.family, kind_.direction))
        ctx_.messages.inform(text);
    closeWindow();
}

void registerArchiveWindows(shell::AppContext& ctx) {
    // Each window kind is registered under its name. Its factory copies the kind and holds ctx by
    // reference.
    for (const ArchiveWindowKind& kind : kArchiveWindows)
        ctx.windows.registerWindow(QString::fromLatin1(kind.name),
                                   [&ctx, kind] { return new ArchiveWindow(ctx, kind); });
}

}  // namespace borvex::maintenance
