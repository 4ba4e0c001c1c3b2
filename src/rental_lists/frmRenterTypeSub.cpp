#include "rental_lists/frmRenterTypeSub.h"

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

FORM_FACTORY(frmRenterTypeSub);

using namespace vb;

namespace {
const QString kModule = QStringLiteral("A0003");

QString NoBlanks(QString text) {
  text.remove(u' ');
  return text;
}
}  // namespace

frmRenterTypeSub::frmRenterTypeSub()
    : RentalListFrame(QStringLiteral("frmRenterTypeSub"), QStringLiteral("금일 출고예정"),
                      QStringLiteral(" -  인도영업소  - "), 4, {}) {
  SetToolbar({{1, QStringLiteral("확인(F3)")},
              {3, QStringLiteral("엑셀(F6)")},
              {4, QStringLiteral("계 약 서")},
              {5, QStringLiteral("닫기(E)")},
              {6, QStringLiteral("메일발송")},
              {7, QStringLiteral("문자발송")}});
  CbOrderType = new QComboBox(this);
  AddToSearchBar(CbOrderType);
  BtnSerchSub->hide();
  connect(CbOrderType, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  const char* colours[] = {"#808080", "#000080", "#000000", "#C00000"};
  for (int i = 0; i < 4; ++i)
    PlMain(i)->setStyleSheet(QStringLiteral("background: white; color: %1;").arg(QLatin1String(colours[i])));
}

void frmRenterTypeSub::Form_Load() {
  SetBusy(-1, this);
  Trap([this] {
    branchTitle_ = Return() ? QStringLiteral(" -  반납영업소  - ") : QStringLiteral(" -  인도영업소  - ");
    SetSpreadLayout();
    while (TabControl->count() > 0) TabControl->removeTab(0);
    TabControl->AddTab(QStringLiteral("        전  체       "));
    if (Return()) {
      TabControl->AddTab(QStringLiteral("       반납예정      "));
      TabControl->AddTab(QStringLiteral("       반납완료      "));
      TabControl->AddTab(QStringLiteral("       반납지연      "));
    } else {
      TabControl->AddTab(QStringLiteral("       출고예정      "));
      TabControl->AddTab(QStringLiteral("       출고완료      "));
      TabControl->AddTab(QStringLiteral("       출고지연      "));
    }
    TabControl->SetTab(qBound<int>(0, Tab_Type, 3));
    const QString caption = QStringLiteral("금일 ") + TabWord();
    SetCaption(caption);
    Panel1->setText(caption);

    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("고객성명"), QStringLiteral("전화번호"), QStringLiteral("상품명"),
                       QStringLiteral("계약번호"), QStringLiteral("비고사항")});
    CbSerch->setCurrentIndex(0);
    CbOrderType->clear();
    CbOrderType->addItem(QStringLiteral("  --  계약상태  -- "), 999);
    CbOrderType->addItem(QStringLiteral("출고중"), 1);
    CbOrderType->addItem(QStringLiteral("반납중"), 2);
    CbOrderType->addItem(QStringLiteral("완료"), 3);
    CbOrderType->setCurrentIndex(0);
    CbType->clear();
    CbType->addItem(QStringLiteral("  --  대여구분  -- "), 999);
    CbType->addItem(QStringLiteral("일반렌탈"), 0);
    CbType->addItem(QStringLiteral("월렌탈"), 1);
    CbType->addItem(QStringLiteral("장기렌탈"), 2);
    CbType->addItem(GetCouponRentalNm(), 3);
    CbType->addItem(QStringLiteral("기타"), 4);
    CbType->setCurrentIndex(0);
    CbDays->clear();
    CbDays->addItem(QStringLiteral("- 일시검색 -"));
    if (Return()) CbDays->addItems({QStringLiteral("반납예정일"), QStringLiteral("반납일시")});
    else CbDays->addItems({QStringLiteral("대여예정일"), QStringLiteral("출고일시")});
    CbDays->setCurrentIndex(1);
    ActivateCount = 0;
    DtpDt(0)->setDate(appclock::Today());
    DtpDt(1)->setDate(appclock::Today());
  });
  SetBusy(0, this);
}

QString frmRenterTypeSub::TabWord() const {
  const int tab = TabControl->Tab();
  return tab >= 0 ? NoBlanks(TabControl->tabText(tab)).trimmed() : QString();
}

void frmRenterTypeSub::FillCombos() {
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), branchTitle_);
  CbAgent->setEnabled(gAgentCd == 0);
}

bool frmRenterTypeSub::RefreshAllowed() { return CheckRightRead(kModule); }

// The caption follows the tab; the late tab looks at every day, the others
// at the planned day.
void frmRenterTypeSub::TabControl_Click() {
  if (gBusy != 0) return;
  const QString word = TabWord();
  SetCaption(word);
  Panel1->setText(word);
  gBusy = -1;
  CbDays->setCurrentIndex(TabControl->Tab() == 3 ? 0 : 1);
  gBusy = 0;
  BtnSerch_Click();
}

void frmRenterTypeSub::Form_Unload(bool&) {
  TrapSilently([] { DBCloseAll(); });
  gBusy = 0;
}

void frmRenterTypeSub::SetSpreadLayout() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    InitSpread(s);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 20);
    s->SetMaxCols(35);
    struct Col {
      const char* title;
      double width;  // 0: the grid's default
      bool centred, number;
      quint32 back, fore;
    };
    const quint32 green = Spread::Rgb(247, 252, 241), yellow = Spread::Rgb(255, 255, 214),
                  blue = Spread::Rgb(241, 243, 250);
    const Col cols[35] = {
        {"렌탈번호", 5, false, false, 0, 0},
        {"상태", 8, true, false, green, 0},
        {"", 0, false, false, 0, 0},
        {"계약번호", 12, true, false, 0, 0},
        {"구분", 8, true, false, 0, 0},
        {"상품명", 15, false, false, yellow, 0},
        {"이외", 6, true, false, 0, 0},
        {"", 0, false, false, 0, 0},
        {"", 0, false, false, 0, 0},
        {"", 0, false, false, 0, 0},
        {"", 0, false, false, 0, 0},
        {"", 0, false, false, 0, 0},
        {"상품반납", 10, false, false, 0, 0},
        {"계약기간", 18, true, false, green, 0},
        {"계약일수", 8, true, false, yellow, 0},
        {"고객성명", 15, false, false, blue, 0},
        {"전화번호", 11, false, false, 0, 0},
        {"휴대번호", 11, false, false, 0, 0},
        {"등급", 9, true, false, 0, 0},
        {"출고일시", 9, true, false, 0, 0},
        {"대여기간", 18, true, false, green, 0},
        {"대여일수", 8, true, false, yellow, 0},
        {"총정산금액", 8, false, true, yellow, 0},
        {"대여요금", 8, false, true, green, 0},
        {"기타요금", 8, false, true, green, 0},
        {"입금금액", 8, false, true, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
        {"미수금액", 8, false, true, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
        {"할인금액", 8, false, true, 0, Spread::Rgb(136, 136, 136)},
        {"비고사항", 25, false, false, 0, 0},
        {"반납영업소", 10, true, false, yellow, 0},
        {"등록자", 9, true, false, 0, 0},
        {"등록일시", 18, false, false, 0, 0},
        {"수정자", 9, true, false, 0, 0},
        {"수정일시", 18, false, false, 0, 0},
        {"", 0, false, false, 0, 0},
    };
    for (int c = 1; c <= 35; ++c) {
      const Col& col = cols[c - 1];
      s->SetText(c, 0, QString::fromUtf8(col.title));
      if (col.width > 0) s->SetColWidth(c, col.width);
      if (col.centred) SetColAlign(s, qint16(c), 2);
      if (col.number) SetColNumber(s, qint16(c));
      if (col.back || col.fore) SetCellColor(s, c, -1, col.back, col.fore);
    }
    s->SetMaxRows(0);
    for (int c : {1, 3, 8, 9, 10, 11, 12, 22, 29, 30, 35}) HideCol(s, c);
    const QString format = GetStpType3();
    double period = 18, out = 9;
    if (format == QLatin1String("0")) period = 36, out = 18;
    else if (format == QLatin1String("1")) period = 25, out = 13;
    else if (format == QLatin1String("2")) period = 22, out = 11;
    s->SetColWidth(14, period);
    s->SetColWidth(20, out);
    s->SetColWidth(21, period);
    s->SetReDraw(true);
  });
}

QVariantList frmRenterTypeSub::BoardArguments() const {
  auto chosen = [](const QComboBox* c) { return c->currentIndex() > 0 ? c->currentData() : QVariant(); };
  const QString text = TxtSerch->text().trimmed();
  const QVariant agent = chosen(CbAgent);
  const QVariant status = chosen(CbOrderType), type = chosen(CbType);
  return {QVariant::fromValue(qint32(G_Type)),
          QVariant::fromValue(qint32(qMax(0, TabControl->Tab()))),
          QVariant::fromValue(qint32(qMax(0, CbSerch->currentIndex()))),
          text.isEmpty() ? QVariant() : QVariant(text),
          QVariant::fromValue(qint32(qMax(0, CbDays->currentIndex()))),
          DtpDt(0)->date().toString(QStringLiteral("yyyyMMdd")),
          DtpDt(1)->date().toString(QStringLiteral("yyyyMMdd")),
          agent.isValid() ? QVariant(agent.toLongLong()) : QVariant(),
          status.isValid() ? QVariant(status.toString()) : QVariant(),
          type.isValid() ? QVariant(type.toString()) : QVariant(),
          gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant(),
          GetStpType3()};
}

void frmRenterTypeSub::LoadBoardData() {
  DataLoading->show();
  DataLoading->repaint();
  gBusy = -1;
  SetMousePointer(vbHourglass);
  try {
    if (CheckRightReadSum(kModule)) {
      const QVariant branch = gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant();
      if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderTypeSubSum ?, ?"),
                          {QVariant::fromValue(qint32(G_Type)), branch}) &&
          gAdoRs->RecordCount() > 0) {
        const QString side = Return() ? QStringLiteral("반납 ") : QStringLiteral("출고 ");
        const struct {
          const char* word;
          const char* column;
        } panels[] = {{"전체 : ", "OrderStatusAll"}, {"예정 : ", "OrderStatus0"}, {"완료 : ", "OrderStatus1"},
                      {"지연 : ", "OrderStatus2"}};
        for (int i = 0; i < 4; ++i) {
          QString count = CounterText(gAdoRs->Value(QString::fromLatin1(panels[i].column)));
          if (count.isEmpty()) count = QStringLiteral("0");
          PlMain(i)->setText(side + QString::fromUtf8(panels[i].word) + count + QStringLiteral("건"));
        }
      }
    }
    if (!CheckRightRead(kModule)) {
      DataLoading->hide();
      DBErrorMessage(0, QString());
      return;
    }
    const QVariantList args = BoardArguments();
    QStringList marks;
    for (int i = 0; i < args.size(); ++i) marks << QStringLiteral("?");
    if (DBOpenRecordset(QStringLiteral("EXEC sR_RentOrderTypeSub ") + marks.join(QStringLiteral(", ")), args)) {
      fpSpread->SetMaxRows(gAdoRs->RecordCount());
      fpSpread->SetDataSource(gAdoRs->Data());
      ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
    }
  } catch (...) {
    DataLoading->hide();
    throw;
  }
  SetMousePointer(vbDefault);
  gBusy = 0;
  DataLoading->hide();
}

QString frmRenterTypeSub::ActiveKey(bool* rows) const {
  *rows = fpSpread->MaxRows() > 0;
  if (!*rows) return QString();
  return GetCellText(fpSpread, 1, fpSpread->ActiveRow()).trimmed();
}

void frmRenterTypeSub::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 1: EditOrder(); break;
    case 3: listwindow::ExportGrid(fpSpread, this, kModule, TabWord()); break;
    case 4: PrintContract(); break;
    case 5:
      Hide();
      Unload();
      forms::CallIfLoaded(QStringLiteral("MDIForm1"), "GetMDIChild");
      break;
    case 6:
      if (CheckRightEtc(kModule))
        Trap([this] {
          rentallists::CallService(rentallists::kMessagingScreen, "SendEMailGrid",
                                   {QVariant::fromValue<QObject*>(fpSpread), 16, fpSpread->MaxCols(), QString(),
                                    QString(), QStringList(20)});
        });
      break;
    case 7:
      if (CheckRightEtc(kModule)) Trap([this] { SendSMSGrid(fpSpread, 1, 16, 18, false, 0); });
      break;
    default: break;
  }
}

// The order form refreshes this very board after a save: the board passes
// itself beside its name, which every board shares.
void frmRenterTypeSub::EditOrder() {
  bool rows = false;
  const QString key = ActiveKey(&rows);
  if (!rows || key == QLatin1String("렌탈번호")) return;
  if (!CheckRightUpdate(kModule)) return;
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("대여 수정"));
    return;
  }
  EditRow = fpSpread->ActiveRow();
  Trap([&] { OpenOrderForEdit(key, false); });
}

void frmRenterTypeSub::PrintContract() {
  if (!CheckRightPrint(kModule)) return;
  QString key;
  if (!RowKey(&key, QStringLiteral("계약서 출력 : 출력하실 대상을 선택하여 주십시오."),
              QStringLiteral("계약서 출력"), vbCritical))
    return;
  Trap([&] { rentallists::CallService(rentallists::kDocumentsScreen, "PrintContract", {key}); });
}
