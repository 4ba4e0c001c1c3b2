// The electronic tax-invoice service, as the tax screens call it.
//
// Four operations, each one request and one reply text. The replies keep the
// forms the screens read: a result code in the first four characters ("0000"
// is success); SendBill's success reply is "0000", one separator character and
// the document number; GetBillStatus answers the document number, "||" and the
// status text. What travels between the transport and the service is our own
// protocol (see ETaxHttpsClient.h), which a licensee's provider has to serve.
//
// A failure to reach the service, or a reply that is not one of the service's
// documents, throws ETaxError: the screens report it as a run-time error.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace etax {

constexpr char kSuccessCode[] = "0000";

class ETaxError : public std::runtime_error {
 public:
  explicit ETaxError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  QString Text() const { return text_; }

 private:
  QString text_;
};

class ETaxClient {
 public:
  virtual ~ETaxClient() = default;

  virtual QString GetBillStatus(const QString& partnerId, const QString& userId, const QString& linkKey,
                                const QString& domain, const QString& documentNo, qint16 kind) = 0;
  virtual QString CancelBill(const QString& domain, const QString& linkKey, const QString& userId,
                             const QString& partnerId, const QString& documentNo) = 0;
  virtual QString SendBill(const QString& domain, const QString& linkKey, const QString& userId,
                           const QString& partnerId, const QString& document) = 0;
  // Opens the service's web page for the account; the reply is not used.
  virtual QString OpenBillPage(const QString& linkKey, const QString& userId, const QString& domain) = 0;
};

// A new client for one operation (or one status sync): the HTTPS transport to
// the service address of the installation settings, or whatever a test set.
std::unique_ptr<ETaxClient> MakeClient();

using ClientFactory = std::function<std::unique_ptr<ETaxClient>()>;
// Replaces the client MakeClient() gives; an empty factory restores the transport.
void SetClientFactory(ClientFactory factory);
// The factory set now (empty: the transport), so that a test can put it back.
ClientFactory CurrentClientFactory();

// The identifier the service issued for this program (an upper-case letter and
// four digits), from the installation settings.
QString PartnerId();

// Names of the installation settings: the address of the service (an https
// address; the operations are posted below it) and the partner identifier.
inline constexpr char kServiceAddressSetting[] = "ETaxApiUrl";
inline constexpr char kPartnerIdSetting[] = "ETaxPartnerId";

}  // namespace etax
