/*
 * Keeps one notice sender for the whole process, replaceable at run time, and passes each notice
 * to it.
 */
#include "core/OrderNotices.h"

namespace orders {
namespace {
NoticeSender& Sender() {
  static NoticeSender s;
  return s;
}
}  // namespace

NoticeSender SetNoticeSender(NoticeSender sender) {
  NoticeSender old = std::move(Sender());
  Sender() = std::move(sender);
  return old;
}

void SendNotice(const Notice& notice) {
  if (Sender()) Sender()(notice);
}

}  // namespace orders
