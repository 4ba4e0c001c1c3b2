// The Excel wizard of the goods and customer lists: the export of the
// opener's list, or (goods list only) the bulk registration of goods from a
// sheet, checked whole before one transaction writes every row.
#pragma once
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Spread;

class MakeExcel : public Form {
  Q_OBJECT
  Q_PROPERTY(QString pFrm MEMBER pFrm)
 public:
  MakeExcel();

  QString pFrm;  // the opener's name: frmGood_Sub registers goods
  // `opener` hears of each run of goods registered (OpenerLink) while `name`
  // is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);
  // The opener's own Excel export, run when the user picks it on the first step.
  std::function<void()> ownExport;

  void BtnFunc_Click(int index);
  void BtnTopFunc_Click(int index);  // 1: close
  void BtnSerch_Click();
  void BtnExcel_Click();
  void CbGood_Click(int index);
  void CbExcelSheet_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool Running() const { return running_; }

  QFrame* Picture1;  // the top area: title, close button, drag handle
  ControlArray<QLabel> lblTitle;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QRadioButton> OptType;
  ControlArray<QFrame> PLStep;
  ControlArray<QComboBox> CbGood;
  QLabel* PlPath;
  QPushButton* BtnSerch;
  QComboBox* CbExcelSheet;
  Spread* fpSpread;
  Spread* TempfpSpread;
  QLabel* lblCnt;
  QPushButton* BtnExcel;
  QLabel* DataLoading;
  QProgressBar* PB;
  QLabel* LblStatus;
  ControlArray<QPushButton> BtnFunc;  // 0 next, 1 cancel, 2 register

 signals:
  // A run of goods from the sheet is registered (`key` empty: many rows).
  void saved(const QString& key);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  bool ForGoods() const { return pFrm == QLatin1String("frmGood_Sub"); }
  void SetExcelGridLayout();
  void ReadSheet(const QString& sheet);
  bool SaveExcelRows();
  bool CheckRows();
  // The notice, the progress bar at 0 of the `n` rows and the status line.
  void StartProgress(int n);
  void Progress(const QString& text, int r, int n);

  int handle_ = 0;
  bool running_ = false;
  OpenerLink link_;
};

// The wizard for the list window `opener` named `name` (its pFrm), modal,
// `ownExport` its own export and `onSaved` hearing of the goods registered;
// errors are reported through DBErrorMessage.
void ShowMakeExcel(QObject* opener, const QString& name, std::function<void()> ownExport,
                   OpenerLink::OnSaved onSaved);
