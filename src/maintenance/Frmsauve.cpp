/*
 * Drives the backup frame. menuChosen refuses to open when backupRefused holds for the state.
 * "Parcourir..." opens a non-modal directory chooser that writes the picked folder into the
 * destination box, which starts from the removable drive in the settings. "&Ok" hides the frame,
 * builds the backup plan for the state and that folder, runs it under a busy cursor and reports
 * the failures.
 */
#include "maintenance/Frmsauve.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "maintenance/backup_files.h"
#include "platform/os/settings.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {

Frmsauve::Frmsauve(shell::AppContext& ctx, QWidget* parent)
    : MenuFrame(ctx, shell::frames::kBackup, parent) {
    setWindowTitle(QStringLiteral("Sauvegarde sur disque amovible"));
    auto* Frame5 = new QGroupBox(QStringLiteral("Saisir le dossier du disque amovible"), this);
    Frame5->setObjectName("Frame5");
    txtdisk = new QLineEdit(QDir::toNativeSeparators(ctx.settings.removableDrive()), Frame5);
    txtdisk->setObjectName("txtdisk");
    txtdisk->setMinimumWidth(320);
    cmdchoix = new QPushButton(QStringLiteral("&Parcourir..."), Frame5);
    cmdchoix->setObjectName("cmdchoix");
    cmdoksauv = new QPushButton(QStringLiteral("&Ok"), Frame5);
    cmdoksauv->setObjectName("cmdoksauv");
    auto* row = new QHBoxLayout(Frame5);
    row->addWidget(txtdisk, 1);
    row->addWidget(cmdchoix);
    row->addWidget(cmdoksauv);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame5);

    connect(cmdchoix, &QPushButton::clicked, this, [this] { cmdchoix_Click(); });
    connect(cmdoksauv, &QPushButton::clicked, this, [this] { cmdoksauv_Click(); });
}

// The chooser has no parent, so the frame deletes it here. The QPointer is already null when the
// chooser deleted itself on close, and deleting null does nothing.
Frmsauve::~Frmsauve() {
    delete chooser_;
}

bool Frmsauve::menuChosen() {
    if (backupRefused(ctx_.state)) {
        ctx_.messages.inform(kSauvegardeRefusee);
        // Returns false after the message, so the frame does not open.
        return false;
    }
    return true;
}

void Frmsauve::cmdchoix_Click() {
    // One chooser at a time: an open one is reused. After it closes it deletes itself, and the
    // null QPointer makes the next click build a new one from the box's current text.
    if (!chooser_) {
        chooser_ = new QFileDialog(nullptr, QStringLiteral("Dossier de la sauvegarde"),
                                   QDir::fromNativeSeparators(txtdisk->text().trimmed()));
        chooser_->setObjectName("chooser");
        chooser_->setFileMode(QFileDialog::Directory);
        chooser_->setOption(QFileDialog::ShowDirsOnly);
        chooser_->setAttribute(Qt::WA_DeleteOnClose);
        connect(chooser_, &QFileDialog::fileSelected, this, [this](const QString& folder) {
            // An empty selection leaves the box as it was.
            if (!folder.isEmpty()) txtdisk->setText(QDir::toNativeSeparators(folder));
        });
    }
    // Brings an already open chooser to the front as well as showing a new one.
    chooser_->show();
    chooser_->raise();
    chooser_->activateWindow();
}

void Frmsauve::cmdoksauv_Click() {
    // The frame is hidden before anything else, including the empty-destination message.
    hide();
    const QString destination = txtdisk->text().trimmed();
    if (destination.isEmpty()) {
        ctx_.messages.inform(kAucuneLettre);
        return;
    }
    ctx_.messages.inform(kAutresPostes);
    // guarded reports an exception through the messages. The second restoreNormalCursor after it
    // covers a throw from the backup, which skips the inner call.
    ui::guarded(ctx_.messages, [&] {
        BackupReport report;
        {
            ui::BusyCursor busy;
            report = runBackup(backupPlan(ctx_.state, destination));
        }
        ui::restoreNormalCursor();
        ctx_.messages.inform(report.message(),
                             report.failures.isEmpty() ? ui::Icon::None : ui::Icon::Exclamation);
    });
    ui::restoreNormalCursor();
}

}  // namespace borvex::maintenance
