/*
 * Fixes the code picker's registrations, lookups and hand-backs to handback::kCode in the shared
 * registry, and filters the waybill addresses a button may open.
 */
#include "codes/CodePickerTargets.h"

#include <QUrl>

namespace codepicker {
namespace {
// The consumable-item editor opens the picker on its categories only to keep them.
const bool kSupplyRow = [] {
  RegisterNoTarget(QStringLiteral("dlgUpdateSupply"));
  return true;
}();
}  // namespace

void RegisterTarget(const QString& callerKey, Writer writer) {
  handback::Register<PickedCode>(handback::kCode, callerKey, std::move(writer));
}

void RegisterNoTarget(const QString& callerKey) { handback::RegisterNothing(handback::kCode, callerKey); }

bool HasTarget(const QString& callerKey) { return handback::Has(handback::kCode, callerKey); }

QStringList TargetKeys() { return handback::Keys(handback::kCode); }

bool HandBack(const QString& callerKey, const PickedCode& code) {
  return handback::HandBack(handback::kCode, callerKey, code);
}

// Gives the trimmed text back unchanged, or an empty string. Strict parsing refuses malformed text
// instead of repairing it, and text without a scheme parses as a relative path with no host, so it
// is refused as well.
QString AcceptedWaybillAddress(const QString& remark) {
  const QString text = remark.trimmed();
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return QString();
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QString();
  return text;
}

}  // namespace codepicker
