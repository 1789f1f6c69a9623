#pragma once
// One-line path files beside the program (TRI.QH, CHEMIN.QH, CHEMIN.KB, ...) and hand-over
// files: the first line, in the Windows code page, up to CR LF, a lone CR or LF, trimmed. The
// text is kept as written ("D:\borvex\" stays so): callers join it as a prefix and turn the
// result into a file-system path with toFsPath().

#include <QString>
#include <optional>

#include "platform/os/files.h"

namespace borvex::os {

// nullopt when the file is missing or cannot be read; "" for an empty file. The file name is
// found without regard to case.
std::optional<QString> readFirstLine(const QString& path);

// readFirstLine(findInFolder(folder, name)).
std::optional<QString> readPathFile(const QString& folder, const QString& name);

}  // namespace borvex::os
