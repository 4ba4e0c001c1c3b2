// The postcode search: finds the postal addresses of a dong, eup or myeon in
// the hosted address database and writes the chosen one, with the rest of
// the address the user typed, into the editor that opened it.
//
// Opening: finders::OpenAddressSearch with the opener's key, which goes into
// the Tag of lblAddrType. Each editor registers, in its own file, what its
// key writes (core/FinderRows.h).
#pragma once
#include "core/FinderRows.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class Spread;

class dlgAddressSerch : public Form {
  Q_OBJECT
 public:
  dlgAddressSerch();

  QLabel* lblAddrType;  // Tag: the opener's key
  QLineEdit* txtAddress;
  QPushButton* BtnAddressSerch;
  ControlArray<QLabel> Label1;
  Spread* fpSpread1;
  QLineEdit* txtPostAddress;
  QLabel* Label2;  // the chosen postcode
  QLineEdit* txtLastAddress;
  QPushButton* BtnAddressApply;
  QPushButton* BtnAddressCancel;

  void BtnAddressSerch_Click();
  void BtnAddressApply_Click();
  void BtnAddressCancel_Click();
  void fpSpread1_Click(int col, int row);
  void fpSpread1_DblClick(int col, int row);

  // F5 applies, Esc closes.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;

 private:
  void TakeActiveRow();
  bool chosen_ = false;  // an address was taken from the list
};
