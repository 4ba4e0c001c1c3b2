// The e-tax client over HTTPS (libcurl), speaking a small protocol of ours.
// The vendor's own protocol is not known here; a licensee's e-tax provider
// serves this one.
//
// Requests. Each operation is one POST to the service address followed by
// the operation's name:
//
//   SendBill       POST <address>/send     domain, key, user, partner, document
//   GetBillStatus  POST <address>/status   partner, user, key, domain, document_no, kind
//   CancelBill     POST <address>/cancel   domain, key, user, partner, document_no
//   OpenBillPage   POST <address>/page     key, user, domain
//
// The body is application/x-www-form-urlencoded in UTF-8 with the fields
// named above. The account (key, user) travels only there: never in an
// address, a log or an error text.
//
// Replies. HTTP status 200 and one XML document, UTF-8, no DTD:
//
//   <etax_reply>
//     <code>0000</code>                 the result code, exactly four characters
//     <document_no>…</document_no>      send: the new document's number;
//                                       status: the number asked about
//     <status>…</status>                status: the document's status text
//     <page>https://…</page>            page: a one-time address of the
//                                       account's page, without the key
//   </etax_reply>
//
// Elements other than these are ignored. The transport gives the screens the
// reply texts of ETaxClient.h: send "0000|<number>" (or the code alone),
// status "<number>||<status>" (or the code alone), cancel the code. The page
// operation opens the page's address in the system browser and answers the
// code; a refusal throws ETaxError, as the screen has no use for the reply.
// The page opens as every web page does (QDesktopServices, which tests catch
// with BrowserCatcher); an address that is not https or that carries the link
// key is refused.
//
// Rules: https only, the server's certificate always verified (against the
// system's store, or CaFile when set); no redirects followed; bounded
// connect and total times; a reply over 1 MiB, an HTTP status other than 200
// or a body that is not such a document throws ETaxError.
#pragma once
#include "ETaxClient.h"
#include "ETaxReply.h"

namespace etax {

// The operations' names below the service address.
inline constexpr char kSendOperation[] = "send";
inline constexpr char kStatusOperation[] = "status";
inline constexpr char kCancelOperation[] = "cancel";
inline constexpr char kPageOperation[] = "page";

class ETaxHttpsClient : public ETaxClient {
 public:
  explicit ETaxHttpsClient(const QString& serviceAddress);
  // The address of the installation setting kServiceAddressSetting.
  static ETaxHttpsClient FromInstallSettings();

  QString ServiceAddress;
  // A PEM file of certificates to trust instead of the system's (tests).
  QString CaFile;
  int ConnectTimeoutSeconds = 15;
  int TotalTimeoutSeconds = 60;

  QString GetBillStatus(const QString& partnerId, const QString& userId, const QString& linkKey,
                        const QString& domain, const QString& documentNo, qint16 kind) override;
  QString CancelBill(const QString& domain, const QString& linkKey, const QString& userId,
                     const QString& partnerId, const QString& documentNo) override;
  QString SendBill(const QString& domain, const QString& linkKey, const QString& userId,
                   const QString& partnerId, const QString& document) override;
  QString OpenBillPage(const QString& linkKey, const QString& userId, const QString& domain) override;

 private:
  // Posts the fields to <ServiceAddress>/<operation> and reads the reply.
  ETaxReply Post(const char* operation, const QList<QPair<QString, QString>>& fields) const;
};

}  // namespace etax
