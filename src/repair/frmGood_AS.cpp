/*
 * Shows repair cases under status tabs and counters and runs the commands on them. A search reads
 * the counters, streams the rows into the grid and then sets one badge per row. Edit, delete and
 * receipt find their case by the key in the grid, so they work on what the last search loaded. The
 * editor's callback and a completed delete both repeat that search, which keeps grid and counters
 * in step with the database.
 */
#include "repair/frmGood_AS.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ScreenServices.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/db/DbError.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "repair/RepairLists.h"
#include "repair/dlgUpdateAS.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <iterator>

using namespace vb;

FORM_FACTORY(frmGood_AS);

namespace {

const QString kRepairListModule = QStringLiteral("B0006");
const QString kRepairListTitle = QStringLiteral("수리관리");
constexpr int kCmdReceipt = 6;
constexpr int kCmdText = 7;
constexpr int kCmdMail = 8;

// "#,###,###": thousands separators, zero as an empty text.
QString RepairListAmount(const QVariant& v) {
  // NULL or unreadable text converts to 0 and so prints as nothing, like a true zero. The English
  // locale fixes the comma whatever the system's language: 50000 becomes "50,000".
  const qint64 n = v.toLongLong();
  return n == 0 ? QString() : QLocale(QLocale::English).toString(n);
}

}  // namespace

frmGood_AS::frmGood_AS()
    : ListFrame({.name = QStringLiteral("frmGood_AS"),
                 .title = kRepairListTitle,
                 .module = kRepairListModule,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddCase(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditCase(); }, kOnRows},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteCase(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdReceipt, "접 수 증", 0, Right::Print, [this] { PrintCaseReceipt(); }},
                              {kCmdText, "문자발송", 0, Right::Etc, [this] { TextCustomers(); }},
                              {kCmdMail, "메일발송", 0, Right::Etc, [this] { MailCustomers(); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = repair::CaseListColumns(),
                 .searchLength = 0}) {
  auto* panels = new QGridLayout;
  panels->setHorizontalSpacing(12);
  // Each amount stands right after its own count: paid, then open.
  constexpr int kPanelOrder[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 13};
  for (int at = 0; at < 14; ++at) {
    // The order swaps panels 11 and 12. Position 11 takes panel 12 and lands in row 11 / 7 = 1,
    // column 11 % 7 = 4, beside the paid count in column 3.
    const int i = kPanelOrder[at];
    PlMain.Set(i, new QLabel(this));
    panels->addWidget(PlMain(i), at / 7, at % 7);
  }
  panels->setColumnStretch(7, 1);
  AddUnderToolbar(panels);

  AddBranchFilter(QStringLiteral("  --  영업소  --"));
  CbType = AddFilter(false);
  CbSerchType = AddFilter();
  // Qt emits activated for a user's choice but not for setCurrentIndex, so setting the index in
  // code does not refill the item list.
  connect(CbType, &QComboBox::activated, this, [this] { CbType_Click(); });

  // The position is the index SearchList picks by: the first five stand for statuses 0 to 4, the
  // sixth for a received case whose day has passed.
  const struct {
    const char* word;
    quint32 field;
  } badges[] = {{"접수", Spread::Rgb(0x07, 0xD5, 0xC4)}, {"진행", Spread::Rgb(0x17, 0xB0, 0xE9)},
                {"완료", Spread::Rgb(0x8D, 0x15, 0xD8)}, {"보류", Spread::Rgb(0x88, 0x88, 0x88)},
                {"취소", Spread::Rgb(0xC8, 0x89, 0x01)}, {"미결", Spread::Rgb(0xFF, 0xAE, 0x00)}};
  const quint32 white = Spread::Rgb(0xFF, 0xFF, 0xFF);
  for (const auto& b : badges) imgAsStatus << DrawBadge(QString::fromUtf8(b.word), b.field, white);
  imgCheck = DrawBadge(QStringLiteral("오늘"), Spread::Rgb(0, 0, 0), white, Spread::Rgb(0x9A, 0xCD, 0x32));
  layoutOnRefresh = true;
  resize(1100, 650);
}

// Tab 0 takes in all statuses and tabs 1 to 5 stand for statuses 0 to 4, so a list starting on tab
// 1 shows the received cases.
void frmGood_AS::LoadFilters() {
  ResetTabs({QStringLiteral("      전  체      "), QStringLiteral("      접  수      "),
             QStringLiteral("      진행중      "), QStringLiteral("      완  료      "),
             QStringLiteral("      보  류      "), QStringLiteral("      취  소      ")});
  TabControl->SetTab(1);
  TitleOnly(CbSerchType, QStringLiteral("   --  검색항목  --"));
  // The positions are the kinds CbType_Click switches on and SearchList passes as itemKind;
  // reordering them would pair a caption with the wrong items.
  SetChoices(CbType,
             {QStringLiteral("  - 검색항목 -"), QStringLiteral("접수항목"), QStringLiteral("처리항목"),
              QStringLiteral("접 수 자"), QStringLiteral("처 리 자")},
             0);
}

// Fills the panels from the named columns of one counters row, with the user's branch passed to
// the statement. If no row arrives, the panels keep their former text.
void frmGood_AS::ShowCounters(const QString& today) {
  QVariantList params;
  const QString sql = repair::CaseCountersSql(today, gAgentCd, &params);
  DBReadRows(sql, params, [this](const adodb::Cursor& row) {
    auto count = [&row](const char* column) { return row.Text(QLatin1String(column)).trimmed(); };
    auto amount = [&row](const char* column) { return RepairListAmount(row.Value(row.Column(QLatin1String(column)))); };
    const struct {
      const char* label;
      const char* column;
    } counts[] = {{"전체 접수 : ", "TotalCnt"}, {"당월 접수 : ", "MonthCnt"},   {"당일 접수 : ", "ToDayCnt"},
                  {"당일 예정 : ", "ToDayGoCnt"}, {"접  수 : ", "ASStatus0"},  {"진행중 : ", "ASStatus1"},
                  {"완  료 : ", "ASStatus2"},     {"보  류 : ", "ASStatus3"},   {"취  소 : ", "ASStatus4"},
                  {"미  결 : ", "ToDayNotCnt"}};
    for (int i = 0; i < 10; ++i)
      PlMain(i)->setText(QString::fromUtf8(counts[i].label) + count(counts[i].column) + QStringLiteral(" 건"));
    // From here on zero leaves a gap before the unit, while the ten panels above print "0".
    PlMain(10)->setText(QStringLiteral("입금현황 : ") + amount("TPaidCnt") + QStringLiteral(" 건"));
    PlMain(11)->setText(QStringLiteral("미수현황 : ") + amount("TDelayCnt") + QStringLiteral(" 건"));
    PlMain(12)->setText(amount("TPaidAmt") + QStringLiteral(" 원"));
    PlMain(13)->setText(amount("TDelayAmt") + QStringLiteral(" 원"));
  });
}

void frmGood_AS::SearchList() {
  BusyGuard busy;
  // One clock for the counters and the badges.
  const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
  // The two rights are independent: without the sum right the rows still load and the panels stay
  // as they were.
  if (CheckRightReadSum(kRepairListModule)) ShowCounters(today);
  busy.Renew();
  if (!CheckRightRead(kRepairListModule)) return;
  repair::CaseFilter f{SearchChoice(), TabControl->Tab()};
  if (CbAgent->currentIndex() > 0) f.branch = CbAgent->currentData().toLongLong();
  // The kind is passed even when no item is picked; item then stays unset and the query narrows
  // nothing.
  f.itemKind = CbType->currentIndex();
  if (CbSerchType->currentIndex() > 0) f.item = CbSerchType->currentData().toLongLong();
  // Applied besides the chosen branch, so a branch user who picks another branch gets an empty
  // list.
  f.ownBranch = gAgentCd;
  listquery::Query q = repair::CaseListQuery(f);
  // The rows go into the grid as the statement steps them; the badge of
  // each (its status, or for a case received today or earlier its day) is
  // set after.
  QList<const QPixmap*> badges;
  QString status, day;
  // -1 means not looked up yet. The positions are found on the first row, where a cursor is at
  // hand, and reused for the rest.
  int statusAt = -1, dayAt = -1;
  q.onRow = [&](const adodb::Cursor& row) {
    if (statusAt < 0) {
      statusAt = row.Column(QStringLiteral("ASStatus"));
      dayAt = row.Column(QStringLiteral("S_Dt"));
    }
    const QStringView st = row.TextView(statusAt, status).trimmed(), dt = row.TextView(dayAt, day).trimmed();
    const int index = st.toInt();
    // An empty, negative or too large status falls back to badge 0, and so does text that is no
    // number, since toInt gives 0 for it.
    const QPixmap* badge = &imgAsStatus[st.isEmpty() || index < 0 || index > 4 ? 0 : index];
    // ISO dates sort as text in date order. With today 2026-12-16, a received case of 2026-12-10
    // gets badge 5, one of 2026-12-16 the today badge, and one of 2026-12-20 keeps badge 0.
    if (st == QLatin1String("0") && !dt.isEmpty()) {
      if (dt == today) badge = &imgCheck;
      else if (dt < today) badge = &imgAsStatus[5];
    }
    // One entry per row, in row order, because the loop below pairs grid row r with entry r - 1.
    badges << badge;
  };
  const bool read = FillRows(q);
  if (read) {
    busy.Renew();
    Spread* s = fpSpread;
    s->SetReDraw(false);
    const qint32 n = s->MaxRows();
    const int badgeCol = ColumnOf("Badge");
    for (qint32 row = 1; row <= n; ++row) SetCellPicture(s, badgeCol, row, *badges[row - 1]);
    s->SetReDraw(true);
    ShowRecordCount(Caption(), n, 0);
  }
  busy.Renew();
}

// Refills the item combo for the chosen kind and leaves the grid alone until the next search. A
// call during other work is dropped. The staff lists are narrowed to the user's branch unless
// gAgentCd is 0.
void frmGood_AS::CbType_Click() {
  if (gBusy != 0) return;
  BusyGuard busy(this);
  OnConnection([this] {
    const QString branch = gAgentCd != 0 ? QString::number(gAgentCd) : QString();
    switch (CbType->currentIndex()) {
      case 1: SetComboBasicCode(CbSerchType, QStringLiteral("58"), QString(), QStringLiteral("   --  접수항목  --"), QString()); break;
      case 2: SetComboBasicCode(CbSerchType, QStringLiteral("59"), QString(), QStringLiteral("   --  처리항목  --"), QString()); break;
      case 3: SetComboAdmin(CbSerchType, QString(), QStringLiteral("     --  접수자 --"), branch); break;
      case 4: SetComboAdmin(CbSerchType, QString(), QStringLiteral("     --  처리자 --"), branch); break;
      default: TitleOnly(CbSerchType, QStringLiteral("   --  검색항목  --")); break;
    }
    // Back on the title, so that SearchList sends no item until one is chosen from the new list.
    CbSerchType->setCurrentIndex(0);
  });
}

// Puts the active row's key into key and returns true. An empty grid returns false in silence; a
// row without a key shows the caller's message first.
bool frmGood_AS::ActiveCase(QString* key, const QString& text, const QString& title, int icon) {
  if (fpSpread->MaxRows() < 1) return false;
  *key = GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow());
  if (!key->isEmpty()) return true;
  MsgBox(text, vbOKOnly + icon, title);
  return false;
}

// Checks the status twice: in the grid, which spares a call for a case already listed as done, and
// in the procedure, which sees changes made since the list was loaded.
void frmGood_AS::DeleteCase() {
  if (!CheckRightDelete(kRepairListModule)) return;
  QString key;
  if (!ActiveCase(&key, QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), QStringLiteral("수리내역 삭제"),
                  vbCritical))
    return;
  const qint32 row = fpSpread->ActiveRow();
  if (MsgBox(QStringLiteral("접수번호 : [") + GetCellText(fpSpread, ColumnOf("ASNo"), row) + QStringLiteral("]  ") +
                 GetCellText(fpSpread, ColumnOf("CustNm"), row) + QStringLiteral("님의 접수내역을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("AS접수 삭제")) != vbYes) {
    BtnSerch_Click();
    return;
  }
  const QString done = QStringLiteral("삭제불가 : 완료건은 삭제를 하실수가 없습니다. 확인하여 주십시오.!!!");
  const QString doneTitle = QStringLiteral("완료 삭제불가!!!");
  if (GetCellText(fpSpread, ColumnOf("ASStatus"), row) == QLatin1String("2")) {
    MsgBox(done, vbOKOnly + vbCritical, doneTitle);
    return;
  }
  // The stored status decides: a case done meanwhile elsewhere stays.
  QString outcome;
  // Set when the procedure throws. The error has been shown by then, so the method ends without an
  // outcome message or a refresh.
  bool refused = false;
  if (!OnConnection([&] {
        try {
          outcome =
              gAdoConn->Query(QStringLiteral("EXEC sD_Good_AS ?"), {key.toLongLong()}).rows.value(0).value(0).toString();
        } catch (const adodb::DbError& e) {
          DBErrorMessage(e.Number(), e.Description());
          refused = true;
        }
      }) ||
      refused)
    return;
  // "1" means deleted and "2" refused as done. Other answers, including the empty text that
  // value(0) yields when no row comes back, are reported as no row changed.
  if (outcome == QLatin1String("1"))
    MsgBox(QStringLiteral("삭제완료 : 정상적으로 접수내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
           QStringLiteral("삭제완료"));
  else if (outcome == QLatin1String("2"))
    MsgBox(done, vbOKOnly + vbCritical, doneTitle);
  else
    DBErrorMessage(adodb::kErrProcedure, kNoRowChangedMessage);
  BtnSerch_Click();
}

void frmGood_AS::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmGood_AS::AddCase() {
  OpenForNew<dlgUpdateAS>([this](dlgUpdateAS& editor) { ConnectEditor(editor); });
}

// EditChosenRow supplies the chosen row's key and gets back the editor with that key. pboolAdd is
// cleared before Sp_Get_AS loads the record.
void frmGood_AS::EditCase() {
  EditChosenRow(QStringLiteral("수리내역 수정"), [this](const QString& key) {
    auto& editor = forms::Get<dlgUpdateAS>();
    editor.SetCaption(QStringLiteral("수리내역 수정"));
    editor.PLTitle->setText(QStringLiteral("수리내역 수정"));
    ConnectEditor(editor);
    editor.pboolAdd = false;
    editor.Sp_Get_AS(key.toInt());
    return Loaded{&editor, key};
  });
}

void frmGood_AS::PrintCaseReceipt() {
  QString key;
  if (!ActiveCase(&key, QStringLiteral("수리접수정 : 수리 접수증을 출력하실 대상을 선택하여 주십시오."),
                  QStringLiteral("수리 접수증"), vbCritical))
    return;
  Trap([&] { repair::PrintReceipt(key.toInt()); });
}

// The customer's key identifies each recipient.
void frmGood_AS::TextCustomers() {
  Trap([this] { SendSMSGrid(fpSpread, ColumnOf("CustCd"), ColumnOf("CustNm"), ColumnOf("HPhoneNo"), false, 0); });
}

void frmGood_AS::MailCustomers() {
  Trap([this] {
    CallScreenService(QStringLiteral("ModMessaging"), "SendEMailGrid",
                      {QVariant::fromValue<QObject*>(fpSpread), ColumnOf("CustNm"), ColumnOf("MailAddr"), QString(),
                       QString(), QStringList(20)});
  });
}

// Goes through the same command as the edit button; the clicked cell is not used.
void frmGood_AS::fpSpread_DblClick(int, int) { BtnFunc_Click(1); }
