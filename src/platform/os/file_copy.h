#pragma once
// A copy that lands whole or not at all: the bytes go to a temporary file beside the
// destination, which replaces it only when every byte was written. A failed copy leaves the
// destination as it was; a symbolic link there is refused.

#include <QString>

namespace borvex::os {

// "" when the copy is in place; otherwise why not, in French, naming the file or folder at fault.
QString copyFileWhole(const QString& source, const QString& destination);

}  // namespace borvex::os
