#pragma once
// Paths written the Windows way ("D:\borvex\data\") used on any file system.

#include <QString>

namespace borvex::os {

// "\" becomes "/"; nothing else changes ("C:\dbiii" -> "C:/dbiii").
QString toFsPath(const QString& path);

// The path of an existing file or folder whose components match `path` without regard to case,
// the path itself (with "/" separators) when it exists as written or nothing matches.
QString resolvePath(const QString& path);

// The file `name` of `folder`, found without regard to case: findInFolder(dir, "TRI.QH") finds
// "tri.qh". When no file matches, the path that `name` would have in `folder`.
QString findInFolder(const QString& folder, const QString& name);

// True when the file exists, its name compared without regard to case.
bool fileExists(const QString& path);

// True for a symbolic link (or a Windows shortcut), even one whose target does not exist.
// Files the program writes or copies in shared folders are never links: a link would send the
// data wherever another user points it.
bool isLink(const QString& path);

}  // namespace borvex::os
