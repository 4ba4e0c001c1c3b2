#include "rental_lists/frmOrder.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

FORM_FACTORY(frmOrder);

using namespace vb;

namespace {
const QString kModule = QStringLiteral("A0000");
const QString kTitle = QStringLiteral("예약관리");
const QString kCrlf = QStringLiteral("\r\n");

}  // namespace

frmOrder::frmOrder()
    : OrderListWindow(QStringLiteral("frmOrder"), kTitle, QStringLiteral("   --  접수 영업소  -- "), 6,
                      {{"예약", Spread::Rgb(136, 136, 136), Spread::Rgb(255, 255, 255)},
                       {"취소", Spread::Rgb(18, 55, 46), Spread::Rgb(255, 255, 255)},
                       {"당일", Spread::Rgb(23, 176, 233), Spread::Rgb(255, 255, 255)},
                       {"지연", Spread::Rgb(255, 174, 0), Spread::Rgb(178, 20, 20)}},
                      {"A0000", "예약관리", 14, 17, 8, 6, 0, "예약 수정"}) {
  selectFirstMiddle_ = true;
  SetToolbar({{0, QStringLiteral("예약(F2)")},
              {1, QStringLiteral("수정(F3)")},
              {2, QStringLiteral("삭제(F4)")},
              {3, QStringLiteral("엑셀(F6)")},
              {4, QStringLiteral("계 약 서")},
              {5, QStringLiteral("닫기(E)")},
              {6, QStringLiteral("보기설정")},
              {7, QStringLiteral("문자발송")},
              {8, QStringLiteral("메일발송")},
              {9, QStringLiteral("인 수 증")}});
}

void frmOrder::Form_Load() {
  SetBusy(-1, this);
  Trap([this] {
    while (TabControl->count() > 0) TabControl->removeTab(0);
    const bool corlin = IsCorlinLicensee();
    TabControl->AddTab(QStringLiteral("      전  체      "));
    if (corlin) {
      TabControl->AddTab(QStringLiteral("     승인대기     "));
      TabControl->AddTab(QStringLiteral("     출고대기     "));
      TabControl->AddTab(QStringLiteral("     승인거절     "));
    } else {
      TabControl->AddTab(QStringLiteral("      예  약      "));
      TabControl->AddTab(QStringLiteral("      취  소      "));
    }
    CbType->setEnabled(!corlin);
    TabControl->SetTab(1);

    FillTypeCombo();
    ResetCategoryCombos();
    FillShipCombo(QStringLiteral("   --  상품인도 --"));
    FillSendCombo();

    SetOrderGrid();

    FillSearchColumns();
    FillDateKinds(0);
    ActivateCount = 0;
    DtpDt(0)->setDate(appclock::Today());
    DtpDt(1)->setDate(appclock::Today());
  });
  SetBusy(0, this);
}

QList<QPair<QString, int>> frmOrder::DateKinds(int tab, int* selected) const {
  *selected = 0;
  const QPair<QString, int> start{QStringLiteral("대여예정"), 0}, taken{QStringLiteral("예약일시"), 1},
      reg{QStringLiteral("등록일시"), 2}, edit{QStringLiteral("수정일시"), 3}, cancel{QStringLiteral("취소일시"), 4};
  switch (tab) {
    case 0: return {start, taken, reg, edit, cancel};
    case 1: return {start, taken, reg, edit};
    case 2: return {cancel, taken, reg, edit};
    default: return {};
  }
}

void frmOrder::SetOrderGrid() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    InitSpread(s);
    s->SetColsFrozen(6);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 20);
    s->SetMaxCols(36);
    struct Col {
      QString title;
      double width;
      bool centred;
      quint32 back, fore;
    };
    const quint32 yellow = Spread::Rgb(255, 255, 214), green = Spread::Rgb(247, 252, 241),
                  blue = Spread::Rgb(241, 243, 250);
    const QList<Col> cols{
        {QStringLiteral("렌탈번호"), 5, false, 0, 0},
        {QStringLiteral("상태"), 6.5, false, 0, 0},
        {QStringLiteral("상태"), 0, false, 0, 0},
        {QStringLiteral("계약번호"), 12, true, 0, 0},
        {QStringLiteral("구분"), 8, true, 0, Spread::Rgb(0, 0, 128)},
        {QStringLiteral("상품명"), 15, false, yellow, 0},
        {QStringLiteral("이외"), 6, true, 0, 0},
        {QStringLiteral("시리얼"), 9, false, 0, 0},
        {GetGoodEtc1(), 9, false, 0, 0},
        {QStringLiteral("상품인도"), 10, false, 0, 0},
        {QStringLiteral("대여예정"), 18, true, green, 0},
        {QStringLiteral("대여기간"), 8, true, yellow, 0},
        {QStringLiteral("반납예정"), 18, true, green, 0},
        {QStringLiteral("고객성명"), 16.5, false, blue, 0},
        {QStringLiteral("사업자명"), 13, false, 0, 0},
        {QStringLiteral("전화번호"), 11, false, 0, 0},
        {QStringLiteral("휴대번호"), 11, false, 0, 0},
        {GetGoodEtc3(), 9, false, blue, 0},
        {GetGoodEtc4(), 11, false, 0, 0},
        {QStringLiteral("등급"), 9, true, 0, 0},
        {QStringLiteral("총정산금액"), 8, false, yellow, 0},
        {QStringLiteral("대여요금"), 8, false, green, 0},
        {QStringLiteral("입금금액"), 8, false, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
        {QStringLiteral("미수금액"), 8, false, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
        {QStringLiteral("할인금액"), 8, false, 0, Spread::Rgb(136, 136, 136)},
        {QStringLiteral("비고사항"), 25, false, 0, 0},
        {QStringLiteral("배송여부"), 8, true, 0, 0},
        {QStringLiteral("배송일시"), 9, true, 0, 0},
        {QStringLiteral("접수영업소"), 10, true, yellow, 0},
        {QStringLiteral("등록자"), 9, true, 0, 0},
        {QStringLiteral("등록일시"), 18, false, 0, 0},
        {QStringLiteral("수정자"), 9, true, 0, 0},
        {QStringLiteral("수정일시"), 18, false, 0, 0},
        {QStringLiteral("취소자"), 9, true, 0, 0},
        {QStringLiteral("취소일시"), 18, false, 0, 0},
    };
    for (int c = 1; c <= cols.size(); ++c) {
      const Col& col = cols[c - 1];
      s->SetText(c, 0, col.title);
      s->SetColWidth(c, col.width);
      if (col.centred) SetColAlign(s, qint16(c), 2);
      if (c >= 21 && c <= 25) SetColNumber(s, qint16(c));
      if (col.back || col.fore) SetCellColor(s, c, -1, col.back, col.fore);
    }
    s->SetMaxRows(0);
    s->SetMaxCols(36);
    const QString format = GetStpType3();
    const double width = format == QLatin1String("1") ? 13 : format == QLatin1String("2") ? 11 : 18;
    s->SetColWidth(11, width);
    s->SetColWidth(13, width);
    HideCol(s, 1);
    HideCol(s, 3);
    UseColView();
    HideCol(s, 36);
    s->SetReDraw(true);
  });
}

void frmOrder::UseColView() {
  Trap([this] { listwindow::UseColView(fpSpread, QStringLiteral("RENT1"), {1, 3, 36}); });
}

QVariantList frmOrder::OrderArguments() const {
  QVariantList a = SearchTexts();
  a += DatePairs(5);
  a << QVariant::fromValue(qint32(qMax(0, TabControl->Tab())));
  a << TypeArg() << CategoryArg(0) << CategoryArg(1) << CategoryArg(2) << ItemTextArg(3) << ItemIntArg(4)
    << ItemTextArg(5) << ItemIntArg(6) << BranchArg() << GetStpType3();
  return a;
}

void frmOrder::SearchOrderList() {
  gBusy = -1;
  SetMousePointer(vbHourglass);
  DataLoading->show();
  DataLoading->repaint();
  try {
    if (CheckRightReadSum(kModule)) {
      const QDateTime now = appclock::Now();
      const QVariant branch = gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant();
      if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSum1 ?, ?, ?"),
                          {branch, now.date().toString(QStringLiteral("yyyy-MM-dd")),
                           now.time().toString(QStringLiteral("HH"))})) {
        if (gAdoRs->RecordCount() > 0) {
          const struct {
            const char* label;
            const char* column;
          } panels[] = {{"총 예약건수 : ", "Order0"},    {"총 취소건수 : ", "Order4"},
                        {"금일예약 건수 : ", "c_Order0"}, {"금일취소 건수 : ", "c_Order4"},
                        {"금일출고 대상 : ", "OrderToday0"}, {"금일출고 지연 : ", "OrderToday4"}};
          for (int i = 0; i < 6; ++i)
            PlMain(i)->setText(QString::fromUtf8(panels[i].label) +
                               CounterText(gAdoRs->Value(QString::fromLatin1(panels[i].column))) +
                               QStringLiteral(" 건"));
        }
      } else {
        // The error was shown and the connection closed; the list still runs.
        gBusy = -1;
        DBOpenConnection();
      }
    }
    if (!CheckRightRead(kModule)) {
      DataLoading->hide();
      DBErrorMessage(0, QString());
      return;
    }
    gBusy = -1;
    const QString proc = IsCorlinLicensee() ? QStringLiteral("sR_OrderCorlin") : QStringLiteral("sR_Order");
    if (DBOpenRecordset(QStringLiteral("EXEC ") + proc + u' ' + listwindow::ParamMarks(31), OrderArguments())) {
      const qint32 n = gAdoRs->RecordCount();
      fpSpread->SetReDraw(false);
      fpSpread->SetMaxRows(n);
      fpSpread->SetDataSource(gAdoRs->Data());
      ShowRecordCount(kTitle, n, 0);
      const QDateTime now = appclock::Now();
      const QString today = now.date().toString(QStringLiteral("yyyyMMdd"));
      const QString hhmm = now.time().toString(QStringLiteral("HHmm"));
      for (qint32 row = 1; row <= n; ++row) SetBadge(row, today, hhmm);
      fpSpread->SetReDraw(true);
    }
  } catch (...) {
    DataLoading->hide();
    fpSpread->SetReDraw(true);
    throw;
  }
  SetMousePointer(vbDefault);
  gBusy = 0;
  DataLoading->hide();
}

// 취소 for a cancellation; for a reservation 예약 when it is due on a later
// day, 당일 later today, 지연 at the current minute or before.
void frmOrder::SetBadge(qint32 row, const QString& today, const QString& now) {
  const QString status = GetCellText(fpSpread, 3, row);
  const QString due = GetCellText(fpSpread, 2, row);
  int badge = -1;
  if (status == QLatin1String("4")) {
    badge = 1;
  } else if (status == QLatin1String("0")) {
    const QString day = due.left(8), time = due.right(4);
    if (day > today) badge = 0;
    else if (day < today) badge = 3;
    else badge = time > now ? 2 : 3;
  }
  if (badge >= 0) SetCellPicture(fpSpread, 2, row, ImgStatus[badge]);
}

void frmOrder::NewOrder() {
  if (VariantCondition()) {
    CloseOrderEditor(0);
    OpenNew(QStringLiteral("dlgUpdateOrderCorlin"), false);
  } else {
    CloseOrderEditor(1);
    OpenNew(QStringLiteral("dlgUpdateOrderStep2"), false);
  }
}

void frmOrder::DeleteOrder() {
  QString key;
  if (!RowKey(&key, QStringLiteral("예약삭제 : 삭제하실 예약대상을 선택하여 주십시오."),
              QStringLiteral("예약 삭제"), vbCritical))
    return;
  const QString name = GetCellText(fpSpread, 14, fpSpread->ActiveRow());
  if (MsgBox(QStringLiteral("삭제확인 : ") + name + QStringLiteral("님에 대한 예약건을 삭제하시겠습니까.?") + kCrlf +
                 kCrlf + QStringLiteral("※ 취소시는 계약상태를 '취소'로 변경하시고 저장하시길 바랍니다."),
             vbYesNo + vbQuestion, QStringLiteral("예약 삭제")) != vbYes)
    return;
  if (MsgBox(QStringLiteral("삭제 재확인 : 삭제된 데이터는 저장되지 않습니다. 그래도 계속 삭제를 진행 하시겠습니까?"),
             vbYesNo + vbQuestion, QStringLiteral("예약 삭제")) != vbYes)
    return;
  Trap([&] {
    if (!DBOpenConnection() && !DBOpenConnection()) return;
    if (DBExecute(QStringLiteral("EXEC sD_Reserve ?"), {key.toLongLong()})) {
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 예약건을 삭제 하였습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
      DBCloseAll();
    }
  });
  BtnSerch_Click();
}
