/*
 * Builds the reservation window on the shared order list frame: its tabs and filters, its grid,
 * the six counters and the status badges. Columns() is the one table that the grid layout, the
 * date kinds and the list's query take column places from, by field name. A search goes from
 * SearchOrderList, which shows the counters, to FillOrderGrid, which runs ListQuery and then lays
 * a badge on each row that has one. The badge pass reads the due text that the query's row maker
 * left in the cells, so it must follow the fill. The licensee check chooses both the tabs and the
 * statement.
 */
#include "rental_lists/frmOrder.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "database/procedures/rental_lists.h"
#include "platform/db/Ado.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <array>

FORM_FACTORY(frmOrder);

using namespace vb;

namespace {
// The rights to the counters and to the list are both asked for under this code.
const QString kOrderModule = QStringLiteral("A0000");
const QString kOrderTitle = QStringLiteral("예약관리");
constexpr int kOrderCmdColumnView = 6;
constexpr int kOrderCmdSendMail = 8;
// Must equal the number of DateKindEntry rows that end Columns(). Each kind takes a from and a to
// argument, so five kinds fill ten.
constexpr int kOrderDateKinds = 5;  // the date pairs the list's procedure takes
}  // namespace

// The four badges stand in the order of the numbers BadgeOf returns: 0 예약, 1 취소, 2 당일, 3 지연.
// Moving one here means changing BadgeOf as well.
frmOrder::frmOrder()
    : OrderListWindow(QStringLiteral("frmOrder"), kOrderTitle, QStringLiteral("   --  접수 영업소  -- "), 6,
                      {{"예약", Spread::Rgb(136, 136, 136), Spread::Rgb(255, 255, 255)},
                       {"취소", Spread::Rgb(18, 55, 46), Spread::Rgb(255, 255, 255)},
                       {"당일", Spread::Rgb(23, 176, 233), Spread::Rgb(255, 255, 255)},
                       {"지연", Spread::Rgb(255, 174, 0), Spread::Rgb(178, 20, 20)}},
                      {"A0000", "예약관리", "예약(F2)", kOrderCmdColumnView, kOrderCmdSendMail, 0, "예약 수정"}) {
  selectFirstMiddle_ = true;
}

void frmOrder::LoadFilters() {
  const bool corlin = IsCorlinLicensee();
  if (corlin)
    FillTabs({QStringLiteral("      전  체      "), QStringLiteral("     승인대기     "),
              QStringLiteral("     출고대기     "), QStringLiteral("     승인거절     ")},
             1);
  else
    FillTabs({QStringLiteral("      전  체      "), QStringLiteral("      예  약      "),
              QStringLiteral("      취  소      ")},
             1);
  // The client firm's tabs divide the list by approval, and its type filter is locked.
  CbType->setEnabled(!corlin);

  FillOrderFilters(QStringLiteral("   --  상품인도 --"));

  SetOrderGrid();

  FillSearchColumns();
  FillDateKinds(0);
}

// Each name is looked up in the whole column table, so a kind keeps its number wherever a tab
// lists it: CancelDt comes first on tab 2 and is still kind 4, which fills arguments 19 and 20.
// Tab 3, which only the client firm has, falls to the default and offers no kind. The combo starts
// on its title row on each tab, as `selected` is always 0.
QList<QPair<QString, int>> frmOrder::DateKinds(int tab, int* selected) const {
  *selected = 0;
  switch (tab) {
    case 0: return DateKindsOf(ColumnTable(), {"S_Dt", "OrderDt", "RegDt", "EditDt", "CancelDt"});
    case 1: return DateKindsOf(ColumnTable(), {"S_Dt", "OrderDt", "RegDt", "EditDt"});
    case 2: return DateKindsOf(ColumnTable(), {"CancelDt", "OrderDt", "RegDt", "EditDt"});
    default: return {};
  }
}

// The entries up to MailAddr are the grid's columns, in the order of the list's fields; those
// after it only feed the search combo and the date kinds. StatusDue carries the due digits and
// lies under the badge, while RStatus and MailAddr are hidden columns that the code reads from the
// grid. A new column shifts the ones behind it, so code should ask ColumnOf for a place and not
// write the number.
listcolumns::Columns frmOrder::Columns() {
  namespace lc = listcolumns;
  const double width = DateTimeWidth(18);
  constexpr unsigned n = lc::Number;
  return lc::Columns{
             {QStringLiteral("렌탈번호"), "RentKey", 5, lc::Key | lc::Hidden},
             {QStringLiteral("상태"), "StatusDue", 6.5},
             {QStringLiteral("상태"), "RStatus", 0, lc::Hidden},
             {QStringLiteral("계약번호"), "RentCd", 12, lc::Centred},
             {QStringLiteral("구분"), "RTypeNm", 8, lc::Centred, nullptr, 0, Spread::Rgb(0, 0, 128)},
             {QStringLiteral("상품명"), "GoodNm", 15, 0, nullptr, kYellow},
             {QStringLiteral("이외"), "GoodCntNm", 6, lc::Centred},
             {QStringLiteral("시리얼"), "SerialNo", 9},
             {GetGoodEtc1(), "GoodEtc1Nm", 9},
             {QStringLiteral("상품인도"), "InShipNm", 10},
             {QStringLiteral("대여예정"), "StartDt", width, lc::Centred, nullptr, kGreen},
             {QStringLiteral("대여기간"), "RentDateNm", 8, lc::Centred, nullptr, kYellow},
             {QStringLiteral("반납예정"), "EndDt", width, lc::Centred, nullptr, kGreen},
         } +
         CustomerColumnTable() +
         lc::Columns{
             {QStringLiteral("총정산금액"), "RentToTalAmt", 9, n, nullptr, kYellow},
             {QStringLiteral("대여요금"), "RentAmt", 8, n, nullptr, kGreen},
             {QStringLiteral("입금금액"), "PaidAmt", 8, n, nullptr, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
             {QStringLiteral("미수금액"), "DelayAmt", 8, n, nullptr, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
             {QStringLiteral("할인금액"), "RateAmt", 8, n, nullptr, 0, Spread::Rgb(136, 136, 136)},
             {QStringLiteral("비고사항"), "Remark", 25},
             {QStringLiteral("배송여부"), "SendStatusNm", 8, lc::Centred},
             {QStringLiteral("배송일시"), "SendDt", 9, lc::Centred},
             {QStringLiteral("접수영업소"), "RAgentNm", 10, lc::Centred, nullptr, kYellow},
         } +
         StampColumns() +
         lc::Columns{
             {QStringLiteral("취소자"), "CancelAdminNm", 9, lc::Centred},
             {QStringLiteral("취소일시"), "CancelDt", 18},
             {QString(), "MailAddr", 0},
         } +
         OrderSearchFields() +
         // In the procedure's order of its date pairs; each tab shows some of them.
         lc::Columns{
             DateKindEntry(QStringLiteral("대여예정"), "S_Dt"),
             DateKindEntry(QStringLiteral("예약일시"), "OrderDt"),
             DateKindEntry(QStringLiteral("등록일시"), "RegDt"),
             DateKindEntry(QStringLiteral("수정일시"), "EditDt"),
             DateKindEntry(QStringLiteral("취소일시"), "CancelDt"),
         };
}

void frmOrder::SetOrderGrid() {
  Trap([this] {
    // Redrawing is off while the columns are laid out, so the user does not see the half-built
    // grid.
    Spread* s = fpSpread;
    s->SetReDraw(false);
    LayOutColumns(6, 20, Columns());
    s->SetMaxRows(0);
    UseColView();
    HideCol(s, ColumnOf("MailAddr"));
    s->SetReDraw(true);
  });
}

void frmOrder::UseColView() {
  Trap([this] {
    // The columns in the braces stay hidden whatever the user's stored view says, because they
    // hold data for the code and not for the reader.
    listwindow::UseColView(fpSpread, QStringLiteral("RENT1"),
                           {KeyColumn(), ColumnOf("RStatus"), ColumnOf("MailAddr")});
  });
}

// The filters give 30 arguments and GetStpType3 adds the 31st. ListQuery builds the same tail by
// itself, so a change to one belongs in the other too.
QVariantList frmOrder::OrderArguments() const { return FilterArguments(kOrderDateKinds) << GetStpType3(); }

// The rows go into the grid as the statement steps them, each with its three
// made texts in place of what the statement gave, so that the columns fit them.
listquery::Query frmOrder::ListQuery(const rentallists::Filter& f, bool corlin) {
  using namespace database::rental_lists;
  const listcolumns::Columns table = Columns();
  const ReservationStatement st = ReservationSql(
      rentallists::ProcedureArguments(f, int(listcolumns::Captions(table, listcolumns::Search).size()), kOrderDateKinds)
          << GetStpType3(),
      corlin);
  listquery::Query q{st.sql, st.params};
  // The statement's fields the texts are made of, found at its first row.
  const char* const fields[] = {"StatusDue", "StartDt", "S_Min", "EndDt", "E_Time", "E_Min"};
  // The places are worked out here and copied into the row maker, which runs after this function
  // has returned.
  const int due = listcolumns::ColumnOf(table, "StatusDue"), start = listcolumns::ColumnOf(table, "StartDt"),
            end = listcolumns::ColumnOf(table, "EndDt");
  // The lambda is mutable because it keeps state from row to row: the field places in `at`,
  // whether they are known, and the scratch strings. The copied `fields` array holds pointers to
  // string literals, which outlive it.
  q.make = [=, at = std::array<int, std::size(fields)>{}, bound = false, scratch = std::array<QString, 6>{},
            format = st.format](const adodb::Cursor& row, SpreadFilledRow& made) mutable {
    // The names are looked up once, at the first row, and each later row reads by number.
    if (!bound) {
      for (size_t i = 0; i < std::size(fields); ++i) at[i] = row.Column(QString::fromLatin1(fields[i]));
      bound = true;
    }
    // Each of the six views gets a scratch string of its own, as all of them are in use at once in
    // this call; with a shared one, a later field could overwrite an earlier one.
    const ReservationTimes t = MakeReservationTimes(
        {row.TextView(at[0], scratch[0]), row.TextView(at[1], scratch[1]), row.TextView(at[2], scratch[2])},
        {row.TextView(at[3], scratch[3]), row.TextView(at[4], scratch[4]), row.TextView(at[5], scratch[5])},
        format);
    // Due is bare digits for BadgeOf to cut up, such as 202405121000, while the start reads
    // 2024-05-12 10:00.
    made.Put(due, t.due);
    made.Put(start, t.start);
    made.Put(end, t.end);
  };
  return q;
}

void frmOrder::SearchOrderList() {
  WhileLoading([this](BusyGuard& busy) -> bool {
    // The counters have a right of their own: a user without it still gets the list.
    if (CheckRightReadSum(kOrderModule)) {
      // The procedure is given the day and the hour but no minute. At 14:30 it gets "14", so a
      // reservation for 14:30 counts among 금일출고 대상 although its badge is already 지연.
      const QDateTime now = appclock::Now();
      adodb::Recordset rs;
      if (DBOpenRecordsetInto(rs, QStringLiteral("EXEC sGet_RentOrderSum1 ?, ?, ?"),
                              {OwnBranchArg(), now.date().toString(QStringLiteral("yyyy-MM-dd")),
                               now.time().toString(QStringLiteral("HH"))})) {
        if (rs.RecordCount() > 0)
          ShowCounters(rs, {{"총 예약건수 : ", "Order0", " 건"},
                        {"총 취소건수 : ", "Order4", " 건"},
                        {"금일예약 건수 : ", "c_Order0", " 건"},
                        {"금일취소 건수 : ", "c_Order4", " 건"},
                        {"금일출고 대상 : ", "OrderToday0", " 건"},
                        {"금일출고 지연 : ", "OrderToday4", " 건"}},
                       false);
      } else {
        // The error was shown and the connection closed; the list still runs.
        busy.Renew();
        DBOpenConnection();
      }
    }
    if (!MayRead(kOrderModule)) return false;
    busy.Renew();
    FillOrderGrid();
    return true;
  });
}

// The badge of each row goes over its due, which the columns were fitted to.
void frmOrder::FillOrderGrid() {
  // A failed fill ends here, with no badges and no new record count.
  if (!FillRows(ListQuery(FilterChoice(), IsCorlinLicensee()))) return;
  // The clock is read once for the whole pass, so that two rows with the same due cannot get
  // different badges when the minute turns.
  const QDateTime now = appclock::Now();
  const QString today = now.date().toString(QStringLiteral("yyyyMMdd"));
  const QString hhmm = now.time().toString(QStringLiteral("HHmm"));
  const qint32 n = fpSpread->MaxRows();
  const int due = ColumnOf("StatusDue"), status = ColumnOf("RStatus");
  fpSpread->SetReDraw(false);
  for (qint32 r = 1; r <= n; ++r) {
    const int badge = BadgeOf(GetCellText(fpSpread, status, r).trimmed(), GetCellText(fpSpread, due, r), today, hhmm);
    // A row with a status other than "0" or "4" has no badge and keeps its cell as it is.
    if (badge >= 0) SetCellPicture(fpSpread, due, r, ImgStatus[badge]);
  }
  ShowRecordCount(kOrderTitle, n, 0);
  fpSpread->SetReDraw(true);
}

// 취소 for a cancellation; for a reservation 예약 when it is due on a later
// day, 당일 later today, 지연 at the current minute or before; -1 for none.
int frmOrder::BadgeOf(QStringView status, QStringView due, const QString& today, const QString& now) {
  if (status == QLatin1String("4")) return 1;
  if (status != QLatin1String("0")) return -1;
  // Both halves are fixed-width digits, so comparing them as text gives the order in time. With
  // 202405101500 at 14:30 the day equals today and "1500" > "1430" gives 2; "1430" itself gives 3.
  // An empty due sorts before today and gives 3.
  const QStringView day = due.left(8), time = due.right(4);
  if (day > today) return 0;
  if (day < today) return 3;
  return time > now ? 2 : 3;
}

void frmOrder::NewOrder() {
  // An open order editor is closed before the new one opens, in either branch.
  if (VariantCondition()) {
    CloseOrderEditor(0);
    OpenNew(QStringLiteral("dlgUpdateOrderCorlin"), false);
  } else {
    CloseOrderEditor(1);
    OpenNew(QStringLiteral("dlgUpdateOrderStep2"), false);
  }
}

void frmOrder::DeleteOrder() {
  QString key;
  if (!RowKey(&key, QStringLiteral("예약삭제 : 삭제하실 예약대상을 선택하여 주십시오."),
              QStringLiteral("예약 삭제"), vbCritical))
    return;
  // The name is read before the questions, for their text; the row to delete is already fixed by
  // `key`.
  const QString name = GetCellText(fpSpread, ColumnOf("CustNm"), fpSpread->ActiveRow());
  if (!ConfirmDelete(name, QStringLiteral("예약건"), QStringLiteral("예약 삭제"), QStringLiteral("예약 삭제"))) return;
  OnConnection([&] {
    if (DBExecute(QStringLiteral("EXEC sD_Reserve ?"), {key.toLongLong()}))
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 예약건을 삭제 하였습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
  });
  // The search also runs after a delete that failed, so the grid shows what the database holds. A
  // refusal at either question has returned before this.
  BtnSerch_Click();
}
