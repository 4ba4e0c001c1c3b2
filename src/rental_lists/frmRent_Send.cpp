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
const QString kModule = QStringLiteral("A0002");
const QString kTitle = QStringLiteral("배송관리");
}  // namespace

frmRent_Send::frmRent_Send() : RentalListFrame(QStringLiteral("frmRent_Send"), kTitle, QString(), 4, {}) {
  SetToolbar({{0, QStringLiteral("확인(F3)")},
              {1, QStringLiteral("배송처리")},
              {2, QStringLiteral("보기설정")},
              {3, QStringLiteral("엑셀(F6)")},
              {4, QStringLiteral("인쇄(F7)")},
              {5, QStringLiteral("닫기(E)")},
              {6, QStringLiteral("문자발송")},
              {7, QStringLiteral("메일발송")}});
  CbType->hide();
  CbAgent->hide();
  BtnSerchSub->hide();
  for (int i = 0; i < 3; ++i) {
    CbSerchCd.Set(i, new QComboBox(this));
    AddToSearchBar(CbSerchCd(i));
    connect(CbSerchCd(i), &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  }
}

void frmRent_Send::Form_Load() {
  SetBusy(-1, this);
  Trap([this] {
    SetSpreadLayout();
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("고객성명"), QStringLiteral("전화번호"), QStringLiteral("주소"),
                       QStringLiteral("상품명"), QStringLiteral("계약번호"), GetGoodEtc6(), QStringLiteral("비고사항")});
    CbSerch->setCurrentIndex(0);
    CbDays->clear();
    CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("발송일시"), QStringLiteral("대여예정일")});
    CbDays->setCurrentIndex(0);
    CbSerchCd(0)->clear();
    CbSerchCd(0)->addItem(QStringLiteral("   -  상품인도  -"), 999);
    int code = 1;
    for (const char* s : {"택배배송", "퀵서비스", "자체운반", "화물운송"}) CbSerchCd(0)->addItem(QString::fromUtf8(s), code++);
    CbSerchCd(0)->setCurrentIndex(0);
    while (TabControl->count() > 0) TabControl->removeTab(0);
    TabControl->AddTab(QStringLiteral("       전  체       "));
    TabControl->AddTab(QStringLiteral("       미배송       "));
    TabControl->AddTab(QStringLiteral("      배송완료      "));
    TabControl->SetTab(1);
    ActivateCount = 0;
    DtpDt(0)->setDate(appclock::Today());
    DtpDt(1)->setDate(appclock::Today());
  });
  SetBusy(0, this);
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
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetColsFrozen(3);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 20);
    s->SetMaxCols(27);
    struct Col {
      QString title;
      double width;
      bool centred;
      quint32 back;
    };
    const quint32 green = Spread::Rgb(247, 252, 241), yellow = Spread::Rgb(255, 255, 214),
                  blue = Spread::Rgb(241, 243, 250);
    const QList<Col> cols{
        {QString(), 5, false, 0},
        {QStringLiteral("상태"), 7, true, green},
        {QStringLiteral("배송일시"), 9, true, 0},
        {QStringLiteral("계약상태"), 8, true, yellow},
        {QStringLiteral("계약번호"), 12, true, 0},
        {QStringLiteral("대여예정일"), 12, true, green},
        {QStringLiteral("상품인도"), 9, true, 0},
        {GetGoodEtc5(), 9, false, 0},
        {GetGoodEtc6(), 11, false, 0},
        {QStringLiteral("고객성명"), 13, false, blue},
        {QStringLiteral("전화번호"), 11, false, 0},
        {QStringLiteral("휴대번호"), 11, false, 0},
        {QStringLiteral("주소"), 25, false, 0},
        {QStringLiteral("상품명"), 15, false, yellow},
        {QStringLiteral("시리얼"), 9, false, 0},
        {QStringLiteral("셋트명"), 9, false, 0},
        {QStringLiteral("규격"), 9, false, 0},
        {GetGoodEtc1(), 9, false, 0},
        {GetGoodEtc2(), 9, false, 0},
        {QStringLiteral("특징"), 10, false, 0},
        {QStringLiteral("비고사항"), 25, false, 0},
        {QStringLiteral("인도영업소"), 10, true, yellow},
        {QStringLiteral("등록자"), 9, true, 0},
        {QStringLiteral("등록일시"), 18, false, 0},
        {QStringLiteral("수정자"), 9, true, 0},
        {QStringLiteral("수정일시"), 18, false, 0},
    };
    for (int c = 1; c <= cols.size(); ++c) {
      const Col& col = cols[c - 1];
      s->SetText(c, 0, col.title);
      s->SetColWidth(c, col.width);
      if (col.centred) SetColAlign(s, qint16(c), 2);
      if (col.back) SetCellColor(s, c, -1, col.back, 0);
    }
    s->SetMaxCols(27);
    s->SetMaxRows(0);
    HideCol(s, 1);
    HideCol(s, 27);
    const QString format = GetStpType3();
    if (format == QLatin1String("0")) s->SetColWidth(6, 18);
    else if (format == QLatin1String("1")) s->SetColWidth(6, 13);
    else if (format == QLatin1String("2")) s->SetColWidth(6, 11);
    UseColView();
  });
}

void frmRent_Send::UseColView() {
  Trap([this] { listwindow::UseColView(fpSpread, QStringLiteral("SEND"), {1, 27}); });
}

QVariantList frmRent_Send::DeliveryArguments() const {
  auto chosen = [this](int i) { return CbSerchCd(i)->currentIndex() > 0 ? CbSerchCd(i)->currentData() : QVariant(); };
  const QString text = TxtSerch->text().trimmed();
  const QVariant ship = chosen(0), carrier = chosen(1), branch = chosen(2);
  return {QVariant::fromValue(qint32(qMax(0, CbSerch->currentIndex()))),
          text.isEmpty() ? QVariant() : QVariant(text),
          QVariant::fromValue(qint32(qMax(0, CbDays->currentIndex()))),
          DtpDt(0)->date().toString(QStringLiteral("yyyyMMdd")),
          DtpDt(1)->date().toString(QStringLiteral("yyyyMMdd")),
          QVariant::fromValue(qint32(qMax(0, TabControl->Tab()))),
          ship.isValid() ? QVariant(ship.toString()) : QVariant(),
          carrier.isValid() ? QVariant(carrier.toLongLong()) : QVariant(),
          branch.isValid() ? QVariant(branch.toLongLong()) : QVariant(),
          gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant(),
          GetStpType3()};
}

void frmRent_Send::LoadDeliveryList() {
  gBusy = -1;
  SetMousePointer(vbHourglass);
  DataLoading->show();
  DataLoading->repaint();
  try {
    if (CheckRightReadSum(kModule)) {
      const QVariant branch = gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant();
      if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentSendSum ?"), {branch}) && gAdoRs->RecordCount() > 0) {
        const struct {
          const char* label;
          const char* column;
        } panels[] = {{"배송건수 : ", "ToTalcnt"}, {"배송완료 : ", "SendStatus1"}, {"금일대여예정 : ", "OrderToday"},
                      {"금일배송완료 : ", "SendStatus2"}};
        for (int i = 0; i < 4; ++i) {
          QString count = CounterText(gAdoRs->Value(QString::fromLatin1(panels[i].column)));
          if (count.isEmpty()) count = QStringLiteral("0");
          PlMain(i)->setText(QString::fromUtf8(panels[i].label) + count + QStringLiteral(" 건"));
        }
      }
    }
    if (!CheckRightRead(kModule)) {
      DataLoading->hide();
      DBErrorMessage(0, QString());
      return;
    }
    const QVariantList args = DeliveryArguments();
    QStringList marks;
    for (int i = 0; i < args.size(); ++i) marks << QStringLiteral("?");
    if (DBOpenRecordset(QStringLiteral("EXEC sR_RentSend ") + marks.join(QStringLiteral(", ")), args)) {
      fpSpread->SetReDraw(false);
      fpSpread->SetMaxRows(gAdoRs->RecordCount());
      fpSpread->SetDataSource(gAdoRs->Data());
      MergeOrders();
      fpSpread->SetReDraw(true);
      ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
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

// The lines of one order (consecutive rows of one RentKey) share one cell in
// every order column; the goods columns 14 to 20 and the row numbers keep one
// cell per line.
void frmRent_Send::MergeOrders() {
  Spread* s = fpSpread;
  const int rows = s->MaxRows(), cols = s->MaxCols();
  int first = 1;
  for (int row = 2; row <= rows + 1; ++row) {
    if (row <= rows && GetCellText(s, 1, row).trimmed() == GetCellText(s, 1, first).trimmed()) continue;
    const int length = row - first;
    if (length > 1)
      for (int c = 1; c <= cols; ++c)
        if (c < 14 || c > 20) s->AddCellSpan(c, first, 1, length);
    first = row;
  }
}

QString frmRent_Send::ActiveKey(bool* rows) const {
  *rows = fpSpread->MaxRows() > 0;
  if (!*rows) return QString();
  return GetCellText(fpSpread, 1, fpSpread->ActiveRow()).trimmed();
}

void frmRent_Send::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: EditOrder(); break;
    case 1: Deliver(); break;
    case 2: ColumnView(); break;
    case 3: listwindow::ExportGrid(fpSpread, this, kModule, kTitle); break;
    case 4: listwindow::PrintGrid(fpSpread, kModule); break;
    case 5:
      Hide();
      Unload();
      forms::CallIfLoaded(QStringLiteral("MDIForm1"), "GetMDIChild");
      break;
    case 6:
      if (CheckRightEtc(kModule)) Trap([this] { SendSMSGrid(fpSpread, 1, 10, 12, false, 0); });
      break;
    case 7:
      if (CheckRightEtc(kModule))
        Trap([this] {
          rentallists::CallService(rentallists::kMessagingScreen, "SendEMailGrid",
                                   {QVariant::fromValue<QObject*>(fpSpread), 10, 27, QString(), QString(),
                                    QStringList(20)});
        });
      break;
    default: break;
  }
}

void frmRent_Send::EditOrder() {
  if (!CheckRightUpdate(kModule)) return;
  QString key;
  if (!RowKey(&key, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
              QStringLiteral("대여 수정"), vbExclamation))
    return;
  EditRow = fpSpread->ActiveRow();
  Trap([&] { OpenOrderForEdit(key, false); });
}

void frmRent_Send::Deliver() {
  if (!CheckRightUpdate(kModule)) return;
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
  if (!CheckRightUpdate(kModule)) return;
  Trap([this] {
    if (Form* old = forms::Find(QStringLiteral("dlgUpdateOrderView"))) old->Unload();
    Form* dlg = forms::GetByName(QStringLiteral("dlgUpdateOrderView"));
    if (!dlg) return;
    forms::SetMember(dlg, "nType", 2);
    dlg->ShowModeless();
  });
}
