#include "FtpClient.h"

#include <curl/curl.h>

namespace ftp {

namespace {

bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

QString ErrorText(CURLcode code, const char* detail) {
  QString what;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: what = QStringLiteral("FTP 서버 주소를 찾을 수 없습니다."); break;
    case CURLE_COULDNT_CONNECT: what = QStringLiteral("FTP 서버에 연결할 수 없습니다."); break;
    case CURLE_LOGIN_DENIED: what = QStringLiteral("FTP 서버가 사용자ID 또는 비밀번호를 거부하였습니다."); break;
    case CURLE_OPERATION_TIMEDOUT: what = QStringLiteral("FTP 서버의 응답 시간이 초과되었습니다."); break;
    default: what = QString::fromUtf8(curl_easy_strerror(code)); break;
  }
  // libcurl's detail names the server's reply; it never holds the password.
  if (detail && *detail) what += QStringLiteral(" (") + QString::fromUtf8(detail).trimmed() + u')';
  return what;
}

}  // namespace

FtpClient::FtpClient() = default;

FtpClient::~FtpClient() {
  try {
    Disconnect();
  } catch (...) {
  }
}

QString FtpClient::BaseUrl() const {
  QString host = ServerAddress.trimmed();
  if (host.contains(u':') && !host.startsWith(u'[')) host = u'[' + host + u']';  // IPv6
  return QStringLiteral("ftp://") + host + u':' + QString::number(ServerPort) + u'/';
}

void FtpClient::Connect() {
  if (!GlobalInit()) throw FtpError(kErrorBase + CURLE_FAILED_INIT, QStringLiteral("libcurl cannot be initialised"));
  Disconnect();
  if (ServerAddress.trimmed().isEmpty() || ServerPort <= 0 || ServerPort > 65535)
    throw FtpError(kErrorBase + CURLE_URL_MALFORMAT, QStringLiteral("FTP 서버 주소 또는 포트가 올바르지 않습니다."));
  curl_ = curl_easy_init();
  if (!curl_) throw FtpError(kErrorBase + CURLE_FAILED_INIT, QStringLiteral("libcurl cannot be initialised"));
  state_ = kStateBusy;
  char detail[CURL_ERROR_SIZE] = {0};
  const QByteArray url = BaseUrl().toUtf8();
  const QByteArray user = UserName.toUtf8();
  const QByteArray pass = Password.toUtf8();
  curl_easy_setopt(curl_, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl_, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(curl_, CURLOPT_PASSWORD, pass.constData());
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
  curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(ConnectTimeoutSeconds));
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Discard);
  if (PassiveMode) {
    curl_easy_setopt(curl_, CURLOPT_FTP_USE_EPSV, 0L);  // plain PASV: what every server speaks
  } else {
    curl_easy_setopt(curl_, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl_, CURLOPT_FTP_USE_EPRT, 0L);
  }
  const CURLcode rc = curl_easy_perform(curl_);
  if (rc != CURLE_OK) {
    curl_easy_cleanup(curl_);
    curl_ = nullptr;
    state_ = kStateNotConnected;
    throw FtpError(kErrorBase + rc, ErrorText(rc, detail));
  }
  state_ = kStateConnected;
}

void FtpClient::Disconnect() {
  if (!curl_) {
    state_ = kStateNotConnected;
    return;
  }
  curl_easy_cleanup(curl_);  // sends QUIT on the cached control connection
  curl_ = nullptr;
  state_ = kStateNotConnected;
}

}  // namespace ftp
