/*
 * Decides which texts from data files and settings may become a link, a scenario file name or a
 * version address. Each function works from its arguments and keeps no state; links and addresses
 * come back as a URL or as nothing, file names as yes or no. Callers are expected to do nothing,
 * or report an error, on a refusal.
 */
#include "launcher/link_policy.h"

#include <QDir>
#include <QFileInfo>

#include "common/paths.h"
#include "launcher/text.h"

namespace orvantis {

namespace {

bool IsWebScheme(const QString& scheme) {
  return scheme.compare("http", Qt::CaseInsensitive) == 0 || scheme.compare("https", Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<QUrl> SafeLinkUrl(const QString& text, const QString& programFolder) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (t.startsWith("http://", Qt::CaseInsensitive) || t.startsWith("https://", Qt::CaseInsensitive)) {
    QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || !IsWebScheme(url.scheme()) || url.host().isEmpty()) return std::nullopt;
    return url;
  }
  // Anything else must name a document of our own: a relative name under the program folder.
  if (t.contains(':') || t.startsWith('/') || t.startsWith('\\')) return std::nullopt;
  // Both paths are made canonical, so links and ".." are resolved before they are compared.
  QString folder = QFileInfo(programFolder).canonicalFilePath();
  if (folder.isEmpty()) return std::nullopt;
  QString name = t;
  name.replace('\\', '/');
  auto resolved = orv::ResolvePath(FromQ(QDir(folder).filePath(name)));
  if (!resolved) return std::nullopt;
  QFileInfo info(QString::fromStdString(resolved->string()));
  QString canonical = info.canonicalFilePath();
  // The added slash keeps a sibling out: with folder /opt/app, the file /opt/app2/a.txt does not
  // match.
  if (!info.isFile() || canonical.isEmpty() || !canonical.startsWith(folder + '/')) return std::nullopt;
  // A program is no document: the desktop might run it.
  if (info.isExecutable()) return std::nullopt;
  return QUrl::fromLocalFile(canonical);
}

bool IsPlainFileName(const QString& name) {
  if (name.isEmpty() || name == "." || name == "..") return false;
  for (QChar c : name)
    if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32) return false;
  return true;
}

std::optional<QUrl> VersionSignalUrl(const QString& server) {
  QString s = server.trimmed();
  if (s.isEmpty()) return std::nullopt;
  // A bare host name gets https; a scheme written in the setting is kept if it is http or https.
  if (!s.contains("://")) s = "https://" + s;
  QUrl url(s, QUrl::StrictMode);
  if (!url.isValid() || !IsWebScheme(url.scheme()) || url.host().isEmpty()) return std::nullopt;
  // The setting may name only a server, with an optional port, since the path is fixed below.
  if (!url.path().isEmpty() && url.path() != "/") return std::nullopt;
  if (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) return std::nullopt;
  url.setPath("/versions/53.txt");
  return url;
}

}  // namespace orvantis
