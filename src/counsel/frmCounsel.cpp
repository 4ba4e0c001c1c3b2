#include "counsel/frmCounsel.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ScreenServices.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "counsel/CounselKeys.h"
#include "counsel/dlgUpdateCounsel.h"
#include "database/RentPeriod.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "rental_lists/dlgUpdateOrderView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

FORM_FACTORY(frmCounsel);

using namespace vb;

namespace {

const QString kCounselListTitle = QStringLiteral("상담관리");
const QString kCounselModule = QStringLiteral("A0010");
constexpr int kCounselCols = 22;

constexpr quint32 kCounselGreen = Spread::Rgb(247, 252, 241);
constexpr quint32 kCounselYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kCounselBlue = Spread::Rgb(241, 243, 250);
const GridColumn kCounselColumns[kCounselCols] = {
    {"", 0, false, false, 0, 0},
    {"구분", 8, true, false, kCounselGreen, 0},
    {"상담일시", 10, true, false, kCounselYellow, 0},
    {"시간", 6, true, false, kCounselYellow, 0},
    {"고객성명", 15, false, false, kCounselGreen, 0},
    {"회사명칭", 10, false, false, 0, 0},
    {"전화번호", 11, false, false, 0, 0},
    {"휴대전화", 11, false, false, 0, 0},
    {"팩스번호", 11, false, false, 0, 0},
    {"희망렌탈기간", 20, true, false, kCounselBlue, 0},
    {"상품도착지", 11, false, false, 0, 0},
    {"상담제목", 20, false, false, kCounselGreen, 0},
    {"상담내용", 40, false, false, 0, 0},
    {"처리결과", 20, false, false, kCounselBlue, 0},
    {"처리내용", 40, false, false, 0, 0},
    {"유입경로", 10, true, false, kCounselYellow, 0},
    {"계산서", 8, true, false, 0, 0},
    {"이메일", 20, false, false, 0, 0},
    {"상담자", 8, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 8, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

// The 22 result columns of the list, in the grid's order, over Counsel C and
// the names joined to it (CounselListFrom); joined once, not at every search.
const QString& CounselListColumns() {
  static const QString columns = QStringList{
      QStringLiteral("C.CounKey"),
      QStringLiteral("CASE WHEN C.ResultCd IS NULL THEN '접수' ELSE '완료' END"),
      QStringLiteral("C.CounDT"), QStringLiteral("C.CounTime"), QStringLiteral("C.CustNm"), QStringLiteral("C.CorpNm"),
      QStringLiteral("C.TelNo1"), QStringLiteral("C.TelNo2"), QStringLiteral("C.FaxNo"),
      QStringLiteral("COALESCE(C.S_DT, '') || ' ~ ' || COALESCE(C.E_DT, '')"), QStringLiteral("C.Area"),
      QStringLiteral("S.Value1"), QStringLiteral("C.Remark1"), QStringLiteral("R.Value1"), QStringLiteral("C.Remark2"),
      QStringLiteral("J.Value1"),
      QStringLiteral("T.CodeNm"), QStringLiteral("C.MailAddr"),
      QStringLiteral("A.AdminNm"), QStringLiteral("C.RegDt"), QStringLiteral("U.AdminNm"), QStringLiteral("C.EditDt"),
  }
      .join(QStringLiteral(", "));
  return columns;
}
const QString kCounselListFrom = QStringLiteral(
    " FROM Counsel C LEFT JOIN BasicCode S ON S.BasicCd = C.CounCd LEFT JOIN BasicCode R ON R.BasicCd = C.ResultCd "
    "LEFT JOIN BasicCode J ON J.BasicCd = C.JoinPath LEFT JOIN Admin A ON A.AdminCd = C.CounAdminCd "
    "LEFT JOIN Admin U ON U.AdminCd = C.UpdateAdminCd "
    // The tax-invoice kinds are system-code group 14 (group 23 names delivery ways).
    "LEFT JOIN SysCode T ON T.CodeGroup = '14' AND T.Code = C.TaxType");

// What CbSerch searches, in its order; "연락처" looks in both numbers.
const char* const kCounselSearchColumns[] = {"C.CustNm", "C.CorpNm", "C.TelNo1,C.TelNo2",
                                             "C.MailAddr", "C.Remark1", "C.Remark2"};
const char* const kCounselDateColumns[] = {nullptr, "C.CounDT", "C.S_DT", "C.RegDt", "C.EditDt"};

// The row the edit command last opened, by its consultation: kept while the
// program runs, so that it is found again after the list's order changed.
qint64 gCounselEditedKey = 0;

void FillCounselChoices(QComboBox* combo, const QStringList& items, int index) {
  const QSignalBlocker hold(combo);
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(index);
}

}  // namespace

frmCounsel::frmCounsel() : Form(QStringLiteral("frmCounsel")) {
  SetCaption(kCounselListTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(QStringLiteral("상담관리 (홈페이지 연동시 문의사항이 자동으로 갱신됩니다.)"), this);
  root->addWidget(Panel1);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "등록(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {3, "엑셀(F6)"}, {4, "인쇄(F7)"},
                            {6, "문자발송"}, {7, "메일발송"}, {8, "보기설정"}, {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);
  auto* help = new QHBoxLayout;
  for (int i = 0; i < 6; ++i) {
    PlMain.Set(i, new QLabel(this));
    help->addWidget(PlMain(i));
  }
  help->addStretch();
  root->addLayout(help);

  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  SetInputMode(TxtSerch, InputMode::Korean);
  CbAdmin = new QComboBox(this);
  CbCounsel = new QComboBox(this);
  CbResult = new QComboBox(this);
  CbDays = new QComboBox(this);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  for (QComboBox* c : {CbAdmin, CbCounsel, CbResult, CbDays}) search->addWidget(c);
  for (int i : {0, 1}) {
    DtpDt.Set(i, new DTPicker(this));
    search->addWidget(DtpDt(i));
    if (i == 0) search->addWidget(new QLabel(QStringLiteral("~"), this));
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(BtnSerch);
  root->addLayout(search);

  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  for (QComboBox* c : {CbAdmin, CbCounsel, CbResult})
    connect(c, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(1); });
}

void frmCounsel::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetMaxCols(kCounselCols);
    s->SetColsFrozen(4);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 18);
    s->SetScrollBarExtMode(true);
    LayOutColumns(s, kCounselColumns, kCounselCols);
    HideCol(s, 1);
    s->SetMaxRows(0);
    UseColView();
    FillCounselChoices(CbSerch,
                       {QStringLiteral("고객성명"), QStringLiteral("회사명칭"), QStringLiteral("연락처"),
                        QStringLiteral("이메일"), QStringLiteral("상담내용"), QStringLiteral("처리내용")},
                       0);
    FillCounselChoices(CbDays,
                       {QStringLiteral(" - 일시검색 -"), QStringLiteral("상담일시"), QStringLiteral("대여일시"),
                        QStringLiteral("등록일시"), QStringLiteral("수정일시")},
                       1);
    for (int i : {0, 1}) DtpDt(i)->SetDate(appclock::Today());
  });
}

void frmCounsel::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      while (TabControl->Tabs() > 0) TabControl->removeTab(0);
      for (const char* tab : {"       전 체       ", "       접 수       ", "       완 료       "})
        TabControl->AddTab(QString::fromUtf8(tab));
      DBOpenConnectionWithRetry();
      SetComboAdmin(CbAdmin, QString(), QStringLiteral(" --  상담자 --"),
                    gAgentCd != 0 ? QString::number(gAgentCd) : QString());
      SetComboBasicCode(CbCounsel, QStringLiteral("56"), QString(), QStringLiteral(" -  상담제목  -"),
                        QStringLiteral("0"));
      SetComboBasicCode(CbResult, QStringLiteral("57"), QString(), QStringLiteral(" -  상담결과  -"),
                        QStringLiteral("0"));
    });
    LoadList();
    DBCloseAll();
  }
  SetMousePointer(vbDefault);
}

void frmCounsel::UseColView() { listwindow::UseColView(fpSpread, QStringLiteral("COUNSEL"), {1}); }

void frmCounsel::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kCounselModule)) return;
  DBOpenConnectionWithRetry();
  LoadList();
  DBCloseAll();
  RestoreActiveRow();
}

void frmCounsel::LoadList() {
  if (!CheckRightRead(kCounselModule)) {
    DataLoading->hide();
    DBErrorMessage(0, QString());
    return;
  }
  DataLoading->show();
  DataLoading->repaint();
  {
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    Trap([this] { QueryList(); });
  }
  DataLoading->hide();
  SetMousePointer(vbDefault);
}

void frmCounsel::QueryList() {
  QStringList conds;
  QVariantList args;
  const QString text = TxtSerch->text().trimmed();
  const int field = CbSerch->currentIndex();
  if (!text.isEmpty() && field >= 0 && field < int(std::size(kCounselSearchColumns))) {
    QStringList tests;
    for (const QString& c : QString::fromLatin1(kCounselSearchColumns[field]).split(u',')) {
      tests << DBDialect().Like(c);
      args << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
    }
    conds << u'(' + tests.join(QStringLiteral(" OR ")) + u')';
  }
  const int days = CbDays->currentIndex();
  if (days >= 1 && days < int(std::size(kCounselDateColumns)))
    rentperiod::AddDayRange(conds, args, QString::fromLatin1(kCounselDateColumns[days]),
                            DtpDt(0)->Date().toString(Qt::ISODate), DtpDt(1)->Date().toString(Qt::ISODate));
  if (TabControl->Tab() == 1) conds << QStringLiteral("C.ResultCd IS NULL");
  if (TabControl->Tab() == 2) conds << QStringLiteral("C.ResultCd IS NOT NULL");
  const struct {
    QComboBox* combo;
    const char* column;
  } filters[] = {{CbAdmin, "C.CounAdminCd"}, {CbCounsel, "C.CounCd"}, {CbResult, "C.ResultCd"}};
  for (const auto& f : filters)
    if (f.combo->currentIndex() > 0) {
      conds << QString::fromLatin1(f.column) + QStringLiteral(" = ?");
      args << f.combo->currentData().toLongLong();
    }
  const QString where = conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));

  // The six counters cover the same rows as the list, so they are counted
  // as the rows are read. One clock for every counter: the program's.
  const QDate today = appclock::Today();
  const QString day = today.toString(Qt::ISODate);
  const QString month = day.left(7);
  const QString lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1).toString(QStringLiteral("yyyy-MM"));
  enum { kAll, kLastMonth, kThisMonth, kToday, kReceived, kDone };
  qint64 counts[6] = {0, 0, 0, 0, 0, 0};
  QString scratch;
  if (!DBFillGrid(fpSpread,
                  QStringLiteral("SELECT ") + CounselListColumns() + kCounselListFrom + where +
                      QStringLiteral(" ORDER BY C.CounDT, C.CounTime DESC, C.CounKey"),
                  args, [&](const adodb::Cursor& row) {
                    ++counts[kAll];
                    const QStringView counDt = row.TextView(2, scratch);
                    counts[kThisMonth] += counDt.left(7) == month;
                    counts[kLastMonth] += counDt.left(7) == lastMonth;
                    counts[kToday] += counDt == day;
                    ++counts[row.TextView(1, scratch) == u"접수" ? kReceived : kDone];
                  }))
    return;

  if (CheckRightReadSum(kCounselModule)) {
    const char* const labels[] = {"전체현황 : ", "전월등록 : ", "당월등록 : ", "당일등록 : ", "접수현황 : ", "처리현황 : "};
    for (int i = 0; i < 6; ++i)
      PlMain(i)->setText(QString::fromUtf8(labels[i]) + GroupedNumber(counts[i]) + QStringLiteral("건"));
  }
  ShowRecordCount(kCounselListTitle, fpSpread->MaxRows(), 0);
}

void frmCounsel::RestoreActiveRow() {
  TrapSilently([this] {
    if (gCounselEditedKey == 0) return;
    const QString key = QString::number(gCounselEditedKey);
    for (int r = 1; r <= fpSpread->MaxRows(); ++r)
      if (fpSpread->GetText(1, r).trimmed() == key) return fpSpread->SetActiveCell(1, r);
  });
}

void frmCounsel::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  const bool rows = fpSpread->MaxRows() > 0;
  switch (index) {
    case 0:
      if (!CheckRightInsert(kCounselModule)) return;
      Trap([] {
        auto& editor = forms::Get<dlgUpdateCounsel>();
        editor.pboolAdd = true;
        editor.ShowModal();
      });
      return;
    case 1:
      if (!CheckRightUpdate(kCounselModule) || !rows) return;
      EditCounsel();
      return;
    case 2:
      if (!CheckRightDelete(kCounselModule) || !rows) return;
      DeleteCounsel();
      return;
    case 3: listwindow::ExportGrid(fpSpread, this, kCounselModule, kCounselListTitle); return;
    case 4: listwindow::PrintGrid(fpSpread, kCounselModule); return;
    case 5:
      Trap([this] { listwindow::CloseWindow(this); });
      return;
    case 6:
      if (!CheckRightEtc(kCounselModule)) return;
      Trap([this] { SendSMSGrid(fpSpread, 1, 5, 8, false, 0); });
      return;
    case 7:
      if (!CheckRightEtc(kCounselModule)) return;
      Trap([this] {
        CallScreenService(QStringLiteral("ModMessaging"), "SendEMailGrid",
                          {QVariant::fromValue<QObject*>(fpSpread), 5, 18, QString(), QString(), QStringList(20)});
      });
      return;
    case 8:
      if (!CheckRightUpdate(kCounselModule)) return;
      Trap([] {
        // A new dialog each time, not modal; it applies its choice through UseColView.
        if (auto* old = forms::Existing<dlgUpdateOrderView>()) old->Unload();
        auto& view = forms::Get<dlgUpdateOrderView>();
        view.nType = 3;
        view.ShowModeless();
      });
      return;
    default: return;
  }
}

void frmCounsel::EditCounsel() {
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          QStringLiteral("상담 수정"), vbExclamation);
  if (key.isEmpty()) return;
  gCounselEditedKey = key.toLongLong();
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateCounsel>();
    editor.SetCaption(QStringLiteral("상담 수정"));
    editor.Label6->setText(QStringLiteral("상담 수정"));
    editor.pboolAdd = false;
    editor.Sp_GetCounsel(qint32(key.toLongLong()));
    // A consultation that another workstation deleted has been reported by the load.
    if (editor.RecordKey() != key.toLongLong()) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}

void frmCounsel::DeleteCounsel() {
  const int row = fpSpread->ActiveRow();
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오."),
                                          QStringLiteral("상담내용 삭제"), vbCritical);
  if (key.isEmpty()) return;
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 5, row) +
                 QStringLiteral("님에 대한 상담내용을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("상담내용 삭제")) != vbYes)
    return;
  Trap([&] {
    DBOpenConnectionWithRetry();
    const bool deleted =
        DBExecuteChanged(QStringLiteral("DELETE FROM Counsel WHERE CounKey = ?"), {key.toLongLong()}, counsel::kCounselGone);
    DBCloseAll();
    if (!deleted) return;
    MsgBox(QStringLiteral("상담내용 삭제 : 정상적으로 상담내용을 삭제 되었습니다."), vbOKOnly + vbInformation,
           QStringLiteral("삭제완료"));
    BtnSerch_Click();
  });
}

bool frmCounsel::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
