// The bill generation: the monthly rentals to bill for a chosen month, each
// ticked, and the bills of the ticked ones written in one run.
#pragma once
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QPixmap>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class Spread;

class dlgUpdatePay_Target : public Form {
  Q_OBJECT
 public:
  dlgUpdatePay_Target();

  void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void BtnExcel_Click();
  void fpSpread_Click(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // `opener` hears of each run of bills written (OpenerLink), named `name`.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  // The billing month "YYYYMM" of the two combos.
  QString BillingMonth() const;
  // The rows ticked for billing.
  qint32 TickedCount() const { return ticked_; }

  QLabel* LblTitle;
  ControlArray<QComboBox> CbMonth;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  QPushButton* BtnExcel;
  QLabel* lblCnt;
  Spread* fpSpread;
  QLabel* DataLoading;
  QWidget* PLDataPB;
  QLabel* Panel1;
  QLabel* LblPBCaption;
  QProgressBar* PB;
  // 0 unticked, 1 ticked.
  QList<QPixmap> ImgStatus;

 signals:
  // The bills of the month `key` ("YYYYMM") are written.
  void saved(const QString& key);

 protected:
  void Form_Load() override;

 private:
  void InitBillTargetGrid();
  void LoadBillTargets();
  void ShowCount();
  bool Ticked(int row) const;
  void WriteBills();

  qint32 ticked_ = 0;
  QString opener_;  // the name of the opener that connected
  OpenerLink link_;
};
