// The automatic notices of an order save (client variant): what goes to
// whom. The messaging module queues them (SendAutoSMS) once it is built; it
// registers itself here, and tests record them.
#pragma once
#include <QString>
#include <functional>

namespace orders {

struct Notice {
  QString phone, name, text, kind;  // kind "4" dispatch, "7" approval, "8" return
};

using NoticeSender = std::function<void(const Notice&)>;
// Sets the sender; returns the one it replaces. Without one nothing is sent.
NoticeSender SetNoticeSender(NoticeSender sender);
void SendNotice(const Notice& notice);

}  // namespace orders
