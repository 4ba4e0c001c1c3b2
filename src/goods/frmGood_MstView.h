// The category overview "분류현황": the category tree beside the goods of one
// large category, chosen in a row of tabs (tab 0 "전 체": the whole tree).
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QHash>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class Spread;

class frmGood_MstView : public Form {
  Q_OBJECT
 public:
  frmGood_MstView();

  // The refresh of tabs, tree and goods; called by the editors and the delete.
  void BtnSerch_Click();
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // A right-click selects the node under the pointer and opens its level's menu.
  void TreeView_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MstFunc1_Click(int index);
  void MstFunc2_Click(int index);
  void MstFunc3_Click(int index);
  void MstAddFunc1_Click();
  void MstAddFunc2_Click();

  // 1 for no node or a top node, else the parent's level + 1.
  static int GetNodeLevel(const QTreeWidgetItem* node);
  QTreeWidgetItem* Node(const QString& code) const { return nodes_.value(code); }
  // The category code of a tab ("" for tab 0).
  QString TabCode(int index) const;

  QTabBar* TabControl;
  QTreeWidget* TreeView;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QProgressBar* PB;
  QLabel* DataLoading;
  ControlArray<QPushButton> BtnFunc;
  QMenu* Mst1;
  QMenu* Mst2;
  QMenu* Mst3;
  ControlArray<QAction> MstFunc1, MstFunc2, MstFunc3;
  QAction* MstAddFunc1;
  QAction* MstAddFunc2;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillTabs();
  void SetGoodsGridLayout();
  void ShowCategoryTree();
  void ShowCategoryGoods();
  void LevelFunc(int level, int index);
  void AddCategory(int level, bool under);
  void EditCategory(int level);
  void DeleteCategory();
  QString SelectedCode() const;

  QHash<QString, QTreeWidgetItem*> nodes_;
};
