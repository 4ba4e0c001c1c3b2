/*
 * Shows the one-way fees between branches as a square grid and stores one fee for a pair.
 * Form_FirstActivate builds the grid, fills both branch lists and loads the fees over one
 * connection. BuildMatrix has to run before LoadOnewayFees, which finds its cells by the agent
 * codes kept in a hidden extra column and row. A click copies a cell into the inputs;
 * BtnSave_Click checks them, writes through SaveOnewayFee and paints the fees again. A fee holds
 * in both directions and so appears in two mirrored cells. branches_ is the matrix size that
 * building, loading and clicking share.
 */
#include "codes/dlgUpdateOneway.h"

#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateOneway);

using namespace vb;

namespace {
// The module code under which saving asks for the update right and the export for the print right.
const QString kUpdateOnewayModule = QStringLiteral("B0016");
const QString kUpdateOnewayTitle = QStringLiteral("편도요금");
}  // namespace

dlgUpdateOneway::dlgUpdateOneway() : Form(QStringLiteral("dlgUpdateOneway")) {
  EnterToNext = false;
  SetCaption(QStringLiteral("편도 요금설정"));
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("1. 편도 요금설정"), this));
  root->addWidget(new QLabel(QStringLiteral("편도 요금설정을 설정합니다. "), this));
  root->addWidget(new QLabel(QStringLiteral("※ 영업소간 편도요금을 받으시는 업체는 판매처로 문의하여 주십시오."), this));
  auto* input = new QHBoxLayout;
  // Index 1 is the branch that hands the car over, shown by the grid rows; index 2 is the branch
  // that takes it back, shown by the columns.
  CbAgent.Set(1, new QComboBox(this));
  CbAgent.Set(2, new QComboBox(this));
  // Filled after the layout first asks their size: as wide as their items.
  for (int i = 1; i <= 2; ++i) CbAgent(i)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  txtAmt = new QLineEdit(this);
  BtnSave = new QPushButton(QStringLiteral("저장"), this);
  BtnExcel = new QPushButton(QStringLiteral("엑셀변환"), this);
  input->addWidget(new QLabel(QStringLiteral("인도영업소"), this));
  input->addWidget(CbAgent(1));
  input->addWidget(new QLabel(QStringLiteral("반납영업소"), this));
  input->addWidget(CbAgent(2));
  input->addWidget(new QLabel(QStringLiteral("편도요금"), this));
  input->addWidget(txtAmt);
  input->addWidget(BtnSave);
  input->addWidget(BtnExcel);
  root->addLayout(input);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);

  InstallNumericKeys(txtAmt);
  // The grouping runs first at each change, so the limit of 15 applies to the text with its
  // separators.
  connect(txtAmt, &QLineEdit::textChanged, this, [this] {
    FormatThousands(txtAmt);
    LimitBytes(txtAmt, 15);
  });
  connect(txtAmt, &QLineEdit::returnPressed, this, [this] { BtnSave_Click(); });
  // Enter in either branch list moves on to the amount; saving by Enter is left to the amount
  // field.
  for (int i : {1, 2}) {
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), CbAgent(i), nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { txtAmt->setFocus(); });
  }
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSave_Click(); });
  connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcel_Click(); });
  connect(fpSpread, &Spread::Click, this, &dlgUpdateOneway::fpSpread_Click);
}

// The grid starts without cells, because its size is not known until BuildMatrix has counted the
// branches. Just the corner cell of the headings gets its text here.
void dlgUpdateOneway::InitOnewayGrid() {
  Spread* s = fpSpread;
  s->SetFont(QStringLiteral("굴림"));
  s->SetDAutoHeadings(false);
  s->SetOperationMode(Spread::OperationModeSingle);
  s->SetRowHeadersShow(true);
  s->SetProtect(true);
  s->SetMaxCols(0);
  s->SetMaxRows(0);
  s->SetText(0, 0, QStringLiteral("출/도"));
}

void dlgUpdateOneway::Form_Load() {
  BusyGuard busy(this);
  InitOnewayGrid();
}

void dlgUpdateOneway::Form_FirstActivate() {
  BusyGuard busy(this);
  Trap([this] {
    DBOpenConnectionWithRetry();
    BuildMatrix();
    // Agent code 0 is passed on as empty text, not as the text 0.
    const QString own = gAgentCd == 0 ? QString() : QString::number(gAgentCd);
    SetComboAgent(CbAgent(1), own, QStringLiteral("          ----  인도 영업소 ----"));
    SetComboAgent(CbAgent(2), own, QStringLiteral("          ----  반납 영업소 ----"));
    LoadOnewayFees();
    DBCloseAll();
  });
}

void dlgUpdateOneway::BuildMatrix() {
  Spread* s = fpSpread;
  // Cleared before the query, so after a failure LoadOnewayFees paints nothing and clicks are
  // ignored.
  branches_ = 0;
  if (!DBOpenRecordset(QStringLiteral("SELECT AgentCd, AgentNm FROM Agent WHERE AgStatus = '0'"))) return;
  const int n = gAdoRs->RecordCount();
  branches_ = n;
  s->SetReDraw(false);
  if (n == 0) {
    s->SetMaxCols(0);
    s->SetMaxRows(0);
    s->SetReDraw(true);
    return;
  }
  // One column and one row more than there are branches, to hold the agent codes. With 3 branches
  // the fees take cells 1 to 3 each way, and the codes stand in column 4 and row 4.
  s->SetMaxCols(n + 1);
  s->SetMaxRows(n + 1);
  // Column -1 and row -1 address the whole sheet, so the settings that follow reach every cell.
  s->SetCol(-1);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypeStaticText);
  s->SetTypeHAlign(Spread::TypeHAlignRight);
  s->SetTypeVAlign(Spread::TypeVAlignCenter);
  s->SetLock(true);
  s->SetRowHeight(-1, 18);
  s->SetRowHeight(0, 18);
  s->SetColWidth(0, 8);
  s->SetColWidth(-1, 8.5);
  s->SetCellBorder(1, 1, n, n, Spread::BorderTypeOutline | Spread::BorderTypeLeft | Spread::BorderTypeRight |
                                   Spread::BorderTypeTop | Spread::BorderTypeBottom,
                   Spread::Rgb(208, 215, 229), Spread::BorderStyleSolid);
  for (int i = 1; i <= n; ++i, gAdoRs->MoveNext()) {
    // The headings keep five characters of the name, so two branches can look alike. Look-ups
    // therefore go by the code, not by the heading.
    const QString name = gAdoRs->Text("AgentNm").left(5);
    const QString code = gAdoRs->Text("AgentCd");
    s->SetText(i, 0, name);
    s->SetText(0, i, name);
    // Branch i gets the same position across and down: its code goes below column i and beside row
    // i. The diagonal is thus a branch paired with itself.
    s->SetText(i, n + 1, code);
    s->SetText(n + 1, i, code);
    if (i % 2 == 0) {
      s->SetCol(-1);
      s->SetRow(i);
      s->SetBackColorStyle(1);
      s->SetBackColor(Spread::Rgb(247, 247, 247));
      s->SetForeColor(Spread::Rgb(0, 0, 0));
    }
  }
  // The code column and row are hidden rather than removed, as GetCellText must still read them.
  s->SetCol(n + 1);
  s->SetColHidden(true);
  s->SetRow(n + 1);
  s->SetRowHidden(true);
  s->SetReDraw(true);
}

void dlgUpdateOneway::LoadOnewayFees() {
  BusyGuard busy(this);
  const int n = branches_;
  if (DBOpenRecordset(QStringLiteral("SELECT SAgentCd, EAgentCd, OnewayAmt FROM RentCharge_Oneway")) && n > 0) {
    // A result of 0 means that the code is not in the matrix, for instance because the branch no
    // longer has AgStatus 0. The r && c tests below then skip the fee.
    auto rowOf = [&](const QString& code) {
      for (int r = 1; r <= n; ++r)
        if (GetCellText(fpSpread, n + 1, r) == code) return r;
      return 0;
    };
    auto colOf = [&](const QString& code) {
      for (int c = 1; c <= n; ++c)
        if (GetCellText(fpSpread, c, n + 1) == code) return c;
      return 0;
    };
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
      const QString s = gAdoRs->Text("SAgentCd").trimmed();
      const QString e = gAdoRs->Text("EAgentCd").trimmed();
      // A zero fee shows blank, as the "#,###,###" picture prints it.
      const QString amount = gAdoRs->Dbl("OnewayAmt") == 0.0
                                 ? QString()
                                 : FormatAmount(gAdoRs->Text("OnewayAmt"), QStringLiteral("#,###,###"));
      // Both cells of the pair show the fee.
      if (int r = rowOf(s), c = colOf(e); r && c) fpSpread->SetText(c, r, amount);
      // For branches at positions 2 and 5, the line above fills column 5 of row 2 and this one
      // column 2 of row 5.
      if (int r = rowOf(e), c = colOf(s); r && c) fpSpread->SetText(c, r, amount);
    }
  }
}

void dlgUpdateOneway::fpSpread_Click(int col, int row) {
  if (gBusy != 0 || fpSpread->MaxRows() == 0 || fpSpread->MaxCols() == 0) return;
  // The headings and the hidden code cells lie outside 1 to branches_ and must not be taken for
  // fees.
  if (col < 1 || row < 1 || col > branches_ || row > branches_) return;
  const int n = branches_;
  // The row gives the handing-over branch and the column the returning one. Both codes are turned
  // into numbers to match the item data of the lists; a code that is not listed leaves its list
  // unchanged.
  const int rowCode = GetCellText(fpSpread, n + 1, row).toInt();
  const int colCode = GetCellText(fpSpread, col, n + 1).toInt();
  if (int at = CbAgent(1)->findData(rowCode); at >= 0) CbAgent(1)->setCurrentIndex(at);
  if (int at = CbAgent(2)->findData(colCode); at >= 0) CbAgent(2)->setCurrentIndex(at);
  // A zero fee is blank in the grid, so clicking such a cell empties the field.
  txtAmt->setText(GetCellText(fpSpread, col, row));
}

void dlgUpdateOneway::BtnSave_Click() {
  if (gBusy != 0) return;
  if (!CheckRightUpdate(kUpdateOnewayModule)) return;
  if (!CheckRequired(txtAmt, kUpdateOnewayTitle)) return;
  // An index of 0 or less stands for the prompt entry or no selection at all.
  if (CbAgent(1)->currentIndex() <= 0) {
    MsgBox(QStringLiteral("인도영업소 : 인도영업소를 선택하여 주십시오.!"), vbOKOnly + vbCritical, kUpdateOnewayTitle);
    CbAgent(1)->setFocus();
    return;
  }
  if (CbAgent(2)->currentIndex() <= 0) {
    MsgBox(QStringLiteral("반납영업소 : 반납영업소를 선택하여 주십시오.!"), vbOKOnly + vbCritical, kUpdateOnewayTitle);
    CbAgent(2)->setFocus();
    return;
  }
  qint64 amount = 0;
  // amount serves this check alone, as SaveOnewayFee converts the field again for itself. Zero is
  // accepted.
  if (!decimal::ParseWhole(txtAmt->text(), amount) || amount < 0) {
    MsgBox(QStringLiteral("편도요금 : 0 이상의 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical, kUpdateOnewayTitle);
    txtAmt->setFocus();
    return;
  }
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (SaveOnewayFee()) {
      // The fees are painted again before the message box opens, over the connection that is still
      // open, so the new fee already stands in the grid while the message is up.
      LoadOnewayFees();
      MsgBox(QStringLiteral("편도요금 설정완료!!! : 정상적으로 편도요금을 설정하였습니다.!"), vbOKOnly + vbInformation,
             QStringLiteral("편도요금 설정완료!!!"));
    }
    DBCloseAll();
  });
}

bool dlgUpdateOneway::SaveOnewayFee() {
  BusyGuard busy(this);
  const qint64 s = CbAgent(1)->currentData().toLongLong();
  const qint64 e = CbAgent(2)->currentData().toLongLong();
  // QString::toLongLong returns 0 for grouped text such as 12,000, so the amount goes through
  // FormatAmount first.
  const qint64 amount = FormatAmount(txtAmt->text().trimmed(), QString()).toLongLong();
  // The look-up of either direction and the write are one transaction, so a
  // pair never gets a second row.
  DBBeginTrans();
  // The pair is sought in both directions, and the ordering puts the direction entered first. If
  // both are stored, the row read below is the one that matches the two lists.
  bool ok = DBOpenRecordset(QStringLiteral("SELECT SAgentCd, EAgentCd FROM RentCharge_Oneway "
                                           "WHERE (SAgentCd = ? AND EAgentCd = ?) OR (SAgentCd = ? AND EAgentCd = ?) "
                                           "ORDER BY CASE WHEN SAgentCd = ? AND EAgentCd = ? THEN 0 ELSE 1 END"),
                            {s, e, e, s, s, e});
  if (ok) {
    if (gAdoRs->Eof()) {
      ok = DBExecute(QStringLiteral("INSERT INTO RentCharge_Oneway (SAgentCd, EAgentCd, OnewayAmt, ApplyDt) "
                                    "VALUES (?, ?, ?, getdate())"),
                     {s, e, amount});
    } else {
      // The update uses the direction found in the table, not the one entered. If 5 to 2 is stored
      // and the user saves 2 to 5, the row 5 to 2 gets the new fee and no second row appears.
      const qint64 rs = gAdoRs->Int("SAgentCd"), re = gAdoRs->Int("EAgentCd");
      ok = DBExecute(QStringLiteral("UPDATE RentCharge_Oneway SET OnewayAmt = ?, ApplyDt = getdate() "
                                    "WHERE SAgentCd = ? AND EAgentCd = ?"),
                     {amount, rs, re});
    }
  }
  if (ok) DBCommitTrans();
  return ok;
}

void dlgUpdateOneway::BtnExcel_Click() {
  if (gBusy != 0) return;
  if (!CheckRightPrint(kUpdateOnewayModule)) return;
  // The grid is exported as it stands on screen; the fees are not read again for it.
  Trap([this] { SpreadToExcel(fpSpread, this, QStringLiteral("편도요금설정"), 0); });
}

bool dlgUpdateOneway::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Escape counts as handled even while gBusy is set, when it closes nothing. Other keys are
  // reported as not handled.
  if (key == Qt::Key_Escape) {
    if (gBusy == 0) Unload();
    return true;
  }
  return false;
}
