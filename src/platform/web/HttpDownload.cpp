/*
 * Blocking HTTP downloads through libcurl: the body goes to a temporary file beside the target,
 * and a rename then puts it in place. DownloadToFolder checks the address, name and folder, then
 * hands on to DownloadToFile, which sets up one curl handle and runs it to its end. During that
 * run libcurl calls WriteBody and ReportDownloadProgress with pointers to the DownloadBody and the
 * DownloadOptions, so both must outlive curl_easy_perform.
 */
#include "HttpDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <curl/curl.h>

namespace web {
namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kTransferTimeoutSeconds = 120;
constexpr long kMaxRedirects = 5;
// 268,435,456 bytes; a caller's maxBytes can lower this ceiling but not raise it.
constexpr curl_off_t kMaxBytes = curl_off_t(256) * 1024 * 1024;

void InitCurl() {
  // A function-local static is initialised once even when several threads arrive together, so
  // later downloads do not repeat the set-up.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ok;
}

struct DownloadBody {
  QFile* file = nullptr;
  qint64 written = 0;
  qint64 limit = 0;  // 0: the general limit only
  // Tells a body over the limit from a failed disk write, since libcurl reports the same write
  // error for both.
  bool over = false;
};

// libcurl takes a return other than the chunk's size as a failure and ends the transfer, so a
// short write to disk returns 0. With limit 10 and 8 bytes written, a chunk of 2 is accepted and
// one of 3 is refused whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<DownloadBody*>(user);
  const qint64 n = qint64(size * count);
  if (body->limit > 0 && body->written + n > body->limit) {
    body->over = true;
    return 0;  // stops the transfer
  }
  body->written += n;
  return body->file->write(data, n) == n ? size_t(n) : 0;
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// A result other than 0 makes curl_easy_perform fail. libcurl also calls this while no data moves,
// so the handler can stop a stalled transfer too.
int ReportDownloadProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
  const auto* options = static_cast<const DownloadOptions*>(user);
  if (!options->progress || options->progress(qint64(total), qint64(done))) return 0;
  if (options->aborted) *options->aborted = true;
  return 1;
}

}  // namespace

bool IsWebAddress(const QString& url) {
  // Tolerant: stored names may hold blanks and Hangul, which go out percent-encoded.
  const QUrl u(url, QUrl::TolerantMode);
  if (!u.isValid() || u.isRelative() || u.host().isEmpty()) return false;
  const QString scheme = u.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString PathInFolder(const QString& folder, const QString& fileName) {
  if (folder.isEmpty() || fileName.isEmpty()) return QString();
  if (fileName.contains(u'/') || fileName.contains(u'\\') || fileName.contains(QChar(0))) return QString();
  if (fileName == QLatin1String(".") || fileName == QLatin1String("..")) return QString();
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString path = QDir::cleanPath(base + u'/' + fileName);
  if (!path.startsWith(base + u'/') || path.size() <= base.size() + 1) return QString();
  return path;
}

bool DownloadToFolder(const QString& url, const QString& folder, const QString& fileName, QString* error) {
  if (!IsWebAddress(url)) {
    SetError(error, QStringLiteral("not an http or https address"));
    return false;
  }
  const QString target = PathInFolder(folder, fileName);
  if (target.isEmpty()) {
    SetError(error, QStringLiteral("the file name leaves the folder"));
    return false;
  }
  if (!QFileInfo(folder).isDir()) {
    SetError(error, QStringLiteral("the folder does not exist"));
    return false;
  }

  return DownloadToFile(url, target, DownloadOptions(), error);
}

bool DownloadToFile(const QString& url, const QString& target, const DownloadOptions& options, QString* error) {
  if (!IsWebAddress(url)) {
    SetError(error, QStringLiteral("not an http or https address"));
    return false;
  }
  if (options.aborted) *options.aborted = false;
  // In the target's own folder, so that the rename stays within one file system. Until
  // auto-removal is switched off at the end, an early return deletes the partial file.
  QTemporaryFile part(QFileInfo(target).absolutePath() + QStringLiteral("/.download-XXXXXX"));
  if (!part.open()) {
    SetError(error, part.errorString());
    return false;
  }

  InitCurl();
  CURL* curl = curl_easy_init();
  if (!curl) {
    SetError(error, QStringLiteral("libcurl cannot start"));
    return false;
  }
  const QByteArray address = QUrl(url).toEncoded();
  char curlError[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, address.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // IsWebAddress saw only the first address; this holds redirect targets to the same two schemes.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Without this, the server's page for a 404 would be saved as the file.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // With stallSeconds 30, a transfer slower than 1 byte a second for 30 seconds fails, however
  // long it has run; no total time-out is set then.
  if (options.stallSeconds > 0) {
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.stallSeconds));
  } else {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  }
  const QByteArray user = options.user.toUtf8(), password = options.password.toUtf8();
  if (!options.user.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  }
  if (options.progress) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportDownloadProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<DownloadOptions*>(&options));
  }
  const curl_off_t limit = options.maxBytes > 0 ? qMin<curl_off_t>(options.maxBytes, kMaxBytes) : kMaxBytes;
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, limit);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  DownloadBody body;
  body.file = &part;
  body.limit = qint64(limit);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);

  if (body.over) {
    if (options.aborted) *options.aborted = true;
    SetError(error, QStringLiteral("the body is longer than %1 bytes").arg(qint64(limit)));
    return false;
  }
  if (rc != CURLE_OK) {
    SetError(error, QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(rc)));
    return false;
  }
  // QFile buffers its writes, so a full disk may show only here, and the rename must not put an
  // incomplete file in place.
  if (!part.flush()) {
    SetError(error, part.errorString());
    return false;
  }
  // rename() replaces a link at the target instead of writing through it.
  const QByteArray from = QFile::encodeName(part.fileName());
  const QByteArray to = QFile::encodeName(target);
  part.close();
  if (std::rename(from.constData(), to.constData()) != 0) {
    SetError(error, QStringLiteral("the file cannot be put in place"));
    return false;
  }
  // The temporary name is gone after the rename. Switched off any earlier, a failed rename would
  // leave the file behind.
  part.setAutoRemove(false);
  return true;
}

}  // namespace web
