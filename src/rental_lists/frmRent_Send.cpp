#include "rental_lists/frmRent_Send.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "rental_lists/OrderListWindow.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FORM_FACTORY(frmRent_Send);

using namespace vb;

namespace {
const QString kRentSendModule = QStringLiteral("A0002");
const QString kRentSendTitle = QStringLiteral("배송관리");
}  // namespace

frmRent_Send::frmRent_Send() : RentalListFrame(QStringLiteral("frmRent_Send"), kRentSendTitle, QString(), 4, {}) {
  AddCommands({{0, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::Update},
               {1, QStringLiteral("배송처리"), 0, Right::Update},
               {2, QStringLiteral("보기설정"), 0, Right::Update},
               {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print},
               {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print},
               {kCmdClose, QStringLiteral("닫기(E)")},
               {6, QStringLiteral("문자발송"), 0, Right::Etc},
               {7, QStringLiteral("메일발송"), 0, Right::Etc}},
              kRentSendModule);
  CbType->hide();
  CbAgent->hide();
  BtnSerchSub->hide();
  for (int i = 0; i < 3; ++i) {
    CbSerchCd.Set(i, new QComboBox(this));
    AddToSearchBar(CbSerchCd(i));
    connect(CbSerchCd(i), &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  }
}

void frmRent_Send::LoadFilters() {
  SetSpreadLayout();
  CbSerch->clear();
  CbSerch->addItems({QStringLiteral("고객성명"), QStringLiteral("전화번호"), QStringLiteral("주소"),
                     QStringLiteral("상품명"), QStringLiteral("계약번호"), GetGoodEtc6(), QStringLiteral("비고사항")});
  CbSerch->setCurrentIndex(0);
  CbDays->clear();
  CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("발송일시"), QStringLiteral("대여예정일")});
  CbDays->setCurrentIndex(0);
  FillFilter(CbSerchCd(0), QStringLiteral("   -  상품인도  -"),
             {{QStringLiteral("택배배송"), 1},
              {QStringLiteral("퀵서비스"), 2},
              {QStringLiteral("자체운반"), 3},
              {QStringLiteral("화물운송"), 4}});
  FillTabs({QStringLiteral("       전  체       "), QStringLiteral("       미배송       "),
            QStringLiteral("      배송완료      ")},
           1);
}

void frmRent_Send::FillCombos() {
  SetComboBasicCode(CbSerchCd(1), QStringLiteral("21"), QString(),
                    QStringLiteral("   -  ") + GetGoodEtc5() + QStringLiteral("  -"), QString());
  SetComboAgent(CbSerchCd(2), gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral(" -  접수영업소  -"));
}

void frmRent_Send::TabControl_Click() { BtnSerch_Click(); }

// Closing leaves an editor that it opened alone.
void frmRent_Send::Form_Unload(bool&) {}

void frmRent_Send::SetSpreadLayout() {
  Trap([this] {
    namespace lc = listcolumns;
    LayOutColumns(3, 20,
                  lc::Columns{
                      {QString(), "RentKey", 5, lc::Key | lc::Hidden},
                      {QStringLiteral("상태"), "SendStatusNm", 7, lc::Centred, nullptr, kGreen},
                      {QStringLiteral("배송일시"), "SendDt", 9, lc::Centred},
                      {QStringLiteral("계약상태"), "RStatus", 8, lc::Centred, nullptr, kYellow},
                      {QStringLiteral("계약번호"), "RentCd", 12, lc::Centred},
                      // Any other format keeps 12.
                      {QStringLiteral("대여예정일"), "StartDt", DateTimeWidth(12), lc::Centred, nullptr, kGreen},
                      {QStringLiteral("상품인도"), "InShipNm", 9, lc::Centred},
                      {GetGoodEtc5(), "SendCoprNm", 9},
                      {GetGoodEtc6(), "SendNo", 11},
                      {QStringLiteral("고객성명"), "CustNm", 13, 0, nullptr, kBlue},
                      {QStringLiteral("전화번호"), "TelNo", 11},
                      {QStringLiteral("휴대번호"), "HPhoneNo", 11},
                      {QStringLiteral("주소"), "Address", 25},
                      {QStringLiteral("상품명"), "GoodNm", 15, 0, nullptr, kYellow},
                      {QStringLiteral("시리얼"), "SerialNo", 9},
                      {QStringLiteral("셋트명"), "GoodTypeNm", 9},
                      {QStringLiteral("규격"), "GoodUnitNm", 9},
                      {GetGoodEtc1(), "GoodEtc1Nm", 9},
                      {GetGoodEtc2(), "GoodEtc2Nm", 9},
                      {QStringLiteral("특징"), "GoodRemark", 10},
                      {QStringLiteral("비고사항"), "Remark", 25},
                      {QStringLiteral("인도영업소"), "RAgentNm", 10, lc::Centred, nullptr, kYellow},
                  } + StampColumns() +
                      lc::Columns{{QString(), "MailAddr", 0, lc::Hidden}});
    fpSpread->SetMaxRows(0);
    UseColView();
  });
}

void frmRent_Send::UseColView() {
  Trap([this] { listwindow::UseColView(fpSpread, QStringLiteral("SEND"), {1, 27}); });
}

QVariantList frmRent_Send::DeliveryArguments() const {
  const QVariant ship = ChosenData(CbSerchCd(0)), carrier = ChosenData(CbSerchCd(1)), branch = ChosenData(CbSerchCd(2));
  return {QVariant::fromValue(qint32(qMax(0, CbSerch->currentIndex()))),
          SearchTextArg(),
          QVariant::fromValue(qint32(qMax(0, CbDays->currentIndex()))),
          DateArg(0),
          DateArg(1),
          TabArg(),
          ship.isValid() ? QVariant(ship.toString()) : QVariant(),
          carrier.isValid() ? QVariant(carrier.toLongLong()) : QVariant(),
          branch.isValid() ? QVariant(branch.toLongLong()) : QVariant(),
          OwnBranchArg(),
          GetStpType3()};
}

void frmRent_Send::LoadDeliveryList() {
  WhileLoading([this](BusyGuard&) -> bool {
    if (CheckRightReadSum(kRentSendModule)) {
      if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentSendSum ?"), {OwnBranchArg()}) && gAdoRs->RecordCount() > 0) {
        ShowCounters({{"배송건수 : ", "ToTalcnt", " 건"},
                      {"배송완료 : ", "SendStatus1", " 건"},
                      {"금일대여예정 : ", "OrderToday", " 건"},
                      {"금일배송완료 : ", "SendStatus2", " 건"}},
                     true);
      }
    }
    if (!MayRead(kRentSendModule)) return false;
    const QVariantList args = DeliveryArguments();
    fpSpread->SetReDraw(false);
    const bool filled = FillRows(QStringLiteral("EXEC sR_RentSend ") + listwindow::ParamMarks(int(args.size())), args);
    if (filled) MergeOrders();
    fpSpread->SetReDraw(true);
    if (filled) ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
    return true;
  });
}

// The lines of one order (consecutive rows of one RentKey) share one cell in
// every order column and the row-number column; the goods columns 14 to 20
// keep one cell per line, and so do the row numbers of the last order.
void frmRent_Send::MergeOrders() {
  Spread* s = fpSpread;
  const int rows = s->MaxRows(), cols = s->MaxCols();
  int first = 1;
  for (int row = 2; row <= rows + 1; ++row) {
    if (row <= rows && GetCellText(s, 1, row).trimmed() == GetCellText(s, 1, first).trimmed()) continue;
    const int length = row - first;
    if (length > 1)
      for (int c = row <= rows ? 0 : 1; c <= cols; ++c)
        if (c < 14 || c > 20) s->AddCellSpan(c, first, 1, length);
    first = row;
  }
}

void frmRent_Send::RunCommand(int index) {
  switch (index) {
    case 0: EditOrder(); break;
    case 1: Deliver(); break;
    case 2: ColumnView(); break;
    case 3: listwindow::ExportGrid(fpSpread, this, kRentSendModule, kRentSendTitle); break;
    case 4: listwindow::PrintGrid(fpSpread, kRentSendModule); break;
    case 5: CloseList(); break;
    case 6: Trap([this] { SendSMSGrid(fpSpread, 1, 10, 12, false, 0); }); break;
    case 7: Trap([this] { MailGrid(10, 27); }); break;
    default: break;
  }
}

void frmRent_Send::EditOrder() {
  EditActiveOrder(QStringLiteral("대여 수정"), false);
}

void frmRent_Send::Deliver() {
  QString key;
  if (!RowKey(&key, QStringLiteral("배송처리 : 배송처리 하실 대상을 선택하여 주십시오."),
              QStringLiteral("배송처리"), vbExclamation))
    return;
  EditRow = fpSpread->ActiveRow();
  Trap([&] {
    // A fresh editor each time, so it starts from its defaults.
    if (Form* old = forms::Find(QStringLiteral("dlgUpdateSend"))) old->Unload();
    Form* f = forms::GetByName(QStringLiteral("dlgUpdateSend"));
    if (!f) return;
    forms::SetControlText(f, QStringLiteral("lblCustNm"),
                          u'(' + GetCellText(fpSpread, 10, EditRow).trimmed() + QStringLiteral("님의 배송건을 처리합니다.)"));
    forms::SetMember(f, "pFrm", Name());
    forms::SetMember(f, "pOpener", QVariant::fromValue<QObject*>(this));
    forms::Call(f, "Sp_GetSend", {QVariant::fromValue(qint32(key.toLongLong()))});
    f->ShowModal();
  });
}

// A new instance each time, not modal; it applies its choice through UseColView.
void frmRent_Send::ColumnView() {
  Trap([this] {
    if (Form* old = forms::Find(QStringLiteral("dlgUpdateOrderView"))) old->Unload();
    Form* dlg = forms::GetByName(QStringLiteral("dlgUpdateOrderView"));
    if (!dlg) return;
    forms::SetMember(dlg, "nType", 2);
    dlg->ShowModeless();
  });
}
