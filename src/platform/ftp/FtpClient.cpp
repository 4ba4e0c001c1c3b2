/*
 * Runs FTP operations as single blocking libcurl transfers on one reused easy handle. Public
 * operations check and resolve their names, describe the work in a Request and pass it to Run,
 * which sets the options, performs the transfer and turns a failing code into an FtpError. The
 * current folder is kept locally in folder_ and every url is built from the start folder, so no
 * request depends on where the server was left. While a transfer runs the state is busy; the
 * progress callback may then ask for an abort or a disconnect, and Run carries out the closing
 * once libcurl has returned.
 */
#include "FtpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>

namespace ftp {

namespace {

// The static runs curl_global_init once and remembers the result, so a failed start is reported
// again by each later Connect.
bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

// Claims the whole block as consumed. Without a write function libcurl would print the body to
// standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

size_t AppendToBuffer(char* data, size_t size, size_t count, void* target) {
  static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
  return size * count;
}

size_t WriteToDevice(char* data, size_t size, size_t count, void* target) {
  const qint64 n = static_cast<QIODevice*>(target)->write(data, qint64(size * count));
  return n < 0 ? 0 : size_t(n);  // a short count fails the transfer (CURLE_WRITE_ERROR)
}

size_t ReadFromDevice(char* data, size_t size, size_t count, void* source) {
  const qint64 n = static_cast<QIODevice*>(source)->read(data, qint64(size * count));
  // The abort code ends the upload as CURLE_ABORTED_BY_CALLBACK, so a local read error surfaces as
  // kErrAborted. A return of 0 means the end of the file.
  return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// libcurl's two "no such file" codes are one outcome for the callers.
long ErrorNumber(CURLcode code) {
  // CURLE_REMOTE_FILE_NOT_FOUND (78) becomes 19, giving 0x80042000 + 0x13 = 0x80042013, which is
  // kErrRemoteFileMissing.
  return kErrorBase + (code == CURLE_REMOTE_FILE_NOT_FOUND ? CURLE_FTP_COULDNT_RETR_FILE : code);
}

// The server's reply to a refused STOR tells a full store and a refused name apart.
QString UploadRefusalText(long reply) {
  switch (reply) {
    case 452:
    case 552: return QStringLiteral("FTP 서버의 저장 공간이 부족하여 파일을 저장하지 못했습니다.");
    case 553: return QStringLiteral("FTP 서버가 이 파일 이름으로 저장하는 것을 거부하였습니다.");
    default: return QStringLiteral("FTP 서버가 파일 저장을 거부하였습니다.");
  }
}

// The server's reply code matters only for a refused upload; the other texts follow from libcurl's
// code alone.
QString ErrorText(CURLcode code, const char* detail, long reply) {
  QString what;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: what = QStringLiteral("FTP 서버 주소를 찾을 수 없습니다."); break;
    case CURLE_COULDNT_CONNECT: what = QStringLiteral("FTP 서버에 연결할 수 없습니다."); break;
    case CURLE_LOGIN_DENIED: what = QStringLiteral("FTP 서버가 사용자ID 또는 비밀번호를 거부하였습니다."); break;
    case CURLE_OPERATION_TIMEDOUT: what = QStringLiteral("FTP 서버의 응답 시간이 초과되었습니다."); break;
    case CURLE_REMOTE_ACCESS_DENIED: what = QStringLiteral("FTP 서버의 해당 폴더로 이동할 수 없습니다."); break;
    case CURLE_QUOTE_ERROR: what = QStringLiteral("FTP 서버가 요청을 거부하였습니다."); break;
    case CURLE_UPLOAD_FAILED: what = UploadRefusalText(reply); break;
    case CURLE_ABORTED_BY_CALLBACK: what = QStringLiteral("FTP 파일 전송이 중단되었습니다."); break;
    // A server whose disk fills up mid-file closes the data connection, or
    // answers the end of the file with no success.
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: what = QStringLiteral("FTP 서버와의 연결이 전송 중에 끊어졌습니다."); break;
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND: what = QStringLiteral("FTP 서버에 해당 파일이 없습니다."); break;
    default: what = QString::fromUtf8(curl_easy_strerror(code)); break;
  }
  // libcurl's detail names the server's reply; it never holds the password.
  if (detail && *detail) what += QStringLiteral(" (") + QString::fromUtf8(detail).trimmed() + u')';
  return what;
}

// Failures after which the control connection cannot be trusted.
bool LosesConnection(CURLcode code) {
  // A missing file, a folder that cannot be entered, a refused command or a refused upload is not
  // listed, so the client stays connected after it and the next operation needs no new login.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_LOGIN_DENIED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_ABORTED_BY_CALLBACK: return true;
    default: return false;
  }
}

// A name goes into a command line of its own: no line breaks or other control characters.
bool SendableName(const QString& name) {
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

[[noreturn]] void ThrowBadName(const QString& name) {
  // simplified() turns line breaks in the refused name into spaces, which keeps the message on one
  // line.
  throw FtpError(kErrBadName, QStringLiteral("FTP 서버로 보낼 수 없는 이름입니다. (") + name.simplified() + u')');
}

// For names that must stay in the current folder: a separator, "." or ".." would point elsewhere,
// so such a name is refused instead of resolved.
QString SingleName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
      name.contains(u'\\') || !SendableName(name))
    ThrowBadName(name);
  return name;
}

}  // namespace

// --- listing --------------------------------------------------------------------

QList<FtpEntry> ParseListing(const QByteArray& listing) {
  // Group 1 is the type letter, group 2 the name. The lazy middle part skips owner, group and size
  // up to the first month, day and time or year. Just one blank is taken before the name, so
  // further leading blanks stay part of it.
  static const QRegularExpression unixLine(
      QStringLiteral("^([-dlbcps])\\S*\\s+.*?\\s(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\s+\\d{1,2}\\s+"
                     "(?:\\d{1,2}:\\d{2}|\\d{4})\\s(.*)$"),
      QRegularExpression::CaseInsensitiveOption);
  // Group 1 is either <DIR> or the size in digits, which decides the kind; group 2 is the name.
  static const QRegularExpression dosLine(
      QStringLiteral("^\\d{2}-\\d{2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}\\s*(?:AM|PM)?\\s+(<DIR>|\\d+)\\s+(.*)$"),
      QRegularExpression::CaseInsensitiveOption);
  QList<FtpEntry> out;
  // Lines end in CR LF; a lone CR or LF ends one too, so that no name holds a
  // line break (no command could name such a file).
  QByteArray lines = listing;
  lines.replace("\r\n", "\n").replace('\r', '\n');
  for (const QByteArray& raw : lines.split('\n')) {
    const QString line = QString::fromUtf8(raw);
    FtpEntry e;
    if (const auto m = unixLine.match(line); m.hasMatch()) {
      e.Name = m.captured(2);
      const QChar type = m.captured(1).at(0).toLower();
      // A link line reads "www -> public_html"; only "www" is the entry's name. A link counts as a
      // file whatever it points to, since only the letter d makes a folder.
      if (type == u'l') e.Name = e.Name.section(QStringLiteral(" -> "), 0, 0);
      e.Kind = type == u'd' ? kKindFolder : kKindFile;
    } else if (const auto d = dosLine.match(line); d.hasMatch()) {
      e.Name = d.captured(2);
      e.Kind = d.captured(1).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0 ? kKindFolder : kKindFile;
    } else {
      // Lines in neither style, such as "total 12" or an empty one, are skipped without an error.
      continue;
    }
    if (e.Name.isEmpty() || e.Name == QLatin1String(".") || e.Name == QLatin1String("..")) continue;
    out << e;
  }
  return out;
}

// --- connection -----------------------------------------------------------------

struct FtpClient::Request {
  QString url;
  bool noBody = false;
  QStringList afterCommands;          // sent in the folder of the url, after entering it
  // The three pointers below are borrowed and must outlive Run. If listing and download are both
  // null, the body is discarded.
  QByteArray* listing = nullptr;      // the body, for a listing
  QIODevice* download = nullptr;      // the body, for a received file
  QIODevice* upload = nullptr;        // the file to send
  qint64 uploadSize = 0;
};

namespace {

// Lives on Run's stack and is handed to libcurl as the progress callback's argument.
struct ProgressContext {
  FtpClient* client = nullptr;
  bool upload = false;
  qint64 knownSize = 0;
};

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK (42), which callers see as
// kErrAborted.
int ReportProgress(void* p, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
  auto* ctx = static_cast<ProgressContext*>(p);
  FtpClient* c = ctx->client;
  if (c->Abort) return 1;
  if (c->OnProgress) {
    qint64 size = ctx->upload ? qint64(ultotal) : qint64(dltotal);
    // libcurl gives 0 while it knows no total. An upload then falls back to the local file's size;
    // a download has no known size, so it reports size 0 and 0 percent.
    if (size <= 0) size = ctx->knownSize;
    const qint64 done = ctx->upload ? qint64(ulnow) : qint64(dlnow);
    // 5 MiB of 20 MiB gives 25. The product is taken in 64 bits, and the bounds hold the result at
    // 100 if more bytes arrive than announced.
    const int percent = size > 0 ? int(qBound(qint64(0), done * 100 / size, qint64(100))) : 0;
    try {
      c->OnProgress(size, done, percent);
    } catch (...) {
      return 1;  // nothing may be thrown through libcurl
    }
  }
  // Checked again because the handler may have set the flag or called Disconnect just now; the
  // transfer then stops without waiting for another report.
  return c->Abort ? 1 : 0;
}

}  // namespace

FtpClient::FtpClient() = default;

FtpClient::~FtpClient() {
  try {
    if (state_ != kStateBusy) Disconnect();
  } catch (...) {
  }
}

QString FtpClient::BaseUrl() const {
  QString host = ServerAddress.trimmed();
  if (host.contains(u':') && !host.startsWith(u'[')) host = u'[' + host + u']';  // IPv6
  return QStringLiteral("ftp://") + host + u':' + QString::number(ServerPort) + u'/';
}

// Segments are encoded one by one, so a "#", "?" or "%" in a name is not read as url syntax.
// {"Good", "a b"} as a folder gives ".../Good/a%20b/"; the closing slash makes libcurl enter the
// last segment instead of fetching it as a file. No segments means the start folder.
QString FtpClient::Url(const QStringList& segments, bool folder) const {
  QString url = BaseUrl();
  QStringList encoded;
  for (const QString& s : segments) encoded << QString::fromLatin1(QUrl::toPercentEncoding(s));
  url += encoded.join(u'/');
  if (folder && !segments.isEmpty()) url += u'/';
  return url;
}

// Works on text alone and sends nothing. With folder_ at Good/20240105_a, "../x" gives Good/x and
// "/x" gives x; a ".." at the top is dropped. An empty result stands for the start folder.
QStringList FtpClient::Resolve(const QString& path) const {
  QStringList out = path.startsWith(u'/') || path.startsWith(u'\\') ? QStringList() : folder_;
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  for (const QString& part : path.split(separators, Qt::SkipEmptyParts)) {
    if (!SendableName(part)) ThrowBadName(part);
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      if (!out.isEmpty()) out.removeLast();
      continue;
    }
    out << part;
  }
  return out;
}

void FtpClient::Connect() {
  if (!GlobalInit()) throw FtpError(kErrorBase + CURLE_FAILED_INIT, QStringLiteral("libcurl cannot be initialised"));
  // Called from a progress handler, Disconnect only marks the running operation to end and the
  // state stays busy, so the next test throws. Otherwise an old connection is closed even if the
  // new address is then refused.
  Disconnect();
  if (state_ != kStateNotConnected) throw FtpError(kErrBusy, QStringLiteral("FTP 작업이 진행 중입니다."));
  if (ServerAddress.trimmed().isEmpty() || ServerPort <= 0 || ServerPort > 65535)
    throw FtpError(kErrBadName, QStringLiteral("FTP 서버 주소 또는 포트가 올바르지 않습니다."));
  curl_ = curl_easy_init();
  if (!curl_) throw FtpError(kErrorBase + CURLE_FAILED_INIT, QStringLiteral("libcurl cannot be initialised"));
  // The start folder's listing proves the login and the data channel.
  state_ = kStateConnected;
  folder_.clear();
  try {
    Request r;
    r.url = BaseUrl();
    // Run refuses to work unless the state is connected, which is why the state is set before the
    // login has happened. The request names no target for the body, so the listing is thrown away.
    Run(r);
  } catch (...) {
    // Run leaves the client connected after errors that keep the control connection, but a failed
    // Connect must end not connected in every case.
    Drop();
    throw;
  }
}

void FtpClient::Disconnect() {
  if (state_ == kStateBusy) {
    // The handle cannot be cleaned up from inside its own callback, so the request is only noted
    // here; Run sees dropWhenDone_ after the transfer and calls Drop.
    Abort = true;
    dropWhenDone_ = true;
    return;
  }
  Drop();
}

// Must not run during a transfer. Calling it again without a handle merely resets the fields.
void FtpClient::Drop() {
  if (curl_) curl_easy_cleanup(curl_);  // sends QUIT on the cached control connection
  curl_ = nullptr;
  state_ = kStateNotConnected;
  dropWhenDone_ = false;
  folder_.clear();
}

void FtpClient::Run(const Request& r) {
  if (state_ == kStateBusy) throw FtpError(kErrBusy, QStringLiteral("FTP 작업이 진행 중입니다."));
  if (state_ != kStateConnected || !curl_)
    throw FtpError(kErrNotConnected, QStringLiteral("FTP 서버에 연결되어 있지 않습니다."));
  Abort = false;
  // Options of the previous request, such as NOBODY, UPLOAD or POSTQUOTE, would otherwise carry
  // over into this one.
  curl_easy_reset(curl_);  // keeps the cached connection
  char detail[CURL_ERROR_SIZE] = {0};
  const QByteArray url = r.url.toUtf8();
  const QByteArray user = UserName.toUtf8();
  const QByteArray pass = Password.toUtf8();
  curl_easy_setopt(curl_, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl_, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(curl_, CURLOPT_PASSWORD, pass.constData());
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, detail);
  // Keeps libcurl from using signals, which affect the whole process, for its timeouts.
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
  curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(ConnectTimeoutSeconds));
  // Less than 1 byte per second for StallSeconds ends in CURLE_OPERATION_TIMEDOUT. The total
  // duration has no limit, so a slow but moving transfer may finish.
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(StallSeconds));
  if (PassiveMode) {
    curl_easy_setopt(curl_, CURLOPT_FTP_USE_EPSV, 0L);  // plain PASV: what every server speaks
  } else {
    // Active mode: "-" lets libcurl offer the server this machine's own address for the data
    // connection.
    curl_easy_setopt(curl_, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl_, CURLOPT_FTP_USE_EPRT, 0L);
  }
  ProgressContext progress{this, r.upload != nullptr, r.uploadSize};
  curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &progress);
  if (r.noBody) curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
  if (r.listing) {
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, AppendToBuffer);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, r.listing);
  } else if (r.download) {
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, WriteToDevice);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, r.download);
  } else {
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, DiscardBody);
  }
  if (r.upload) {
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, ReadFromDevice);
    curl_easy_setopt(curl_, CURLOPT_READDATA, r.upload);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, curl_off_t(r.uploadSize));
  }
  curl_slist* commands = nullptr;
  // curl_slist_append copies the string, so the temporary may go. The list itself is not copied by
  // libcurl and has to live until the transfer is over.
  for (const QString& c : r.afterCommands) commands = curl_slist_append(commands, c.toUtf8().constData());
  if (commands) curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, commands);

  // From here until the state is set again, a handler that starts another operation on this client
  // gets kErrBusy from Run.
  state_ = kStateBusy;
  const CURLcode rc = curl_easy_perform(curl_);
  long reply = 0;
  // Read before Drop can destroy the handle that holds the reply.
  if (rc != CURLE_OK) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply);
  curl_slist_free_all(commands);
  // The handle outlives this call but the buffer does not, so libcurl must let go of it.
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
  // The state is settled before the throw, so a caller catching the error can already rely on
  // State(). A pending disconnect is honoured even if the transfer succeeded.
  if (dropWhenDone_ || (rc != CURLE_OK && LosesConnection(rc))) Drop();
  else state_ = kStateConnected;
  if (rc != CURLE_OK) throw FtpError(ErrorNumber(rc), ErrorText(rc, detail, reply));
}

// --- folders and files ----------------------------------------------------------

QString FtpClient::CurrentFolder() const {
  // Only an unconnected client is refused: the answer comes from folder_, so it is also available
  // during a transfer.
  if (state_ == kStateNotConnected) throw FtpError(kErrNotConnected, QStringLiteral("FTP 서버에 연결되어 있지 않습니다."));
  return u'/' + folder_.join(u'/');
}

void FtpClient::ChangeFolder(const QString& path) {
  const QStringList target = Resolve(path);
  Request r;
  r.url = Url(target, true);
  r.noBody = true;  // entering the folder is the whole request
  Run(r);
  // Reached only if the server let the request enter the folder; a refused one leaves the current
  // folder as it was.
  folder_ = target;
}

void FtpClient::CreateFolder(const QString& name) {
  Request r;
  r.url = Url(folder_, true);
  r.noBody = true;
  r.afterCommands << QStringLiteral("MKD ") + SingleName(name);
  Run(r);
}

void FtpClient::DeleteFile(const QString& path) { RunOnPath(QStringLiteral("DELE "), path); }

void FtpClient::RemoveFolder(const QString& path) { RunOnPath(QStringLiteral("RMD "), path); }

// A command on the last part of a path, sent from the folder above it.
void FtpClient::RunOnPath(const QString& verb, const QString& path) {
  // "/Customer/a.jpg" with DELE enters Customer and sends "DELE a.jpg". A path that resolves to
  // nothing, such as "/", is refused because the start folder has no name to send.
  QStringList target = Resolve(path);
  if (target.isEmpty()) ThrowBadName(path);
  const QString name = target.takeLast();
  Request r;
  r.url = Url(target, true);
  r.noBody = true;
  r.afterCommands << verb + name;
  Run(r);
}

QList<FtpEntry> FtpClient::ListFolder(const QString& path) {
  QByteArray listing;
  Request r;
  r.url = Url(path.isEmpty() ? folder_ : Resolve(path), true);
  r.listing = &listing;
  Run(r);
  return ParseListing(listing);
}

bool FtpClient::SendFile(const QString& localPath, const QString& remoteName) {
  // Checked before the file is opened or the server is asked, so a bad name costs no request.
  const QString name = SingleName(remoteName);
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly))
    throw FtpError(kErrorBase + CURLE_READ_ERROR,
                   QStringLiteral("보낼 파일을 열 수 없습니다. (") + QFileInfo(localPath).fileName() + u')');
  // Without a handler, no listing is made and no question asked before the upload. With one, the
  // name is compared exactly, case included, and any answer but 1 cancels the sending.
  if (OnReplace) {
    for (const FtpEntry& e : ListFolder())
      if (e.Kind == kKindFile && e.Name == name && OnReplace(name) != 1) return false;
  }
  Request r;
  r.url = Url(QStringList(folder_) << name, false);
  r.upload = &file;
  r.uploadSize = file.size();
  Run(r);
  return true;
}

void FtpClient::ReceiveFile(const QString& remotePath, const QString& localPath) {
  const QStringList source = Resolve(remotePath);
  if (source.isEmpty()) ThrowBadName(remotePath);
  // QSaveFile writes to a temporary file and puts it in place at commit(), so a file already at
  // localPath survives a failed transfer.
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly))
    throw FtpError(kErrorBase + CURLE_WRITE_ERROR,
                   QStringLiteral("받은 파일을 저장할 수 없습니다. (") + QFileInfo(localPath).fileName() + u')');
  Request r;
  r.url = Url(source, false);
  r.download = &file;
  Run(r);  // a failure discards the half-written file
  if (!file.commit())
    throw FtpError(kErrorBase + CURLE_WRITE_ERROR,
                   QStringLiteral("받은 파일을 저장할 수 없습니다. (") + QFileInfo(localPath).fileName() + u')');
}

}  // namespace ftp
