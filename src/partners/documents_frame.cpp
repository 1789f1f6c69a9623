/*
 * Builds and drives two frames for a record's documents: Frame24 lists the files of the record's
 * sub-folder in DBGrid10 and opens one on a double-click, and Frame11 is a folder picker that
 * replaces Frame24 while it is open. Both frames work on folder_, the DocumentsFolder read from
 * the path file at construction, and on shown_, the sub-folder last displayed, so a document is
 * opened from the folder that was listed. choose shows the picker, openFolder records the browsed
 * folder in opened_, and validateFolder makes that folder the base and relists the grid.
 */
#include "partners/documents_frame.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/os/settings.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "shell/window_look.h"

namespace borvex::partners {

// The base folder is read once here from the program folder; a later pick replaces it only in this
// object.
DocumentsFrames::DocumentsFrames(shell::AppContext& ctx, QWidget* window, const QString& caption)
    : QObject(window), ctx_(ctx), folder_(DocumentsFolder::fromPathFile(ctx.state.rep_prg)) {
    Frame24 = new QGroupBox(caption, window);
    Frame24->setObjectName("Frame24");
    txtchemin = new QLineEdit(Frame24);
    txtchemin->setObjectName("txtchemin");
    // Fifteen characters, so display cuts a longer stored sub-folder to this length.
    txtchemin->setMaxLength(15);
    lblchemin = shell::namedLabel("lblchemin", folder_.labelText(), Frame24);
    lblchemin->setWordWrap(true);
    cmddossier = shell::namedButton("cmddossier", QString(), Frame24);
    cmddossier->setIcon(window->style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmddossier->setToolTip("Sélection du chemin d'acces à vos données");
    cmddossier->setAutoDefault(false);
    DBGrid10 = new QTableWidget(0, 1, Frame24);
    DBGrid10->setObjectName("DBGrid10");
    DBGrid10->setHorizontalHeaderLabels({kDocumentsColumn});
    DBGrid10->horizontalHeader()->setStretchLastSection(true);
    DBGrid10->verticalHeader()->hide();
    DBGrid10->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid10->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid10->setSelectionMode(QAbstractItemView::SingleSelection);
    // About eighteen 'W' widths of the grid's font.
    DBGrid10->setMinimumWidth(DBGrid10->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
    auto* docs = new QGridLayout(Frame24);
    docs->addWidget(txtchemin, 0, 0);
    docs->addWidget(cmddossier, 0, 1);
    docs->addWidget(lblchemin, 1, 0, 1, 2);
    docs->addWidget(DBGrid10, 2, 0, 1, 2);
    docs->setRowStretch(2, 1);

    Frame11 = new QGroupBox("Sélection du chemin d'acces à vos données", window);
    Frame11->setObjectName("Frame11");
    Drive1 = new QComboBox(Frame11);
    Drive1->setObjectName("Drive1");
    for (const QFileInfo& drive : QDir::drives())
        Drive1->addItem(QDir::toNativeSeparators(drive.absolutePath()));
    folders_ = new QFileSystemModel(this);
    // The tree shows only drives and folders; the files of the opened folder go to File1.
    folders_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    folders_->setRootPath(QString());
    Dir1 = new QTreeView(Frame11);
    Dir1->setObjectName("Dir1");
    Dir1->setModel(folders_);
    // Only the name column stays visible.
    for (int c = 1; c < folders_->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->header()->hide();
    File1 = new QListWidget(Frame11);
    File1->setObjectName("File1");
    cmdvalide_dossier = shell::namedButton("cmdvalide_dossier", "&Valider", Frame11);
    cmdvalide_dossier->setAutoDefault(false);
    auto* picker = new QVBoxLayout(Frame11);
    picker->addWidget(Drive1);
    picker->addWidget(Dir1, 2);
    picker->addWidget(File1, 1);
    picker->addWidget(cmdvalide_dossier);
    // The picker starts hidden; choose swaps it in for Frame24.
    Frame11->hide();

    connect(DBGrid10, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openDocument(row); });
    connect(cmddossier, &QPushButton::clicked, this, &DocumentsFrames::choose);
    connect(Drive1, &QComboBox::textActivated, this, &DocumentsFrames::openFolder);
    connect(Dir1, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { openFolder(folders_->filePath(index)); });
    connect(cmdvalide_dossier, &QPushButton::clicked, this, &DocumentsFrames::validateFolder);
}

QStringList DocumentsFrames::listed() const {
    QStringList names;
    // fill sets an item in every row, so item(r, 0) is not null here.
    for (int r = 0; r < DBGrid10->rowCount(); ++r) names << DBGrid10->item(r, 0)->text();
    return names;
}

void DocumentsFrames::fill(const QStringList& names) {
    // Set to zero first so that every old item is dropped before the new rows are made.
    DBGrid10->setRowCount(0);
    DBGrid10->setRowCount(int(names.size()));
    for (int r = 0; r < names.size(); ++r) DBGrid10->setItem(r, 0, new QTableWidgetItem(names[r]));
}

void DocumentsFrames::clear() {
    txtchemin->clear();
    // Keeps shown_ in step with the emptied box.
    shown_.clear();
    fill({});
}

void DocumentsFrames::display(const QString& subFolder) {
    txtchemin->setText(subFolder);
    // The folder listed is the one the box shows (a longer stored value is cut to the box), and
    // the file picked is opened from that same folder, whatever is typed in the box since.
    shown_ = txtchemin->text();
    fill(folder_.list(shown_));
}

void DocumentsFrames::openDocument(int row) {
    const QTableWidgetItem* item = DBGrid10->item(row, 0);
    if (!item) return;
    const QString file = item->text();
    // The question comes before the path is checked, so a refused file is reported only after the
    // user answers Oui.
    if (!ctx_.messages.ask(viewQuestion(file), ui::Icon::Question)) return;
    const std::optional<QString> path = folder_.documentPath(shown_, file);
    // A refused folder or file name reports the file name with kDocumentRefused and opens nothing.
    if (!path) {
        ctx_.messages.inform(kDocumentRefused + file, ui::Icon::Exclamation);
        return;
    }
    // The hand-over runs inside ui::guarded with a busy cursor scoped to the lambda;
    // restoreNormalCursor is called once it returns.
    ui::guarded(ctx_.messages, [&] {
        ui::BusyCursor busy;
        showDocument(ctx_.settings.handOverFile(ctx_.state.rep_tri), *path, ctx_.messages, opener_);
    });
    ui::restoreNormalCursor();
}

void DocumentsFrames::choose() {
    Frame24->hide();  // the picker takes its place until it is validated
    Frame11->show();
    Frame11->raise();
    // The picker opens at the process's current folder, not at the base folder.
    const QString current = QDir::currentPath();
    const QModelIndex index = folders_->index(current);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    openFolder(current);
}

void DocumentsFrames::openFolder(const QString& path) {
    // Kept in native form for pick. A path the model has no index for leaves the tree selection
    // alone but still lists its files.
    opened_ = QDir::toNativeSeparators(path);
    const QModelIndex index = folders_->index(path);
    // Changing the current index only when it differs avoids resetting the tree when the call came
    // from its own click.
    if (index.isValid() && Dir1->currentIndex() != index) Dir1->setCurrentIndex(index);
    File1->clear();
    File1->addItems(listDocuments(opened_));
}

void DocumentsFrames::validateFolder() {
    Frame11->hide();
    Frame24->show();
    // Validating without having opened a folder keeps the old base, but the label is refreshed
    // either way.
    if (!opened_.isEmpty()) folder_.pick(opened_);
    lblchemin->setText(folder_.labelText());
    // After a pick, the box is cleared and the grid lists the base folder itself, with an empty
    // sub-folder.
    display(QString());
}

}  // namespace borvex::partners
