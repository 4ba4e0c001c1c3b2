/*
 * Removes stored layout settings that are addressed by registry-style paths but kept in QSettings.
 * RegDeleteKeyPath translates one path and deletes it only if nothing lies below it.
 * ResetMainLayout therefore has to call it from the deepest keys upwards.
 */
#include "ModRegistry.h"

#include <QSettings>
#include <memory>

namespace {

const QString kLayoutKey = QStringLiteral("Software\\Vintrel\\Marrowby\\DockingPaneLayouts\\MainInfor");

}  // namespace

void RegDeleteKeyPath(int rootKey, const QString& subKey) {
  if (rootKey != HKEY_CURRENT_USER) return;
  // "Software\Org\App\A\B" splits into organisation "Org", application "App" and group "A/B". A
  // path without at least "Software" and an organisation is ignored.
  const QStringList parts = subKey.split(u'\\', Qt::SkipEmptyParts);
  if (parts.size() < 2 || parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0) return;
  const QString organisation = parts.at(1);
  const QString application = parts.size() > 2 ? parts.at(2) : QString();
  const QString group = parts.mid(3).join(u'/');

  std::unique_ptr<QSettings> s = application.isEmpty() ? std::make_unique<QSettings>(organisation)
                                                       : std::make_unique<QSettings>(organisation, application);
  // With fallbacks on, the child lists would also include entries of the wider settings scopes,
  // and an empty key could seem to have subkeys.
  s->setFallbacksEnabled(false);
  if (group.isEmpty()) {
    // A path that ends at the organisation or application has no group to remove, so its whole
    // store is cleared, unless groups remain in it.
    if (s->childGroups().isEmpty()) s->clear();
    return;
  }
  s->beginGroup(group);
  const bool exists = !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
  const bool leaf = s->childGroups().isEmpty();
  s->endGroup();
  if (exists && leaf) s->remove(group);
}

void ResetMainLayout() {
  for (int n = 1; n <= 20; ++n)
    RegDeleteKeyPath(HKEY_CURRENT_USER, kLayoutKey + QStringLiteral("\\Pane-") + QString::number(n));
  // Parents come after their children; in the opposite order each parent would still have subkeys
  // and stay.
  RegDeleteKeyPath(HKEY_CURRENT_USER, kLayoutKey + QStringLiteral("\\Summary"));
  RegDeleteKeyPath(HKEY_CURRENT_USER, kLayoutKey);
  RegDeleteKeyPath(HKEY_CURRENT_USER, QStringLiteral("Software\\Vintrel\\Marrowby\\DockingPaneLayouts"));
  RegDeleteKeyPath(HKEY_CURRENT_USER, QStringLiteral("Software\\Vintrel\\Marrowby"));
  RegDeleteKeyPath(HKEY_CURRENT_USER, QStringLiteral("Software\\Vintrel"));
}
