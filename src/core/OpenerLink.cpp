/*
 * Cuts the link to an opener no longer named before the save goes out, so that it misses this save
 * too.
 */
#include "core/OpenerLink.h"

void OpenerLink::Tell(const QString& openerKey, const std::function<void()>& emitSaved) {
  if (openerKey.trimmed().compare(linked_, Qt::CaseInsensitive) != 0) QObject::disconnect(link_);
  emitSaved();
}
