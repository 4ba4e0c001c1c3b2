/*
 * Turns each operation into one form POST and the XML reply into the text the screens read. The
 * operations name their fields and pick what they need from the reply; Post does the shared work:
 * it checks the address, encodes the form, runs one blocking libcurl transfer on a handle of its
 * own and passes the body to ReadReply. Failures to connect, to finish in time or to get HTTP 200
 * leave as ETaxError. Address, certificate file and time limits are read at each Post, so a change
 * applies from the next call on.
 */
#include "ETaxHttpsClient.h"

#include "platform/ini/ProgramFolder.h"

#include <QDesktopServices>
#include <QUrl>

#include <curl/curl.h>

namespace etax {
namespace {

constexpr qsizetype kETaxMaxReplyBytes = 1024 * 1024;

void ETaxCurlInit() {
  // A local static is initialised once, even when two threads arrive together, so the global setup
  // is not repeated for each request.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ok;
}

size_t ETaxCollectBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<QByteArray*>(user);
  const size_t n = size * count;
  // Returning a count other than the one passed in makes libcurl stop with CURLE_WRITE_ERROR,
  // which Post reports as a reply that is too long. The check comes before the append: a body of
  // exactly 1048576 bytes still passes, one byte more does not.
  if (body->size() + qsizetype(n) > kETaxMaxReplyBytes) return 0;  // ends the transfer
  body->append(data, qsizetype(n));
  return n;
}

// Names and values are percent-encoded, so a separator inside a value cannot be taken for a real
// one: domain "a&b" and key "k" give "domain=a%26b&key=k". An empty value keeps its field, as
// "key=".
QByteArray ETaxFormBody(const QList<QPair<QString, QString>>& fields) {
  QByteArray out;
  for (const auto& [name, value] : fields) {
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return out;
}

// The service address, checked: https, a host, no account, query or fragment.
QUrl ETaxServiceUrl(const QString& address) {
  const QString a = address.trimmed();
  if (a.isEmpty())
    throw ETaxError(QStringLiteral("전자세금계산서 서비스 주소가 설치 설정(") + QString::fromLatin1(kServiceAddressSetting) +
                    QStringLiteral(")에 없습니다."));
  // Strict parsing rejects malformed characters where the tolerant mode would repair them. A query
  // or fragment is refused because Post changes only the path and would leave it behind the
  // operation's name.
  const QUrl url(a, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
      url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
    throw ETaxError(QStringLiteral("전자세금계산서 서비스 주소(") + QString::fromLatin1(kServiceAddressSetting) +
                    QStringLiteral(")가 계정이나 질의문이 없는 https 주소가 아닙니다."));
  return url;
}

}  // namespace

ETaxHttpsClient::ETaxHttpsClient(const QString& serviceAddress) : ServiceAddress(serviceAddress) {}

ETaxHttpsClient ETaxHttpsClient::FromInstallSettings() {
  return ETaxHttpsClient(profile::InstallSettingValue(QString::fromLatin1(kServiceAddressSetting)));
}

ETaxReply ETaxHttpsClient::Post(const char* operation, const QList<QPair<QString, QString>>& fields) const {
  QUrl url = ETaxServiceUrl(ServiceAddress);
  QString path = url.path();
  if (!path.endsWith(u'/')) path += u'/';
  url.setPath(path + QString::fromLatin1(operation));
  const QByteArray address = url.toEncoded();
  const QByteArray form = ETaxFormBody(fields);

  ETaxCurlInit();
  CURL* curl = curl_easy_init();
  if (!curl) throw ETaxError(QStringLiteral("전자세금계산서 서비스에 연결할 수 없습니다. (libcurl을 시작할 수 없습니다)"));
  QByteArray body;
  char detail[CURL_ERROR_SIZE] = {};
  const QByteArray caFile = CaFile.toLocal8Bit();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
  headers = curl_slist_append(headers, "Accept: application/xml");
  headers = curl_slist_append(headers, "Expect:");  // no wait for a "100 Continue" before the body
  curl_easy_setopt(curl, CURLOPT_URL, address.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // A redirect is not followed, so the account in the form goes to no other address; the 3xx
  // status then fails the test for 200 below.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps this pointer and makes no copy: `form` has to live until the transfer has ended.
  // The same holds for `headers`, `body` and `detail`.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.constData());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(form.size()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(TotalTimeoutSeconds));
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ETaxCollectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  // Blocks the calling thread, for up to TotalTimeoutSeconds.
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  // Has to be read before the cleanup frees the handle. The errors below are thrown only after the
  // list and the handle are released, so none of them leaks either.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  // The transfer's result is judged before the HTTP status: a reply that was cut off may already
  // have brought a 200.
  if (rc == CURLE_OPERATION_TIMEDOUT)
    throw ETaxError(QStringLiteral("전자세금계산서 서비스가 제한 시간 안에 응답하지 않았습니다."));
  if (rc == CURLE_WRITE_ERROR)
    throw ETaxError(BadReplyText(QStringLiteral("응답이 너무 깁니다")));
  if (rc != CURLE_OK) {
    // The buffer stays empty when libcurl has no detail to give; its general text for the code is
    // used then.
    const QString why = detail[0] ? QString::fromLocal8Bit(detail).trimmed() : QString::fromLatin1(curl_easy_strerror(rc));
    throw ETaxError(QStringLiteral("전자세금계산서 서비스에 연결할 수 없습니다. (") + why + u')');
  }
  if (status != 200)
    throw ETaxError(QStringLiteral("전자세금계산서 서비스가 요청을 처리하지 못했습니다. (HTTP ") + QString::number(status) +
                    u')');
  return ReadReply(body);
}

// The order of the parameters differs between the operations, and nearly all are strings, so the
// compiler does not notice two that are swapped. The service tells them apart by field name.
QString ETaxHttpsClient::GetBillStatus(const QString& partnerId, const QString& userId, const QString& linkKey,
                                       const QString& domain, const QString& documentNo, qint16 kind) {
  const ETaxReply reply = Post(kStatusOperation, {{QStringLiteral("partner"), partnerId},
                                                  {QStringLiteral("user"), userId},
                                                  {QStringLiteral("key"), linkKey},
                                                  {QStringLiteral("domain"), domain},
                                                  {QStringLiteral("document_no"), documentNo},
                                                  {QStringLiteral("kind"), QString::number(kind)}});
  return StatusReplyText(reply);
}

QString ETaxHttpsClient::CancelBill(const QString& domain, const QString& linkKey, const QString& userId,
                                    const QString& partnerId, const QString& documentNo) {
  const ETaxReply reply = Post(kCancelOperation, {{QStringLiteral("domain"), domain},
                                                  {QStringLiteral("key"), linkKey},
                                                  {QStringLiteral("user"), userId},
                                                  {QStringLiteral("partner"), partnerId},
                                                  {QStringLiteral("document_no"), documentNo}});
  // A refusal is returned, not thrown: the caller has to compare the code with kSuccessCode.
  return reply.Code;
}

QString ETaxHttpsClient::SendBill(const QString& domain, const QString& linkKey, const QString& userId,
                                  const QString& partnerId, const QString& document) {
  // The document grows in the form: "<" becomes "%3C", and a Korean syllable, three bytes in
  // UTF-8, becomes nine characters.
  const ETaxReply reply = Post(kSendOperation, {{QStringLiteral("domain"), domain},
                                                {QStringLiteral("key"), linkKey},
                                                {QStringLiteral("user"), userId},
                                                {QStringLiteral("partner"), partnerId},
                                                {QStringLiteral("document"), document}});
  return SendReplyText(reply);
}

QString ETaxHttpsClient::OpenBillPage(const QString& linkKey, const QString& userId, const QString& domain) {
  const ETaxReply reply = Post(
      kPageOperation,
      {{QStringLiteral("key"), linkKey}, {QStringLiteral("user"), userId}, {QStringLiteral("domain"), domain}});
  if (reply.Code != QLatin1String(kSuccessCode))
    throw ETaxError(QStringLiteral("전자세금계산서 서비스가 웹 페이지를 열어 주지 않았습니다. (오류번호 ") + reply.Code + u')');
  // The key is searched for in the address as written and in its decoded form, so "a+b" is also
  // found as "a%2Bb". An empty key is left out of the search, since every string contains the
  // empty one and each page would be refused.
  const QUrl page(reply.PageAddress.trimmed(), QUrl::StrictMode);
  // The page is opened in a browser, whose history keeps its address.
  const bool carriesKey = !linkKey.isEmpty() && (reply.PageAddress.contains(linkKey) ||
                                                 QUrl::fromPercentEncoding(reply.PageAddress.toUtf8()).contains(linkKey));
  if (!page.isValid() || page.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
      page.host().isEmpty() || !page.userInfo().isEmpty() || carriesKey)
    throw ETaxError(BadReplyText(QStringLiteral("웹 페이지 주소가 올바른 https 주소가 아닙니다")));
  // Reached only with a checked address; the success code is returned once the system has accepted
  // it for opening.
  if (!QDesktopServices::openUrl(page)) throw ETaxError(QStringLiteral("웹브라우저를 실행할 수 없습니다."));
  return reply.Code;
}

}  // namespace etax
