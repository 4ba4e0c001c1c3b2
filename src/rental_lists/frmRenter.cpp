/*
 * Shows the contracts page by page with counters, status badges and a goods total, and starts new
 * orders and deletions. One column table describes the grid, the search fields and the date kinds,
 * and cells are found through its field names. A search reads the filters, gets the tab's order
 * count, turns it into a page, fills the grid with that page and then goes over the rows for
 * badges and quantities. Deletion works from the key and status held in the active row and
 * searches again when it succeeds.
 */
#include "rental_lists/frmRenter.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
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
#include <cmath>

FORM_FACTORY(frmRenter);

using namespace vb;

namespace {
const QString kRenterModule = QStringLiteral("A0001");
const QString kRenterTitle = QStringLiteral("대여관리");
constexpr int kRenterCmdSendMail = 6;
constexpr int kRenterCmdColumnView = 8;
constexpr int kRenterDateKinds = 4;  // the date pairs the list's procedures take
}  // namespace

// The badge order is fixed by LoadContractList, which picks them by index: 0 out, 1 being
// returned, 2 completed, 3 due today, 4 overdue. Inserting one in the middle shifts the pictures
// of the rows.
frmRenter::frmRenter()
    : OrderListWindow(QStringLiteral("frmRenter"), kRenterTitle, QStringLiteral("   --  반납 영업소  -- "), 12,
                      {{"출고중", Spread::Rgb(136, 136, 136), Spread::Rgb(255, 255, 255)},
                       {"반납중", Spread::Rgb(53, 163, 58), Spread::Rgb(255, 255, 255)},
                       {"완료", Spread::Rgb(52, 28, 127), Spread::Rgb(255, 255, 255)},
                       {"당일", Spread::Rgb(23, 176, 233), Spread::Rgb(255, 255, 255)},
                       {"지연", Spread::Rgb(255, 174, 0), Spread::Rgb(178, 20, 20)}},
                      {"A0001", "대여관리", "계약(F2)", kRenterCmdColumnView, kRenterCmdSendMail, 1, "대여 수정"}) {
  AddPageFooter();
}

void frmRenter::LoadFilters() {
  FillTabs(ContractTabs(), 1);
  FillOrderFilters(QStringLiteral("   --  상품반납 --"));

  SetSpreadLayout();

  FillSearchColumns();
  FillDateKinds(0);
}

// The completed tab, 3, starts on the second date kind and the other tabs on the first. The
// pointer is written without a check, so a caller must pass one.
QList<QPair<QString, int>> frmRenter::DateKinds(int tab, int* selected) const {
  *selected = tab == 3 ? 1 : 0;
  return ContractDateKinds(tab);
}

// The field names tie this table to the query's result and to each ColumnOf call, so a renamed
// field must be renamed there too, while columns may move freely. The search fields at the end
// also count in ListQuery, which passes their number on with the filter.
listcolumns::Columns frmRenter::Columns() {
  namespace lc = listcolumns;
  return lc::Columns{
             {QStringLiteral("렌탈번호"), "RentKey", 5, lc::Key | lc::Hidden},
             {QStringLiteral("상태"), "StatusDue", 6.5},
             {QString(), "RStatus", 0, lc::Hidden},
         } +
         GoodsColumnTable() +
         lc::Columns{
             {QStringLiteral("시리얼"), "SerialNo", 9},
             {QStringLiteral("셋트명"), "SetNm", 9, lc::Hidden},
             {GetGoodEtc1(), "GoodEtc1Nm", 9},
             {QString(), "EndDt", 0, lc::Hidden},
             {QStringLiteral("상품반납"), "OutShipNm", 10},
             {QStringLiteral("계약기간"), "Period", PeriodWidth(), 0, nullptr, kGreen},
             {QStringLiteral("계약일수"), "RentDateNm", 8, lc::Centred, nullptr, kYellow},
         } +
         CustomerColumnTable() +
         lc::Columns{
             {QStringLiteral("출고일시"), "InDt", DateTimeWidth(9), lc::Centred},
             {QStringLiteral("반납일시"), "OutDt", DateTimeWidth(18), lc::Centred, nullptr, kGreen},
             {QStringLiteral("실대여일"), "RealDays", 8, lc::Centred, nullptr, kYellow},
         } +
         AmountColumnTable("PaidAmt") +
         lc::Columns{
             {QString(), "RType"},
             {QString(), "RGoodCd"},
             {QStringLiteral("비고사항"), "Remark", 25},
             {QStringLiteral("배송여부"), "SendStatusNm", 8, lc::Centred},
             {QStringLiteral("배송일시"), "SendDt", 9, lc::Centred},
             {GetGoodEtc7(), "UseRemark1", 15},
             {GetGoodEtc8(), "UseRemark2", 15},
             {QStringLiteral("반납영업소"), "OutAgentNm", 10, lc::Centred, nullptr, kYellow},
         } +
         StampColumns() + lc::Columns{{QString(), "MailAddr"}} + OrderSearchFields() + ContractDateKindTable();
}

void frmRenter::SetSpreadLayout() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    LayOutColumns(6, 20, Columns());
    // The layout leaves the grid empty; rows come only with a search.
    s->SetMaxRows(0);
    UseColView();
    // These three have no Hidden flag in the table, so they are hidden by hand, after the column
    // view has been applied.
    for (const char* field : {"RType", "RGoodCd", "MailAddr"}) HideCol(s, ColumnOf(field));
    s->SetReDraw(true);
  });
}

void frmRenter::UseColView() {
  Trap([this] {
    // Helper columns that the column view must keep out of sight. They are listed by field name,
    // so reordering the table needs no change here, but a new helper column has to be added.
    QList<int> never;
    for (const char* field : {"RentKey", "RStatus", "SetNm", "EndDt", "RType", "RGoodCd", "MailAddr"})
      never << ColumnOf(field);
    listwindow::UseColView(fpSpread, QStringLiteral("RENT2"), never);
  });
}

// The filter values with the date display setting at the end. The counter calls rely on this
// making 29 values: their placeholder counts are written as literals, so another argument here
// means changing 29 and 31 as well.
QVariantList frmRenter::ContractArguments() const { return FilterArguments(kRenterDateKinds) << GetStpType3(); }

// Extends the filter values and the date setting by the first and last row of the page. `corlin`
// changes only the procedure's name, so both procedures must take the same arguments in the same
// order.
listquery::Query frmRenter::ListQuery(const rentallists::Filter& f, const listpaging::Page& page, bool corlin) {
  QVariantList args =
      rentallists::ProcedureArguments(f, int(listcolumns::Captions(Columns(), listcolumns::Search).size()),
                                      kRenterDateKinds)
      << GetStpType3();
  args << page.firstRow << page.lastRow;
  return {rentallists::ProcedureCall(corlin ? "sR_RentOrderCorlin" : "sR_RentOrder", int(args.size())), args};
}

void frmRenter::LoadContractList() {
  WhileLoading([this](BusyGuard&) -> bool {
    if (!MayRead(kRenterModule)) return false;
    const rentallists::Filter filter = FilterChoice();
    const QVariantList args = ContractArguments();
    // The clock is read once, so the counters and the badges of one load agree even when midnight
    // or a full minute passes meanwhile.
    const QDateTime now = appclock::Now();
    // The pages count the tab's orders: the counters hold that count, which
    // is asked for alone without the right to read them.
    qint64 total = 0;
    if (CheckRightReadSum(kRenterModule)) {
      QVariantList sumArgs = args;
      // The counters' procedure takes two values more than the plain count, the date and the hour:
      // 29 + 2 = 31.
      sumArgs << now.date().toString(QStringLiteral("yyyy-MM-dd")) << now.time().toString(QStringLiteral("HH"));
      adodb::Recordset rs;
      // A failed query ends the load here, before the pages and the rows are touched.
      if (!DBOpenRecordsetInto(rs, rentallists::ProcedureCall("sGet_RentOrderSum", 31), sumArgs)) return true;
      if (rs.RecordCount() > 0) {
        ShowCounters(rs, {{"전체건수 : ", "TotalCnt", "건"},      {"출 고 중 : ", "Order1", "건"},
                      {"반 납 중 : ", "Order2", "건"},        {"대여완료 : ", "Order3", "건"},
                      {"금일출고 : ", "c_Order0", "건"},      {"반납예정 : ", "c_Order1", "건"},
                      {"금일 반납처리 : ", "r_Order0", "건"}, {"금일 반납지연 : ", "r_Order1", "건"},
                      {"전체금액 : ", "TAmt", "원"},          {"대여요금 : ", "RAmt", "원"},
                      {"입금금액 : ", "PAmt", "원"},          {"미수금액 : ", "DAmt", "원"}},
                     false);
        // Indexed by tab: 1 to 3 take their own status count, and any other tab takes the count of
        // all orders. Tab 2, for example, pages over Order2.
        const char* const tabCounts[] = {"TotalCnt", "Order1", "Order2", "Order3"};
        total = rs.Value(QString::fromLatin1(tabCounts[filter.tab >= 1 && filter.tab <= 3 ? filter.tab : 0]))
                    .toLongLong();
      }
    } else {
      adodb::Recordset rs;
      // Without the right to the sums only the tab's order count is read, by position, and the
      // counters are not filled.
      if (!DBOpenRecordsetInto(rs, rentallists::ProcedureCall("sGet_RentOrderCnt", 29), args)) return true;
      if (rs.RecordCount() > 0) total = rs.Value(0).toLongLong();
    }
    // The total has to be known first, since the page's first and last row go into the list query.
    // It stays 0 when the count query returned no record.
    const listpaging::Page page = ShowPages(total);
    double goods = 0;
    fpSpread->SetReDraw(false);
    if (FillRows(ListQuery(filter, page, IsCorlinLicensee()))) {
      const qint32 n = fpSpread->MaxRows();
      const QString today = now.date().toString(QStringLiteral("yyyyMMdd"));
      const QString hhmm = now.time().toString(QStringLiteral("HHmm"));
      const int statusCol = ColumnOf("RStatus"), dueCol = ColumnOf("StatusDue"), countCol = ColumnOf("GoodCntNm");
      for (qint32 row = 1; row <= n; ++row) {
        const QString status = GetCellText(fpSpread, statusCol, row);
        const QString due = GetCellText(fpSpread, dueCol, row);
        int badge = -1;
        if (status == QLatin1String("1")) {
          // The due text starts with yyyyMMdd and ends with HHmm, so comparing strings compares
          // times. At 14:30 on 2024-05-10, a due text of 20240511 and later stays "out", as does
          // an empty one; 202405101500 is due today; 202405101430 is already late, because the
          // time must lie strictly ahead.
          if (due.isEmpty() || due.left(8) > today) badge = 0;
          else if (due.left(8) < today) badge = 4;
          else badge = due.right(4) > hhmm ? 3 : 4;
        } else if (status == QLatin1String("2")) {
          badge = 1;
        } else if (status == QLatin1String("3")) {
          badge = 2;
        }
        // A status other than 1, 2 or 3 leaves the cell without a picture.
        if (badge >= 0) SetCellPicture(fpSpread, dueCol, row, ImgStatus[badge]);
        QString count = GetCellText(fpSpread, countCol, row);
        // A single item counts as one; otherwise the unit is cut off and the number added, so a
        // single item and "3개" give 4. Text that is no number adds nothing.
        if (count == QStringLiteral("단품")) {
          goods += 1;
        } else {
          count.remove(QStringLiteral("개"));
          bool ok = false;
          const double v = count.trimmed().toDouble(&ok);
          if (ok) goods += v;
        }
      }
    }
    // Drawing comes back on whether or not the rows could be filled.
    fpSpread->SetReDraw(true);
    // Both figures cover the rows of the page shown, not the whole tab.
    ShowRecordCount(kRenterTitle, fpSpread->MaxRows(), qint32(std::llround(goods)));
    return true;
  });
}

void frmRenter::NewOrder() {
  CloseOrderEditor(1);
  OpenNew(QStringLiteral("dlgUpdateOrderStep2"), true);
}

// Goes from the cheapest check to the irreversible step: a key in the active row, a status that
// allows deletion, the user's consent, then the procedure. Each refusal returns with the database
// untouched.
void frmRenter::DeleteOrder() {
  QString key;
  if (!RowKey(&key, QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
              QStringLiteral("대여 삭제"), vbCritical))
    return;
  const qint32 row = fpSpread->ActiveRow();
  const QString status = GetCellText(fpSpread, ColumnOf("RStatus"), row);
  // Orders being returned or completed are refused before the confirmation is asked.
  if (status == QLatin1String("2") || status == QLatin1String("3")) {
    MsgBox(QStringLiteral(
               "대여삭제 : 반납중 또는 대여완료건 대해서는 삭제를 하실수가 없습니다. 다시 확인하여 주십시오."),
           vbOKOnly + vbCritical, QStringLiteral("대여 삭제"));
    return;
  }
  const QString name = GetCellText(fpSpread, ColumnOf("CustNm"), row);
  if (!ConfirmDelete(name, QStringLiteral("대여건"), QStringLiteral("대여 삭제"), QStringLiteral("렌탈 삭제"))) return;
  // Declared outside the lambda so that the new search starts only after OnConnection has
  // returned, and only if the delete succeeded; otherwise the grid stays as it was.
  bool deleted = false;
  OnConnection([&] {
    deleted = DBExecute(QStringLiteral("EXEC sD_Reserve ?"), {key.toLongLong()});
    if (deleted)
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 렌탈내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
  });
  if (deleted) BtnSerch_Click();
}
