/*
 * Shows the discount rates in two grids, by customer level and by period, and lets the user add,
 * release, export and print them. Button clicks, double-clicks and the command keys meet in
 * Toolbar, which remembers the grid and hands the work on. ShowDisCount fills a grid on the first
 * activation, on F5 and after a release, opening and closing its own connection each time. Column
 * 1 is hidden and holds the row's key, which Release reads back to know what to update.
 */
#include "codes/frmDiscount.h"

#include "codes/CodesCommon.h"
#include "codes/dlgUpdateDiscount1.h"
#include "codes/dlgUpdateDiscount2.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/frmSpreadPrint.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(frmDiscount);

using namespace vb;

namespace {
// Both grids are checked against this one module code, so a right granted for it covers level
// rates and period rates alike.
const QString kDiscountModule = QStringLiteral("B0015");

struct ColumnDef {
  const char* header;
  double width;
};
// Entry c - 1 describes grid column c. The order must match the SELECT in ShowDisCount, whose
// result fills the columns by position; the blank first entry is the hidden key.
const ColumnDef kLevelCols[] = {{"", 0},       {"상태", 6},    {"고객등급", 25}, {"할인율", 10},
                                {"등록자", 8}, {"등록일시", 18}, {"해제자", 8},  {"해제일시", 18}};
// The period column pushes everything after it one place to the right: the rate is column 5 here
// and column 4 in the upper grid.
const ColumnDef kPeriodCols[] = {{"", 0},      {"상태", 6},     {"할인기간명", 20}, {"기간", 20},  {"할인율", 10},
                                 {"등록자", 8}, {"등록일시", 18}, {"해제자", 8},     {"해제일시", 18}};

QPixmap Status(bool inForce) {
  return inForce ? codes::StatusPicture(QStringLiteral("적용"), QColor(141, 21, 216))
                 : codes::StatusPicture(QStringLiteral("해제"), QColor(18, 55, 46));
}
}  // namespace

frmDiscount::frmDiscount() : Form(QStringLiteral("frmDiscount")) {
  SetCaption(QStringLiteral("할인율 설정"));
  auto* root = new QVBoxLayout(this);
  // Indexed by button number. Number 1 has no caption and gets no button, but the others keep
  // their numbers because Toolbar switches on them.
  const char* captions[] = {"추가", "", "해제", "엑셀", "인쇄", "닫기(&E)"};
  for (int grid = 0; grid < 2; ++grid) {
    LblCaption.Set(grid, new QLabel(grid == 0 ? QStringLiteral("고객등급별 할인율") : QStringLiteral("기간별 할인율"), this));
    root->addWidget(LblCaption(grid));
    auto* bar = new QHBoxLayout;
    for (int i : {0, 2, 3, 4, 5}) {
      // One close button serves the window, so the lower bar goes without.
      if (grid == 1 && i == 5) continue;
      auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
      (grid == 0 ? BtnFunc : BtnFuncSub).Set(i, b);
      bar->addWidget(b);
      // The grid and button number are captured by value, since the loop variables are gone by the
      // time a button is clicked.
      connect(b, &QPushButton::clicked, this, [this, grid, i] { grid == 0 ? BtnFunc_Click(i) : BtnFuncSub_Click(i); });
    }
    bar->addStretch();
    root->addLayout(bar);
    auto* spd = new Spread(this);
    fpSpread.Set(grid, spd);
    // A stretch of 0 against 1 gives spare height to the lower grid.
    root->addWidget(spd, grid == 0 ? 0 : 1);
    // At 96 dpi a pixel is 15 twips, and 3675 / 15 = 245.
    if (grid == 0) spd->setMinimumHeight(245);  // 3675 twips
    connect(spd, &Spread::DblClick, this, [this, grid](int col, int row) { fpSpread_DblClick(grid, col, row); });
    // A click in a grid is enough to make it the target of the command keys.
    connect(spd, &Spread::Click, this, [this, grid](int, int) { activeGrid_ = grid; });
  }
  // Kept out of the layout, so that showing it moves nothing.
  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();
}

// Sets up columns, headings and colours. It runs at load and again before each refill, so it must
// be repeatable.
void frmDiscount::InitGrid(int index) {
  Spread* s = fpSpread(index);
  codes::InitListGrid(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  const ColumnDef* cols = index == 0 ? kLevelCols : kPeriodCols;
  // Must equal the lengths of the two tables above; a larger number would make the loop read past
  // the end.
  const int n = index == 0 ? 8 : 9;
  s->SetMaxCols(n);
  for (int c = 1; c <= n; ++c) {
    s->SetText(c, 0, QString::fromUtf8(cols[c - 1].header));
    s->SetColWidth(c, cols[c - 1].width);
  }
  HideCol(s, 1);
  // Freezes the columns up to and including the rate, which is 4 above and 5 below.
  s->SetColsFrozen(index == 0 ? 4 : 5);
  s->SetCol(2);
  // Row -1 addresses the whole column, so each status cell becomes a picture cell.
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypePicture);
  s->SetTypeHAlign(Spread::TypeHAlignCenter);
  codes::ColumnBackColor(s, 3, Spread::Rgb(255, 255, 214));
  if (index == 0) {
    for (int c : {4, 5, 7}) codes::CenterColumn(s, c);
    codes::ColumnBackColor(s, 4, Spread::Rgb(241, 243, 250));
  } else {
    for (int c : {4, 5, 6, 8}) codes::CenterColumn(s, c);
    codes::ColumnBackColor(s, 4, Spread::Rgb(255, 255, 214));
    codes::ColumnBackColor(s, 5, Spread::Rgb(241, 243, 250));
  }
}

// Only lays out the empty grids; the data waits for the first activation.
void frmDiscount::Form_Load() {
  BusyGuard busy(this);
  InitGrid(0);
  InitGrid(1);
}

void frmDiscount::Form_FirstActivate() {
  ShowDisCount(0);
  ShowDisCount(1);
}

// Reloads one grid: checks the connection and the read right, rebuilds the layout, binds the query
// result and then draws the status pictures row by row.
void frmDiscount::ShowDisCount(qint16 index) {
  BusyGuard busy(this);
  DataLoading->show();
  // Paints the notice at once; a normal update would wait for the event loop, which is held up
  // until the query is done.
  DataLoading->repaint();
  // A return inside leaves just the lambda, so the notice is still hidden at the end.
  Trap([&] {
    // A connection that cannot open has been reported: no query is tried.
    if (!DBOpenConnectionWithRetry() || !CheckRightRead(kDiscountModule)) {
      DBCloseAll();
      return;
    }
    // The left joins keep a rate whose level or staff row is missing, with a blank name. Status
    // sorts descending as text, so '1' (in force) comes before '0' (released). COALESCE is needed
    // because joining a null date with || would make the whole period null.
    const QString sql =
        index == 0
            ? QStringLiteral("SELECT c.CustLevelKey, c.RStatus, b.Value1 AS LevelNm, c.LevelRate, a1.AdminNm AS RegNm, "
                             "c.RegDt, a2.AdminNm AS EditNm, c.EditDt FROM RentCharge_CustLevel c "
                             "LEFT JOIN BasicCode b ON b.BasicCd = c.CustLevel "
                             "LEFT JOIN Admin a1 ON a1.AdminCd = c.AdminCd "
                             "LEFT JOIN Admin a2 ON a2.AdminCd = c.UpdateAdminCd "
                             "ORDER BY c.RStatus DESC, c.OrderKey")
            : QStringLiteral("SELECT d.RDiscountKey, d.RDStatus, d.Remark, "
                             "COALESCE(d.DisSDt, '') || ' ~ ' || COALESCE(d.DisEDt, '') AS Period, d.DiscountRate, "
                             "a1.AdminNm AS RegNm, d.RegDt, a2.AdminNm AS EditNm, d.EditDt FROM RentCharge_Discount d "
                             "LEFT JOIN Admin a1 ON a1.AdminCd = d.AdminCd "
                             "LEFT JOIN Admin a2 ON a2.AdminCd = d.UpdateAdminCd "
                             "ORDER BY d.RDStatus DESC, d.DisSDt, d.DisEDt");
    Spread* s = fpSpread(index);
    // Redrawing is off while the layout is rebuilt, so no half-built grid is seen.
    s->SetReDraw(false);
    InitGrid(index);
    s->SetReDraw(true);
    if (DBOpenRecordset(sql)) {
      const int n = gAdoRs->RecordCount();
      s->SetMaxRows(n);
      s->SetDataSource(gAdoRs->Data());
      for (int row = 1; row <= n; ++row) {
        // The bound value stays in the cell as text, so the picture is chosen from it and laid
        // over it.
        const QString status = GetCellText(s, 2, row);
        s->SetCol(2);
        s->SetRow(row);
        // A status other than "0" and "1" shows no picture.
        s->SetTypePictPicture(status == QLatin1String("1")   ? Status(true)
                              : status == QLatin1String("0") ? Status(false)
                                                             : QPixmap());
      }
    }
    DBCloseAll();
  });
  DataLoading->hide();
}

void frmDiscount::BtnFunc_Click(int index) { Toolbar(0, index); }
void frmDiscount::BtnFuncSub_Click(int index) { Toolbar(1, index); }

// The one entry point for the commands of both bars; index uses the button numbers, and a number
// without a command does nothing.
void frmDiscount::Toolbar(int grid, int index) {
  if (gBusy != 0) return;
  // Set before the command runs, so the keys follow the grid whose button was used last.
  activeGrid_ = grid;
  Spread* s = fpSpread(grid);
  switch (index) {
    case 0:
      if (!CheckRightInsert(kDiscountModule)) return;
      Trap([grid] {
        if (grid == 0) {
          auto& dlg = forms::Get<dlgUpdateDiscount1>();
          // Set before the editor is shown, because ShowModal returns only after the user has
          // finished.
          dlg.pboolAdd = true;
          dlg.ShowModal();
        } else {
          auto& dlg = forms::Get<dlgUpdateDiscount2>();
          dlg.pboolAdd = true;
          dlg.ShowModal();
        }
      });
      break;
    // Release checks its own right, so none is checked here.
    case 2: Release(grid); break;
    case 3:
      // Export needs the print right, just as printing does. An empty grid ends the command
      // without a message.
      if (!CheckRightPrint(kDiscountModule) || s->MaxRows() == 0) return;
      Trap([&] { SpreadToExcel(s, this, grid == 0 ? QStringLiteral("고객등급 할인율") : QStringLiteral("기간별 할인율"), 0); });
      break;
    case 4:
      if (!CheckRightPrint(kDiscountModule) || s->MaxRows() == 0) return;
      Trap([&] {
        auto& preview = forms::Get<frmSpreadPrint>();
        preview.SetPreviewPrint(s, false);
        preview.ShowModal();
      });
      break;
    case 5:
      if (grid != 0) return;
      listwindow::CloseWindow(this);
      break;
    default: break;
  }
}

// The clicked position is not used: the release works on the grid's active row.
void frmDiscount::fpSpread_DblClick(int index, int, int) {
  if (gBusy != 0) return;
  Toolbar(index, 2);
}

bool frmDiscount::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Returning true while busy swallows the key, so nothing else acts on it either.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: Toolbar(activeGrid_, 0); return true;
    case Qt::Key_F4: Toolbar(activeGrid_, 2); return true;
    // Refills both grids, whichever was used last.
    case Qt::Key_F5:
      ShowDisCount(0);
      ShowDisCount(1);
      return true;
    case Qt::Key_F6: Toolbar(activeGrid_, 3); return true;
    case Qt::Key_F7: Toolbar(activeGrid_, 4); return true;
    case Qt::Key_Escape: Unload(); return true;
    default: return false;
  }
}

// Releases the active row by setting its status to '0' and stamping who and when; the row itself
// stays. The right, the selection and the user's answer are all settled before the database is
// touched.
void frmDiscount::Release(int grid) {
  if (!CheckRightDelete(kDiscountModule)) return;
  Spread* s = fpSpread(grid);
  if (s->MaxRows() == 0) return;
  const int row = s->ActiveRow();
  // Without an active data row the key stays empty and leads to the message below.
  const QString key = row >= 1 ? GetCellText(s, 1, row) : QString();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("적용해제 : 해제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("할인율 적용해제"));
    return;
  }
  const QString text = (grid == 0 ? QStringLiteral("고객등급 : ") : QStringLiteral("할인기간명 : ")) +
                       GetCellText(s, 3, row) + QStringLiteral("에 대한 할인율을 해제 하시겠습니까.?");
  if (MsgBox(text, vbYesNo + vbQuestion, QStringLiteral("할인율 해제")) == vbNo) return;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // The master login has code 0 and is stored as null, so the list shows no releaser name for
    // it.
    const QVariant releaser = gAdminCd == 0 ? QVariant() : QVariant(gAdminCd);
    // A row another workstation has removed meanwhile is a failure, not a release.
    const bool ok =
        grid == 0 ? DBExecuteChanged(QStringLiteral("UPDATE RentCharge_CustLevel SET RStatus = '0', UpdateAdminCd = ?, "
                                             "EditDt = getdate() WHERE CustLevelKey = ?"),
                              {releaser, key.toLongLong()})
                  : DBExecuteChanged(QStringLiteral("UPDATE RentCharge_Discount SET RDStatus = '0', UpdateAdminCd = ?, "
                                             "EditDt = getdate() WHERE RDiscountKey = ?"),
                              {releaser, key.toLongLong()});
    if (ok) {
      MsgBox(grid == 0 ? QStringLiteral("해제완료 : 정상적으로 해당 등급에 대한 할인율이 해제 되었습니다.")
                       : QStringLiteral("해제완료 : 정상적으로 해당 기간에 대한 할인율이 해제 되었습니다."),
             vbOKOnly + vbInformation, QStringLiteral("해제완료"));
      // Closed before the refill, because ShowDisCount opens a connection of its own.
      DBCloseAll();
      ShowDisCount(qint16(grid));
    } else {
      DBCloseAll();
    }
  });
}
