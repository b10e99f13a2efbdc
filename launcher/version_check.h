#pragma once
// The newer-version question: does the server hold a non-empty "/versions/53.txt"? Asked
// without blocking the window, with a time-out; nothing downloaded is kept or used.
#include <QString>
#include <functional>

class QObject;

namespace orvantis {

// Calls done(true) only for a successful answer (2xx) with content; errors, other status codes,
// empty answers, bad server texts and the time-out give done(false). done runs on the calling
// thread's event loop, exactly once.
void AskForNewerVersion(const QString& server, int timeoutMs, std::function<void(bool newer)> done);

}  // namespace orvantis
