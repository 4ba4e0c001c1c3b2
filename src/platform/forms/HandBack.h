// Where pickers hand their chosen row back: one registry for every picker,
// keyed by the picker's kind and the caller key that the opener passes in
// (dlgBasicCode::nFrmNm, the goods picker's nFrm, the customer search's
// nType, the Tag of an address field's lblAddrType, pFrmNm, pFrm ...).
//
// Each editor that opens a picker registers, in its own file, next to its own
// controls, what the picker's row writes there:
//
//   static const bool kPickerRows = [] {
//     handback::Register<goodspicker::PickedGood>(handback::kGoods, "dlgUpdateOrder",
//         [](const goodspicker::PickedGood& g) { ... write into own controls ... });
//     return true;
//   }();
//
// and the picker, on the user's choice:
//
//   if (!handback::HandBack(handback::kGoods, nFrm, picked)) ... what its screen says
//
// A second registration of one kind and key is a fault of the program: it
// stops the program at start-up with both names in the message. Writers
// reach their form without creating it (forms::Find), so a caller that has
// gone writes nothing.
#pragma once
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <typeinfo>

namespace handback {

// The pickers' kinds.
inline const QString kCode = QStringLiteral("code");              // dlgBasicCode
inline const QString kCoupon = QStringLiteral("coupon");          // dlgBasicCoupon
inline const QString kGoods = QStringLiteral("goods");            // goods selection (nFrm)
inline const QString kCustomer = QStringLiteral("customer");      // customer search (nType)
inline const QString kPartner = QStringLiteral("partner");        // partner search (nType)
inline const QString kAddress = QStringLiteral("address");        // address search (lblAddrType's Tag)
inline const QString kRentalHistory = QStringLiteral("rental");   // rental-history picker (pFrmNm)
inline const QString kFtp = QStringLiteral("ftp");                // FTP transfer (pFrm)

using AnyWriter = std::function<void(const std::any&)>;

// Untyped core; use the typed templates below.
void RegisterAny(const QString& kind, const QString& callerKey, AnyWriter writer, const char* typeName);
bool HandBackAny(const QString& kind, const QString& callerKey, const std::any& picked);

bool Has(const QString& kind, const QString& callerKey);
QStringList Keys(const QString& kind);

// Registers the writer of a caller key; a key already registered stops the program.
template <class Picked>
void Register(const QString& kind, const QString& callerKey, std::function<void(const Picked&)> writer) {
  RegisterAny(kind, callerKey,
              [w = std::move(writer)](const std::any& a) { w(std::any_cast<const Picked&>(a)); },
              typeid(Picked).name());
}

// A key whose picker is opened only to keep its list: known, writes nothing.
void RegisterNothing(const QString& kind, const QString& callerKey);

// Runs the writer of the key; false when the key is unknown (the picker then
// does what its screen says, usually a message naming the key).
template <class Picked>
bool HandBack(const QString& kind, const QString& callerKey, const Picked& picked) {
  return HandBackAny(kind, callerKey, std::any(picked));
}

// For tests: drops a key registered by the test itself.
void Unregister(const QString& kind, const QString& callerKey);

}  // namespace handback
