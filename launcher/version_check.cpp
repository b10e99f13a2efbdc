#include "launcher/version_check.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

#include "launcher/link_policy.h"

namespace orvantis {

void AskForNewerVersion(const QString& server, int timeoutMs, std::function<void(bool newer)> done) {
  auto url = VersionSignalUrl(server);
  if (!url) {
    QTimer::singleShot(0, [done = std::move(done)] { done(false); });
    return;
  }
  // Owned by the application, so an answer still under way at exit is cleaned up with it.
  auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
  QNetworkRequest request(*url);
  request.setTransferTimeout(timeoutMs);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = manager->get(request);
  QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only the first bytes matter: any content means the signal file exists.
    const bool newer =
        reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !reply->read(1).isEmpty();
    reply->deleteLater();
    manager->deleteLater();
    done(newer);
  });
}

}  // namespace orvantis
