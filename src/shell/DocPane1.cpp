#include "DocPane1.h"

#include "BoardPaneRows.h"
#include "ShellScreens.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QPushButton>

namespace {
constexpr int kCols = 5, kPictureCol = 3;
}  // namespace

DocPane1::DocPane1() : DocPaneForm(QStringLiteral("DocPane1"), QStringLiteral("공지사항")) {
  Image1 = BoardPictures();
  Image1.removeLast();
  Image1.removeLast();
  connect(fpSpread, &Spread::DblClick, this, [this](int c, int r) { fpSpread_DblClick(c, r); });
  connect(BtnMore, &QPushButton::clicked, this, [this] { BtnMore_Click(); });
}

void DocPane1::Form_Load() { TrapSilently([this] { LayoutPaneGrid(); }); }

void DocPane1::LayoutPaneGrid() {
  ApplyPaneLook(kCols, Spread::ScrollBarsVertical);
  ApplyColumns({{nullptr, 0, false}, {nullptr, 0, false}, {"-", 2.5, false}, {"번호", 8, true}, {"제목", 200, false}});
  for (int c : {1, 2, 4}) HideCol(fpSpread, c);
  SetCellPicture2(fpSpread, kPictureCol, -1, Image1[1].first());
}

void DocPane1::FormActivate() { RunPaneLoad(false, [this] { LoadPaneRows(); }); }

void DocPane1::LoadPaneRows() {
  PaneBusy([this] {
    QVariantList params;
    const QString sql = QStringLiteral("SELECT P.G_Id, P.RegDt, P.Subject FROM Board_Notice AS P") +
                        boardpane::PeriodCondition(params) + QStringLiteral(" ORDER BY P.G_Id DESC");
    if (!DBOpenConnection()) DBOpenConnection();
    if (!DBOpenRecordset(sql, params)) return;
    adodb::Recordset& rs = *gAdoRs;
    const int count = rs.RecordCount();
    fpSpread->SetMaxRows(count);
    lblCnt->setText(CountText(count, false));
    int row = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      ++row;
      const QString id = rs.Text(QStringLiteral("G_Id")).trimmed();
      const QString age = AgeInHours(rs.Text(QStringLiteral("RegDt")));
      fpSpread->SetText(1, row, id);
      fpSpread->SetText(2, row, age);
      fpSpread->SetText(4, row, id);
      fpSpread->SetText(5, row, rs.Text(QStringLiteral("Subject")).trimmed());
      fpSpread->SetCol(kPictureCol);
      fpSpread->SetRow(row);
      fpSpread->SetCellType(Spread::CellTypePicture);
      if (!age.isEmpty() && age.toLongLong() < 48) fpSpread->SetTypePictPicture(Image1[0]);
      else fpSpread->SetTypePictPicture(Image1[1].first());
    }
  });
}

void DocPane1::fpSpread_DblClick(int Col, int Row) {
  Q_UNUSED(Col);
  if (gBusy || fpSpread->MaxRows() < 1) return;
  Trap([&] {
    const int row = ActivateRow(Row);
    if (!row) return;
    boardpane::OpenPost(QStringLiteral("frmBoardNotice"), false, "Sp_GetNotice", "G_Id",
                        GetCellText(fpSpread, 1, row).toInt());
  });
}

void DocPane1::BtnMore_Click() {
  if (gBusy) return;
  Trap([] {
    CloseChildWindowsThenOpen([] {
      if (Form* board = ScreenInstance(QStringLiteral("frmBoardNotice"))) board->ShowModeless();
    });
  });
}

FORM_FACTORY(DocPane1);
