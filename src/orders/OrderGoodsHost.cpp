/*
 * Keeps the forms' getters in one table under two keys, the empty one and "Corlin", so that every
 * non-blank name reaches the same getter; an unregistered key gives null.
 */
#include "orders/OrderGoodsHost.h"

#include <QMap>

namespace ordergoods {
namespace {
QMap<QString, HostGetter>& Table() {
  static QMap<QString, HostGetter> table;
  return table;
}
QString KeyOf(const QString& frmNm) { return frmNm.trimmed().isEmpty() ? QString() : QStringLiteral("Corlin"); }
}  // namespace

HostGetter RegisterHost(const QString& key, HostGetter getter) {
  HostGetter old = Table().value(KeyOf(key));
  Table()[KeyOf(key)] = std::move(getter);
  return old;
}

OrderGoodsHost* Host(const QString& frmNm) {
  const HostGetter g = Table().value(KeyOf(frmNm));
  return g ? g() : nullptr;
}

}  // namespace ordergoods
