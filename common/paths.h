#pragma once
// The one resolver for file names that come from data or code. Such names use "\" or "/",
// may double a separator, mix case freely and are Windows-1251 text; files on disk have
// UTF-8 names in whatever case they were made with.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The existing file or folder a data name stands for, matched component by component without
// regard to case (Cyrillic included), relative to the working folder unless absolute.
// A missing component gives nothing: the resolver never guesses.
std::optional<std::filesystem::path> ResolvePath(std::string_view cp1251Name);

// The path to write a file under: the folders must exist (their real names are used); the
// last component keeps the existing file's real name, or is the given name in UTF-8.
std::optional<std::filesystem::path> ResolveForWrite(std::string_view cp1251Name);

// fopen through the resolver ("r..." resolves an existing file, "w"/"a" resolves for writing).
// Nullptr when the file cannot be found or opened.
std::FILE* OpenResolved(std::string_view cp1251Name, const char* mode);

// Whole-file read through the resolver. Nothing when it cannot be found or read, or when it is no
// regular file (a folder, a device such as /dev/zero, a pipe): only files are read.
std::optional<std::string> ReadWholeFile(std::string_view cp1251Name);

// Whether a file name stays inside the working (program) folder when resolved from it: relative,
// without a drive ("C:"), and no ".." climbing above the folder. Names that data files give (REF
// entries, scenario references) are checked with this before they are opened: outside input must
// not choose what the program reads outside its own folder.
bool StaysInsideProgramFolder(std::string_view cp1251Name);

// Whether a name is one plain file or folder name: not empty, not "." or "..", without a separator
// ("\" or "/"), a drive colon or a control character. A setting or a field that names one file or
// folder of a known folder is checked with this, so that it cannot lead anywhere else.
bool IsPlainName(std::string_view cp1251Name);

// Writes a file whole: a temporary name beside it, then a rename, so a failed write never
// leaves a half-written file in place of the old one. The path is used as given (UTF-8).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Folder listings are cached; code that creates or removes files the resolver has already
// looked at calls this (writes through the resolver drop their folder by themselves).
void ForgetResolvedFolders();

}  // namespace orv
