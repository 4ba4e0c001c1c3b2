// Quorrel's account settings: the web service's ID, password and domain,
// and the callback number and name, in the tenant's one SMSSetup row.
#pragma once
#include "sms_sender/SmsAccountDialog.h"

class QCheckBox;
class QLabel;

namespace quorrel {

class dlgSMSSetup : public SmsAccountDialog {
  Q_OBJECT
 public:
  // Enter in the last field keeps the focus: what follows it is hidden.
  dlgSMSSetup();

  ControlArray<QLabel> lblTitle1;
  ControlArray<QLabel> lblTitle;
  ControlArray<QLabel> Label1;
  // The stored automatic-send flags, kept as they are (not shown).
  ControlArray<QCheckBox> ChkOption;

 protected:
  void Form_FirstActivate() override;
  QList<SmsAccountField> AccountFields() const override;
  void SaveAccount() override;
};

}  // namespace quorrel
