#include "codes/CodePickerTargets.h"

#include <QMap>
#include <QUrl>

namespace codepicker {
namespace {
QMap<QString, Writer>& Table() {
  static QMap<QString, Writer> table;
  return table;
}

// The consumable-item editor opens the picker on its categories only to keep them.
const bool kSupplyRow = [] {
  RegisterNoTarget(QStringLiteral("dlgUpdateSupply"));
  return true;
}();
}  // namespace

void RegisterTarget(const QString& callerKey, Writer writer) { Table()[callerKey] = std::move(writer); }

void RegisterNoTarget(const QString& callerKey) {
  Table()[callerKey] = [](const PickedCode&) {};
}

bool HasTarget(const QString& callerKey) { return Table().contains(callerKey); }

QStringList TargetKeys() { return Table().keys(); }

bool HandBack(const QString& callerKey, const PickedCode& code) {
  auto it = Table().constFind(callerKey);
  if (it == Table().constEnd()) return false;
  it.value()(code);
  return true;
}

QString AcceptedWaybillAddress(const QString& remark) {
  const QString text = remark.trimmed();
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return QString();
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QString();
  return text;
}

}  // namespace codepicker
