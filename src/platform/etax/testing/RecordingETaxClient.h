// A recording stand-in for the e-tax service in tests.
//
//   etax::testing::RecordingETaxClient service;
//   etax::testing::ScopedETaxClient use(service);   // MakeClient() now gives it
//   service.QueueReply(etax::testing::kSendBill, "0000|E-17");
//   service.QueueError(etax::testing::kCancelBill, "no route to the service");
//   ... drive the screen ...
//   EXPECT_EQ(service.Calls().at(0).Args, (QStringList{"domain", "key", "id", "A1234", doc}));
//
// Every call is recorded in order with its operation's name and its arguments
// in the operation's own order (the status kind as a decimal text). Each
// operation answers its queued replies first, then its default ("0000"
// unless set); a queued or default error is thrown as ETaxError.
#pragma once
#include "platform/etax/ETaxClient.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>

namespace etax::testing {

inline constexpr char kGetBillStatus[] = "GetBillStatus";
inline constexpr char kCancelBill[] = "CancelBill";
inline constexpr char kSendBill[] = "SendBill";
inline constexpr char kOpenBillPage[] = "OpenBillPage";

struct RecordedCall {
  QString Operation;
  QStringList Args;
};

class RecordingETaxClient : public ETaxClient {
 public:
  void QueueReply(const QString& operation, const QString& reply) { Script(operation).queue.enqueue(Answer{reply, false}); }
  void QueueError(const QString& operation, const QString& text) { Script(operation).queue.enqueue(Answer{text, true}); }
  void SetDefaultReply(const QString& operation, const QString& reply) { Script(operation).fallback = Answer{reply, false}; }
  void SetDefaultError(const QString& operation, const QString& text) { Script(operation).fallback = Answer{text, true}; }

  const QList<RecordedCall>& Calls() const { return calls_; }
  QList<RecordedCall> CallsOf(const QString& operation) const {
    QList<RecordedCall> out;
    for (const RecordedCall& c : calls_)
      if (c.Operation == operation) out.append(c);
    return out;
  }
  QStringList Operations() const {
    QStringList out;
    for (const RecordedCall& c : calls_) out.append(c.Operation);
    return out;
  }
  // How many clients MakeClient() handed out while ScopedETaxClient was in place.
  int ClientsMade() const { return clientsMade_; }
  void Clear() {
    calls_.clear();
    scripts_.clear();
    clientsMade_ = 0;
  }

  QString GetBillStatus(const QString& partnerId, const QString& userId, const QString& linkKey, const QString& domain,
                        const QString& documentNo, qint16 kind) override {
    return Respond(kGetBillStatus, {partnerId, userId, linkKey, domain, documentNo, QString::number(kind)});
  }
  QString CancelBill(const QString& domain, const QString& linkKey, const QString& userId, const QString& partnerId,
                     const QString& documentNo) override {
    return Respond(kCancelBill, {domain, linkKey, userId, partnerId, documentNo});
  }
  QString SendBill(const QString& domain, const QString& linkKey, const QString& userId, const QString& partnerId,
                   const QString& document) override {
    return Respond(kSendBill, {domain, linkKey, userId, partnerId, document});
  }
  QString OpenBillPage(const QString& linkKey, const QString& userId, const QString& domain) override {
    return Respond(kOpenBillPage, {linkKey, userId, domain});
  }

 private:
  friend class ScopedETaxClient;
  struct Answer {
    QString text;
    bool error = false;
  };
  struct OperationScript {
    QQueue<Answer> queue;
    Answer fallback{QString::fromLatin1(kSuccessCode), false};
  };

  OperationScript& Script(const QString& operation) { return scripts_[operation]; }

  QString Respond(const char* operation, const QStringList& args) {
    calls_.append(RecordedCall{QString::fromLatin1(operation), args});
    OperationScript& s = Script(QString::fromLatin1(operation));
    const Answer a = s.queue.isEmpty() ? s.fallback : s.queue.dequeue();
    if (a.error) throw ETaxError(a.text);
    return a.text;
  }

  QList<RecordedCall> calls_;
  QHash<QString, OperationScript> scripts_;
  int clientsMade_ = 0;
};

// For its lifetime, MakeClient() gives what `factory` makes; then the factory
// that was set before (normally the transport) is back.
class ScopedClientFactory {
 public:
  explicit ScopedClientFactory(ClientFactory factory) : previous_(CurrentClientFactory()) {
    SetClientFactory(std::move(factory));
  }
  ~ScopedClientFactory() { SetClientFactory(previous_); }
  ScopedClientFactory(const ScopedClientFactory&) = delete;
  ScopedClientFactory& operator=(const ScopedClientFactory&) = delete;

 private:
  ClientFactory previous_;
};

// For its lifetime, MakeClient() gives clients that forward to `service`.
class ScopedETaxClient {
 public:
  explicit ScopedETaxClient(RecordingETaxClient& service)
      : use_([&service]() -> std::unique_ptr<ETaxClient> {
          ++service.clientsMade_;
          return std::make_unique<Forwarder>(service);
        }) {}

 private:
  class Forwarder : public ETaxClient {
   public:
    explicit Forwarder(ETaxClient& to) : to_(to) {}
    QString GetBillStatus(const QString& p, const QString& u, const QString& k, const QString& d, const QString& n,
                          qint16 kind) override {
      return to_.GetBillStatus(p, u, k, d, n, kind);
    }
    QString CancelBill(const QString& d, const QString& k, const QString& u, const QString& p,
                       const QString& n) override {
      return to_.CancelBill(d, k, u, p, n);
    }
    QString SendBill(const QString& d, const QString& k, const QString& u, const QString& p,
                     const QString& doc) override {
      return to_.SendBill(d, k, u, p, doc);
    }
    QString OpenBillPage(const QString& k, const QString& u, const QString& d) override {
      return to_.OpenBillPage(k, u, d);
    }

   private:
    ETaxClient& to_;
  };

  ScopedClientFactory use_;
};

}  // namespace etax::testing
