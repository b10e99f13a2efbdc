#pragma once
// Texts from data that end up opening something: only web addresses and documents inside the
// program's folder are opened, always as URLs, never as commands.
#include <QString>
#include <QUrl>
#include <optional>

namespace orvantis {

// An http(s) address, or an existing file (name as the language file gives it, Windows-1251
// converted to QString) that lies inside programFolder; nothing for anything else.
std::optional<QUrl> SafeLinkUrl(const QString& text, const QString& programFolder);

// True for a bare file name: no folder part, not "." or "..", no drive letter.
bool IsPlainFileName(const QString& name);

// The address of the newer-version signal on the given server ("host", "host:port" or an
// http(s) URL of a host); nothing when the server text is empty or not such an address.
std::optional<QUrl> VersionSignalUrl(const QString& server);

}  // namespace orvantis
