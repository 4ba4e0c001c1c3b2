// What the code picker and the coupon picker share, on core's grid dialog
// frame: the title, the "사용"/"사용안함" tabs, the search line, the list with
// its count, the edit panel over the list (three fields and the use option)
// and the hand-back buttons. Each picker names its columns, reads its rows,
// fills and saves the panel, deletes and hands back.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QVariant>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class Spread;
namespace griddialog {
class RowChoice;
}

class CodeListPicker : public Form {
  Q_OBJECT
  Q_PROPERTY(QString nFrmNm MEMBER nFrmNm)
 public:
  QString nFrmNm;  // the caller key
  // The key of the opener's current code: the list starts on its row, or on
  // none when it is empty, and Enter on none closes without a change.
  QString StartKey;

  ControlArray<QLabel> LblTitle;          // 0 heading, 1 title bar, 2 hint
  ControlArray<QPushButton> BtnTopFunc;   // 1 close
  ControlArray<QPushButton> BtnUse;       // 0 "사용", 1 "사용안함"
  ControlArray<QFrame> PicTolBtnLine;
  QLineEdit* TxtSerch;
  ControlArray<QPushButton> BtnMainFunc;  // 0 add, 1 search
  Spread* fpSpread;
  QLabel* LblTotalCnt;
  ControlArray<QPushButton> BtnFunc;      // 0 hand back, 1 close

  QGroupBox* PlUpdate;
  ControlArray<QLineEdit> txtUpdate;      // the three fields of the panel
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QRadioButton> Option1;     // 1 in use, 0 out of use
  ControlArray<QPushButton> BtnUpdateFunc;  // 0 save, 1 cancel

  void BtnFunc_Click(int index);
  void BtnMainFunc_Click(int index);
  void BtnUse_Click(int index);
  void BtnUpdateFunc_Click(int index);
  void BtnTopFunc_Click(int index);
  void fpSpread_Click(int col, int row);
  void fpSpread_DblClick(int col, int row);
  void fpSpread_ButtonClicked(int col, int row, int buttonDown);
  // Enter in the grid.
  void fpSpread_Enter();

  // F2 add, F12 hand back, Esc close.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // 0 while "사용" is shown, 1 for "사용안함".
  int UseTab() const { return useTab_; }

 protected:
  // The columns the picker's list keeps in common places.
  struct Columns {
    int mark = 1, key = 2, name = 3;
    int use;             // the stored use flag
    int edit, remove;    // the button columns
    int lastChoice;      // a double-click in columns 1 to this hands back
  };
  CodeListPicker(const QString& formName, const Columns& columns);

  // The panel: a field with its caption, then what stands under it; the use
  // option and the buttons close it.
  void AddPanelField(int index, QLabel* caption, QWidget* beside = nullptr);
  void AddPanelLine(QWidget* line);
  void FinishPanel(QLabel* useCaption);

  virtual void InitListGrid() = 0;
  // Reads the rows of the shown tab matching TxtSerch into the grid.
  virtual void ReadRows() = 0;
  // Puts the row into the panel's fields (and the key into Tag of the first).
  virtual void FillPanel(int row) = 0;
  virtual void SaveCode() = 0;
  virtual void DeleteCode(int row) = 0;
  virtual void HandBack() = 0;

  void Form_Load() override;
  void Form_FirstActivate() override;
  void LoadList();
  void Search();
  void AddCode();
  void EditCode(int row);
  void MarkRow(int row);
  void BtnUse_Look();
  // The use flag of the shown tab, and the one the panel chose.
  QString UseFlag() const;
  QString PanelUseFlag() const;
  // Before an insert: false when the save stops, because counting the rows
  // of that name failed (reported) or the user declines a second one.
  bool AcceptName(const QString& countSql, const QVariantList& args, const QString& name);
  // After the insert or update: the message of `caption`, then the list anew.
  void FinishSave(bool saved, const QString& caption);
  // The key of the row once the user confirmed its deletion; empty otherwise.
  QString ConfirmDelete(int row, const QString& title);
  bool IsNew() const { return newCode_; }

  Columns columns_;
  bool newCode_ = false;
  int useTab_ = 0;

 private:
  QVBoxLayout* panelForm_ = nullptr;
  griddialog::RowChoice* choice_ = nullptr;
};
