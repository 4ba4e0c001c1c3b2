#include "counsel/frmBlacklist.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModVendorDb.h"
#include "core/ScreenValues.h"
#include "counsel/CounselKeys.h"
#include "counsel/dlgUpdateBlacklist.h"
#include "database/RentPeriod.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

FORM_FACTORY(frmBlacklist);

using namespace vb;

namespace {

const QString kBlacklistListTitle = QStringLiteral("불량고객");
constexpr int kBlacklistCols = 8;
const GridColumn kBlacklistColumns[kBlacklistCols] = {
    {"번호", 8, true, false, 0, 0},
    {"타입", 8, false, false, 0, 0},
    {"등록일", 11, true, false, Spread::Rgb(228, 234, 244), 0},
    {"성명", 13, false, false, 0, 0},
    {"주민번호", 12, false, false, 0, 0},
    {"전화번호", 11, false, false, 0, 0},
    {"사유", 55, false, false, 0, 0},
    {"등록자", 20, false, false, 0, 0},
};
// The column each search field looks in, in the order of CbSerch.
const char* const kBlacklistSearchColumns[] = {"Bname", "BJuminNo", "BTelNo", "Remark"};
constexpr int kBlacklistPhoneSearch = 2;

QString BlacklistCount(const QVariant& n) { return GroupedNumber(n.toLongLong()) + QStringLiteral(" 명"); }

}  // namespace

frmBlacklist::frmBlacklist() : Form(QStringLiteral("frmBlacklist")) {
  SetCaption(kBlacklistListTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(kBlacklistListTitle, this);
  root->addWidget(Panel1);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc, {{0, "등록(F2)"}, {1, "수정(F3)"}, {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);
  auto* help = new QVBoxLayout;
  for (int i : {0, 1}) {
    PlMain.Set(i, new QLabel(this));
    help->addWidget(PlMain(i));
  }
  root->addLayout(help);

  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setMaxLength(50);
  SetInputMode(TxtSerch, InputMode::Korean);
  CbDays = new QComboBox(this);
  CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("등록일시")});
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(CbDays);
  for (int i : {0, 1}) {
    DtpDt.Set(i, new DTPicker(this));
    search->addWidget(DtpDt(i));
    if (i == 0) search->addWidget(new QLabel(QStringLiteral("~"), this));
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(BtnSerch);
  root->addLayout(search);

  TabControl = new ::TabControl(this);
  TabControl->AddTab(QStringLiteral("전 체"));
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(1); });
}

void frmBlacklist::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetMaxCols(kBlacklistCols);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 20);
    s->SetColsFrozen(3);
    LayOutColumns(s, kBlacklistColumns, kBlacklistCols);
    HideCol(s, 1);
    HideCol(s, 2);
    s->SetMaxRows(0);
    {
      const QSignalBlocker hold(CbSerch);
      CbSerch->addItems({QStringLiteral("성명"), QStringLiteral("주민번호"), QStringLiteral("전화번호"),
                         QStringLiteral("사유")});
      CbSerch->setCurrentIndex(0);
    }
    CbDays->setCurrentIndex(0);
    const QDate today = appclock::Today();
    DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
    DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
  });
}

void frmBlacklist::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    DBOpenCentralWithRetry();
    LoadBlacklist();
    DBCloseAll();
  });
}

void frmBlacklist::LoadBlacklist() {
  BusyGuard busy(this);
  if (DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS TCnt, "
                                     "COALESCE(SUM(CASE WHEN RegType = ? THEN 1 ELSE 0 END), 0) AS bCnt "
                                     "FROM Blacklist"),
                      {counsel::kOwnTrade})) {
    PlMain(0)->setText(QStringLiteral("전체현황 : ") + BlacklistCount(gAdoRs->Value(QStringLiteral("TCnt"))));
    PlMain(1)->setText(QStringLiteral("업종현황 : ") + BlacklistCount(gAdoRs->Value(QStringLiteral("bCnt"))));
  }
  QStringList conds;
  QVariantList args;
  QString text = TxtSerch->text().trimmed();
  const int field = CbSerch->currentIndex();
  if (!text.isEmpty() && field >= 0 && field < int(std::size(kBlacklistSearchColumns))) {
    QString column = QString::fromLatin1(kBlacklistSearchColumns[field]);
    if (field == kBlacklistPhoneSearch) {
      column = QStringLiteral("REPLACE(COALESCE(BTelNo, ''), '-', '')");
      text.remove(u'-');
    }
    conds << DBDialect().Like(column);
    args << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  if (CbDays->currentIndex() == 1)
    rentperiod::AddDayRange(conds, args, QStringLiteral("RegDt"), DtpDt(0)->Date().toString(Qt::ISODate),
                            DtpDt(1)->Date().toString(Qt::ISODate));
  QString sql = QStringLiteral("SELECT BlackKey, RegType, RegDt, Bname, BJuminNo, BTelNo, Remark, RegNm FROM Blacklist");
  if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY Bname, BlackKey");
  if (!DBFillGrid(fpSpread, sql, args)) return;
  ShowRecordCount(kBlacklistListTitle, fpSpread->MaxRows(), 0);
}

void frmBlacklist::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0:
      Trap([] {
        auto& editor = forms::Get<dlgUpdateBlacklist>();
        editor.pboolAdd = true;
        editor.ShowModal();
      });
      return;
    case 1:
      if (fpSpread->MaxRows() > 0) EditEntry();
      return;
    case 5:
      Trap([this] { listwindow::CloseWindow(this); });
      return;
    default: return;
  }
}

void frmBlacklist::EditEntry() {
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          counsel::kBlacklistEditTitle, vbExclamation);
  if (key.isEmpty()) return;
  // Another trade's entry is listed, never changed here.
  if (GetCellText(fpSpread, 2, fpSpread->ActiveRow()) != counsel::kOwnTrade) {
    MsgBox(counsel::BlacklistEditRefusal(GetCellText(fpSpread, 2, fpSpread->ActiveRow()), QString()),
           vbOKOnly + vbExclamation, counsel::kBlacklistEditTitle);
    return;
  }
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateBlacklist>();
    editor.pboolAdd = false;
    editor.Sp_GetCustomerSub(qint32(key.toLongLong()));
    if (TagOf(editor.LblKey).isEmpty()) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}

bool frmBlacklist::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  listwindow::FunctionKeys keys;
  keys.f4 = keys.f6 = keys.f7 = -1;
  return listwindow::HandleListKey(this, key, keys, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
