#include "rental_lists/frmRenter.h"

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
#include <cmath>

FORM_FACTORY(frmRenter);

using namespace vb;

namespace {
const QString kModule = QStringLiteral("A0001");
const QString kTitle = QStringLiteral("대여관리");
const QString kCrlf = QStringLiteral("\r\n");

}  // namespace

frmRenter::frmRenter()
    : OrderListWindow(QStringLiteral("frmRenter"), kTitle, QStringLiteral("   --  반납 영업소  -- "), 12,
                      {{"출고중", Spread::Rgb(136, 136, 136), Spread::Rgb(255, 255, 255)},
                       {"반납중", Spread::Rgb(53, 163, 58), Spread::Rgb(255, 255, 255)},
                       {"완료", Spread::Rgb(52, 28, 127), Spread::Rgb(255, 255, 255)},
                       {"당일", Spread::Rgb(23, 176, 233), Spread::Rgb(255, 255, 255)},
                       {"지연", Spread::Rgb(255, 174, 0), Spread::Rgb(178, 20, 20)}},
                      {"A0001", "대여관리", 15, 18, 6, 8, 1, "대여 수정"}) {
  SetToolbar({{0, QStringLiteral("계약(F2)")},
              {1, QStringLiteral("수정(F3)")},
              {2, QStringLiteral("삭제(F4)")},
              {3, QStringLiteral("엑셀(F6)")},
              {4, QStringLiteral("계 약 서")},
              {5, QStringLiteral("닫기(E)")},
              {6, QStringLiteral("메일발송")},
              {7, QStringLiteral("문자발송")},
              {8, QStringLiteral("보기설정")},
              {9, QStringLiteral("인 수 증")}});
}

void frmRenter::Form_Load() {
  SetBusy(-1, this);
  Trap([this] {
    while (TabControl->count() > 0) TabControl->removeTab(0);
    TabControl->AddTab(QStringLiteral("        전   체       "));
    TabControl->AddTab(QStringLiteral("       출 고 중       "));
    TabControl->AddTab(QStringLiteral("     반납중(미수)     "));
    TabControl->AddTab(QStringLiteral("      완 료(완납)     "));
    TabControl->SetTab(1);

    FillTypeCombo();
    ResetCategoryCombos();
    FillShipCombo(QStringLiteral("   --  상품반납 --"));
    FillSendCombo();

    SetSpreadLayout();

    FillSearchColumns();
    FillDateKinds(0);
    ActivateCount = 0;
    DtpDt(0)->setDate(appclock::Today());
    DtpDt(1)->setDate(appclock::Today());
  });
  SetBusy(0, this);
}

QList<QPair<QString, int>> frmRenter::DateKinds(int tab, int* selected) const {
  const QPair<QString, int> due{QStringLiteral("반납예정일"), 0}, back{QStringLiteral("반납완료일"), 1},
      out{QStringLiteral("출고일시"), 2}, edit{QStringLiteral("수정일시"), 3};
  *selected = tab == 3 ? 1 : 0;
  if (tab >= 2) return {back, due, out, edit};
  return {due, back, out, edit};
}

void frmRenter::SetSpreadLayout() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    InitSpread(s);
    s->SetColsFrozen(6);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 20);
    s->SetMaxCols(43);
    struct Col {
      QString title;
      double width;  // 0: the grid's default
      bool centred, number;
      quint32 back, fore;
    };
    const quint32 yellow = Spread::Rgb(255, 255, 214), green = Spread::Rgb(247, 252, 241),
                  blue = Spread::Rgb(241, 243, 250);
    const QList<Col> cols{
        {QStringLiteral("렌탈번호"), 5, false, false, 0, 0},
        {QStringLiteral("상태"), 6.5, false, false, 0, 0},
        {QString(), 0, false, false, 0, 0},
        {QStringLiteral("계약번호"), 12, true, false, 0, 0},
        {QStringLiteral("구분"), 8, true, false, 0, 0},
        {QStringLiteral("상품명"), 15, false, false, yellow, 0},
        {QStringLiteral("이외"), 6, true, false, 0, 0},
        {QStringLiteral("시리얼"), 9, false, false, 0, 0},
        {QStringLiteral("셋트명"), 9, false, false, 0, 0},
        {GetGoodEtc1(), 9, false, false, 0, 0},
        {QString(), 0, false, false, 0, 0},
        {QStringLiteral("상품반납"), 10, false, false, 0, 0},
        {QStringLiteral("계약기간"), 18, false, false, green, 0},
        {QStringLiteral("계약일수"), 8, true, false, yellow, 0},
        {QStringLiteral("고객성명"), 16.5, false, false, blue, 0},
        {QStringLiteral("사업자명"), 13, false, false, 0, 0},
        {QStringLiteral("전화번호"), 11, false, false, 0, 0},
        {QStringLiteral("휴대번호"), 11, false, false, 0, 0},
        {GetGoodEtc3(), 9, false, false, blue, 0},
        {GetGoodEtc4(), 11, false, false, 0, 0},
        {QStringLiteral("등급"), 9, true, false, 0, 0},
        {QStringLiteral("출고일시"), 9, true, false, 0, 0},
        {QStringLiteral("반납일시"), 18, true, false, green, 0},
        {QStringLiteral("실대여일"), 8, true, false, yellow, 0},
        {QStringLiteral("총정산금액"), 8, false, true, yellow, 0},
        {QStringLiteral("대여요금"), 8, false, true, green, 0},
        {QStringLiteral("기타요금"), 8, false, true, green, 0},
        {QStringLiteral("입금금액"), 8, false, true, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
        {QStringLiteral("미수금액"), 8, false, true, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
        {QStringLiteral("할인금액"), 8, false, true, 0, Spread::Rgb(136, 136, 136)},
        {QString(), 0, false, false, 0, 0},
        {QString(), 0, false, false, 0, 0},
        {QStringLiteral("비고사항"), 25, false, false, 0, 0},
        {QStringLiteral("배송여부"), 8, true, false, 0, 0},
        {QStringLiteral("배송일시"), 9, true, false, 0, 0},
        {GetGoodEtc7(), 15, false, false, 0, 0},
        {GetGoodEtc8(), 15, false, false, 0, 0},
        {QStringLiteral("반납영업소"), 10, true, false, yellow, 0},
        {QStringLiteral("등록자"), 9, true, false, 0, 0},
        {QStringLiteral("등록일시"), 18, false, false, 0, 0},
        {QStringLiteral("수정자"), 9, true, false, 0, 0},
        {QStringLiteral("수정일시"), 18, false, false, 0, 0},
        {QString(), 0, false, false, 0, 0},
    };
    for (int c = 1; c <= cols.size(); ++c) {
      const Col& col = cols[c - 1];
      s->SetText(c, 0, col.title);
      if (col.width > 0) s->SetColWidth(c, col.width);
      if (col.centred) SetColAlign(s, qint16(c), 2);
      if (col.number) SetColNumber(s, qint16(c));
      if (col.back || col.fore) SetCellColor(s, c, -1, col.back, col.fore);
    }
    s->SetMaxCols(43);
    s->SetMaxRows(0);
    for (int c : {1, 3, 9, 11}) HideCol(s, c);
    const QString format = GetStpType3();
    double w13 = 18, w22 = 9, w23 = 18;
    if (format == QLatin1String("0")) w13 = 36, w22 = 18, w23 = 18;
    else if (format == QLatin1String("1")) w13 = 25, w22 = 13, w23 = 13;
    else if (format == QLatin1String("2")) w13 = 22, w22 = 11, w23 = 11;
    s->SetColWidth(13, w13);
    s->SetColWidth(22, w22);
    s->SetColWidth(23, w23);
    UseColView();
    for (int c : {31, 32, 43}) HideCol(s, c);
    s->SetReDraw(true);
  });
}

void frmRenter::UseColView() {
  Trap([this] { listwindow::UseColView(fpSpread, QStringLiteral("RENT2"), {1, 3, 9, 11, 31, 32, 43}); });
}

QVariantList frmRenter::ContractArguments() const {
  QVariantList a = SearchTexts();
  a += DatePairs(4);
  a << QVariant::fromValue(qint32(qMax(0, TabControl->Tab())));
  a << TypeArg() << CategoryArg(0) << CategoryArg(1) << CategoryArg(2) << ItemTextArg(3) << ItemIntArg(4)
    << ItemTextArg(5) << ItemIntArg(6) << BranchArg() << GetStpType3();
  return a;
}

void frmRenter::LoadContractList() {
  gBusy = -1;
  SetMousePointer(vbHourglass);
  DataLoading->show();
  DataLoading->repaint();
  if (!CheckRightRead(kModule)) {
    DataLoading->hide();
    DBErrorMessage(0, QString());
    return;
  }
  double goods = 0;
  try {
    const QVariantList args = ContractArguments();
    const QString proc = IsCorlinLicensee() ? QStringLiteral("sR_RentOrderCorlin") : QStringLiteral("sR_RentOrder");
    const QDateTime now = appclock::Now();
    if (DBOpenRecordset(QStringLiteral("EXEC ") + proc + u' ' + listwindow::ParamMarks(29), args)) {
      const qint32 n = gAdoRs->RecordCount();
      fpSpread->SetReDraw(false);
      fpSpread->SetMaxRows(n);
      fpSpread->SetDataSource(gAdoRs->Data());
      const QString today = now.date().toString(QStringLiteral("yyyyMMdd"));
      const QString hhmm = now.time().toString(QStringLiteral("HHmm"));
      for (qint32 row = 1; row <= n; ++row) {
        const QString status = GetCellText(fpSpread, 3, row);
        const QString due = GetCellText(fpSpread, 2, row);
        int badge = -1;
        if (status == QLatin1String("1")) {
          if (due.isEmpty() || due.left(8) > today) badge = 0;
          else if (due.left(8) < today) badge = 4;
          else badge = due.right(4) > hhmm ? 3 : 4;
        } else if (status == QLatin1String("2")) {
          badge = 1;
        } else if (status == QLatin1String("3")) {
          badge = 2;
        }
        if (badge >= 0) SetCellPicture(fpSpread, 2, row, ImgStatus[badge]);
        QString count = GetCellText(fpSpread, 7, row);
        if (count == QStringLiteral("단품")) {
          goods += 1;
        } else {
          count.remove(QStringLiteral("개"));
          bool ok = false;
          const double v = count.trimmed().toDouble(&ok);
          if (ok) goods += v;
        }
      }
      fpSpread->SetReDraw(true);
    } else {
      gBusy = -1;
      DBOpenConnection();
    }
    if (CheckRightReadSum(kModule)) {
      QVariantList sumArgs = args;
      sumArgs << now.date().toString(QStringLiteral("yyyy-MM-dd")) << now.time().toString(QStringLiteral("HH"));
      if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSum ") + listwindow::ParamMarks(31), sumArgs) &&
          gAdoRs->RecordCount() > 0) {
        const struct {
          const char* label;
          const char* column;
          const char* unit;
        } panels[] = {{"전체건수 : ", "TotalCnt", "건"}, {"출 고 중 : ", "Order1", "건"},
                      {"반 납 중 : ", "Order2", "건"},   {"대여완료 : ", "Order3", "건"},
                      {"금일출고 : ", "c_Order0", "건"}, {"반납예정 : ", "c_Order1", "건"},
                      {"금일 반납처리 : ", "r_Order0", "건"}, {"금일 반납지연 : ", "r_Order1", "건"},
                      {"전체금액 : ", "TAmt", "원"},     {"대여요금 : ", "RAmt", "원"},
                      {"입금금액 : ", "PAmt", "원"},     {"미수금액 : ", "DAmt", "원"}};
        for (int i = 0; i < 12; ++i)
          PlMain(i)->setText(QString::fromUtf8(panels[i].label) +
                             CounterText(gAdoRs->Value(QString::fromLatin1(panels[i].column))) +
                             QString::fromUtf8(panels[i].unit));
      }
    }
    ShowRecordCount(kTitle, fpSpread->MaxRows(), qint32(std::llround(goods)));
  } catch (...) {
    DataLoading->hide();
    fpSpread->SetReDraw(true);
    throw;
  }
  SetMousePointer(vbDefault);
  gBusy = 0;
  DataLoading->hide();
}

void frmRenter::NewOrder() {
  CloseOrderEditor(1);
  OpenNew(QStringLiteral("dlgUpdateOrderStep2"), true);
}

void frmRenter::DeleteOrder() {
  QString key;
  if (!RowKey(&key, QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
              QStringLiteral("대여 삭제"), vbCritical))
    return;
  const qint32 row = fpSpread->ActiveRow();
  const QString status = GetCellText(fpSpread, 3, row);
  if (status == QLatin1String("2") || status == QLatin1String("3")) {
    MsgBox(QStringLiteral(
               "대여삭제 : 반납중 또는 대여완료건 대해서는 삭제를 하실수가 없습니다. 다시 확인하여 주십시오."),
           vbOKOnly + vbCritical, QStringLiteral("대여 삭제"));
    return;
  }
  const QString name = GetCellText(fpSpread, 15, row);
  if (MsgBox(QStringLiteral("삭제확인 : ") + name + QStringLiteral("님에 대한 대여건을 삭제하시겠습니까.?") + kCrlf +
                 kCrlf + QStringLiteral("※ 취소시는 계약상태를 '취소'로 변경하시고 저장하시길 바랍니다."),
             vbYesNo + vbQuestion, QStringLiteral("대여 삭제")) != vbYes)
    return;
  if (MsgBox(QStringLiteral("삭제 재확인 : 삭제된 데이터는 저장되지 않습니다. 그래도 계속 삭제를 진행 하시겠습니까?"),
             vbYesNo + vbQuestion, QStringLiteral("렌탈 삭제")) != vbYes)
    return;
  bool deleted = false;
  Trap([&] {
    if (!DBOpenConnection() && !DBOpenConnection()) return;
    deleted = DBExecute(QStringLiteral("EXEC sD_Reserve ?"), {key.toLongLong()});
    if (deleted)
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 렌탈내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
    DBCloseAll();
  });
  if (deleted) BtnSerch_Click();
}
