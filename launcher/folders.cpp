/*
 * Lists folders and reads text files for the launcher. Both listings share one helper that
 * resolves the folder name, collects its entries and sorts them by file name; they then filter by
 * kind, and by suffix for files. A folder that cannot be resolved gives an empty list, while an
 * unreadable text file gives nullopt.
 */
#include "launcher/folders.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/cp1251.h"
#include "common/paths.h"

namespace orvantis {

namespace {

std::vector<std::filesystem::directory_entry> Entries(std::string_view cp1251Folder) {
  std::vector<std::filesystem::directory_entry> out;
  auto folder = orv::ResolvePath(cp1251Folder);
  if (!folder) return out;
  std::error_code ec;
  // The error_code overloads keep opening and stepping from throwing; a failure ends the loop and
  // keeps the entries gathered so far.
  for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return out;
}

}  // namespace

bool ListSubfolders(std::string_view cp1251Folder, QStringList& into) {
  bool any = false;
  for (const auto& e : Entries(cp1251Folder)) {
    std::error_code ec;
    if (!e.is_directory(ec)) continue;
    QString name = QString::fromStdString(e.path().filename().string());
    if (name == "." || name == "..") continue;
    into << name;
    any = true;
  }
  return any;
}

QStringList ListFilesWithSuffix(std::string_view cp1251Folder, std::string_view suffix) {
  QStringList out;
  const QString want = QString::fromStdString(orv::Cp1251ToUtf8(suffix));
  for (const auto& e : Entries(cp1251Folder)) {
    std::error_code ec;
    if (!e.is_regular_file(ec)) continue;
    QString name = QString::fromStdString(e.path().filename().string());
    if (name.endsWith(want, Qt::CaseInsensitive)) out << name;
  }
  return out;
}

std::optional<std::vector<std::string>> ReadTextLines(std::string_view cp1251Name) {
  auto text = orv::ReadWholeFile(cp1251Name);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text->size()) {
    std::size_t nl = text->find('\n', pos);
    std::size_t end = nl == std::string::npos ? text->size() : nl;
    std::string line = text->substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // A final newline adds no empty line: "a\r\nb\n" gives "a" and "b". An empty file gives an
    // empty list, not nullopt.
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return lines;
}

}  // namespace orvantis
