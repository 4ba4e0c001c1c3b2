// The customer and partner search: finds customers (or, for the goods,
// instalment and consumables editors, trade partners) by a text and a kind,
// and hands the chosen row to the editor that opened it.
//
// Opening: nType = the opener's key, optionally TxtSerch (and CbSerch 1 for
// partners), then ShowModal(); editors of other folders call
// finders::OpenCustomerSearch. Each target editor registers, in its own file,
// what its key writes (core/FinderRows.h).
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "core/FinderRows.h"
#include "platform/forms/HandBack.h"

#include <QString>
#include <QStringList>
#include <functional>

class EditorForm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
namespace griddialog {
class RowChoice;
}

class dlgSerchCustom : public Form {
  Q_OBJECT
 public:
  dlgSerchCustom();

  QString nType;
  // The key of the opener's current customer: a search starts on its row,
  // or on none, and Enter on none closes without a change.
  QString StartKey;

  QLineEdit* TxtSerch;
  ControlArray<QLabel> Label1;  // 0 what the text matches, 2 hint
  QComboBox* CbSerch;           // 0 customers, 1 partners
  QComboBox* CbType;            // the kind filter
  QPushButton* BtnSerch;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;  // 0 select, 1 close, 2 new record (Tag "CORP" for a partner)
  QLabel* Label3;

  Q_INVOKABLE void BtnSerch_Click();
  // The partner editor opened from here ("Serch" in its pFrm): after its
  // save the new partner is searched for by its name.
  void ConnectPartnerEditor(EditorForm& editor);
  void BtnFunc_Click(int index);

  // True for the keys of the partner editors and those registered as partner rows.
  static bool IsPartnerKey(const QString& key) { return customerpicker::IsPartnerKey(key); }
  bool PartnerMode() const { return partner_; }

  // F2 select, F3 new record, Esc close.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void SettleMode();
  void SetSearchGrid(bool partner);
  void Search();
  void Select();
  bool partner_ = false;
  bool settled_ = false;
  griddialog::RowChoice* choice_ = nullptr;
  QStringList wholeNumbers_;  // column 3 of the customer rows as stored
};
