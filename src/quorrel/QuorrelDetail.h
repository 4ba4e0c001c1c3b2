// One message of Quorrel's log in the sender's detail window, and its
// cancel at the web service while it is still reserved.
#pragma once
#include "sms_sender/dlgSMSShowDetail.h"

namespace quorrel {

class dlgSMSShowDetail : public ::dlgSMSShowDetail {
  Q_OBJECT
 public:
  dlgSMSShowDetail() = default;

  // Loads the message `key` of SMSLog_<year>.
  void Sp_SMSDeTail(qint32 key, const QString& year) override;

 protected:
  void RefuseCancel() override;
  // At the web service.
  std::optional<bool> CancelShown() override;
};

// Loads the message and shows the window modally.
void OpenDetail(qint32 key, const QString& year);

}  // namespace quorrel
