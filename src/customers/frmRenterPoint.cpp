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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(frmRenterPoint);

namespace {

const QString kRenterPointTitle = QStringLiteral("포인트내역");
const QString kRenterPointModule = QStringLiteral("C0003");
constexpr int kRenterPointCols = 12;  // 12: the customer's consent to text messages, hidden

QString DayOf(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

frmRenterPoint::frmRenterPoint() : Form(QStringLiteral("frmRenterPoint")) {
  SetCaption(kRenterPointTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(kRenterPointTitle, this);
  root->addWidget(Panel1);
  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "확인(F3)"}, {3, "엑셀(F6)"}, {4, "인쇄(F7)"}, {6, "문자발송"}, {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);
  auto* sums = new QHBoxLayout;
  PlMain.Set(0, new QLabel(QStringLiteral("적립포인트 :"), this));
  PlMain.Set(1, new QLabel(QStringLiteral("사용포인트 :"), this));
  sums->addWidget(PlMain(0));
  sums->addWidget(PlMain(1));
  sums->addStretch();
  root->addLayout(sums);
  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  CbPayType.Set(0, new QComboBox(this));
  CbDays = new QComboBox(this);
  CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("발행일시"), QStringLiteral("등록일시")});
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(CbPayType(0));
  search->addWidget(CbDays);
  for (int i = 0; i < 2; ++i) {
    DtpDt.Set(i, new DTPicker(this));
    search->addWidget(DtpDt(i));
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(BtnSerch);
  root->addLayout(search);
  TabControl = new ::TabControl(this);
  TabControl->AddTab(QString(7, u' ') + QStringLiteral("전 체") + QString(7, u' '));
  for (const char* t : {"당일내역", "전일내역", "당월내역"})
    TabControl->AddTab(QString(5, u' ') + QString::fromUtf8(t) + QString(5, u' '));
  TabControl->SetTab(3);  // the list loaded first is the current month's
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  connect(CbPayType(0), &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { Tab_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(0); });
}

void frmRenterPoint::SetMonth() {
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void frmRenterPoint::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    SetSpreadLayout();
    const QSignalBlocker a(CbSerch), b(CbPayType(0)), c(CbDays);
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("고객성명"), QStringLiteral("전화번호"), QStringLiteral("포인트내용")});
    CbSerch->setCurrentIndex(0);
    CbDays->setCurrentIndex(1);
    CbPayType(0)->clear();
    CbPayType(0)->addItems({QStringLiteral("  --   구분   -- "), QStringLiteral("적립"), QStringLiteral("사용")});
    CbPayType(0)->setCurrentIndex(0);
    activations_ = 0;
    SetMonth();
  });
}

void frmRenterPoint::Form_Activate() {
  if (activations_ != 0) {
    ++activations_;
    return;
  }
  if (!CheckRightRead(kRenterPointModule)) return;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  DBOpenConnectionWithRetry();
  LoadPointList();
  DBCloseAll();
  busy.Release();
  SetMousePointer(vbDefault);
  ++activations_;
}

void frmRenterPoint::SetSpreadLayout() {
  Spread* s = fpSpread;
  customerlists::InitListGrid(s, kRenterPointCols);
  const struct {
    int col;
    const char* title;
    double width;
    bool centre;
    bool number;
    quint32 colour;
  } cols[] = {{1, "번호", 7, true, false, 0},
              {4, "발행일시", 10, true, false, Spread::Rgb(241, 243, 250)},
              {5, "구분", 10, true, false, 0},
              {6, "적립/사용내용", 25, false, false, 0},
              {7, "고객성명", 15, false, false, 0},
              {8, "포인트", 10, false, true, Spread::Rgb(243, 245, 246)},
              {9, "전화번호", 12, false, false, 0},
              {10, "휴대번호", 12, false, false, 0},
              {11, "등록일시", 18, false, false, 0}};
  for (const auto& c : cols) {
    s->SetText(c.col, 0, QString::fromUtf8(c.title));
    s->SetColWidth(c.col, c.width);
    if (c.centre) SetColAlign(s, c.col, 2);
    if (c.number) SetColNumber(s, c.col);
    if (c.colour) SetCellColor(s, c.col, -1, c.colour, 0);
  }
  s->SetMaxRows(0);
  for (int c : {2, 3, 12}) HideCol(s, c);
}

// The point date is stored as "YYYY-MM-DD HH:MM:SS" (or its first ten
// characters); both filters compare that day part with "YYYY-MM-DD" bounds, so
// the range covers whole days from the first date through the second.
void frmRenterPoint::LoadPointList() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  DataLoading->show();
  DataLoading->repaint();
  Trap([this] {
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
  });
  SetMousePointer(vbDefault);
  busy.Release();
  DataLoading->hide();
}

void frmRenterPoint::BtnSerch_Click() {
  if (gBusy != 0) return;
  fpSpread->SetReDraw(false);
  Trap([this] { SetSpreadLayout(); });
  fpSpread->SetReDraw(true);
  DBOpenConnectionWithRetry();
  LoadPointList();
  DBCloseAll();
}

void frmRenterPoint::Tab_Click() {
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

void frmRenterPoint::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: {
      if (!CheckRightUpdate(kRenterPointModule) || fpSpread->MaxRows() == 0) return;
      customerlists::EditChosenCustomer(fpSpread, 2, fpSpread->ActiveRow(), QStringLiteral("frmRenterPoint"), nullptr);
      return;
    }
    case 3: listwindow::ExportGrid(fpSpread, this, kRenterPointModule, kRenterPointTitle); return;
    case 4: listwindow::PrintGrid(fpSpread, kRenterPointModule); return;
    case 5:
      Trap([this] { listwindow::CloseWindow(this); });
      return;
    case 6:
      if (!CheckRightEtc(kRenterPointModule)) return;
      // Each customer once, by its key, and only with consent.
      customerlists::SendConsentingSms(fpSpread, 2, 7, 10, 12);
      return;
    default: return;
  }
}

bool frmRenterPoint::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  listwindow::FunctionKeys keys;
  keys.f2 = -1;
  keys.f3 = 0;
  keys.f4 = -1;
  return listwindow::HandleListKey(this, key, keys, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
