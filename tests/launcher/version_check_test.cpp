// The newer-version question against a local server: only a successful answer with content
// counts, and a silent server ends in the time-out without blocking.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <optional>

#include "launcher/version_check.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

// Answers every request with the given raw response; an empty one keeps the line silent.
class FakeServer {
 public:
  explicit FakeServer(QByteArray response) : response_(std::move(response)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          request_ += s->readAll();
          if (!request_.contains("\r\n\r\n") || response_.isEmpty()) return;
          s->write(response_);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString Address() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }
  const QByteArray& Request() const { return request_; }

 private:
  QTcpServer server_;
  QByteArray response_;
  QByteArray request_;
};

std::optional<bool> Ask(const QString& server, int timeoutMs) {
  std::optional<bool> answer;
  orvantis::AskForNewerVersion(server, timeoutMs, [&](bool newer) { answer = newer; });
  (void)QTest::qWaitFor([&] { return answer.has_value(); }, 10000);
  return answer;
}

QByteArray Http(const char* status, const QByteArray& body) {
  return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

TEST(LauncherVersionCheck, OnlyASuccessfulAnswerWithContentCounts) {
  launchertest::EnsureApp();
  struct Case {
    QByteArray response;
    bool newer;
  };
  const Case cases[] = {
      {Http("200 OK", "53.000\n"), true},
      {Http("200 OK", ""), false},
      {Http("404 Not Found", "<html>not here</html>"), false},
      {Http("500 Internal Server Error", "oops"), false},
      {"garbage\r\n\r\n", false},
  };
  for (const Case& c : cases) {
    FakeServer server(c.response);
    auto answer = Ask(server.Address(), 5000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.newer) << c.response.left(30).toStdString();
    EXPECT_TRUE(server.Request().startsWith("GET /versions/53.txt ")) << server.Request().toStdString();
  }
}

TEST(LauncherVersionCheck, SilentServerTimesOutWithoutBlocking) {
  launchertest::EnsureApp();
  FakeServer server{QByteArray()};
  QElapsedTimer t;
  t.start();
  std::optional<bool> answer;
  orvantis::AskForNewerVersion(server.Address(), 3000, [&](bool newer) { answer = newer; });
  // The call itself returns at once, not after the 3 s it may wait for the answer (the bound is
  // loose for a busy machine).
  EXPECT_LT(t.elapsed(), 2000);
  (void)QTest::qWaitFor([&] { return answer.has_value(); }, 30000);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
}

TEST(LauncherVersionCheck, NoServerAndBadServerTexts) {
  launchertest::EnsureApp();
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const QString closed = QString("http://127.0.0.1:%1").arg(probe.serverPort());
  probe.close();
  for (const QString& server : {closed, QString(), QString("ftp://x")}) {
    auto answer = Ask(server, 2000);
    ASSERT_TRUE(answer.has_value()) << server.toStdString();
    EXPECT_FALSE(*answer) << server.toStdString();
  }
}
