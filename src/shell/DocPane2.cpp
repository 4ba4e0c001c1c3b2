#include "DocPane2.h"

#include "BoardPaneRows.h"
#include "ShellScreens.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {
constexpr int kCols = 10, kAgeCol = 8, kReplyCol = 9;
}  // namespace

DocPane2::DocPane2() : DocPaneForm(QStringLiteral("DocPane2"), QStringLiteral("일반게시판")) {
  Image1 = BoardPictures();
  connect(fpSpread, &Spread::DblClick, this, [this](int c, int r) { fpSpread_DblClick(c, r); });
  connect(BtnMore, &QPushButton::clicked, this, [this] { BtnMore_Click(); });
}

void DocPane2::Form_Load() { TrapSilently([this] { LayoutPaneGrid(); }); }

void DocPane2::LayoutPaneGrid() {
  ApplyPaneLook(kCols, Spread::ScrollBarsVertical);
  // This pane keeps the grid's frame and starts in the shared row mode.
  fpSpread->View()->setFrameShape(QFrame::StyledPanel);
  fpSpread->SetOperationMode(Spread::OperationModeRow);
  fpSpread->View()->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: rgb(238, 237, 234); }"));
  ApplyColumns({{nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {"번호", 8, true},
                {"제목", 2.5, false},
                {nullptr, 1.5, false},
                {nullptr, 200, false}});
  fpSpread->AddCellSpan(kAgeCol, Spread::SpreadHeader, 3, 1);
  for (int c = 1; c <= 7; ++c) HideCol(fpSpread, c);
}

void DocPane2::FormActivate() { RunPaneLoad(false, [this] { LoadPaneRows(); }); }

void DocPane2::LoadPaneRows() {
  PaneBusy([this] {
    QVariantList params;
    const QString sql =
        QStringLiteral("SELECT P.G_Key, P.G_Id, P.G_Step, P.G_Depth, P.RegDt, P.Subject FROM Board_Board1 AS P") +
        boardpane::PeriodCondition(params) + QStringLiteral(" ORDER BY P.G_Id DESC, P.G_Step ASC");
    if (!DBOpenConnection()) DBOpenConnection();
    if (!DBOpenRecordset(sql, params)) return;
    adodb::Recordset& rs = *gAdoRs;
    const int count = rs.RecordCount();
    fpSpread->SetMaxRows(count);
    lblCnt->setText(CountText(count, false));
    int row = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      ++row;
      const QString key = rs.Text(QStringLiteral("G_Key")).trimmed();
      const QString depth = rs.Text(QStringLiteral("G_Depth")).trimmed();
      const QString age = AgeInHours(rs.Text(QStringLiteral("RegDt")));
      const QString texts[kCols] = {key,   rs.Text(QStringLiteral("G_Id")).trimmed(),
                                    rs.Text(QStringLiteral("G_Step")).trimmed(),
                                    depth, age,
                                    QString(), key,
                                    QString(), QString(),
                                    rs.Text(QStringLiteral("Subject")).trimmed()};
      for (int c = 1; c <= kCols; ++c) fpSpread->SetText(c, row, texts[c - 1]);
      fpSpread->SetCol(kAgeCol);
      fpSpread->SetRow(row);
      fpSpread->SetCellType(Spread::CellTypePicture);
      if (!age.isEmpty() && age.toLongLong() < 48) fpSpread->SetTypePictPicture(Image1[0]);
      else fpSpread->SetTypePictPicture(Image1[1].first());
      if (depth == QLatin1String("1")) SetCellPicture2(fpSpread, kReplyCol, qint16(row), Image1[2].first());
    }
  });
}

void DocPane2::fpSpread_DblClick(int Col, int Row) {
  Q_UNUSED(Col);
  if (gBusy || fpSpread->MaxRows() < 1) return;
  Trap([&] {
    const int row = ActivateRow(Row);
    if (!row) return;
    boardpane::OpenPost(QStringLiteral("frmBoardFree"), true, "Sp_GetBoard", "G_Key",
                        GetCellText(fpSpread, 1, row).toInt());
  });
}

void DocPane2::BtnMore_Click() {
  if (gBusy) return;
  Trap([] {
    CloseChildWindowsThenOpen([] {
      if (Form* board = ScreenInstance(QStringLiteral("frmBoardFree"))) board->ShowModeless();
    });
  });
}

FORM_FACTORY(DocPane2);
