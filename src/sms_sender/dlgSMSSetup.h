// The licensee's SMS account on the hosted database: the sender name, the
// callback number and the fax number that recipients see.
#pragma once
#include "sms_sender/SmsAccountDialog.h"

class dlgSMSSetup : public SmsAccountDialog {
  Q_OBJECT
 public:
  // Enter in the last field saves.
  dlgSMSSetup();

 protected:
  void Form_FirstActivate() override;
  QList<SmsAccountField> AccountFields() const override;
  void SaveAccount() override;
};
