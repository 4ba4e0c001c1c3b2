// The column-view dialog ("보기설정"): one check box per grid column of the
// reservation, contract, delivery or consultation list (nType 0 to 3), kept
// per workstation in RurEzez.ini section VIEW; saving applies it to the list
// that opened it.
#pragma once
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPointer>

class QCheckBox;
class QPushButton;

class dlgUpdateOrderView : public Form {
  Q_OBJECT
  Q_PROPERTY(int nType MEMBER nType)
 public:
  dlgUpdateOrderView();

  // 0 frmOrder, 1 frmRenter, 2 frmRent_Send, 3 frmCounsel.
  int nType = 0;
  // The opener's name, the key of its connection to saved.
  QString pFrm;
  // The list `opener`, named `name`, lends its grid's titles to the boxes and
  // hears of each save through `onSaved` (the section's key), until another
  // opener is named in pFrm or `opener` goes.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  ControlArray<QCheckBox> ChkView;  // box k stands for grid column k + 1
  QCheckBox* Check1;                // select all
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  void Check1_Click();
  // The 44 characters the boxes stand for.
  QString ViewText() const;

 signals:
  // The view of the list `key` ("RENT1" ...) is saved.
  void saved(const QString& key);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Activate() override;

 private:
  bool SaveColView();
  int activateCount_ = 0;
  OpenerLink link_;
  QPointer<QObject> opener_;
};
