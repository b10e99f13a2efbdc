#pragma once
// Folder and file listings for the launcher's lists. Names come back sorted, so the lists do
// not depend on the order the file system happens to return.
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis {

// Sub-folder names of a data folder ("data\chs7"); false when none (also when it is missing).
bool ListSubfolders(std::string_view cp1251Folder, QStringList& into);

// Names of the files in a folder whose names end with the suffix (compared without case).
QStringList ListFilesWithSuffix(std::string_view cp1251Folder, std::string_view suffix);

// The lines of a text file (Windows-1251, LF or CR LF); nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view cp1251Name);

}  // namespace orvantis
