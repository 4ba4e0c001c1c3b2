/*
 * Lists the BasicCode rows of one code group in a grid and starts the actions on them. Form_Load
 * fills the search controls without a query; Form_FirstActivate builds the use-state tabs and
 * makes the first load. Later refreshes come through BtnSerch_Click, which opens the connection,
 * lets ShowCodeList build the SQL from the current controls, and closes it again. Toolbar buttons,
 * function keys and a double click meet in BtnFunc_Click. Both click handlers turn back while
 * gBusy is non-zero, and saves and deletes end in another refresh.
 */
#include "codes/frmbasicCode.h"

#include "codes/CodeCatalog.h"
#include "codes/CodesCommon.h"
#include "codes/dlgUpdateBasicCd.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/frmSpreadPrint.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

FORM_FACTORY(frmbasicCode);

using namespace vb;

namespace {
const QString kFrmbasicCodeModule = QStringLiteral("G0000");
const QString kFrmbasicCodeTitle = QStringLiteral("기초코드관리");

struct GroupEntry {
  const char* caption;  // nullptr: the caption is a setting
  const char* group;
};
// The order here is the order of the CbType entries, so the window opens on "01". The group codes
// are compared as text with BasicType, so a leading zero belongs to the code.
const GroupEntry kGroups[] = {
    {"거래처구분", "01"}, {"거래항목", "02"}, {"결제방식", "03"}, {"제조사", "04"},     {"원산지", "05"},
    {"이용쿠폰", "06"},   {"셋트명칭", "12"}, {"상품구분", "13"}, {"상품규격", "14"},   {"고객구분", "15"},
    {nullptr, "16"},      {nullptr, "17"},    {"가입경로", "18"}, {"등록기관", "19"},   {"소모품분류", "20"},
    {nullptr, "21"},      {"처리방법", "55"}, {"직책", "60"},     {"부서", "61"},       {"결제은행", "62"},
    {"신용카드", "63"},
};
}  // namespace

frmbasicCode::frmbasicCode() : Form(QStringLiteral("frmbasicCode")) {
  SetCaption(kFrmbasicCodeTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);

  auto* toolbar = new QHBoxLayout;
  // The numbers are the indexes BtnFunc_Click switches on; a button that moves needs its case
  // there to move with it.
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "등록(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {3, "엑셀(F6)"}, {4, "인쇄(F7)"},
                            {5, "닫기(&E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  auto* search = new QHBoxLayout;
  CbType = new QComboBox(this);
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  CbDays = new QComboBox(this);
  DtpDt.Set(0, new DTPicker(this));
  DtpDt.Set(1, new DTPicker(this));
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(CbType);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(CbDays);
  search->addWidget(DtpDt(0));
  search->addWidget(new QLabel(QStringLiteral("~"), this));
  search->addWidget(DtpDt(1));
  search->addWidget(BtnSerch);
  root->addLayout(search);

  TabControl = new QTabBar(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  PlMain.Set(0, new QLabel(this));
  root->addWidget(PlMain(0));
  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  // currentIndexChanged also fires when code changes the index, so filling the box in Form_Load
  // reaches BtnSerch_Click too. The gBusy test there is what stops a query at that point.
  connect(CbType, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  // activated fires only on a choice by the user, so setting the index in Form_Load does not move
  // the focus. CbDays has no connection at all: a change there counts from the next search on.
  connect(CbSerch, &QComboBox::activated, this, [this] { TxtSerch->setFocus(); });
  connect(TabControl, &QTabBar::currentChanged, this, [this] { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, &frmbasicCode::fpSpread_DblClick);
}

void frmbasicCode::Form_Load() {
  BusyGuard busy(this);
  InitGrid();
  CbSerch->addItems({QStringLiteral("기초코드명"), QStringLiteral("비고사항")});
  for (const GroupEntry& g : kGroups) {
    const QString group = QString::fromLatin1(g.group);
    // The group code travels as the entry's item data, where SelectedGroup reads it back. The
    // caption can therefore come from a setting without touching the query.
    CbType->addItem(g.caption ? QString::fromUtf8(g.caption) : codes::SettingCaption(group), group);
  }
  CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("등록일시")});
  CbSerch->setCurrentIndex(0);
  CbDays->setCurrentIndex(0);
  CbType->setCurrentIndex(0);
  DtpDt(0)->SetDate(appclock::Today());
  DtpDt(1)->SetDate(appclock::Today());
}

void frmbasicCode::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  while (TabControl->count() > 0) TabControl->removeTab(0);
  // The tag is the IsUse value to filter by. "99" equals neither "1" nor "0", so ShowCodeList adds
  // no use filter for it.
  const struct {
    const char* caption;
    const char* tag;
  } tabs[] = {{"       전    체       ", "99"}, {"       사 용 중       ", "1"}, {"       사용안함       ", "0"}};
  for (const auto& t : tabs) TabControl->setTabData(TabControl->addTab(QString::fromUtf8(t.caption)), QString::fromLatin1(t.tag));
  // Index 1 is the tab tagged "1", so the first list holds only codes in use. The load below calls
  // ShowCodeList directly, because BtnSerch_Click does nothing while gBusy is set.
  TabControl->setCurrentIndex(1);
  // A connection that cannot open has been reported: no query is tried.
  Trap([this] {
    if (DBOpenConnectionWithRetry()) ShowCodeList();
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
}

QString frmbasicCode::SelectedGroup() const { return CbType->currentData().toString(); }

// The caption without its blanks. It serves as heading and content of column 2 and as the start of
// the count line.
QString frmbasicCode::GroupTitle() const {
  QString t = CbType->currentText();
  t.remove(u' ');
  return t;
}

// Columns count from 1 and row 0 is the heading, while cols counts from 0, hence cols[c - 1]. The
// six columns must stay in the order of the SELECT in ShowCodeList, whose result is handed to the
// grid as it is. The heading of column 2 is only a start value; each load replaces it with the
// group title.
void frmbasicCode::InitGrid() {
  Spread* s = fpSpread;
  codes::InitListGrid(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  ShowAtLeastRows(s);
  s->SetMaxCols(6);
  s->SetMaxRows(0);
  const struct {
    const char* header;
    double width;
  } cols[] = {{"번호", 8}, {"거래처구분", 10}, {"기초코명", 20}, {"비고사항", 29}, {"사용여부", 8}, {"등록일시", 18}};
  for (int c = 1; c <= 6; ++c) {
    s->SetText(c, 0, QString::fromUtf8(cols[c - 1].header));
    s->SetColWidth(c, cols[c - 1].width);
  }
  for (int c : {1, 2, 5}) codes::CenterColumn(s, c);
  codes::ColumnBackColor(s, 2, Spread::Rgb(255, 255, 214));
  codes::ColumnBackColor(s, 3, Spread::Rgb(241, 243, 250));
}

// The right is tested before a connection is opened. Afterwards the row of the last edit is
// selected again; rememberedRow_ is 0 until the first edit, and SelectListRow ignores a row
// outside 1 to MaxRows.
void frmbasicCode::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kFrmbasicCodeModule)) return;
  // A connection that cannot open has been reported: no query is tried.
  Trap([this] {
    if (DBOpenConnectionWithRetry()) ShowCodeList();
    DBCloseAll();
  });
  SelectListRow(rememberedRow_);
}

void frmbasicCode::SelectListRow(int row) {
  TrapSilently([&] {
    if (row >= 1 && row <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, row);
  });
}

// Expects the caller to have opened the connection and to close it. The right is tested here as
// well because Form_FirstActivate does not come through BtnSerch_Click.
void frmbasicCode::ShowCodeList() {
  if (!CheckRightRead(kFrmbasicCodeModule)) {
    DataLoading->hide();
    DBErrorMessage(0, QString());
    return;
  }
  BusyGuard busy(this);
  listwindow::LoadUnderNotice(DataLoading, busy, [&] {
    const QString title = GroupTitle();
    fpSpread->SetText(2, 0, title);
    // The empty GroupNm keeps the place of grid column 2, which the row loop fills. A NULL IsUse
    // falls to the ELSE branch and reads as in use, though the "1" tab does not list such a row.
    // WHERE 1 = 1 lets each filter below simply append its own AND.
    QString sql = QStringLiteral(
        "SELECT BasicCd, '' AS GroupNm, Value1, Value2, "
        "CASE WHEN IsUse = '0' THEN '사용안함' ELSE '사용중' END AS UseNm, RegDt FROM BasicCode WHERE 1 = 1");
    // The placeholders are positional, so each value is added together with its clause; moving one
    // without the other would bind it to the wrong column.
    QVariantList args;
    const QString text = TxtSerch->text().trimmed();
    if (!text.isEmpty()) {
      sql += QStringLiteral(" AND ") + DBDialect().Contains(CbSerch->currentIndex() == 1
                                                                ? QStringLiteral("COALESCE(Value2, '')")
                                                                : QStringLiteral("Value1"));
      args << text;
    }
    if (CbDays->currentIndex() == 1) {
      // The range includes its start and excludes the day after its end. With 2024-03-05 in both
      // pickers it runs from '2024-03-05 00:00:00' to before '2024-03-06', so 23:59:59 on the 5th
      // counts and midnight of the 6th does not.
      sql += QStringLiteral(" AND RegDt >= ? AND RegDt < ?");
      args << DtpDt(0)->Date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
           << DtpDt(1)->Date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    }
    // currentIndex is -1 while the bar has no tabs; that case is treated like the tab for all
    // codes.
    const QString tab = TabControl->currentIndex() >= 0 ? TabControl->tabData(TabControl->currentIndex()).toString()
                                                        : QStringLiteral("99");
    if (tab == QLatin1String("1") || tab == QLatin1String("0")) {
      sql += QStringLiteral(" AND IsUse = ?");
      args << tab;
    }
    // The CASE puts codes without a position first whatever the database's own NULL ordering is.
    // Positions NULL, 1 and 2 come out in that order, and BasicCd settles ties.
    sql += QStringLiteral(" AND BasicType = ? ORDER BY CASE WHEN OrderKey IS NULL THEN 0 ELSE 1 END, OrderKey, BasicCd");
    args << SelectedGroup();
    if (DBOpenRecordset(sql, args)) {
      const int n = gAdoRs->RecordCount();
      fpSpread->SetReDraw(false);
      fpSpread->SetMaxRows(n);
      fpSpread->SetDataSource(gAdoRs->Data());
      for (int row = 1; row <= n; ++row) {
        // The group column repeats the group's title on every row.
        fpSpread->SetText(2, row, title);
        // The colour follows the text shown in the cell, so this literal must match the one the
        // SELECT produces: blue for in use, red otherwise.
        const bool inUse = GetCellText(fpSpread, 5, row) == QLatin1String("사용중");
        fpSpread->SetCol(5);
        fpSpread->SetRow(row);
        fpSpread->SetForeColor(inUse ? Spread::Rgb(0, 0, 255) : Spread::Rgb(255, 0, 0));
      }
      fpSpread->SetReDraw(true);
      // The English locale groups thousands with commas, so 1234 rows read "1,234건".
      PlMain(0)->setText(title + QStringLiteral(" : ") + QLocale(QLocale::English).toString(n) + QStringLiteral("건"));
      ShowRecordCount(kFrmbasicCodeTitle, n, 0);
    }
  });
}

void frmbasicCode::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: NewCode(); break;
    case 1: EditCode(); break;
    case 2: DeleteCode(); break;
    case 3: listwindow::ExportGrid(fpSpread, this, kFrmbasicCodeModule, kFrmbasicCodeTitle); break;
    case 4: listwindow::PrintGrid(fpSpread, kFrmbasicCodeModule); break;
    case 5: listwindow::CloseWindow(this); break;
    default: break;
  }
}

bool frmbasicCode::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}

// The row only serves to turn away the heading, row 0. EditCode takes its row from the grid's
// active cell, not from this argument.
void frmbasicCode::fpSpread_DblClick(int, int row) {
  if (gBusy != 0 || row < 1) return;
  BtnFunc_Click(1);
}

// Mode, opener and group are set before ShowModal, since it is the editor's modal run that uses
// them. The callback refreshes the list after a save.
void frmbasicCode::NewCode() {
  if (!CheckRightInsert(kFrmbasicCodeModule)) return;
  Trap([this] {
    auto& dlg = forms::Get<dlgUpdateBasicCd>();
    dlg.pboolAdd = true;
    dlg.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
    dlg.SetGroup(SelectedGroup());
    dlg.SetTitle(CbType->currentText() + QStringLiteral(" 등록"));
    dlg.ShowModal();
  });
}

void frmbasicCode::EditCode() {
  if (!CheckRightUpdate(kFrmbasicCodeModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("기초코드 수정"));
    return;
  }
  // Stored before the editor opens, because the save callback runs BtnSerch_Click, which selects
  // this row again.
  rememberedRow_ = row;
  Trap([&] {
    auto& dlg = forms::Get<dlgUpdateBasicCd>();
    dlg.pboolAdd = false;
    dlg.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
    dlg.SetGroup(SelectedGroup());
    dlg.SetTitle(CbType->currentText() + QStringLiteral("  수정"));
    dlg.Sp_GetBasicCode(key);
    dlg.ShowModal();
  });
}

// Works on the active row: column 1 holds the key BasicCd, column 3 the name shown in the
// question. An empty grid returns without a message.
void frmbasicCode::DeleteCode() {
  if (!CheckRightDelete(kFrmbasicCodeModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical, QStringLiteral("기초코드 삭제"));
    return;
  }
  const QString text = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row) +
                       QStringLiteral("을(를) 삭제하시겠습니까.?") + kCrlf + kCrlf +
                       QStringLiteral("※ 주의 : 이미 사용된 기초코드를 삭제 하실 경우 항목명의 표기가 되지 않습니다. ") +
                       kCrlf + kCrlf +
                       QStringLiteral("가급적 '사용안함'처리를 하셔서 과거내역을 안전하게 보관하시길 바랍니다. ");
  if (MsgBox(text, vbYesNo + vbQuestion, QStringLiteral("기초코드 삭제")) == vbYes) {
    Trap([&] {
      DBOpenConnectionWithRetry();
      // Whether a code may go is decided by the procedure, not here; the completion message
      // appears only when the call reports success.
      if (DBExecute(QStringLiteral("EXEC sD_BasicCode ?"), {key.toLongLong()}))
        MsgBox(QStringLiteral("삭제완료 : 정상적으로 기초코드가 삭제 되었습니다."), vbOKOnly + vbInformation,
               QStringLiteral("삭제완료"));
      DBCloseAll();
    });
  }
  // Runs after a "No" or a refusal as well. It comes after DBCloseAll since the refresh opens and
  // closes its own connection.
  BtnSerch_Click();
}
