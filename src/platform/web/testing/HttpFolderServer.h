// A real HTTP server for the tests: the http.server module of Debian's
// /usr/bin/python3 on 127.0.0.1, on a free port, serving the files of a
// temporary folder. It stops when the object goes (also when a test fails on
// the way), and by itself when the test program dies, because it leaves as
// soon as its standard input closes.
//
//   web::HttpFolderServer site;
//   site.Put("A000.htm", "<html>...</html>");
//   ASSERT_TRUE(site.Running()) << site.Error().toStdString();
//   view.Navigate(site.Url("/A000.htm"));
//
// Requests() lists the paths asked for, in order.
#pragma once
#include <QFile>
#include <QStringList>

#include "tests/support/PythonServerProcess.h"

namespace web {

class HttpFolderServer : public PythonTestServer {
 public:
  HttpFolderServer() { Launch(kScript, {Root(), LogPath()}, {}, QStringLiteral("the HTTP test server")); }

  // Root() is the folder served as "/".
  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path); }

  // Writes a file under the served folder.
  bool Put(const QString& name, const QByteArray& content) const {
    QFile f(Root() + u'/' + name);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
  }

  // The paths asked for, in order; a browser's own requests for the site's
  // icon are left out.
  QStringList Requests() const {
    QFile log(LogPath());
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList paths;
    for (const QString& p : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts))
      if (!p.startsWith(QLatin1String("/favicon"))) paths << p;
    return paths;
  }

 private:
  QString LogPath() const { return dir_.filePath(QStringLiteral("requests.log")); }

  static constexpr const char* kScript = R"PY(
import functools, http.server, sys
root, log_path = sys.argv[1], sys.argv[2]
log = open(log_path, 'a', encoding='utf-8', buffering=1)
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        log.write(self.path + '\n')
        super().do_GET()
    def log_message(self, format, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=root))
print(server.server_address[1], flush=True)
leave_when_input_closes()
server.serve_forever()
)PY";
};

}  // namespace web
