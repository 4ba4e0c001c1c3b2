#include "customers/frmRenterPoint.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "customers/frmCustomer.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>

using namespace vb;

FORM_FACTORY(frmRenterPoint);

namespace {

const QString kRenterPointTitle = QStringLiteral("포인트내역");
const QString kRenterPointModule = QStringLiteral("C0003");
constexpr int kRenterPointCols = 12;  // 12: the customer's consent to text messages, hidden

const GridColumn kRenterPointColumns[kRenterPointCols] = {
    {"번호", 7, true, false, 0, 0},
    {nullptr, 0, false, false, 0, 0},
    {nullptr, 0, false, false, 0, 0},
    {"발행일시", 10, true, false, Spread::Rgb(241, 243, 250), 0},
    {"구분", 10, true, false, 0, 0},
    {"적립/사용내용", 25, false, false, 0, 0},
    {"고객성명", 15, false, false, 0, 0},
    {"포인트", 10, false, true, Spread::Rgb(243, 245, 246), 0},
    {"전화번호", 12, false, false, 0, 0},
    {"휴대번호", 12, false, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {nullptr, 0, false, false, 0, 0},
};

QString DayOf(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

frmRenterPoint::frmRenterPoint()
    : ListFrame({.name = QStringLiteral("frmRenterPoint"),
                 .title = kRenterPointTitle,
                 .module = kRenterPointModule,
                 .commands = {{0, "확인(F3)", Qt::Key_F3, Right::Update},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {6, "문자발송", 0, Right::Etc},
                              {kCmdClose, "닫기(E)"}},
                 .counters = {QStringLiteral("적립포인트 :"), QStringLiteral("사용포인트 :")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None,
                 .doubleClick = 0}) {
  CbPayType.Set(0, AddFilter());
  ResetTabs({QString(7, u' ') + QStringLiteral("전 체") + QString(7, u' ')});
  for (const char* t : {"당일내역", "전일내역", "당월내역"})
    TabControl->AddTab(QString(5, u' ') + QString::fromUtf8(t) + QString(5, u' '));
  TabControl->SetTab(3);  // the list loaded first is the current month's
  layoutOnRefresh = true;
}

void frmRenterPoint::SetMonth() {
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void frmRenterPoint::LoadFilters() {
  SetChoices(CbSerch, {QStringLiteral("고객성명"), QStringLiteral("전화번호"), QStringLiteral("포인트내용")}, 0);
  SetChoices(CbDays, {QStringLiteral("- 일시검색 -"), QStringLiteral("발행일시"), QStringLiteral("등록일시")}, 1);
  SetChoices(CbPayType(0), {QStringLiteral("  --   구분   -- "), QStringLiteral("적립"), QStringLiteral("사용")}, 0);
  SetMonth();
}

void frmRenterPoint::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  customerlists::InitListGrid(s, kRenterPointCols);
  LayOutColumns(s, kRenterPointColumns, kRenterPointCols);
  s->SetMaxRows(0);
  for (int c : {2, 3, 12}) HideCol(s, c);
  s->SetReDraw(true);
}

// The point date is stored as "YYYY-MM-DD HH:MM:SS" (or its first ten
// characters); both filters compare that day part with "YYYY-MM-DD" bounds, so
// the range covers whole days from the first date through the second.
void frmRenterPoint::SearchList() {
  const adodb::Dialect& dialect = DBDialect();
  QStringList conds{QStringLiteral("1 = 1")};
  QVariantList params;
  const QString text = TxtSerch->text().trimmed();
  if (!text.isEmpty()) {
    switch (CbSerch->currentIndex()) {
      case 0:
        conds << dialect.Contains(QStringLiteral("C.CustNm"));
        params << text;
        break;
      case 1: {
        QString digits = text;
        digits.remove(u'-');
        if (digits.isEmpty()) break;
        // Both numbers are kept without their dashes beside them.
        conds << u'(' + dialect.Contains(QStringLiteral("C.TelDigits")) + QStringLiteral(" OR ") +
                     dialect.Contains(QStringLiteral("C.HPhoneDigits")) + u')';
        params << digits << digits;
        break;
      }
      case 2:
        // The customer's remark, as the item has always searched.
        conds << dialect.Contains(QStringLiteral("COALESCE(C.Remark, '')"));
        params << text;
        break;
    }
  }
  const int days = CbDays->currentIndex();
  if (days == 1 || days == 2) {
    const QString col = days == 1 ? QStringLiteral("P.PointDt") : QStringLiteral("P.PRegDt");
    conds << QStringLiteral("substr(%1, 1, 10) >= ? AND substr(%1, 1, 10) <= ?").arg(col);
    params << DayOf(DtpDt(0)->Value().toDate()) << DayOf(DtpDt(1)->Value().toDate());
  }
  if (CbPayType(0)->currentIndex() > 0) {
    conds << QStringLiteral("P.PType = ?");
    params << QString::number(CbPayType(0)->currentIndex() - 1);
  }
  if (!DBOpenRecordset(QStringLiteral("SELECT P.PointKey, P.CustCd, P.PType, P.PointDt, "
                                      "func_GetSysCodeName('26', P.PType) AS PTypeNm, P.PContent, C.CustNm, "
                                      "P.PPoint, C.TelNo, C.HPhoneNo, P.PRegDt, C.OK_SMS FROM RentPoint P "
                                      "INNER JOIN Customer C ON C.CustCd = P.CustCd WHERE ") +
                           conds.join(QStringLiteral(" AND ")) +
                           QStringLiteral(" ORDER BY P.PointDt DESC, P.PointKey DESC"),
                       params))
    return;
  fpSpread->SetDataSource(gAdoRs->Data());
  qint64 earned = 0, used = 0;
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    bool isNumber = false;
    const qint64 points = GetCellText2(fpSpread, 8, r).trimmed().toLongLong(&isNumber);
    if (!isNumber) continue;
    const bool earnedRow = GetCellText(fpSpread, 3, r) == QLatin1String("0");
    fpSpread->SetCol(5);
    fpSpread->SetRow(r);
    fpSpread->SetForeColor(earnedRow ? Spread::Rgb(0, 0, 255) : Spread::Rgb(255, 0, 0));
    (earnedRow ? earned : used) += points;
  }
  PlMain(0)->setText(QStringLiteral("적립포인트 : ") + GroupedNumber(earned));
  PlMain(1)->setText(QStringLiteral("사용포인트 : ") + GroupedNumber(used));
  ShowRecordCount(kRenterPointTitle, fpSpread->MaxRows(), 0);
}

void frmRenterPoint::TabControl_Click() {
  if (gBusy != 0) return;
  const QDate today = appclock::Today();
  switch (TabControl->Tab()) {
    case 0: CbDays->setCurrentIndex(0); break;
    case 1:
      CbDays->setCurrentIndex(1);
      DtpDt(0)->SetDate(today);
      DtpDt(1)->SetDate(today);
      break;
    case 2:
      CbDays->setCurrentIndex(1);
      DtpDt(0)->SetDate(today.addDays(-1));
      DtpDt(1)->SetDate(today.addDays(-1));
      break;
    case 3:
      CbDays->setCurrentIndex(1);
      SetMonth();
      break;
  }
  BtnSerch_Click();
}

void frmRenterPoint::RunCommand(int index) {
  switch (index) {
    case 0: {
      if (fpSpread->MaxRows() == 0) return;
      customerlists::EditChosenCustomer(fpSpread, 2, fpSpread->ActiveRow(), this, QStringLiteral("frmRenterPoint"),
                                        [this](const QString&) { BtnSerch_Click(); }, nullptr);
      return;
    }
    case 6:
      // Each customer once, by its key, and only with consent.
      customerlists::SendConsentingSms(fpSpread, 2, 7, 10, 12);
      return;
    default: CommonCommand(index); return;
  }
}
