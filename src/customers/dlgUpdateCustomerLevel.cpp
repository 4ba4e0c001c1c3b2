/*
 * Lists customers, optionally those with an exact number of rentals, and moves the ticked ones to
 * another customer level in one go. Choosing a count reloads the grid with every row ticked, a
 * double click turns one tick off or on, and the button checks the choice, asks for confirmation
 * and writes the level. The ticks live in a hidden grid column and their number in the Tag of the
 * count label, so each change of a tick has to update both. The handlers of the controls do
 * nothing while gBusy is set, and after a completed change the list is loaded again.
 */
#include "customers/dlgUpdateCustomerLevel.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/UserAdminView.h"
#include "database/procedures/customers.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(dlgUpdateCustomerLevel);

namespace {

const QString kUpdateCustomerLevelModule = QStringLiteral("C0000");
const QString kUpdateCustomerLevelTitle = QStringLiteral("고객등급 변경");
using database::customers::kCouponLevel;
using database::customers::kFlatRateLevel;
// The hidden last column, "1" for a ticked row and "0" for an unticked one. Column 2 shows the
// matching picture, but the code reads the tick from here.
constexpr int kTickCol = 25;

// Draws the tick box as a 15 by 15 picture: a frame, and for a ticked one two strokes that meet at
// (6, 10).
QPixmap Box(bool ticked) {
  QPixmap p(15, 15);
  p.fill(Qt::white);
  QPainter painter(&p);
  painter.drawRect(1, 1, 12, 12);
  if (ticked) {
    painter.drawLine(3, 7, 6, 10);
    painter.drawLine(6, 10, 11, 3);
  }
  return p;
}

}  // namespace

dlgUpdateCustomerLevel::dlgUpdateCustomerLevel() : Form(QStringLiteral("dlgUpdateCustomerLevel")) {
  SetCaption(QStringLiteral("고객 등급관리"));
  auto* root = new QVBoxLayout(this);
  PLTitle = new QLabel(QStringLiteral("고객 등급관리"), this);
  root->addWidget(PLTitle);
  root->addWidget(new QLabel(QStringLiteral("대여이용횟수에 따라 고객등급을 변경 하실수가 있습니다.)"), this));
  auto* bar = new QHBoxLayout;
  lblCnt = new QLabel(QStringLiteral("총 0명의 고객이 선택 되었습니다."), this);
  CbCnt = new QComboBox(this);
  CbLevel = new QComboBox(this);
  BtnExcel = new QPushButton(QStringLiteral("고객구분 변경"), this);
  bar->addWidget(lblCnt);
  bar->addStretch();
  bar->addWidget(new QLabel(QStringLiteral("대여횟수"), this));
  bar->addWidget(CbCnt);
  bar->addWidget(new QLabel(QStringLiteral("회      ->"), this));
  bar->addWidget(new QLabel(QStringLiteral("고객구분"), this));
  bar->addWidget(CbLevel);
  bar->addWidget(new QLabel(QStringLiteral("으로 변경합니다."), this));
  bar->addWidget(BtnExcel);
  root->addLayout(bar);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  ImgStatus[0] = Box(false);
  ImgStatus[1] = Box(true);
  // activated is emitted for a choice by the user, also when the same entry is chosen again, and
  // not when code sets the index. Picking the current count once more therefore reloads the list.
  connect(CbCnt, &QComboBox::activated, this, [this] { CbCnt_Click(); });
  connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcel_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { Grid_DblClick(); });
}

// Leaves the grid empty and the count at 0; customers are read when a count is chosen.
void dlgUpdateCustomerLevel::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    SetSpreadLayout();
    {
      const QSignalBlocker hold(CbCnt);
      CbCnt->clear();
      CbCnt->addItem(QStringLiteral(" - 횟수 -"));
      // Entry 0 is the heading, so the entry for n rentals stands at index n + 1. LoadCustomerList
      // relies on this shift.
      for (int n = 0; n <= 50; ++n) CbCnt->addItem(QString::number(n) + QStringLiteral("회 이용"));
      CbCnt->setCurrentIndex(0);
    }
    ShowCount(0);
    DBOpenConnectionWithRetry();
    // The heading passed here takes the place of a level; BtnExcel_Click refuses it as a choice.
    SetComboBasicCode(CbLevel, QStringLiteral("15"), QString(), QStringLiteral("      --  고객등급  --"), QString());
    DBCloseAll();
  });
}

// Resets the grid to its headings with no rows. It runs on loading the form and again before each
// reload, and drawing is held off until the layout is complete.
void dlgUpdateCustomerLevel::SetSpreadLayout() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetColsFrozen(5);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 18);
  s->SetMaxCols(kTickCol);
  const quint32 yellow = Spread::Rgb(255, 255, 214), blue = Spread::Rgb(241, 243, 250),
                orange = Spread::Rgb(253, 241, 227), grey = Spread::Rgb(247, 247, 247);
  // The order of these entries is the order of the columns in the query of LoadCustomerList; a
  // column added or moved in one must be changed in the other. The colour 0 means that the column
  // keeps its default.
  const struct {
    const char* title;
    double width;
    bool centre;
    bool number;
    quint32 colour;
  } cols[] = {{"번호", 8.5, true, false, 0},        {"선택", 6, true, false, 0},
              {"상태", 8, true, false, yellow},     {"구분", 8, true, false, blue},
              {"고객성명", 15, false, false, yellow}, {"주민/사업", 11, false, false, 0},
              {"전화번호", 11, false, false, 0},    {"휴대전화", 11, false, false, 0},
              {"팩스번호", 11, false, false, 0},    {"사업자명", 10, false, false, 0},
              {"대표자명", 10, false, false, 0},    {"고객등급", 10, true, false, yellow},
              {"렌탈건수", 8, false, true, blue},   {"렌탈금액", 8, false, true, blue},
              {"미수금액", 8, false, true, orange}, {"포인트", 10, false, true, 0},
              {"사업자구분", 9, true, false, grey}, {"계산서", 9, true, false, orange},
              {"결제일", 8.5, true, false, 0},      {"가입경로", 10, false, false, 0},
              {"주소", 40, false, false, 0},        {"영업소", 10, false, false, 0},
              {"이메일", 20, false, false, 0},      {"비고사항", 40, false, false, 0}};
  // Columns 1 to 24 get a heading. Column 25, the tick, has none and is hidden below.
  for (int i = 0; i < 24; ++i) {
    const int col = i + 1;
    s->SetText(col, 0, QString::fromUtf8(cols[i].title));
    s->SetColWidth(col, cols[i].width);
    if (cols[i].centre) SetColAlign(s, col, 2);
    if (cols[i].number) SetColNumber(s, col);
    if (cols[i].colour) SetCellColor(s, col, -1, cols[i].colour, 0);
  }
  s->SetMaxRows(0);
  // Column 1 holds the customer's key and column 25 the tick. Both are read by the code from the
  // hidden cells, so they must stay in the grid.
  for (int c : {1, 3, kTickCol}) HideCol(s, c);
  s->SetReDraw(true);
}

// Shows the number of ticked customers and keeps it in the Tag as plain digits, because the
// caption has it with thousands separators and words around it.
void dlgUpdateCustomerLevel::ShowCount(int count) {
  lblCnt->setText(QStringLiteral("총 ") + GroupedNumber(count) + QStringLiteral("명의 고객이 선택 되었습니다."));
  lblCnt->setProperty("Tag", QString::number(count));
}

// An empty or unset Tag converts to 0.
int dlgUpdateCustomerLevel::TickedCount() const { return lblCnt->property("Tag").toString().toInt(); }

// Fills the grid through the connection its caller has opened. It does not test gBusy, since
// CbCnt_Click calls it while holding a guard itself.
void dlgUpdateCustomerLevel::LoadCustomerList() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap([this] {
    // Twenty-five columns, one for each grid column. Pick is Null because column 2 shows a
    // picture, and the last column starts as '1', so that every listed customer is ticked. The
    // three rental figures are constant zeros.
    QString sql = QStringLiteral(
        "SELECT C.CustCd, NULL AS Pick, func_GetSysCodeName('15', C.CustStatus), func_GetSysCodeName('12', C.CustType), "
        "C.CustNm, C.JuminNo, C.TelNo, C.HPhoneNo, C.FaxNo, C.CorpNm, C.RePreNm, "
        "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = C.CustLevel), '') AS CustLevelNm, "
        "0 AS RentCnt, 0 AS RentAmt, 0 AS DelayAmt, C.TPoint, func_GetSysCodeName('13', C.CorpType), "
        "func_GetSysCodeName('14', C.TaxType), CASE WHEN C.PayDt > 0 THEN C.PayDt END AS PayDt, "
        "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = C.JoinPath), '') AS JoinPathNm, "
        "COALESCE(C.Address1, '') || COALESCE(C.Address2, '') AS Address, "
        "COALESCE((SELECT AgentNm FROM Agent WHERE AgentCd = C.AgentCd), '') AS AgentNm, C.MailAddr, C.Remark, "
        "'1' AS Ticked FROM Customer C");
    QVariantList params;
    // The heading at index 0 lists all customers. Any other entry filters on exactly that number:
    // "3회 이용" is index 4 and gives 3, so a customer with four rentals is not listed. Orders with
    // status 4 are left out of the count.
    if (CbCnt->currentIndex() > 0) {
      sql += QStringLiteral(" WHERE (SELECT COUNT(*) FROM RentOrder R WHERE R.CustCd = C.CustCd AND R.RStatus <> '4') = ?");
      params << CbCnt->currentIndex() - 1;
    }
    // The key as second criterion gives customers of the same name a fixed order.
    sql += QStringLiteral(" ORDER BY C.CustNm, C.CustCd");
    if (DBOpenRecordset(sql, params)) {
      fpSpread->SetDataSource(gAdoRs->Data());
      MaskListResidentNoColumn(fpSpread, 6);
      // The pictures have to be set row by row to agree with the '1' the query put in the tick
      // column, and the count then equals the number of rows.
      for (int r = 1; r <= fpSpread->MaxRows(); ++r) SetCellPicture(fpSpread, 2, r, ImgStatus[1]);
      ShowCount(fpSpread->MaxRows());
    }
  });
  SetMousePointer(vbDefault);
}

void dlgUpdateCustomerLevel::CbCnt_Click() {
  // The guard is taken after this test; taken before it, the handler would stop itself.
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] { SetSpreadLayout(); });
  DBOpenConnectionWithRetry();
  LoadCustomerList();
  DBCloseAll();
  SetMousePointer(vbDefault);
}

void dlgUpdateCustomerLevel::Grid_DblClick() {
  if (gBusy != 0 || fpSpread->MaxRows() == 0) return;  // no rows: the count stays
  const int row = fpSpread->ActiveRow();
  // Row 0 is the heading line and has no tick.
  if (row < 1) return;
  const bool ticked = GetCellText(fpSpread, kTickCol, row) == QLatin1String("1");
  SetCellPicture(fpSpread, 2, row, ImgStatus[ticked ? 0 : 1]);
  fpSpread->SetText(kTickCol, row, ticked ? QStringLiteral("0") : QStringLiteral("1"));
  // The count is adjusted by one and not counted anew, which is right as long as each change of a
  // tick passes through here or through a reload.
  ShowCount(TickedCount() + (ticked ? -1 : 1));
}

void dlgUpdateCustomerLevel::BtnExcel_Click() {
  if (gBusy != 0) return;
  // The checks run from the cheapest to the question: something ticked, a level chosen, the right
  // to change, and then the confirmation.
  if (fpSpread->MaxRows() == 0 || TickedCount() == 0) {
    MsgBox(QStringLiteral("대상없음 : 고객등급을 변경하실 대상이 없습니다. 대상을 선택하여 주십시오.!!!"),
           vbOKOnly + vbCritical, kUpdateCustomerLevelTitle);
    return;
  }
  // Besides the heading, an entry whose key is 9999 is not accepted as a level.
  if (CbLevel->currentIndex() <= 0 || CbLevel->currentData().toLongLong() == 9999) {
    MsgBox(QStringLiteral("고객등급 미선택 : 변경하실 고객등급을 선택하여 주십시오.!!!"), vbOKOnly + vbCritical, kUpdateCustomerLevelTitle);
    CbLevel->setFocus();
    return;
  }
  if (!CheckRightUpdate(kUpdateCustomerLevelModule)) return;
  if (MsgBox(QStringLiteral("고객등급 변경 : 총 ") + GroupedNumber(TickedCount()) +
                 QStringLiteral("명의 고객등급 및 구분을 변경 하시겠습니까?"),
             vbYesNo + vbQuestion, QStringLiteral("변경 확인")) != vbYes)
    return;
  ChangeCustomerLevel();
}

// All ticked customers in one transaction: the first failure rolls every
// change back. A flat-rate level needs a monthly fee and a coupon level a
// coupon; customers without one are left as they are and counted.
void dlgUpdateCustomerLevel::ChangeCustomerLevel() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  const qint64 level = CbLevel->currentData().toLongLong();
  int changed = 0, skipped = 0;
  bool ok = false;
  DBOpenConnectionWithRetry();
  Trap([&] {
    // Lives inside the trapped block, so that each return below leaves the block before Commit,
    // with ok still false.
    DBTransaction trans;
    const int rows = fpSpread->MaxRows();
    for (int r = 1; r <= rows; ++r) {
      if (GetCellText(fpSpread, kTickCol, r) != QLatin1String("1")) continue;
      const qint64 key = GetCellText(fpSpread, 1, r).toLongLong();
      // The fee and the coupon are read from the table at this moment, not from the list, which
      // may be older. Other levels need no such check.
      if (level == kFlatRateLevel || level == kCouponLevel) {
        if (!DBOpenRecordset(QStringLiteral("SELECT PayAmt, Coupon FROM Customer WHERE CustCd = ?"), {key})) return;
        // A customer deleted since the list was loaded gives no row here. It is not counted as
        // skipped but goes on to the update, which then has no row to change.
        if (!gAdoRs->Eof() && !database::customers::FitsLevel(level, gAdoRs->Value(QStringLiteral("PayAmt")),
                                                              gAdoRs->Value(QStringLiteral("Coupon")))) {
          ++skipped;
          continue;
        }
      }
      // The text passed along names the customer, from column 5, for the case that the update
      // finds no row. The return then gives up the whole run, not just this customer.
      if (!DBExecuteChanged(QStringLiteral("UPDATE Customer SET CustLevel = ? WHERE CustCd = ?"), {level, key},
                            QStringLiteral("고객등급 변경 : ") + GetCellText(fpSpread, 5, r) +
                                QStringLiteral(" 고객이 없습니다. 변경을 모두 취소하였습니다.")))
        return;
      ++changed;
    }
    trans.Commit();
    // Set after the commit, so that the success message cannot appear for changes that were not
    // kept.
    ok = true;
  });
  DBCloseAll();
  SetMousePointer(vbDefault);
  // Released by hand before the end of the method, because CbCnt_Click below returns at once while
  // gBusy is not zero and the list would keep its old levels.
  busy.Release();
  if (!ok) return;
  if (changed == 0 && skipped == 0) return;
  QString text = QStringLiteral("변경완료 : ") + GroupedNumber(changed) +
                 QStringLiteral("명의 고객등급 및 구분이 정상적으로 변경완료 되었습니다.");
  if (skipped > 0)
    text += QStringLiteral("\n(월대여료 또는 이용쿠폰이 없는 ") + GroupedNumber(skipped) +
            QStringLiteral("명은 변경하지 않았습니다.)");
  MsgBox(text, vbOKOnly + vbInformation, QStringLiteral("변경완료"));
  // Reloads with the count still chosen, which also ticks all rows again, including those the user
  // had unticked.
  CbCnt_Click();
}

bool dlgUpdateCustomerLevel::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Escape counts as handled even while work is running; the form then stays open and the key goes
  // no further.
  if (key != Qt::Key_Escape) return false;
  if (gBusy == 0) TrapSilently([this] { Unload(); });
  return true;
}
