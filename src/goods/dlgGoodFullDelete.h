// The batch deletion of the goods list's current page: every row offered
// ticked; each ticked item is deleted, or set aside with the status "제외"
// when something still records it (sD_BatchGoodS).
#pragma once
#include "core/ModFuncPublic.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class Spread;

class dlgGoodFullDelete : public Form {
  Q_OBJECT
 public:
  dlgGoodFullDelete();

  void BtnFunc_Click(int index);
  void BtnExcel_Click();
  void Check1_Click();
  void fpSpread_Click(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  int SelectedCount() const { return selected_; }

  QFrame* PLTitle;
  QLabel* Picture1;
  QLabel* Label4;
  QLabel* Label3;
  QFrame* Panel1;
  QCheckBox* Check1;
  Spread* fpSpread;
  QLabel* lblSelectCnt;
  QLabel* LblStatus;
  QProgressBar* PB;
  QLabel* DataLoading;
  QList<QPixmap> ImgSelect;  // 0 unticked, 1 ticked
  ControlArray<QPushButton> BtnFunc;  // 0 run, 1 close
  QPushButton* BtnExcel;
  QFrame* Panel2;
  QLabel* Label2;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

 private:
  enum class Outcome { Refused, Deleted, SetAside };
  void InitDeleteGrid();
  void CopyGoodsList();
  void SetTick(int row, bool ticked);
  void ShowSelectedCount();
  void RunBatch();
  Outcome DeleteBatchGood(qint64 goodCd);
  void SetRunning(bool running);

  int selected_ = 0;
  bool running_ = false;
  std::optional<BusyGuard> runBusy_;  // the busy flag while the batch runs
};
