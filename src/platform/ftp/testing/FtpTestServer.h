// A real FTP server for the tests: Debian's python3-pyftpdlib, run by the
// system's /usr/bin/python3 on the loopback address, on a free port, serving
// a temporary folder to one account. It stops when the object goes (also
// when a test fails on the way), and by itself when the test program dies,
// because it leaves as soon as its standard input closes.
//
//   FtpTestServer server("shop", "s3cret");
//   ASSERT_TRUE(server.Running()) << server.Error();
//   client.ServerPort = server.Port();   // files lie in server.Root()
//
// The account and password reach the server through its standard input,
// never its command line. Commands() lists what the server received, the
// password replaced by "***".
#pragma once
#include <QFile>
#include <QJsonObject>
#include <QStringList>

#include "tests/support/PythonServerProcess.h"

class FtpTestServer : public PythonTestServer {
 public:
  explicit FtpTestServer(const QString& user = QStringLiteral("shop"), const QString& password = QStringLiteral("s3cret"),
                         const QString& host = QStringLiteral("127.0.0.1"))
      : host_(host) {
    Launch(kScript, {},
           {{QStringLiteral("user"), user},
            {QStringLiteral("password"), password},
            {QStringLiteral("root"), Root()},
            {QStringLiteral("host"), host},
            {QStringLiteral("log"), dir_.filePath(QStringLiteral("commands.log"))},
            {QStringLiteral("refusal"), dir_.filePath(QStringLiteral("refusal.txt"))},
            {QStringLiteral("full"), dir_.filePath(QStringLiteral("full.txt"))}},
           QStringLiteral("the FTP test server (is python3-pyftpdlib installed? run scripts/install-deps)"));
  }

  QString Host() const { return host_; }
  // Root() is the local folder that the account sees as "/".
  QString Path(const QString& remote) const { return Root() + u'/' + remote; }

  QStringList Commands() const {
    QFile log(dir_.filePath(QStringLiteral("commands.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  int CountCommands(const QString& verb) const {
    int n = 0;
    for (const QString& c : Commands())
      if (c.section(u' ', 0, 0).compare(verb, Qt::CaseInsensitive) == 0) ++n;
    return n;
  }

  // From now on every STOR is answered with `reply` ("552 ..." of a full
  // store, "553 ..." of a refused name) and nothing is stored; an empty
  // reply stores again.
  void RefuseStores(const QByteArray& reply) {
    QFile f(dir_.filePath(QStringLiteral("refusal.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reply);
  }

  // From now on the store's disk fills up after `bytes` of each file sent:
  // the server itself answers as it does when its disk is full. -1 ends it.
  void FillStoreAfter(qint64 bytes) {
    QFile f(dir_.filePath(QStringLiteral("full.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::number(bytes));
  }

 private:
  static constexpr const char* kScript = R"PY(
import errno, json, logging, os, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
cfg = json.loads(sys.stdin.readline())
logging.getLogger('pyftpdlib').setLevel(logging.WARNING)
log = open(cfg['log'], 'a', encoding='utf-8', buffering=1)
class Handler(FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        log.write(('PASS ***' if cmd == 'PASS' else line) + '\n')
        return super().pre_process_command(line, cmd, arg)
    def ftp_STOR(self, file, mode='w'):
        try:
            with open(cfg['refusal'], encoding='utf-8') as f:
                reply = f.read().strip()
        except FileNotFoundError:
            reply = ''
        if reply:
            self.respond(reply)
            return None
        return super().ftp_STOR(file, mode)
class FullFile:
    # A file on a disk that fills up after `left` bytes.
    def __init__(self, f, left):
        self._f, self._left = f, left
    def write(self, data):
        if len(data) > self._left:
            self._f.write(data[:self._left])
            self._left = 0
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        self._left -= len(data)
        return self._f.write(data)
    def __getattr__(self, name):
        return getattr(self._f, name)
class FillingFS(AbstractedFS):
    def open(self, filename, mode):
        f = super().open(filename, mode)
        try:
            with open(cfg['full'], encoding='utf-8') as limit:
                left = int(limit.read().strip() or -1)
        except (FileNotFoundError, ValueError):
            left = -1
        return FullFile(f, left) if 'w' in mode and left >= 0 else f
Handler.abstracted_fs = FillingFS
auth = DummyAuthorizer()
auth.add_user(cfg['user'], cfg['password'], cfg['root'], perm='elradfmwMT')
Handler.authorizer = auth
server = FTPServer((cfg['host'], 0), Handler)
print(server.socket.getsockname()[1], flush=True)
leave_when_input_closes()
server.serve_forever(handle_exit=False)
)PY";

  QString host_;
};
