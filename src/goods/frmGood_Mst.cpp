/*
 * Shows the three category levels in three grids and keeps them in step from left to right.
 * Choosing a row stores its number in remembered_ and reloads the next level with that row's code
 * as parent, down to level 3. Searches, filter buttons and saved or deleted categories all come
 * back through BtnMainFunc_Click, which checks the read right and opens the connection before
 * LoadCategoryLevel fills the grid. Handlers do nothing while gBusy is set, so a step that leads
 * on to another handler has to release its guard first.
 */
#include "goods/frmGood_Mst.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "goods/GoodCategory.h"
#include "goods/dlgUpdateGood_1.h"
#include "goods/dlgUpdateGood_2.h"
#include "goods/dlgUpdateGood_3.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

FORM_FACTORY(frmGood_Mst);

using namespace vb;

namespace {
const QString kGoodMstModule = QStringLiteral("B0000");
constexpr quint32 kGoodMstWhite = Spread::Rgb(255, 255, 255);
constexpr quint32 kChosen = Spread::Rgb(255, 255, 214);

// The English locale groups thousands with commas, so 1234 gives "총 1,234개".
QString TotalCount(int n) { return QStringLiteral("총 ") + QLocale(QLocale::English).toString(n) + QStringLiteral("개"); }

}  // namespace

frmGood_Mst::frmGood_Mst() : Form(QStringLiteral("frmGood_Mst")) {
  SetCaption(QStringLiteral("상품분류"));
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("상품분류"), this), 1);
  BtnFunc.Set(5, new QPushButton(QStringLiteral("닫기(&E)"), this));
  top->addWidget(BtnFunc(5));
  connect(BtnFunc(5), &QPushButton::clicked, this, [this] { BtnFunc_Click(5); });
  root->addLayout(top);

  auto* columns = new QHBoxLayout;
  for (int level = 1; level <= 3; ++level) {
    auto* col = new QVBoxLayout;
    col->addWidget(new QLabel(goodcat::LevelWord(level), this));
    auto* filters = new QHBoxLayout;
    // Each level owns two neighbouring filter buttons, the even one for categories in use: level 1
    // has 0 and 1, level 2 has 2 and 3, level 3 has 4 and 5. BtnUse_Click reverses this numbering.
    for (int k : {2 * level - 2, 2 * level - 1}) {
      BtnUse.Set(k, new QPushButton(k % 2 == 0 ? QStringLiteral("사용") : QStringLiteral("사용안함"), this));
      PicTolBtnLine.Set(k, new QLabel(this));
      PicTolBtnLine(k)->setFixedHeight(2);
      PicTolBtnLine(k)->setStyleSheet(QStringLiteral("background: rgb(0, 102, 204);"));
      auto* pair = new QVBoxLayout;
      pair->setSpacing(0);
      pair->addWidget(BtnUse(k));
      pair->addWidget(PicTolBtnLine(k));
      filters->addLayout(pair);
      connect(BtnUse(k), &QPushButton::clicked, this, [this, k] { BtnUse_Click(k); });
    }
    col->addLayout(filters);
    auto* search = new QHBoxLayout;
    TxtSerch.Set(level, new QLineEdit(this));
    BtnMainFunc.Set(level, new QPushButton(QStringLiteral("검색"), this));
    search->addWidget(TxtSerch(level), 1);
    search->addWidget(BtnMainFunc(level));
    col->addLayout(search);
    // Level 1 is labelled F2, level 2 F3 and level 3 F4, matching the keys in Form_KeyDown.
    BtnAddFunc.Set(level, new QPushButton(QStringLiteral("추가하기(F%1)").arg(level + 1), this));
    col->addWidget(BtnAddFunc(level));
    fpSpread.Set(level, new Spread(this));
    col->addWidget(fpSpread(level), 1);
    LblTotalCnt.Set(level, new QLabel(TotalCount(0), this));
    col->addWidget(LblTotalCnt(level));
    columns->addLayout(col);

    InstallByteLimit(TxtSerch(level), 40);
    connect(TxtSerch(level), &QLineEdit::returnPressed, this, [this, level] { BtnMainFunc_Click(level); });
    connect(BtnMainFunc(level), &QPushButton::clicked, this, [this, level] { BtnMainFunc_Click(level); });
    connect(BtnAddFunc(level), &QPushButton::clicked, this, [this, level] { BtnAddFunc_Click(level); });
    connect(fpSpread(level), &Spread::Click, this,
            [this, level](int c, int r) { fpSpread_Click(level, c, r); });
    connect(fpSpread(level), &Spread::ButtonClicked, this,
            [this, level](int c, int r, int) { fpSpread_ButtonClicked(level, c, r); });
  }
  root->addLayout(columns, 1);
  // The notice is a child of the window but in no layout, so showing it does not move the grids.
  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();
  for (int level = 1; level <= 3; ++level) StyleUseButtons(level);
}

void frmGood_Mst::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    for (int level = 1; level <= 3; ++level) InitLevelGrid(level);
  });
}

void frmGood_Mst::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] {
    DBOpenConnectionWithRetry();
    // LoadCategoryLevel checks no right itself, so its callers must do so first.
    if (CheckRightRead(kGoodMstModule)) LoadCategoryLevel(1, QString());
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
}

// Resets a grid to its empty layout, also before a reload. Column 1 shows the row marker, hidden
// column 2 keeps the category code, 3 the name, and 5 and 6 are the edit and delete buttons. Other
// methods read these columns by number.
void frmGood_Mst::InitLevelGrid(int level) {
  Spread* s = fpSpread(level);
  InitSpread(s);
  s->SetMaxCols(6);
  s->SetMaxRows(0);
  s->SetGridColor(Spread::Rgb(223, 223, 223));
  const QString headers[] = {QStringLiteral("선택"), QString(), goodcat::LevelWord(level), QString(),
                             QStringLiteral("수정"), QStringLiteral("삭제")};
  const double widths[] = {4, 0, level == 1 ? 21.7 : 23.5, 0, 4, 4};
  for (int c = 1; c <= 6; ++c) {
    s->SetText(c, 0, headers[c - 1]);
    s->SetColWidth(c, widths[c - 1]);
  }
  for (int c : {5, 6}) {
    s->SetCol(c);
    // The button type is set for row -1 while the grid has no rows. LoadCategoryLevel adds rows
    // later without setting a cell type.
    s->SetRow(-1);
    s->SetCellType(Spread::CellTypeButton);
    s->SetTypeButtonText(c == 5 ? QStringLiteral("수정") : QStringLiteral("삭제"));
    s->SetTypeButtonColor(kGoodMstWhite);
  }
  HideCol(s, 2);
  HideCol(s, 4);
  SetCellPicture2(s, 1, -1, QPixmap());
  // Every column shows whole beside the others, the edit and delete
  // buttons with their headings among them: the grid is as wide as they are.
  QTableView* view = s->View();
  int room = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c <= 6; ++c) room += s->ColWidthInPixels(c);
  s->setMinimumWidth(room);
}

// Fits the remembered row into the present list without changing the memory. With 4 rows, a
// remembered 7 gives 4, and 0, when nothing was chosen yet, gives 1. An empty list gives 0.
int frmGood_Mst::ChosenRow(int level) const {
  const int rows = fpSpread(level)->MaxRows();
  if (rows == 0) return 0;
  return qBound(1, remembered_[level], rows);
}

QString frmGood_Mst::ChosenCode(int level) const {
  const int row = ChosenRow(level);
  return row == 0 ? QString() : GetCellText(fpSpread(level), 2, row);
}

void frmGood_Mst::BtnMainFunc_Click(int level) {
  if (gBusy != 0 || level < 1 || level > 3) return;
  // A user without the read right gets nothing from any reload.
  if (!CheckRightRead(kGoodMstModule)) return;
  BusyGuard busy;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (level == 1) {
      LoadCategoryLevel(1, QString());
    } else {
      // Levels 2 and 3 list the children of the row chosen on their left. Without such a row they
      // are emptied, since a load without a parent would list the whole level.
      const QString parent = ChosenCode(level - 1);
      if (!parent.isEmpty()) LoadCategoryLevel(level, parent);
      else ClearFrom(level);
    }
    DBCloseAll();
  });
}

// Empties a level and those to its right: they listed children of a row that
// is no longer chosen.
void frmGood_Mst::ClearFrom(int level) {
  for (int l = level; l <= 3; ++l) {
    // remembered_ keeps its value here, so the next load of this level starts from the same row
    // number.
    InitLevelGrid(l);
    LblTotalCnt(l)->setText(TotalCount(0));
  }
}

// Fills one grid and then chooses a row in it. Conditions are added to the statement and to `args`
// in the same order, because the placeholders are matched by position. An empty search text or
// parent adds no condition.
void frmGood_Mst::LoadCategoryLevel(int level, const QString& parentCd) {
  BusyGuard busy(this);
  DataLoading->show();
  DataLoading->repaint();
  Spread* s = fpSpread(level);
  try {
    s->SetReDraw(false);
    InitLevelGrid(level);
    s->SetReDraw(true);
    QString sql = QStringLiteral("SELECT MstCd, MstNm FROM Good_Mst WHERE MstLevel = ? AND IsUse = ?");
    QVariantList args{level, inUse_[level] ? QStringLiteral("1") : QStringLiteral("0")};
    const QString text = TxtSerch(level)->text().trimmed();
    if (!text.isEmpty()) {
      // In the pattern, '!' makes a following % or _ an ordinary character, so LikeContains has to
      // escape with the same sign.
      sql += QStringLiteral(" AND MstNm LIKE ? ESCAPE '!'");
      args << goodcat::LikeContains(text);
    }
    if (!parentCd.trimmed().isEmpty()) {
      sql += QStringLiteral(" AND ParentCd = ?");
      args << parentCd.trimmed();
    }
    sql += QStringLiteral(" ORDER BY OrderKey");
    if (DBOpenRecordset(sql, args)) {
      const int n = gAdoRs->RecordCount();
      s->SetMaxRows(n);
      for (int row = 1; row <= n && !gAdoRs->Eof(); ++row, gAdoRs->MoveNext()) {
        s->SetText(2, row, gAdoRs->Text(QStringLiteral("MstCd")));
        s->SetText(3, row, gAdoRs->Text(QStringLiteral("MstNm")));
      }
    }
  } catch (...) {
    // On a failure the notice and the guard are cleared here, and the error goes on to the Trap of
    // the caller.
    DataLoading->hide();
    busy.Release();
    throw;
  }
  // SelectRow returns at once while gBusy is set, so the guard of this load has to go before it.
  busy.Release();
  LblTotalCnt(level)->setText(TotalCount(s->MaxRows()));
  if (s->MaxRows() > 0) {
    // A remembered row past the end of a shorter list chooses the last row.
    const int row = ChosenRow(level);
    s->SetActiveCell(1, row);
    // Column 3 makes this count as a click on the name, which leads on to the next level. Columns
    // 4 to 6 would stop at this one.
    SelectRow(level, 3, row);
  } else {
    if (level < 3) {
      ClearFrom(level + 1);
      TxtSerch(level)->setFocus();
    }
  }
  DataLoading->hide();
}

void frmGood_Mst::SelectRow(int level, int col, int row) {
  if (gBusy != 0 || row < 1) return;
  Spread* s = fpSpread(level);
  if (row > s->MaxRows()) return;
  // Stored before the reload below, because BtnMainFunc_Click reads the parent code through
  // ChosenCode and so through this value.
  remembered_[level] = row;
  // The whole grid is painted white before the row is coloured; the other way round the highlight
  // would be wiped out.
  SetCellColor(s, -1, -1, kGoodMstWhite, 0);
  SetCellColor(s, -1, row, kChosen, 0);
  SetCellPicture2(s, 1, -1, QPixmap());
  SetCellPicture2(s, 1, row, griddialog::RowMarker());
  if (col < 4 || col > 6) {
    if (level == 1) BtnMainFunc_Click(2);
    else if (level == 2) BtnMainFunc_Click(3);
  }
}

void frmGood_Mst::fpSpread_Click(int level, int col, int row) {
  if (gBusy != 0) return;
  Trap([&] { SelectRow(level, col, row); });
}

void frmGood_Mst::fpSpread_ButtonClicked(int level, int col, int row) {
  if (gBusy != 0 || fpSpread(level)->MaxRows() == 0 || row < 1) return;
  // The row is chosen first, because EditCategory and DeleteCategory take no row and act on
  // ChosenRow.
  Trap([&] { SelectRow(level, col, row); });
  if (col == 5) EditCategory(level);
  else if (col == 6) DeleteCategory(level);
}

void frmGood_Mst::StyleUseButtons(int level) {
  for (int k : {2 * level - 2, 2 * level - 1}) {
    // One button of the pair is on. For level 2 with the filter at "사용", button 2 gives true ==
    // true and is on, while button 3 gives false == true and is off.
    const bool on = (k % 2 == 0) == inUse_[level];
    BtnUse(k)->setStyleSheet(on ? QStringLiteral("background: rgb(255, 255, 255); border: 1px solid gray;")
                                : QStringLiteral("background: rgb(247, 247, 247); border: none;"));
    PicTolBtnLine(k)->setVisible(on);
  }
}

void frmGood_Mst::BtnUse_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 5) return;
  // Index 3 gives level 2 and, being odd, the filter "사용안함". The filter must be set before the
  // reload, which reads it.
  const int level = index / 2 + 1;
  inUse_[level] = index % 2 == 0;
  StyleUseButtons(level);
  BtnUse(index)->raise();
  BtnMainFunc_Click(level);
}

void frmGood_Mst::BtnAddFunc_Click(int index) {
  if (gBusy != 0 || index < 1 || index > 3) return;
  if (!CheckRightInsert(kGoodMstModule)) return;
  // The list of the level refreshes after the save.
  const auto refresh = [this, index](const QString&) { BtnMainFunc_Click(index); };
  Trap([&] {
    if (index == 1) {
      OpenNewCategory<dlgUpdateGood_1>(this, QString(), refresh);
    } else if (index == 2) {
      // A middle category needs a large one as parent, so an empty first list ends the call
      // without a message. The small level needs both lists filled.
      if (fpSpread(1)->MaxRows() == 0) return;
      OpenNewCategory<dlgUpdateGood_2>(this, QString(), refresh,
                                       [&](dlgUpdateGood_2& dlg) { dlg.pParentCd = ChosenCode(1); });
    } else {
      if (fpSpread(1)->MaxRows() == 0 || fpSpread(2)->MaxRows() == 0) return;
      OpenNewCategory<dlgUpdateGood_3>(this, QString(), refresh, [&](dlgUpdateGood_3& dlg) {
        dlg.pRentHCd = ChosenCode(1);
        dlg.pRentMCd = ChosenCode(2);
      });
    }
  });
}

void frmGood_Mst::EditCategory(int level) {
  if (gBusy != 0 || fpSpread(level)->MaxRows() == 0) return;
  if (!CheckRightUpdate(kGoodMstModule)) return;
  const QString code = ChosenCode(level);
  goodcat::EditCategory(code, level, [this, level](GoodCategoryEditor& dlg) {
    dlg.ConnectOpener(this, QString(), [this, level](const QString&) { BtnMainFunc_Click(level); });
  });
}

void frmGood_Mst::DeleteCategory(int level) {
  if (gBusy != 0 || fpSpread(level)->MaxRows() == 0) return;
  if (!CheckRightDelete(kGoodMstModule)) return;
  const int row = ChosenRow(level);
  bool asked = false;
  Trap([&] {
    // `asked` stays false when the call returns false or throws, and then the list is not
    // reloaded.
    asked = goodcat::DeleteCategory(GetCellText(fpSpread(level), 2, row), GetCellText(fpSpread(level), 3, row), level);
  });
  if (!asked) return;
  DBCloseAll();
  BtnMainFunc_Click(level);
}

void frmGood_Mst::BtnFunc_Click(int index) {
  if (gBusy != 0 || index != 5) return;
  listwindow::CloseWindow(this);
}

bool frmGood_Mst::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  switch (key) {
    case Qt::Key_F2: BtnAddFunc_Click(1); return true;
    case Qt::Key_F3: BtnAddFunc_Click(2); return true;
    case Qt::Key_F4: BtnAddFunc_Click(3); return true;
    case Qt::Key_Escape:
      // Escape counts as handled even while busy, but the window closes only when idle.
      if (gBusy == 0) Unload();
      return true;
    default: return false;
  }
}
