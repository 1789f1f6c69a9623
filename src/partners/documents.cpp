#include "partners/documents.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/db/collation.h"
#include "platform/os/files.h"
#include "platform/os/path_file.h"
#include "platform/os/text_file.h"

namespace borvex::partners {

namespace {

bool endsWithSeparator(const QString& path) {
    return path.endsWith('\\') || path.endsWith('/');
}

bool hasLineBreak(const QString& text) {
    return text.contains('\r') || text.contains('\n');
}

// The canonical form of an existing folder written the Windows way ("" for the current
// folder); "" when it does not exist.
QString canonicalFolder(const QString& folder) {
    return QFileInfo(folder.isEmpty() ? QStringLiteral(".") : os::resolvePath(folder))
        .canonicalFilePath();
}

}  // namespace

bool isPlainName(const QString& name) {
    if (name.isEmpty() || hasLineBreak(name)) return false;
    // Only dots and blanks: Windows reads "..." or ". ." as the parent or the folder itself.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == '.' || c == ' '; }))
        return false;
    return !name.contains('/') && !name.contains('\\') && !name.contains(':');
}

DocumentsFolder DocumentsFolder::fromPathFile(const QString& programFolder) {
    return DocumentsFolder(
        os::readPathFile(programFolder, kDocumentsPathFile).value_or(QString()).trimmed());
}

QString DocumentsFolder::labelText() const {
    return kSavedUnder + base_.trimmed();
}

void DocumentsFolder::pick(const QString& folder) {
    base_ = folder;
    picked_ = true;
}

QString DocumentsFolder::root() const {
    if (base_.isEmpty() || picked_ || endsWithSeparator(base_)) return base_;
    // The path file's text is a prefix: the name is completed in its last folder.
    const int cut = std::max(base_.lastIndexOf('\\'), base_.lastIndexOf('/'));
    return cut < 0 ? QString() : base_.left(cut + 1);
}

std::optional<QString> DocumentsFolder::folderOf(const QString& subFolder) const {
    const QString sub = subFolder.trimmed();
    if (!sub.isEmpty() && !isPlainName(sub)) return std::nullopt;
    // A picked folder has no final separator; the path file's text is a plain prefix.
    const QString folder =
        picked_ && !sub.isEmpty() && !base_.isEmpty() && !endsWithSeparator(base_)
            ? base_ + '\\' + sub
            : base_ + sub;
    // A plain name can still be a link to another place: where it really leads must stay in
    // the base folder. A folder that does not exist lists and opens nothing.
    const QString real = canonicalFolder(folder);
    if (!real.isEmpty()) {
        const QString inside = canonicalFolder(root());
        if (inside.isEmpty() || (real != inside && !real.startsWith(inside + '/') &&
                                 !(inside.endsWith('/') && real.startsWith(inside))))
            return std::nullopt;
    }
    return folder;
}

QStringList DocumentsFolder::list(const QString& subFolder) const {
    const std::optional<QString> folder = folderOf(subFolder);
    return folder ? listDocuments(*folder) : QStringList();
}

std::optional<QString> DocumentsFolder::documentPath(const QString& subFolder,
                                                     const QString& fileName) const {
    const std::optional<QString> folder = folderOf(subFolder);
    if (!folder || !isPlainName(fileName)) return std::nullopt;
    return *folder + '\\' + fileName;
}

QStringList listDocuments(const QString& folder) {
    const QString path = folder.isEmpty() ? QStringLiteral(".") : os::resolvePath(folder);
    QStringList names;
    for (const QString& name : QDir(path).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        // A line break would cut the path in the hand-over file: another file would open.
        if (!hasLineBreak(name)) names << name.trimmed();
    }
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return db::compareFrench(a, b) < 0;
    });
    return names;
}

QString viewQuestion(const QString& fileName) {
    return "Voulez-vous visualiser " + fileName + " ? ";
}

os::OpenResult showDocument(const QString& handOverFile, const QString& documentPath,
                            ui::MessageService& messages, const os::DocumentOpener& opener) {
    if (hasLineBreak(documentPath)) {
        messages.inform(kDocumentRefused + documentPath, ui::Icon::Exclamation);
        return os::OpenResult::NotOpened;
    }
    if (!os::writeLines(handOverFile, {documentPath})) {
        messages.inform(kHandOverFailed + handOverFile, ui::Icon::Exclamation);
        return os::OpenResult::NotOpened;
    }
    QString path = handOverFile;
    return os::ouvre_document(path, messages, opener);
}

}  // namespace borvex::partners
