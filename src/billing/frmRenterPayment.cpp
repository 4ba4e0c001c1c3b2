/*
 * Lists payment rows by filter and page, sums them by kind, and starts the commands that work on
 * the chosen row. A change of filter or tab ends in a search, which reads the choices into a
 * Filter, reads the totals, derives the page from their row count and then fills the grid. The
 * totals and the page are built on the same matching conditions, so the count, the sums and the
 * rows agree. Row commands find their values through the field names of the column table, hidden
 * columns included. After a payment is edited or deleted the search runs again.
 */
#include "billing/frmRenterPayment.h"

#include "billing/KindTotals.h"
#include "billing/dlgRentPaymentView.h"
#include "billing/dlgUpdatePayment.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FORM_FACTORY(frmRenterPayment);

using namespace vb;

namespace {

// The rights of this list are looked up under this code, and export and print are given it too.
const QString kRenterPaymentModule = QStringLiteral("A0008");
const QString kRenterPaymentTitle = QStringLiteral("수납내역");
// The list's own commands, by their BtnFunc index.
constexpr int kRenterPaymentCmdOrder = 0;
constexpr int kRenterPaymentCmdSms = 6;
constexpr int kRenterPaymentCmdMail = 7;
constexpr int kRenterPaymentCmdHistory = 8;

// The rows the filters match, from their FROM on: the filters read these
// tables only; the names are looked up for the page's rows.
listquery::Query PaymentMatching(const frmRenterPayment::Filter& f) {
  // The text starts at FROM so that different SELECT parts can be put before it. The aliases P, R
  // and C are fixed: the column table's search and date expressions use them as well.
  listquery::Query q{QStringLiteral("FROM OrderPayment P INNER JOIN RentOrder R ON R.RentKey = P.RentKey "
                                    "INNER JOIN Customer C ON C.CustCd = R.CustCd")};
  // Numbers are found with or without their dashes.
  listquery::AddSearchConditions(frmRenterPayment::Columns(), f.search, q);
  // Zero means any for the two codes, but 0 is a real kind, so the kind uses -1 for any. PayStatus
  // is compared as text, hence the number is turned into a string.
  if (f.payType > 0) q.Where(QStringLiteral("P.PayType = ?"), {f.payType});
  if (f.paidType > 0) q.Where(QStringLiteral("P.PaidType = ?"), {f.paidType});
  if (f.kind >= 0) q.Where(QStringLiteral("P.PayStatus = ?"), {QString::number(f.kind)});
  // This is added to a chosen kind and does not replace it: on a day tab with bills chosen, both
  // conditions stand and no row matches.
  if (f.receivedOnly) q.Where(QStringLiteral("P.PayStatus = '0'"));
  // The branch limit sits among the shared conditions, so it holds for the totals as much as for
  // the page.
  listwindow::AddOwnBranch(q.conds, q.args, QStringLiteral("R.OutAgentCd"));
  return q;
}

}  // namespace

frmRenterPayment::frmRenterPayment()
    : RentalListFrame(QStringLiteral("frmRenterPayment"), kRenterPaymentTitle, QString(), 6, {}) {
  // Edit and delete test their right again in their own methods; opening the order relies on the
  // update right named here.
  AddCommands({{kRenterPaymentCmdOrder, QStringLiteral("확인(F3)"), Qt::Key_F2, Right::Update, [this] { OpenOrder(); }},
               {kCmdEdit, QStringLiteral("수정(F3)"), Qt::Key_F3, Right::Update, [this] { EditPayment(); }},
               {kCmdDelete, QStringLiteral("삭제(F4)"), Qt::Key_F4, Right::Delete, [this] { DeletePayment(); }},
               {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print,
                [this] { listwindow::ExportGrid(fpSpread, this, kRenterPaymentModule, kRenterPaymentTitle); }},
               {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print,
                [this] { listwindow::PrintGrid(fpSpread, kRenterPaymentModule); }},
               {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None, [this] { CloseList(); }},
               {kRenterPaymentCmdSms, QStringLiteral("문자발송"), 0, Right::Etc, [this] { SendSms(); }},
               {kRenterPaymentCmdMail, QStringLiteral("메일발송"), 0, Right::Etc, [this] { SendMail(); }},
               {kRenterPaymentCmdHistory, QStringLiteral("수납이력"), 0, Right::None, [this] { ShowHistory(); }}},
              kRenterPaymentModule);
  // This list filters by fee type, means and kind instead.
  for (QWidget* w : {static_cast<QWidget*>(CbType), static_cast<QWidget*>(CbAgent), static_cast<QWidget*>(BtnSerchSub)})
    w->hide();
  // The boxes are made before LoadFilters and FillCombos can fill them, and the window owns them
  // as their parent. currentIndexChanged also fires when code changes the choice, not just when a
  // user does.
  for (int i = 0; i <= 2; ++i) {
    CbPayType.Set(i, new QComboBox(this));
    CbPayType(i)->setObjectName(forms::ControlName("CbPayType", i));
    AddToSearchBar(CbPayType(i));
    connect(CbPayType(i), &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  }
  AddPageFooter();
}

listcolumns::Columns frmRenterPayment::Columns() {
  namespace lc = listcolumns;
  // The entries stand in the order of the select list in Query, field for field, so a column added
  // or moved here needs the same change there. Two columns share the caption 구분, which is why
  // cells are found by field name. The hidden columns are used too: RentKey and CustCd go to the
  // order, the editor and the history, MailAddr to the mail command. The last SQL expression of an
  // entry is what a search or a date range is tested against.
  return {
      {QString(), "OrderPayID", 0, lc::Key | lc::Hidden},
      {QString(), "RentKey", 0, lc::Hidden},
      {QString(), "CustCd", 0, lc::Hidden},
      {QStringLiteral("정산월"), "ReqMonthNm", 8, lc::Centred},
      {QStringLiteral("구분"), "PayStatusNm", 6, lc::Centred, nullptr, kGreen},
      {QStringLiteral("수납일시"), "PaidDt", 10, lc::Centred | lc::DateKind, "P.PaidDt", Spread::Rgb(0xE4, 0xEA, 0xF4)},
      {QStringLiteral("구분"), "RTypeNm", 8, lc::Centred},
      {QStringLiteral("상품명"), "GoodNm", 15},
      {QStringLiteral("이외"), "GoodCntNm", 6, lc::Centred},
      {QStringLiteral("고객성명"), "CustNm", 12, lc::Search, "C.CustNm"},
      {QStringLiteral("주민/사업"), "JuminNo", 14, lc::Search, "C.JuminNo"},
      // Sought in both numbers, with or without their dashes.
      {QStringLiteral("전화번호"), "TelNo", 12, lc::Hidden | lc::Search | lc::Dashless, "C.TelNo,C.HPhoneNo"},
      {QStringLiteral("휴대전화"), "HPhoneNo", 12},
      {QStringLiteral("타입"), "PayTypeNm", 10, lc::Centred, nullptr, kYellow},
      {QStringLiteral("결제방식"), "PaidTypeNm", 10, lc::Centred},
      {QStringLiteral("수납금액"), "PaidAmt", 10, lc::Number | lc::Totals, nullptr, kBlue},
      {GetGoodEtc7(), "UseRemark1", 12},
      {GetGoodEtc8(), "UseRemark2", 12},
      {QStringLiteral("비고사항"), "Remark", 25, lc::Search, "P.Remark"},
      {QStringLiteral("등록자"), "AdminNm", 8, lc::Centred},
      {QStringLiteral("등록일시"), "RegDt", DateTimeWidth(18), lc::DateKind, "P.RegDt"},
      {QStringLiteral("수정자"), "UpdateAdminNm", 8, lc::Centred},
      {QStringLiteral("수정일시"), "EditDt", DateTimeWidth(18), lc::DateKind, "P.EditDt"},
      {QString(), "MailAddr", 0, lc::Hidden},
      {QString(), "PayStatus", 0, lc::Hidden},
  };
}

listquery::Query frmRenterPayment::TotalsQuery(const Filter& f) {
  // The filter's page plays no part here, so the totals can be read before the page is known.
  return billing::KindTotalsQuery(QStringLiteral("P"), PaymentMatching(f));
}

listquery::Query frmRenterPayment::Query(const Filter& f) {
  // A billing month 202405 is shown as 2024/05. A missing rental count is taken as 1 and reads 단품,
  // a count of 3 reads 3개. Names come from subqueries and not from joins, so a payment whose code
  // has no name still keeps its row. The blank at the end is needed because FROM follows directly
  // when the text is put in.
  const QString columns = QStringLiteral(
      "SELECT P.OrderPayID, P.RentKey, P.CustCd, substr(P.ReqMonth, 1, 4) || '/' || substr(P.ReqMonth, 5, 2) "
      "AS ReqMonthNm, CASE P.PayStatus WHEN '0' THEN '입금' WHEN '1' THEN '미수' ELSE '환불' END AS PayStatusNm, "
      "P.PaidDt, func_GetSysCodeName('10', R.RType) AS RTypeNm, "
      "(SELECT G.GoodNm FROM Good_Sub G WHERE G.GoodCd = R.RGoodCd) AS GoodNm, "
      "CASE WHEN COALESCE(R.RentCnt, 1) > 1 THEN CAST(R.RentCnt AS TEXT) || '개' ELSE '단품' END AS GoodCntNm, "
      "C.CustNm, C.JuminNo, C.TelNo, C.HPhoneNo, "
      "COALESCE((SELECT T.PayTypeNm FROM BasicPayCode T WHERE T.PayType = P.PayType), '') AS PayTypeNm, "
      "COALESCE((SELECT B.Value1 FROM BasicCode B WHERE B.BasicCd = P.PaidType), '') AS PaidTypeNm, P.PaidAmt, "
      "R.UseRemark1, R.UseRemark2, P.Remark, "
      "(SELECT A.AdminNm FROM Admin A WHERE A.AdminCd = P.AdminCd) AS AdminNm, P.RegDt, "
      "(SELECT A.AdminNm FROM Admin A WHERE A.AdminCd = P.UpdateAdminCd) AS UpdateAdminNm, P.EditDt, C.MailAddr, "
      "P.PayStatus ");
  // The payment's key last, so that a page's rows stay put between pages;
  // the page's rows are chosen and sorted before their names are read. The
  // matching rows are gathered first, by the filters' own indexes: a
  // server's planner would otherwise walk the billing month's index in the
  // list's order and test every payment of every month against the days.
  // The page's keys lead the joins, which a server keeps in the order
  // written.
  const listquery::Query matching = PaymentMatching(f);
  // Both texts go in with one arg call, so a percent sign in the first cannot be taken for the
  // second marker. The arguments must follow the placeholders: the filters' values first, then
  // limit and offset.
  listquery::Query q{QStringLiteral("WITH Matching AS MATERIALIZED (SELECT P.OrderPayID, P.ReqMonth %1) %2"
                                    "FROM (SELECT M.OrderPayID FROM Matching M ORDER BY M.ReqMonth DESC, "
                                    "M.OrderPayID LIMIT ? OFFSET ?) Paged "
                                    "INNER JOIN OrderPayment P ON P.OrderPayID = Paged.OrderPayID "
                                    "INNER JOIN RentOrder R ON R.RentKey = P.RentKey "
                                    "INNER JOIN Customer C ON C.CustCd = R.CustCd")
                         .arg(matching.Text(), columns),
                     matching.args + QVariantList{f.page.Limit(), f.page.Offset()}};
  // The order is stated again because joining the paged keys to their tables does not promise to
  // keep it.
  q.OrderBy(QStringLiteral("P.ReqMonth DESC, P.OrderPayID"));
  return q;
}

void frmRenterPayment::LoadFilters() {
  // Two panels for each kind, count then amount, in the order received, billed, refunded.
  // LoadPaymentList writes to the same places, but not for a user without the right to see sums.
  const char* zero[] = {"입금건수 : 0건", "입금금액 : 0원", "미수건수 : 0건",
                        "미수금액 : 0원", "환불건수 : 0건", "환불금액 : 0원"};
  for (int i = 0; i < 6; ++i) PlMain(i)->setText(QString::fromUtf8(zero[i]));
  InitPaymentGrid();
  FillSearchColumns();
  FillDateKinds(0);
  // The values 0, 1 and 2 are the digits stored in PayStatus; the title in front of them stands
  // for any kind.
  FillFilter(CbPayType(2), QStringLiteral("   - 수납구분 - "),
             {{QStringLiteral("입금"), 0}, {QStringLiteral("미수"), 1}, {QStringLiteral("환불"), 2}});
  // These two boxes hold just their titles until FillCombos puts in their entries.
  TitleOnly(CbPayType(0), QStringLiteral("   - 요금타입 - "));
  TitleOnly(CbPayType(1), QStringLiteral("   - 수납방식 - "));
  // The order of the tabs is relied on in TabControl_Click, where 1 is today, 2 yesterday and 3
  // this month, and in FilterChosen, where any tab above 0 means received payments.
  FillTabs({QStringLiteral("       전 체       "), QStringLiteral("     당일입금     "),
            QStringLiteral("     전일입금     "), QStringLiteral("     당월입금     ")},
           0);
}

void frmRenterPayment::FillCombos() {
  SetComboPayType(CbPayType(0), QString(), QStringLiteral("   - 요금타입 - "));
  // Means no longer in use still name the payments made with them.
  SetComboBasicCode(CbPayType(1), QStringLiteral("03"), QString(), QStringLiteral("   - 수납방식 - "),
                    QStringLiteral("0"));
}

// The table's date kinds, the payment day chosen.
QList<QPair<QString, int>> frmRenterPayment::DateKinds(int tab, int* selected) const {
  // The base call writes to the same pointer, so the choice of 1 has to come after it. PaidDt is
  // the first date column of the table, which makes 1 the payment day.
  const auto kinds = RentalListFrame::DateKinds(tab, selected);
  *selected = 1;
  return kinds;
}

bool frmRenterPayment::RefreshAllowed() { return CheckRightRead(kRenterPaymentModule); }

void frmRenterPayment::TabControl_Click() {
  // A tab change made by code while a load is under way must not start another search.
  if (gBusy != 0) return;
  const int tab = TabControl->Tab();
  const QDate today = appclock::Today();
  // The guard is held while the date kind and both dates change, and it is released before the
  // single search at the end. Searching with the guard still held would meet the busy state.
  BusyGuard busy;
  // The first tab switches the date kind off and leaves the two dates as they are, since they no
  // longer narrow anything.
  CbDays->setCurrentIndex(tab == 0 ? 0 : 1);
  if (tab == 1 || tab == 2) {
    const QDate day = tab == 1 ? today : today.addDays(-1);
    DtpDt(0)->setDate(day);
    DtpDt(1)->setDate(day);
  } else if (tab == 3) {
    DtpDt(0)->setDate(QDate(today.year(), today.month(), 1));
    // The last day is found by going to the first of the next month and back one day: from
    // 2024-02-01 to 2024-03-01 to 2024-02-29. December rolls into the next year the same way.
    DtpDt(1)->setDate(QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1));
  }
  busy.Release();
  BtnSerch_Click();
}

void frmRenterPayment::InitPaymentGrid() {
  // Redrawing stays off until the columns are laid out and the old rows are gone, so the
  // half-built grid is not painted.
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    LayOutColumns(0, 18, Columns());
    s->SetMaxRows(0);
    s->SetReDraw(true);
  });
}

frmRenterPayment::Filter frmRenterPayment::FilterChosen() const {
  Filter f;
  f.search = SearchChoice();
  // Entry 0 of each box is its title, so the filter then keeps its default of any. The page is
  // left unset here, because it depends on a row count that LoadPaymentList reads first.
  if (CbPayType(0)->currentIndex() > 0) f.payType = CbPayType(0)->currentData().toLongLong();
  if (CbPayType(1)->currentIndex() > 0) f.paidType = CbPayType(1)->currentData().toLongLong();
  if (CbPayType(2)->currentIndex() > 0) f.kind = CbPayType(2)->currentData().toInt();
  f.receivedOnly = TabControl->Tab() > 0;
  return f;
}

void frmRenterPayment::LoadPaymentList() {
  // The order of the steps matters: totals, then the page from their row count, then the page's
  // rows. The lambda returns false just when reading is refused; a failed query leaves it with
  // true.
  WhileLoading([this](BusyGuard&) -> bool {
    if (!MayRead(kRenterPaymentModule)) return false;
    Filter f = FilterChosen();
    // Counted and summed by kind over every matching row, not the page.
    billing::KindTotals totals;
    // A failure here leaves before the grid is touched.
    if (!billing::ReadTotalsByKind(TotalsQuery(f), totals)) return true;
    const qint64* counts = totals.counts;
    // The index is the kind: 0 received, 1 billed, 2 refunded. With sums of 50,000, 20,000 and
    // 8,000 the totals row shows 42,000.
    const qint64* sums = totals.sums;
    f.page = ShowPages(totals.rows);
    Spread* s = fpSpread;
    // Each way out below this line has to switch redrawing on again, the failed fill included.
    s->SetReDraw(false);
    if (!FillRows(Query(f))) {
      s->SetReDraw(true);
      return true;
    }
    // Taken before the totals row is added, so the count shown is that of the page's payments.
    const qint32 n = s->MaxRows();
    // The query delivers the numbers as stored; they are masked in the grid while drawing is still
    // off.
    MaskListResidentNoColumn(s, ColumnOf("JuminNo"));
    // What was taken in: received less refunds; bills stand apart in their panels.
    AddTotalsRow(QStringLiteral("               --  합   계  --"), 7, {{QStringLiteral("PaidAmt"), sums[0] - sums[2]}});
    if (n > 0) {
      if (CheckRightReadSum(kRenterPaymentModule)) {
        const char* labels[] = {"입금", "미수", "환불"};
        for (int k = 0; k < 3; ++k) {
          // Kind 1, for example, fills panel 2 with its count and panel 3 with its amount.
          PlMain(2 * k)->setText(QString::fromUtf8(labels[k]) + QStringLiteral("건수 : ") + GroupedNumber(counts[k]) +
                                 QStringLiteral("건"));
          PlMain(2 * k + 1)->setText(QString::fromUtf8(labels[k]) + QStringLiteral("금액 : ") + GroupedNumber(sums[k]) +
                                     QStringLiteral("원"));
        }
      }
      ShowRecordCount(kRenterPaymentTitle, n, 0);
    }
    s->SetReDraw(true);
    return true;
  });
}

// The row's order opens for an edit, under the list's update right.
void frmRenterPayment::OpenOrder() {
  // The payment's key just proves that a payment row is chosen; the order is opened by the row's
  // hidden RentKey.
  QString key;
  if (!RowKey(&key, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), QStringLiteral("대여 수정"),
              vbExclamation))
    return;
  Trap([this] { OpenOrderForEdit(GetCellText(fpSpread, ColumnOf("RentKey"), fpSpread->ActiveRow()), false); });
}

void frmRenterPayment::SendSms() {
  // Messages go to the mobile number column, not to the hidden telephone column that serves the
  // search.
  Trap([this] { SendSMSGrid(fpSpread, KeyColumn(), ColumnOf("CustNm"), ColumnOf("HPhoneNo"), false, 0); });
}

void frmRenterPayment::SendMail() {
  Trap([this] { MailGrid(ColumnOf("CustNm"), ColumnOf("MailAddr")); });
}

void frmRenterPayment::EditPayment() {
  if (!CheckRightUpdate(kRenterPaymentModule)) return;
  QString key;
  if (!RowKey(&key, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), QStringLiteral("수납내역 수정"),
                  vbExclamation))
    return;
  // The row is fixed before the editor opens, so the values passed on belong to the payment whose
  // key was just read.
  const qint32 row = fpSpread->ActiveRow();
  EditRow = row;
  Trap([&] {
    auto cell = [&](const char* field) { return GetCellText(fpSpread, ColumnOf(field), row); };
    auto& editor = forms::Get<dlgUpdatePayment>();
    // The callback is connected before the editor is shown for the row. It captures the window
    // alone and no local of this method, so it may run after the method has returned.
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    editor.OpenForRow(Name(), cell("RentKey"), cell("CustCd"), cell("CustNm"), key.toInt());
  });
}

void frmRenterPayment::DeletePayment() {
  if (!CheckRightDelete(kRenterPaymentModule)) return;
  QString key;
  if (!RowKey(&key, QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), QStringLiteral("입금내역 삭제"),
                  vbCritical))
    return;
  const qint32 row = fpSpread->ActiveRow();
  // The question names the payment day and the customer of the row; any answer but yes leaves the
  // payment alone.
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("PaidDt"), row) + QStringLiteral("일에 ") +
                 GetCellText(fpSpread, ColumnOf("CustNm"), row) +
                 QStringLiteral("님에 대해 처리된 수납내역을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("수납내역 삭제")) != vbYes)
    return;
  // Kept outside the connection block so that the list is searched again after that block has
  // ended, and just when the delete succeeded.
  bool deleted = false;
  OnConnection([&] {
    deleted = DBExecute(QStringLiteral("EXEC sD_OrderPayment ?"), {key.toLongLong()});
    if (deleted)
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당일시에 처리된 내역이 삭제 되었습니다."), vbInformation,
             kRenterPaymentTitle);
  });
  if (deleted) BtnSerch_Click();
}

void frmRenterPayment::ShowHistory() {
  QString key;
  if (!RowKey(&key, QStringLiteral("확인 : 조회할 대상을 선택하여 주십시오."), QStringLiteral("수납이력"),
                  vbExclamation))
    return;
  // The history belongs to the rental and not to the single payment, so it is opened by RentKey
  // once RowKey has confirmed that a payment row is chosen.
  const qint32 rentKey = qint32(GetCellText(fpSpread, ColumnOf("RentKey"), fpSpread->ActiveRow()).toLongLong());
  Trap([&] { dlgRentPaymentView::Open(rentKey); });
}
