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
constexpr int kRepairListCols = 32;
constexpr int kRepairListMailCol = 32;

// Columns 4 to 31; 1-3 and the mail address (32) are hidden.
const GridColumn kRepairListColumns[] = {
    {"접수번호", 12, true, false, 0, 0},
    {"상태", 7, true, false, 0, 0},
    {"접수일시", 10, true, false, Spread::Rgb(0xF3, 0xF5, 0xF6), 0},
    {"시간", 5, true, false, Spread::Rgb(0xF3, 0xF5, 0xF6), 0},
    {"고객성명", 12, false, false, Spread::Rgb(0xFF, 0xFF, 0xD6), 0},
    {"사업자명", 13, false, false, 0, 0},
    {"휴대번호", 11, false, false, Spread::Rgb(0xFF, 0xFF, 0xD6), 0},
    {"상품번호", 11, true, false, Spread::Rgb(0xE8, 0xEC, 0xF3), 0},
    {"상품명", 13, false, false, Spread::Rgb(0xE8, 0xEC, 0xF3), 0},
    {"접수항목", 20, false, false, Spread::Rgb(0xFF, 0xFF, 0xD6), 0},
    {"접수내용", 25, false, false, Spread::Rgb(0xFF, 0xFF, 0xD6), 0},
    {"접수자", 8, true, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"처리일시", 10, true, false, Spread::Rgb(0xF8, 0xF0, 0xD5), 0},
    {"시간", 5, true, false, Spread::Rgb(0xF8, 0xF0, 0xD5), 0},
    {"처리항목", 25, false, false, Spread::Rgb(0xE8, 0xEC, 0xF3), 0},
    {"처리내용", 30, false, false, Spread::Rgb(0xE8, 0xEC, 0xF3), 0},
    {"처리자", 8, true, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"수리비용", 9, false, true, Spread::Rgb(0xF7, 0xFC, 0xF1), 0},
    {"입금금액", 9, false, true, Spread::Rgb(0xE4, 0xEA, 0xF4), Spread::Rgb(0, 0, 0xFF)},
    {"미수금액", 9, false, true, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0xFF, 0, 0)},
    {"고객주소", 30, false, false, 0, 0},
    {"비고사항", 15, false, false, 0, 0},
    {"등록자", 9, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 9, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

// "#,###,###": thousands separators, zero as an empty text.
QString RepairListAmount(const QVariant& v) {
  const qint64 n = v.toLongLong();
  return n == 0 ? QString() : QLocale(QLocale::English).toString(n);
}

}  // namespace

frmGood_AS::frmGood_AS()
    : ListFrame({.name = QStringLiteral("frmGood_AS"),
                 .title = kRepairListTitle,
                 .module = kRepairListModule,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, {}, kOnRows},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {6, "접 수 증", 0, Right::Print},
                              {7, "문자발송", 0, Right::Etc},
                              {8, "메일발송", 0, Right::Etc},
                              {kCmdClose, "닫기(E)"}},
                 .searchLength = 0}) {
  auto* panels = new QGridLayout;
  panels->setHorizontalSpacing(12);
  // Each amount stands right after its own count: paid, then open.
  constexpr int kPanelOrder[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 13};
  for (int at = 0; at < 14; ++at) {
    const int i = kPanelOrder[at];
    PlMain.Set(i, new QLabel(this));
    panels->addWidget(PlMain(i), at / 7, at % 7);
  }
  panels->setColumnStretch(7, 1);
  AddUnderToolbar(panels);

  AddBranchFilter(QStringLiteral("  --  영업소  --"));
  CbType = AddFilter(false);
  CbSerchType = AddFilter();
  connect(CbType, &QComboBox::activated, this, [this] { CbType_Click(); });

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

void frmGood_AS::LoadFilters() {
  ResetTabs({QStringLiteral("      전  체      "), QStringLiteral("      접  수      "),
             QStringLiteral("      진행중      "), QStringLiteral("      완  료      "),
             QStringLiteral("      보  류      "), QStringLiteral("      취  소      ")});
  TabControl->SetTab(1);
  SetChoices(CbSerch,
             {QStringLiteral("고객성명"), QStringLiteral("사업자명"), QStringLiteral("상품명"), QStringLiteral("전화번호"),
              QStringLiteral("고객주소"), QStringLiteral("접수번호"), QStringLiteral("접수내용"),
              QStringLiteral("처리내용")},
             0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("접수일시"), QStringLiteral("처리일시"),
              QStringLiteral("등록일시"), QStringLiteral("수정일시")},
             0);
  TitleOnly(CbSerchType, QStringLiteral("   --  검색항목  --"));
  SetChoices(CbType,
             {QStringLiteral("  - 검색항목 -"), QStringLiteral("접수항목"), QStringLiteral("처리항목"),
              QStringLiteral("접 수 자"), QStringLiteral("처 리 자")},
             0);
}

void frmGood_AS::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  listwindow::StartGrid(s, kRepairListCols, 20);
  LayOutColumns(s, kRepairListColumns, int(std::size(kRepairListColumns)), 4);
  for (int c : {1, 2, 3, kRepairListMailCol}) HideCol(s, c);
  s->SetReDraw(true);
}

void frmGood_AS::ShowCounters(const QString& today) {
  QVariantList params;
  const QString sql = repair::CaseCountersSql(today, gAgentCd, &params);
  if (!DBOpenRecordset(sql, params) || gAdoRs->Eof()) return;
  auto count = [](const char* column) { return gAdoRs->Text(QLatin1String(column)).trimmed(); };
  const struct {
    const char* label;
    const char* column;
  } counts[] = {{"전체 접수 : ", "TotalCnt"}, {"당월 접수 : ", "MonthCnt"},   {"당일 접수 : ", "ToDayCnt"},
                {"당일 예정 : ", "ToDayGoCnt"}, {"접  수 : ", "ASStatus0"},  {"진행중 : ", "ASStatus1"},
                {"완  료 : ", "ASStatus2"},     {"보  류 : ", "ASStatus3"},   {"취  소 : ", "ASStatus4"},
                {"미  결 : ", "ToDayNotCnt"}};
  for (int i = 0; i < 10; ++i)
    PlMain(i)->setText(QString::fromUtf8(counts[i].label) + count(counts[i].column) + QStringLiteral(" 건"));
  PlMain(10)->setText(QStringLiteral("입금현황 : ") + RepairListAmount(gAdoRs->Value(QStringLiteral("TPaidCnt"))) +
                      QStringLiteral(" 건"));
  PlMain(11)->setText(QStringLiteral("미수현황 : ") + RepairListAmount(gAdoRs->Value(QStringLiteral("TDelayCnt"))) +
                      QStringLiteral(" 건"));
  PlMain(12)->setText(RepairListAmount(gAdoRs->Value(QStringLiteral("TPaidAmt"))) + QStringLiteral(" 원"));
  PlMain(13)->setText(RepairListAmount(gAdoRs->Value(QStringLiteral("TDelayAmt"))) + QStringLiteral(" 원"));
}

void frmGood_AS::SearchList() {
  BusyGuard busy;
  // One clock for the counters and the badges.
  const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
  if (CheckRightReadSum(kRepairListModule)) ShowCounters(today);
  busy.Renew();
  if (!CheckRightRead(kRepairListModule)) return;
  repair::CaseFilter f;
  f.text = TxtSerch->text().trimmed();
  f.textField = CbSerch->currentIndex();
  f.dayKind = CbDays->currentIndex();
  f.first = DtpDt(0)->Date().toString(QStringLiteral("yyyy-MM-dd"));
  f.last = DtpDt(1)->Date().toString(QStringLiteral("yyyy-MM-dd"));
  f.tab = TabControl->Tab();
  if (CbAgent->currentIndex() > 0) f.branch = CbAgent->currentData().toLongLong();
  f.itemKind = CbType->currentIndex();
  if (CbSerchType->currentIndex() > 0) f.item = CbSerchType->currentData().toLongLong();
  f.ownBranch = gAgentCd;
  QVariantList params;
  const QString sql = repair::CaseListSql(f, &params);
  // The rows go into the grid as the statement steps them; the badge of
  // each (its status, or for a case received today or earlier its day) is
  // set after.
  QList<const QPixmap*> badges;
  QString status, day;
  const bool read = DBFillGrid(fpSpread, sql, params, [&](const adodb::Cursor& row) {
    const QStringView st = row.TextView(1, status).trimmed(), dt = row.TextView(5, day).trimmed();
    const int index = st.toInt();
    const QPixmap* badge = &imgAsStatus[st.isEmpty() || index < 0 || index > 4 ? 0 : index];
    if (st == QLatin1String("0") && !dt.isEmpty()) {
      if (dt == today) badge = &imgCheck;
      else if (dt < today) badge = &imgAsStatus[5];
    }
    badges << badge;
  });
  if (read) {
    busy.Renew();
    Spread* s = fpSpread;
    s->SetReDraw(false);
    const qint32 n = s->MaxRows();
    for (qint32 row = 1; row <= n; ++row) SetCellPicture(s, 5, row, *badges[row - 1]);
    s->SetReDraw(true);
    ShowRecordCount(Caption(), n, 0);
  }
  busy.Renew();
}

void frmGood_AS::CbType_Click() {
  if (gBusy != 0) return;
  BusyGuard busy(this);
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    const QString branch = gAgentCd != 0 ? QString::number(gAgentCd) : QString();
    switch (CbType->currentIndex()) {
      case 1: SetComboBasicCode(CbSerchType, QStringLiteral("58"), QString(), QStringLiteral("   --  접수항목  --"), QString()); break;
      case 2: SetComboBasicCode(CbSerchType, QStringLiteral("59"), QString(), QStringLiteral("   --  처리항목  --"), QString()); break;
      case 3: SetComboAdmin(CbSerchType, QString(), QStringLiteral("     --  접수자 --"), branch); break;
      case 4: SetComboAdmin(CbSerchType, QString(), QStringLiteral("     --  처리자 --"), branch); break;
      default: TitleOnly(CbSerchType, QStringLiteral("   --  검색항목  --")); break;
    }
    CbSerchType->setCurrentIndex(0);
    DBCloseAll();
  });
}

bool frmGood_AS::ActiveCase(QString* key, const QString& text, const QString& title, int icon) {
  if (fpSpread->MaxRows() < 1) return false;
  *key = GetCellText(fpSpread, 1, fpSpread->ActiveRow());
  if (!key->isEmpty()) return true;
  MsgBox(text, vbOKOnly + icon, title);
  return false;
}

void frmGood_AS::DeleteCase() {
  if (!CheckRightDelete(kRepairListModule)) return;
  QString key;
  if (!ActiveCase(&key, QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), QStringLiteral("수리내역 삭제"),
                  vbCritical))
    return;
  const qint32 row = fpSpread->ActiveRow();
  if (MsgBox(QStringLiteral("접수번호 : [") + GetCellText(fpSpread, 4, row) + QStringLiteral("]  ") +
                 GetCellText(fpSpread, 8, row) + QStringLiteral("님의 접수내역을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("AS접수 삭제")) != vbYes) {
    BtnSerch_Click();
    return;
  }
  const QString done = QStringLiteral("삭제불가 : 완료건은 삭제를 하실수가 없습니다. 확인하여 주십시오.!!!");
  const QString doneTitle = QStringLiteral("완료 삭제불가!!!");
  if (GetCellText(fpSpread, 2, row) == QLatin1String("2")) {
    MsgBox(done, vbOKOnly + vbCritical, doneTitle);
    return;
  }
  if (!DBOpenConnectionWithRetry()) return;
  // The stored status decides: a case done meanwhile elsewhere stays.
  QString outcome;
  try {
    outcome = gAdoConn->Query(QStringLiteral("EXEC sD_Good_AS ?"), {key.toLongLong()}).rows.value(0).value(0).toString();
  } catch (const adodb::DbError& e) {
    DBErrorMessage(e.Number(), e.Description());
    return;
  }
  DBCloseAll();
  if (outcome == QLatin1String("1"))
    MsgBox(QStringLiteral("삭제완료 : 정상적으로 접수내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
           QStringLiteral("삭제완료"));
  else if (outcome == QLatin1String("2"))
    MsgBox(done, vbOKOnly + vbCritical, doneTitle);
  else
    DBErrorMessage(adodb::kErrProcedure, kNoRowChangedMessage);
  BtnSerch_Click();
}

void frmGood_AS::RunCommand(int index) {
  switch (index) {
    case 0: {
      Trap([this] {
        auto& editor = forms::Get<dlgUpdateAS>();
        editor.pboolAdd = true;
        editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
        editor.ShowModal();
      });
      return;
    }
    case 1:
      EditChosenRow(QStringLiteral("수리내역 수정"), [this](const QString& key) {
        auto& editor = forms::Get<dlgUpdateAS>();
        editor.SetCaption(QStringLiteral("수리내역 수정"));
        editor.PLTitle->setText(QStringLiteral("수리내역 수정"));
        editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
        editor.pboolAdd = false;
        editor.Sp_Get_AS(key.toInt());
        return Loaded{&editor, key};
      });
      return;
    case 2: DeleteCase(); return;
    case 6: {
      QString key;
      if (!ActiveCase(&key, QStringLiteral("수리접수정 : 수리 접수증을 출력하실 대상을 선택하여 주십시오."),
                      QStringLiteral("수리 접수증"), vbCritical))
        return;
      Trap([&] { repair::PrintReceipt(key.toInt()); });
      return;
    }
    case 7:
      // The customer's key (column 3) identifies each recipient.
      Trap([this] { SendSMSGrid(fpSpread, 3, 8, 10, false, 0); });
      return;
    case 8:
      Trap([this] {
        CallScreenService(QStringLiteral("ModMessaging"), "SendEMailGrid",
                          {QVariant::fromValue<QObject*>(fpSpread), 8, kRepairListMailCol, QString(), QString(),
                           QStringList(20)});
      });
      return;
    default: CommonCommand(index); return;
  }
}

void frmGood_AS::fpSpread_DblClick(int, int) { BtnFunc_Click(1); }
