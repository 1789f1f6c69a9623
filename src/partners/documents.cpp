#include "partners/documents.h"

#include <QDir>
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

}  // namespace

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

QString DocumentsFolder::folderOf(const QString& subFolder) const {
    const QString sub = subFolder.trimmed();
    // A picked folder has no final separator; the path file's text is a plain prefix.
    if (picked_ && !sub.isEmpty() && !base_.isEmpty() && !endsWithSeparator(base_))
        return base_ + '\\' + sub;
    return base_ + sub;
}

QStringList DocumentsFolder::list(const QString& subFolder) const {
    return listDocuments(folderOf(subFolder));
}

QString DocumentsFolder::documentPath(const QString& subFolder, const QString& fileName) const {
    return folderOf(subFolder) + '\\' + fileName;
}

QStringList listDocuments(const QString& folder) {
    const QString path = folder.isEmpty() ? QStringLiteral(".") : os::resolvePath(folder);
    QStringList names;
    for (const QString& name : QDir(path).entryList(QDir::Files | QDir::NoDotAndDotDot))
        names << name.trimmed();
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
    if (!os::writeLines(handOverFile, {documentPath})) {
        messages.inform(kHandOverFailed + handOverFile, ui::Icon::Exclamation);
        return os::OpenResult::NotOpened;
    }
    QString path = handOverFile;
    return os::ouvre_document(path, messages, opener);
}

}  // namespace borvex::partners
