/*
 * Shows the goods categories as a three-level tree and, for the large category chosen in the tabs,
 * its goods in a grid. BtnSerch_Click is the one refresh: it rebuilds the tabs, then the tree,
 * then fills or empties the grid, and tab changes, saves and deletes lead back to it. Buttons,
 * keys and the right-click menus meet in the same handlers, where the depth of the current tree
 * node decides which level is added, edited or deleted. Handlers stand still while gBusy is set.
 */
#include "goods/frmGood_MstView.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/procedures/categories.h"
#include "goods/GoodCategory.h"
#include "goods/dlgUpdateGood_1.h"
#include "goods/dlgUpdateGood_2.h"
#include "goods/dlgUpdateGood_3.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PopupMenu.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

FORM_FACTORY(frmGood_MstView);

using namespace vb;

namespace {
const QString kGoodMstViewModule = QStringLiteral("B0001");
const QString kGoodMstViewCaption = QStringLiteral("분류현황");

// Builds the menu of one level and stores its actions in `funcs` as 0 add, 1 edit and 2 delete,
// the indexes the MstFunc handlers expect. `addChild` is null for level 3, which has no level
// below it, so no word for a fourth level is asked for.
QMenu* LevelMenu(QWidget* parent, int level, ControlArray<QAction>& funcs, QAction** addChild) {
  const QString word = goodcat::LevelWord(level);
  auto* menu = new QMenu(word, parent);
  // The disabled first entry serves as a title.
  menu->addAction(word + QStringLiteral(" 설정"))->setEnabled(false);
  menu->addSeparator();
  const char* captions[] = {"추가                  (F2)", "수정                  (F3)", "삭제                  (F4)"};
  for (int i = 0; i < 3; ++i) funcs.Set(i, menu->addAction(QString::fromUtf8(captions[i])));
  if (addChild) {
    menu->addSeparator();
    *addChild = menu->addAction(goodcat::LevelWord(level + 1) + QStringLiteral(" 추가        (F6)"));
  }
  return menu;
}
}  // namespace

frmGood_MstView::frmGood_MstView() : Form(QStringLiteral("frmGood_MstView")) {
  SetCaption(kGoodMstViewCaption);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(kGoodMstViewCaption, this));
  auto* buttons = new QHBoxLayout;
  const struct {
    int index;
    const char* caption;
    const char* tip;
  } bar[] = {{0, "등록(F2)", "대분류를 등록합니다."},
             {1, "수정(F3)", "대분류를 수정합니다."},
             {2, "삭제(F4)", "대분류를 삭제합니다."},
             {5, "닫기(&E)", ""}};
  for (const auto& b : bar) {
    BtnFunc.Set(b.index, new QPushButton(QString::fromUtf8(b.caption), this));
    BtnFunc(b.index)->setToolTip(QString::fromUtf8(b.tip));
    buttons->addWidget(BtnFunc(b.index));
    // The index is copied into the connection because `bar` is gone once the constructor returns.
    const int i = b.index;
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  buttons->addStretch();
  root->addLayout(buttons);
  PlMain.Set(1, new QLabel(QStringLiteral(" 마우스 우측 클릭시 상품분류 추가/수정/삭제 가능"), this));
  root->addWidget(PlMain(1));

  TabControl = new QTabBar(this);
  root->addWidget(TabControl);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  TreeView = new QTreeWidget(this);
  TreeView->setHeaderHidden(true);
  // The tree opens no context menu itself; eventFilter catches the right press and shows the menu
  // of the node's level.
  TreeView->setContextMenuPolicy(Qt::NoContextMenu);
  left->addWidget(TreeView, 1);
  PlMain.Set(0, new QLabel(this));
  left->addWidget(PlMain(0));
  PB = new QProgressBar(this);
  left->addWidget(PB);
  body->addLayout(left, 1);
  fpSpread = new Spread(this);
  body->addWidget(fpSpread, 2);
  root->addLayout(body, 1);
  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();

  Mst1 = LevelMenu(this, 1, MstFunc1, &MstAddFunc1);
  Mst2 = LevelMenu(this, 2, MstFunc2, &MstAddFunc2);
  Mst3 = LevelMenu(this, 3, MstFunc3, nullptr);
  for (int i = 0; i < 3; ++i) {
    connect(MstFunc1(i), &QAction::triggered, this, [this, i] { MstFunc1_Click(i); });
    connect(MstFunc2(i), &QAction::triggered, this, [this, i] { MstFunc2_Click(i); });
    connect(MstFunc3(i), &QAction::triggered, this, [this, i] { MstFunc3_Click(i); });
  }
  connect(MstAddFunc1, &QAction::triggered, this, [this] { MstAddFunc1_Click(); });
  connect(MstAddFunc2, &QAction::triggered, this, [this] { MstAddFunc2_Click(); });
  connect(TabControl, &QTabBar::currentChanged, this, [this] { BtnSerch_Click(); });
  // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would miss
  // the presses.
  TreeView->viewport()->installEventFilter(this);
}

void frmGood_MstView::Form_Load() {
  BusyGuard busy(this);
  Trap([this] { SetGoodsGridLayout(); });
}

void frmGood_MstView::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] {
    DBOpenConnectionWithRetry();
    FillTabs();
    DBCloseAll();
  });
  // BtnSerch_Click returns at once while gBusy is set, so the guard has to be released before the
  // call below.
  busy.Release();
  SetMousePointer(vbDefault);
  // The window opens on the whole tree rather than empty.
  BtnSerch_Click();
}

// Tabs follow the large categories in use; the selected category stays
// selected when it is still there.
void frmGood_MstView::FillTabs() {
  // The code is read before the tabs are removed, since TabCode takes it from the tab data.
  const QString keep = TabCode(TabControl->currentIndex());
  // Removing and adding tabs changes the current one, and each such change would otherwise signal
  // BtnSerch_Click.
  const QSignalBlocker hold(TabControl);
  while (TabControl->count() > 0) TabControl->removeTab(0);
  TabControl->addTab(QStringLiteral("     전 체     "));
  // Tab 0 stands for the whole tree and is the fallback when the kept category is gone or no
  // longer in use.
  int select = 0;
  if (DBOpenRecordset(QStringLiteral("SELECT MstCd, MstNm FROM Good_Mst WHERE MstLevel = 1 AND IsUse = '1' "
                                     "ORDER BY OrderKey"))) {
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
      const QString code = gAdoRs->Text(QStringLiteral("MstCd")).trimmed();
      const int at = TabControl->addTab(QString(5, u' ') + gAdoRs->Text(QStringLiteral("MstNm")) + QString(4, u' '));
      // The tab keeps the code without its G, and TabCode puts it back: G000000002 is stored as
      // 000000002.
      TabControl->setTabData(at, QString(code).remove(u'G'));
      if (code == keep) select = at;
    }
  }
  TabControl->setCurrentIndex(select);
}

// Returns the category code of a tab, or an empty string for the whole-tree tab and for an index
// out of range, such as -1 when there are no tabs. Shorter data is filled with zeros to nine
// digits, so 12 would give G000000012.
QString frmGood_MstView::TabCode(int index) const {
  if (index <= 0 || index >= TabControl->count()) return QString();
  return QStringLiteral("G") + TabControl->tabData(index).toString().rightJustified(9, u'0');
}

// Sets up the 18 columns and drops all rows, so it also serves to empty the grid. The columns
// follow the order of the SELECT list in ShowCategoryGoods; moving one means moving the other.
void frmGood_MstView::SetGoodsGridLayout() {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetColWidth(0, 3);
  s->SetMaxCols(18);
  s->SetMaxRows(0);
  const struct {
    const char* title;
    double width;
  } cols[] = {{"", 0},         {"", 0},       {"상태", 6},   {"상품번호", 10}, {"", 0},     {"", 0},
              {"", 0},         {"상품명", 25}, {"셋트명", 10}, {"구분", 10},     {"규격", 10}, {"", 10},
              {"", 10},        {"특징", 15},   {"시리얼", 11}, {"바코드", 11},    {"관리담당", 9}, {"영업소", 10}};
  for (int c = 1; c <= 18; ++c) {
    s->SetText(c, 0, QString::fromUtf8(cols[c - 1].title));
    if (cols[c - 1].width > 0) s->SetColWidth(c, cols[c - 1].width);
  }
  // These two headings are blank in the table above because they are read from the setup each time
  // the layout is built.
  s->SetText(12, 0, GetGoodEtc1());
  s->SetText(13, 0, GetGoodEtc2());
  for (int c : {3, 4, 17, 18}) SetColAlign(s, c, 2);
  SetCellColor(s, 3, -1, Spread::Rgb(255, 255, 214), 0);
  SetCellColor(s, 8, -1, Spread::Rgb(241, 243, 250), 0);
  // Hidden columns keep their place, so the query result still lines up with the headings.
  for (int c : {1, 2, 5, 6, 7, 14}) HideCol(s, c);
}

void frmGood_MstView::BtnSerch_Click() {
  if (gBusy != 0) return;
  BusyGuard busy;
  Trap([this] {
    DBOpenConnectionWithRetry();
    // A large category added, renamed or switched off shows in the tabs at once.
    FillTabs();
    // The tree and the goods both read the current tab, so they come after FillTabs, which may
    // have moved it back to 0.
    ShowCategoryTree();
    if (TabControl->currentIndex() > 0) ShowCategoryGoods();
    else SetGoodsGridLayout();
    DBCloseAll();
  });
}

// Rebuilds the tree from a flat list of rows. A parent is looked up among the nodes made so far,
// so its row has to come before those of its children.
void frmGood_MstView::ShowCategoryTree() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  if (!CheckRightRead(kGoodMstViewModule)) {
    DataLoading->hide();
    DBErrorMessage(0, QString());
    return;
  }
  DataLoading->raise();
  DataLoading->show();
  // Painted at once, because the work that follows keeps the event loop from doing it.
  DataLoading->repaint();
  TreeView->clear();
  // The map holds pointers to nodes that clear() has just deleted, so both must be emptied
  // together.
  nodes_.clear();
  // With minimum and maximum both 0 the bar shows a busy state until the number of records is
  // known.
  PB->setMaximum(0);
  PB->setValue(0);
  int counts[4] = {0, 0, 0, 0};
  const QString tab = TabCode(TabControl->currentIndex());
  // Without an argument the procedure is asked for the whole tree, otherwise for the large
  // category of the tab.
  const bool ok = tab.isEmpty() ? DBOpenRecordset(QStringLiteral("EXEC sGet_Good_Mst_Tree"))
                                : DBOpenRecordset(QStringLiteral("EXEC sGet_Good_Mst_Tree ?"), {tab});
  if (ok) {
    const int n = gAdoRs->RecordCount();
    PB->setMaximum(n);
    QStyle* st = style();
    const QIcon large = st->standardIcon(QStyle::SP_DriveHDIcon);
    QIcon middle = st->standardIcon(QStyle::SP_DirClosedIcon);
    // A second pixmap for the selected state makes the icon change by itself when the node is
    // selected.
    middle.addPixmap(st->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    QIcon small = st->standardIcon(QStyle::SP_FileIcon);
    small.addPixmap(st->standardIcon(QStyle::SP_FileLinkIcon).pixmap(16), QIcon::Selected);
    QTreeWidgetItem* last = nullptr;
    for (int i = 1; !gAdoRs->Eof(); ++i, gAdoRs->MoveNext()) {
      const QString lvl = gAdoRs->Text(QStringLiteral("Lvl")).trimmed();
      const QString code = gAdoRs->Text(QStringLiteral("MstCd")).trimmed();
      // The path holds ten-character codes with one character between them. Positions 0 to 9 give
      // the parent of a level 2 row, and positions 11 to 20 give the parent of a level 3 row.
      const QString path = gAdoRs->Text(QStringLiteral("PathSeq"));
      QTreeWidgetItem* parent = nullptr;
      int level = 0;
      if (lvl == QLatin1String("1")) {
        level = 1;
      } else if (lvl == QLatin1String("2")) {
        level = 2;
        parent = nodes_.value(path.mid(0, 10));
      } else if (lvl == QLatin1String("3")) {
        level = 3;
        parent = nodes_.value(path.mid(11, 10));
      }
      // A row of no level, or whose parent is missing, adds no node.
      if (level == 0 || (level > 1 && !parent) || code.isEmpty() || nodes_.contains(code)) {
        // Rows with an empty or repeated code are skipped too. The bar still advances, so it
        // reaches its maximum at the last record.
        PB->setValue(i);
        continue;
      }
      auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
      node->setText(0, gAdoRs->Text(QStringLiteral("MstNm")));
      // The code travels with the node; SelectedCode, AddCategory and DeleteCategory read it from
      // this role.
      node->setData(0, Qt::UserRole, code);
      node->setIcon(0, level == 1 ? large : level == 2 ? middle : small);
      nodes_.insert(code, node);
      // Counted after the skip above, so the totals agree with the nodes in the tree.
      ++counts[level];
      last = node;
      PB->setValue(i);
    }
    TreeView->expandAll();
    if (last) TreeView->scrollToItem(last);
    // An empty result resets the totals too.
    PlMain(0)->setText(QStringLiteral("대분류 : ") + GroupedNumber(counts[1]) + QStringLiteral(",  중분류 : ") + GroupedNumber(counts[2]) +
                       QStringLiteral(",  소분류 : ") + GroupedNumber(counts[3]));
    ShowRecordCount(kGoodMstViewCaption, static_cast<int>(nodes_.size()), 0);
  }
  DataLoading->hide();
  SetMousePointer(vbDefault);
}

// Lists the goods of the current tab. It needs a tab above 0, because tab 0 has no code to search
// for; BtnSerch_Click sees to that.
void frmGood_MstView::ShowCategoryGoods() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  if (!CheckRightRead(kGoodMstViewModule)) {
    DBErrorMessage(0, QString());
    DataLoading->hide();
    return;
  }
  DataLoading->raise();
  DataLoading->show();
  DataLoading->repaint();
  // The NULL columns fill the places of hidden grid columns, so that GoodNm lands in column 8
  // under its heading. Missing names become empty text. Goods without a branch code show the head
  // office, while a branch code without a name shows blank.
  QString sql = QStringLiteral(
      "SELECT G.GoodCd, G.GoodStatus, func_GetSysCodeName('22', G.GoodStatus) AS GoodStatusNm, G.GoodMNo, "
      "NULL AS Empty5, NULL AS Empty6, NULL AS Empty7, G.GoodNm, "
      "COALESCE(T.Value1, '') AS GoodTypeNm, COALESCE(L.Value1, '') AS GoodLevelNm, "
      "COALESCE(U.Value1, '') AS GoodUnitNm, COALESCE(E1.Value1, '') AS GoodEtc1Nm, "
      "COALESCE(E2.Value1, '') AS GoodEtc2Nm, NULL AS Empty14, G.SerialNo, G.BarCode, "
      "COALESCE(A.AdminNm, '') AS GoodAdminNm, "
      "CASE WHEN G.GoodAgentCd IS NULL THEN '본사' ELSE COALESCE(AG.AgentNm, '') END AS GoodAgentNm ") +
      database::goods::GoodsNamedFromSql() + QStringLiteral("WHERE G.MstCd_1 = ?");
  QVariantList args{TabCode(TabControl->currentIndex())};
  // The branch condition is passed both the statement and its arguments, so it belongs after the
  // WHERE clause and its value but before ORDER BY.
  listwindow::AddOwnBranch(sql, args, QStringLiteral("G.GoodAgentCd"));
  sql += QStringLiteral(" ORDER BY G.MstCd_1, G.MstCd_2, G.MstCd_3, G.GoodNm, G.GoodAgentCd");
  if (DBOpenRecordset(sql, args)) {
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    fpSpread->SetDataSource(gAdoRs->Data());
  }
  SetMousePointer(vbDefault);
  busy.Release();
  DataLoading->hide();
}

// Counts the node and its ancestors: a node with two ancestors is level 3. No node gives 1, so
// with nothing selected the actions are those of a large category, and the first one can be added
// to an empty tree.
int frmGood_MstView::GetNodeLevel(const QTreeWidgetItem* node) {
  int level = 1;
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
  return level;
}

QString frmGood_MstView::SelectedCode() const {
  const QTreeWidgetItem* node = TreeView->currentItem();
  return node ? node->data(0, Qt::UserRole).toString().trimmed() : QString();
}

void frmGood_MstView::LevelFunc(int level, int index) {
  if (level == 1) MstFunc1_Click(index);
  else if (level == 2) MstFunc2_Click(index);
  else MstFunc3_Click(index);
}

void frmGood_MstView::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index >= 0 && index <= 2) {
    // The selected node decides the level, so with a middle category selected button 0 adds a
    // middle category.
    LevelFunc(GetNodeLevel(TreeView->currentItem()), index);
  } else if (index == 5) {
    listwindow::CloseWindow(this);
  }
}

bool frmGood_MstView::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While busy, all keys are reported as handled and have no effect.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnFunc_Click(0); return true;
    case Qt::Key_F3: BtnFunc_Click(1); return true;
    case Qt::Key_F4: BtnFunc_Click(2); return true;
    case Qt::Key_Escape: Unload(); return true;
    default: return false;
  }
}

bool frmGood_MstView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == TreeView->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::RightButton) {
      const QPoint at = me->position().toPoint();
      TreeView_MouseDown(me->button(), me->modifiers(), at.x(), at.y());
      // Returning true keeps the press from the tree, so TreeView_MouseDown has to select the node
      // itself. Other buttons go on to the normal handling.
      return true;
    }
  }
  return Form::eventFilter(watched, e);
}

void frmGood_MstView::TreeView_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (gBusy != 0 || button != Qt::RightButton) return;
  // The menu acts on the node the user pointed at.
  if (QTreeWidgetItem* at = TreeView->itemAt(x, y)) TreeView->setCurrentItem(at);
  // Read after the selection has moved, so the menu fits the node under the pointer. A press on
  // empty space keeps the earlier node, or gives the level 1 menu when there is none.
  const int level = GetNodeLevel(TreeView->currentItem());
  QMenu* menu = level == 1 ? Mst1 : level == 2 ? Mst2 : Mst3;
  forms::PopupMenu(menu, TreeView->viewport()->mapToGlobal(QPoint(x, y)));
}

// The index is that of the menu actions: 0 add, 1 edit, 2 delete. Deleting is given no level
// because DeleteCategory works it out from the node.
void frmGood_MstView::MstFunc1_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) AddCategory(1, false);
  else if (index == 1) EditCategory(1);
  else if (index == 2) DeleteCategory();
}

void frmGood_MstView::MstFunc2_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) AddCategory(2, false);
  else if (index == 1) EditCategory(2);
  else if (index == 2) DeleteCategory();
}

void frmGood_MstView::MstFunc3_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) AddCategory(3, false);
  else if (index == 1) EditCategory(3);
  else if (index == 2) DeleteCategory();
}

void frmGood_MstView::MstAddFunc1_Click() {
  if (gBusy == 0) AddCategory(2, true);
}

void frmGood_MstView::MstAddFunc2_Click() {
  if (gBusy == 0) AddCategory(3, true);
}

// A new category of `level`: beside the selected node (`under` false, the
// node is of that level) or under it (`under` true, the node is its parent).
void frmGood_MstView::AddCategory(int level, bool under) {
  if (!CheckRightInsert(kGoodMstViewModule)) return;
  QTreeWidgetItem* node = TreeView->currentItem();
  // The chain of codes above the new category, nearest first.
  QStringList above;
  // For a small category beside another, the walk starts at the parent and gives the middle code,
  // then the large one. With `under` set it starts at the selected middle node and gives the same
  // two codes.
  for (QTreeWidgetItem* p = under ? node : (node ? node->parent() : nullptr); p; p = p->parent())
    above << p->data(0, Qt::UserRole).toString().trimmed();
  const int needed = level - 1;
  // Level 3 needs two codes above it, level 2 one and level 1 none. If the selection is not deep
  // enough, or a code is empty, the call ends without a message.
  if (above.size() < needed) return;
  for (int i = 0; i < needed; ++i)
    if (above.at(i).isEmpty()) return;
  const auto refresh = [this](const QString&) { BtnSerch_Click(); };
  Trap([&] {
    if (level == 1) {
      OpenNewCategory<dlgUpdateGood_1>(this, Name(), refresh);
    } else if (level == 2) {
      OpenNewCategory<dlgUpdateGood_2>(this, Name(), refresh,
                                       [&](dlgUpdateGood_2& dlg) { dlg.pParentCd = above.at(0); });
    } else {
      OpenNewCategory<dlgUpdateGood_3>(this, Name(), refresh, [&](dlgUpdateGood_3& dlg) {
        // The list runs from the nearest ancestor upwards, so the large code is at 1 and the
        // middle code at 0.
        dlg.pRentHCd = above.at(1);
        dlg.pRentMCd = above.at(0);
      });
    }
  });
}

void frmGood_MstView::EditCategory(int level) {
  if (!CheckRightUpdate(kGoodMstViewModule)) return;
  if (TreeView->topLevelItemCount() == 0) return;
  const QString code = SelectedCode();
  goodcat::EditCategory(code, level, [this](GoodCategoryEditor& dlg) {
    dlg.ConnectOpener(this, QStringLiteral("frmGood_MstView"), [this](const QString&) { BtnSerch_Click(); });
  });
}

void frmGood_MstView::DeleteCategory() {
  if (!CheckRightDelete(kGoodMstViewModule)) return;
  if (TreeView->topLevelItemCount() == 0) return;
  QTreeWidgetItem* node = TreeView->currentItem();
  bool asked = false;
  Trap([&] {
    // Without a selected node, empty texts and level 1 are passed on.
    asked = goodcat::DeleteCategory(node ? node->data(0, Qt::UserRole).toString() : QString(),
                                    node ? node->text(0) : QString(), GetNodeLevel(node));
  });
  // `asked` is still false if the call failed, and then the view stays as it is.
  if (!asked) return;
  // Closed before the refresh, which opens its own connection.
  DBCloseAll();
  BtnSerch_Click();
}
