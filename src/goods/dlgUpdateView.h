// Which columns the goods, customer and trade-partner lists show: one box per
// column of the list's grid, stored per workstation in RurEzez.ini, section
// VIEW, and applied to the list that opened the window when it is still open.
#pragma once
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class Spread;

class dlgUpdateView : public Form {
  Q_OBJECT
  Q_PROPERTY(int nType MEMBER nType)
 public:
  dlgUpdateView();

  // 0 the goods list, 1 the customer list, 2 the trade-partner list.
  int nType = 0;

  static constexpr int kBoxes = 60;
  // The list's key of section VIEW; empty for another nType.
  static QString ViewKey(int type);

  // The list whose columns are set: `grid` gives the boxes' captions, and
  // `opener`, named `name`, hears of each save through `onSaved` (with the
  // key of section VIEW) while it is open.
  void ForList(Spread* grid, QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  void Check1_Click();
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  ControlArray<QCheckBox> ChkView;  // box i: grid column i + 1
  QCheckBox* Check1;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close
  QLabel* Label6;
  QLabel* Label5;

 signals:
  // The flags of the list `key` of section VIEW are stored.
  void saved(const QString& key);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  bool SaveViewSetting();

  QPointer<Spread> listGrid_;
  QString openerKey_;
  OpenerLink link_;
};

// A fresh window for `list` of `type` (see nType) and its grid, built from
// the stored flags, shown beside the list and raised; after a save `applied`
// runs while the list is open. Errors are reported through DBErrorMessage.
void ShowViewSettings(int type, Form& list, Spread* grid, std::function<void()> applied);
