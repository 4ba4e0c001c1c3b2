// The rights of one user, module by module: seven check marks per module,
// all saved together, after which the logged-in user's own rights are
// reloaded so that a change to them counts at once.
#pragma once
#include "core/EditorForm.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class QCheckBox;
class QLabel;
class QPushButton;
class Spread;

class dlgUpdateAdminView : public Form {
  Q_OBJECT
 public:
  dlgUpdateAdminView();

  // Both openers: the user's key into the record, the name after PLTitle's
  // caption, the user's rows loaded, then shown modally.
  static void Open(const QString& adminCd, const QString& adminNm);

  // The user whose rights are edited.
  EditedRecord record;

  // Fills the grid with the user's rights rows (none for the master login).
  void ShowUserAdmin(qint32 nUserCd);
  // Writes every row; F12 and BtnFunc(0).
  void SaveRights();

  void BtnFunc_Click(int index);
  void Check1_Click();
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // True when the cell shows the check picture.
  bool IsChecked(int col, int row) const;

  QLabel* PictureBanner;
  QLabel* Label6;
  QLabel* Label5;
  // Tag: the key of the user being edited; its caption carries the name.
  QLabel* PLTitle;
  QLabel* Label1;
  Spread* fpSpread;
  QCheckBox* Check1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* imgCheck;
  QLabel* Label4;
  ControlArray<QPushButton> BtnFunc;

 protected:
  void Form_Load() override;

 private:
  void SetCheck(int col, int row, bool on);
  QPixmap check_;
};
