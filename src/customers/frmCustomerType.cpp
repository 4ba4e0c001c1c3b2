/*
 * Lists the customers of one of two levels, chosen by nType: 0 gives the monthly-plan customers
 * (CustLevel 53), other values the coupon customers (54). nType must be set before Form_Load,
 * where FromMode turns it into the caption and the module code that the rights checks use. Choices
 * then reads the controls into a Filter, Query turns that into SQL, and SearchList fills the grid
 * from it. The grid columns and the select list are built apart and meet only by field name, so
 * the two must change together. A click on a row loads that customer's rentals into the side grid.
 */
#include "customers/frmCustomerType.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "core/ScreenOpening.h"
#include "customers/dlgUpdateCustomer.h"
#include "customers/frmCustomer.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace vb;

FORM_FACTORY(frmCustomerType);

namespace {

// These ids stand in the same command table as the frame's kCmd ids, so a new one must clash with
// neither those nor its neighbours.
constexpr int kTypeCmdSendSms = 6;
constexpr int kTypeCmdSendMail = 7;
constexpr int kTypeCmdChangeLevels = 8;

}  // namespace

// The caption and the rights follow nType, set before the load.
frmCustomerType::frmCustomerType()
    : CustomerListFrame({.name = QStringLiteral("frmCustomerType"),
                 // The rows ask the rights of sModuleCd (RightModule).
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddCustomer(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditChosenCustomer(QStringLiteral("frmCustomerType")); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteChosenCustomer(QStringLiteral("을(를) 삭제하시겠습니까.?")); }},
                              {kTypeCmdChangeLevels, "일괄변경", 0, Right::Update, [] { customerlists::ChangeLevels(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print,
                               [this] { listwindow::ExportWithStatusText(fpSpread, this, windowTitle()); }},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print,
                               [this] { listwindow::PrintGrid(fpSpread, sModuleCd); }},
                              {kTypeCmdSendSms, "문자발송", 0, Right::Etc, [this] { SendConsentingSms(); }},
                              {kTypeCmdSendMail, "메일발송", 0, Right::Etc, [this] { SendConsentingMail(); }},
                              {kCmdClose, "닫기(E)"}},
                 .daysTitle = QStringLiteral(" - 일시검색 -"),
                 .rowHeight = 18,
                 .frozen = 5,
                 .counters = {QString(), QString()},
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None}) {
  CheckBox1 = new QCheckBox(QStringLiteral("연락처 숨기기"), this);
  ChkView = new QCheckBox(QStringLiteral("대여내역 보기"), this);
  AddToTitleBar(CheckBox1);
  AddToTitleBar(ChkView);
  CbStatus = AddFilter();
  CbCorpType = AddFilter();
  CbTaxType = AddFilter();
  // The clicked customer's rentals beside the grid.
  PLViewMac = new Spread(this);
  // Hidden explicitly, because Qt shows a child together with its parent unless it was hidden by
  // name. This matches ChkView, which starts unticked.
  PLViewMac->hide();
  SetSidePanel(PLViewMac);
  ImgStatus = customerlists::StatusPictures();
  layoutOnRefresh = true;

  // Ticking the box only shows the panel. Its rows come from Grid_Click, which does nothing while
  // the box is unticked.
  connect(ChkView, &QCheckBox::clicked, this, [this] {
    if (gBusy == 0) PLViewMac->setVisible(ChkView->isChecked());
  });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] {
    if (gBusy != 0) return;
    // Walks by position from TelNo to FaxNo, which takes in HPhoneNo between them. The three must
    // stay neighbours in CustomerTypeColumns, as a column placed among them would be hidden too.
    for (int c = ColumnOf("TelNo"); c <= ColumnOf("FaxNo"); ++c) {
      fpSpread->SetCol(c);
      fpSpread->SetColHidden(CheckBox1->isChecked());
    }
  });
  connect(fpSpread, &Spread::Click, this, [this] { Grid_Click(); });
}

// Sets the module code that the command rights and both read checks in SearchList depend on. Only
// 0 is tested, so other values all take the coupon side, here and in the rest of the class.
void frmCustomerType::FromMode() {
  sModuleCd = nType == 0 ? QStringLiteral("C0001") : QStringLiteral("C0002");
  const QString caption = nType == 0 ? QStringLiteral("월정액제") : QStringLiteral("쿠폰고객");
  SetCaption(caption);
  Panel1->setText(caption);
}

void frmCustomerType::Form_Load() {
  // Goes before the frame's load so that sModuleCd and the caption already fit nType when the
  // frame starts its work.
  FromMode();
  ListFrame::Form_Load();
}

void frmCustomerType::LoadFilters() {
  // The order of the entries is part of the query: Query sends the index less one as CustStatus,
  // so "정상" at 1 becomes '0' and "탈퇴" at 2 becomes '1'. Index 0 sets no condition.
  SetChoices(CbStatus, {QStringLiteral("    - 상 태 -"), QStringLiteral("정상"), QStringLiteral("탈퇴")}, 1);
  // Here the index itself is the stored PayType, so "신용카드" at 2 is searched as '2'. Inserting or
  // reordering entries would change what each one finds.
  SetChoices(CbCorpType,
             {QStringLiteral(" - 납부방식 -"), QStringLiteral("계좌이체"), QStringLiteral("신용카드"),
              QStringLiteral("지로수금"), QStringLiteral("방문수금"), QStringLiteral("기타청구")},
             0);
  customerlists::LayoutRentHistoryGrid(PLViewMac);
}

void frmCustomerType::FillCombos() {
  // The tabs are payment days or coupons. Payment days come only from customers with status '0',
  // so a day used solely by customers of another status gets no tab, and those customers appear
  // under the first tab alone. Coupons are offered only while IsUse is '1', with the same effect
  // for the customers of the rest.
  const QString sql = nType == 0 ? QStringLiteral("SELECT DISTINCT PayDt AS V, PayDt AS T FROM Customer "
                                                  "WHERE CustLevel = 53 AND CustStatus = '0' AND PayDt IS NOT NULL "
                                                  "ORDER BY PayDt")
                                 : QStringLiteral("SELECT CpCd AS V, CpNm AS T FROM BasicCoupon WHERE IsUse = '1' "
                                                  "ORDER BY CpCnt, CpCd");
  // V is the key that TabKey later gives to the query and T the text shown. A payment day of 25
  // reads "25일", with five spaces before and four after; a coupon shows its trimmed name without
  // the suffix.
  FillTabsFrom(QString(6, u' ') + QStringLiteral("전 체") + QString(6, u' '), sql, {}, QStringLiteral("V"), [this](const auto& row) {
    return QString(5, u' ') + row.Text(QStringLiteral("T")).trimmed() +
           (nType == 0 ? QStringLiteral("일") : QString()) + QString(4, u' ');
  });
  SetComboAgent(CbTaxType, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소 -"));
}

namespace {

namespace lc = listcolumns;
constexpr quint32 kTypeYellow = Spread::Rgb(255, 255, 214), kTypeBlue = Spread::Rgb(241, 243, 250),
                  kTypeOrange = Spread::Rgb(253, 241, 227);
// The four count columns' tints, in order.
constexpr quint32 kTypeCounts[] = {Spread::Rgb(247, 252, 241), Spread::Rgb(228, 234, 244), Spread::Rgb(247, 252, 241),
                               Spread::Rgb(253, 242, 232)};

// The search fields, each looking in its columns, and the date kinds.
const lc::Columns kCustomerTypeSearch = {
    {"고객성명", nullptr, 0, lc::Search | lc::NoColumn, "C.CustNm"},
    // The number as text, so that part of it finds it.
    {"고객번호", nullptr, 0, lc::Search | lc::NoColumn, "CAST(C.CustCd AS VARCHAR(255))"},
    {"주민/사업", nullptr, 0, lc::Search | lc::NoColumn, "C.JuminNo"},
    {"전화번호", nullptr, 0, lc::Search | lc::NoColumn, "C.TelNo,C.HPhoneNo"},
    {"팩스번호", nullptr, 0, lc::Search | lc::NoColumn, "C.FaxNo"},
    {"주소", nullptr, 0, lc::Search | lc::NoColumn, "C.Address1,C.Address2"},
    {"이메일", nullptr, 0, lc::Search | lc::NoColumn, "C.MailAddr"},
    {"예금주명", nullptr, 0, lc::Search | lc::NoColumn, "C.DepositNm"},
    {"예금주주민번호", nullptr, 0, lc::Search | lc::NoColumn, "C.PayJuminNo"},
    {"계좌(카드)번호", nullptr, 0, lc::Search | lc::NoColumn, "C.AccountNo"},
    {"메모사항", nullptr, 0, lc::Search | lc::NoColumn, "C.Remark"},
    {"등록일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.RegDt"},
    {"수정일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.EditDt"},
    {"계약시작일", nullptr, 0, lc::DateKind | lc::NoColumn, "C.ConStartDt"},
    {"계약종료일", nullptr, 0, lc::DateKind | lc::NoColumn, "C.ConEndDt"},
    {"생일", nullptr, 0, lc::DateKind | lc::NoColumn, "C.BirthDt"},
    {"결혼기념일", nullptr, 0, lc::DateKind | lc::NoColumn, "C.MarryDt"},
};

// The grid's columns, bound to the query's fields by name: the customer's, then
// the monthly plan's (nType 0) or the coupon's, then the rentals and the stamps;
// the two consents after the last, laid out hidden.
lc::Columns CustomerTypeColumns(int nType) {
  // The search entries travel with the grid columns, so UseColumns receives the same table that
  // Query hands to AddSearchConditions. A change to kCustomerTypeSearch reaches both.
  lc::Columns cols = kCustomerTypeSearch;
  // Each field name must match a column or alias in Query. CustStatus holds the bare code, which
  // SearchList reads to choose the picture, while the status in words stays in the hidden column
  // beside it.
  cols += lc::Columns{{"번호", "CustCd", 8.5, lc::Centred},
                      {"상태", "CustStatus", 6, lc::Centred},
                      {"상태", "CustStatusNm", 8, lc::Centred | lc::Hidden, nullptr, kTypeYellow},
                      {"구분", "CustTypeNm", 8, lc::Centred, nullptr, kTypeBlue},
                      {"고객성명", "CustNm", 15, 0, nullptr, kTypeYellow},
                      {"주민/사업", "JuminNo", 11},
                      {"전화번호", "TelNo", 11},
                      {"휴대전화", "HPhoneNo", 11},
                      {"팩스번호", "FaxNo", 11},
                      {"", nullptr, 0, lc::Hidden},
                      {"", nullptr, 0, lc::Hidden},
                      {"고객등급", "CustLevelNm", 10, lc::Centred | lc::Hidden, nullptr, kTypeOrange}};
  // The two modes differ in length here, 14 columns against 6, so everything after this block
  // shifts. Counting the twelve columns before it, RENT_CNT is the 27th with nType 0 and the 19th
  // otherwise. Code that needs a column should therefore ask ColumnOf by name and not keep a
  // number.
  if (nType == 0)
    cols += lc::Columns{{"계산서", "TaxTypeNm", 9, lc::Centred, nullptr, kTypeOrange},
                        {"결제일", "PayDt", 8.5, lc::Centred},
                        {"계약시작일", "ConStartDt", 10, lc::Centred},
                        {"계약종료일", "ConEndDt", 10, lc::Centred},
                        {"월대여료", "PayAmt", 9, lc::Number, nullptr, kTypeCounts[0]},
                        {"총회차", "PayHarCnt", 8, lc::Centred, nullptr, kTypeCounts[1]},
                        {"현회차", "CurHarCnt", 8, lc::Centred, nullptr, kTypeCounts[2]},
                        {"잔여회차", "RestHarCnt", 8, lc::Centred, nullptr, kTypeCounts[3]},
                        {"납부방식", "PayTypeNm", 10, lc::Centred},
                        {"결제기관", "BankNm", 10},
                        {"예금주명", "DepositNm", 10},
                        {"주민번호", "PayJuminNo", 11},
                        {"계좌(카드)", "AccountNo", 12},
                        {"유효년월", "CardYm", 10, lc::Centred}};
  else
    cols += lc::Columns{{"계약시작일", "ConStartDt", 10, lc::Centred},
                        {"계약종료일", "ConEndDt", 10, lc::Centred},
                        {"이용쿠폰", "CouponNm", 11, 0, nullptr, kTypeCounts[0]},
                        {"쿠폰횟수", "TCpCnt", 8, lc::Centred, nullptr, kTypeCounts[1]},
                        {"이용횟수", "CurCpCnt", 8, lc::Centred, nullptr, kTypeCounts[2]},
                        {"잔여횟수", "RestCpCnt", 8, lc::Centred, nullptr, kTypeCounts[3]}};
  // The last three columns are hidden yet must stay: the SMS and e-mail hand-offs pick their rows
  // by the consent cells of the grid.
  cols += lc::Columns{{"렌탈건수", "RENT_CNT", 8, lc::Number, nullptr, kTypeBlue},
                      {"렌탈금액", "RENT_AMT", 8, lc::Number, nullptr, kTypeBlue},
                      {"미수금액", "T_DelayAmt", 8, lc::Number, nullptr, kTypeOrange},
                      {"영업소", "AgentNm", 10},
                      {"주소", "Address", 40},
                      {"메모사항", "Remark", 40},
                      {"등록자", "AdminNm", 8, lc::Centred},
                      {"등록일시", "RegDt", 18},
                      {"수정자", "UpdateAdminNm", 8, lc::Centred},
                      {"수정일시", "EditDt", 18},
                      {"", "MailAddr", 0, lc::Hidden},
                      {"", "OK_SMS", 0, lc::Hidden},
                      {"", "OK_Mail", 0, lc::Hidden}};
  return cols;
}

}  // namespace

listcolumns::Columns frmCustomerType::Table(int nType) { return CustomerTypeColumns(nType); }

void frmCustomerType::LayoutGrid() {
  // The columns are handed over here and not in the constructor, because nType is not yet known
  // there. The frame's layout must follow, as it works on the columns just set.
  UseColumns(Table(nType));
  ListFrame::LayoutGrid();
}

// Builds the whole statement from f alone and reads no control, so the same Filter gives the same
// query. Conditions carry their values along as parameters for the question marks.
listquery::Query frmCustomerType::Query(const Filter& f) {
  // Makes the lookup of a code's name, with an empty text when there is none: sys("14", "TaxType")
  // gives COALESCE(func_GetSysCodeName('14', C.TaxType), ''). The caller adds the alias, which the
  // grid column is bound to.
  auto sys = [](const char* g, const char* c) {
    return QStringLiteral("COALESCE(func_GetSysCodeName('%1', C.%2), '')").arg(QLatin1String(g), QLatin1String(c));
  };
  QStringList cols{QStringLiteral("C.CustCd"), QStringLiteral("C.CustStatus"), sys("15", "CustStatus") + QStringLiteral(" AS CustStatusNm"),
                   sys("12", "CustType") + QStringLiteral(" AS CustTypeNm"), QStringLiteral("C.CustNm"), QStringLiteral("C.JuminNo"),
                   QStringLiteral("C.TelNo"), QStringLiteral("C.HPhoneNo"), QStringLiteral("C.FaxNo"),
                   QStringLiteral("COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = C.CustLevel), '') AS CustLevelNm")};
  // The remaining count is worked out here, with null taken as zero: 12 payments planned and 5
  // made leave 7, and 12 planned with none recorded leave 12. A PayDt of 0 becomes null. The
  // card's year and month are each wrapped in COALESCE because joining with a null would make the
  // whole text null.
  if (f.nType == 0)
    // "계산서" shows the tax-invoice mode, as in the customer list.
    cols << sys("14", "TaxType") + QStringLiteral(" AS TaxTypeNm") << QStringLiteral("CASE WHEN C.PayDt > 0 THEN C.PayDt END AS PayDt")
         << QStringLiteral("C.ConStartDt") << QStringLiteral("C.ConEndDt") << QStringLiteral("C.PayAmt")
         << QStringLiteral("C.PayHarCnt") << QStringLiteral("C.CurHarCnt")
         << QStringLiteral("COALESCE(C.PayHarCnt, 0) - COALESCE(C.CurHarCnt, 0) AS RestHarCnt")
         << sys("19", "PayType") + QStringLiteral(" AS PayTypeNm")
         << QStringLiteral("COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = C.BankCd), '') AS BankNm")
         << QStringLiteral("C.DepositNm") << QStringLiteral("C.PayJuminNo") << QStringLiteral("C.AccountNo")
         << QStringLiteral("COALESCE(C.C_Card_Year, '') || COALESCE(C.C_Card_Month, '') AS CardYm");
  else
    cols << QStringLiteral("C.ConStartDt") << QStringLiteral("C.ConEndDt")
         << QStringLiteral("COALESCE((SELECT CpNm FROM BasicCoupon WHERE CpCd = C.Coupon), '') AS CouponNm")
         << QStringLiteral("C.TCpCnt") << QStringLiteral("C.CurCpCnt")
         << QStringLiteral("COALESCE(C.TCpCnt, 0) - COALESCE(C.CurCpCnt, 0) AS RestCpCnt");
  // The names are fetched by subqueries instead of joins, so a customer whose branch or
  // administrator no longer exists still keeps its row.
  cols << QStringLiteral("C.RENT_CNT") << QStringLiteral("C.RENT_AMT") << QStringLiteral("C.T_DelayAmt")
       << QStringLiteral("COALESCE((SELECT AgentNm FROM Agent WHERE AgentCd = C.AgentCd), '') AS AgentNm")
       << QStringLiteral("COALESCE(C.Address1, '') || COALESCE(C.Address2, '') AS Address") << QStringLiteral("C.Remark")
       << QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = C.AdminCd) AS AdminNm") << QStringLiteral("C.RegDt")
       << QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = C.UpdateAdminCd) AS UpdateAdminNm")
       << QStringLiteral("C.EditDt")
       << QStringLiteral("C.MailAddr") << QStringLiteral("C.OK_SMS") << QStringLiteral("C.OK_Mail");
  listquery::Query q{QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM Customer C")};
  // Always present, and it keeps the two lists apart whatever else is chosen.
  q.Where(QStringLiteral("C.CustLevel = ?"), {f.nType == 0 ? 53 : 54});
  listquery::AddSearchConditions(kCustomerTypeSearch, f.search, q);
  // Undoes the shift of the status box: entry 1 searches '0' and entry 2 searches '1'. The value
  // is bound as text, in line with the quoted '0' that the other statements compare CustStatus
  // with.
  if (f.status > 0) q.Where(QStringLiteral("C.CustStatus = ?"), {QString::number(f.status - 1)});
  if (f.payType > 0) q.Where(QStringLiteral("C.PayType = ?"), {QString::number(f.payType)});
  if (f.branch) q.Where(QStringLiteral("C.AgentCd = ?"), {*f.branch});
  // The tab's key means a payment day in one mode and a coupon code in the other, so the column
  // must follow nType just as the tab query in FillCombos does.
  if (f.tabKey) q.Where(f.nType == 0 ? QStringLiteral("C.PayDt = ?") : QStringLiteral("C.Coupon = ?"), {*f.tabKey});
  // Customers of the same status, name and branch are settled by their number, which keeps their
  // order the same from one refresh to the next.
  q.OrderBy(QStringLiteral("C.CustStatus, C.CustNm, C.AgentCd, C.CustCd"));
  return q;
}

frmCustomerType::Filter frmCustomerType::Choices() const {
  // The values are given by position, so their order must follow the fields of Filter. The branch
  // and the tab key start unset and stay so unless chosen below.
  Filter f{nType, SearchChoice(), CbStatus->currentIndex(), CbCorpType->currentIndex()};
  // The first entry is the box's title and the value 9999 is treated like it: both leave the
  // branch unset, and Query then adds no branch condition.
  if (CbTaxType->currentIndex() > 0 && CbTaxType->currentData().toLongLong() != 9999)
    f.branch = CbTaxType->currentData().toLongLong();
  // Tab 0 is the one for all customers and has no key to search by.
  if (TabControl->Tab() > 0) f.tabKey = TabKey();
  return f;
}

void frmCustomerType::SearchList() {
  const int level = nType == 0 ? 53 : 54;
  // The counters have a right of their own, so a user may see them without the list or the list
  // without them. They ignore the search bar, the boxes and the tabs. The count takes every
  // status, the sum only '0': amounts of 30,000 and 50,000 with status '0' and 20,000 with '1'
  // show 3 customers and 80,000.
  if (CheckRightReadSum(sModuleCd)) {
    QString sql = QStringLiteral("SELECT COUNT(*) AS Cnt, COALESCE(SUM(CASE WHEN CustStatus = '0' THEN "
                                 "COALESCE(%1, 0) ELSE 0 END), 0) AS Amt FROM Customer WHERE CustLevel = ?")
                      .arg(nType == 0 ? QStringLiteral("PayAmt") : QStringLiteral("TCpCnt"));
    // The level answers the question mark already in the text, so it must be first in the list
    // before AddOwnBranch works on both the text and the values.
    QVariantList params{level};
    listwindow::AddOwnBranch(sql, params, QStringLiteral("AgentCd"));
    // With no matching customer the count is 0 and COALESCE turns the null sum into 0, so the
    // counters show zero instead of an old figure.
    DBReadRows(sql, params, [this](const adodb::Cursor& row) {
      PlMain(0)->setText(QStringLiteral("고객명수 : ") + GroupedNumber(row.Int(row.Column(QStringLiteral("Cnt")))) +
                         QStringLiteral(" 명"));
      PlMain(1)->setText((nType == 0 ? QStringLiteral("총출금액 : ") : QStringLiteral("쿠폰횟수 : ")) +
                         GroupedNumber(row.Int(row.Column(QStringLiteral("Amt")))) +
                         (nType == 0 ? QStringLiteral(" 원") : QStringLiteral(" 회")));
    });
  }
  if (!CheckRightRead(sModuleCd)) return;
  if (FillRows(Query(Choices()))) {
    // Must follow FillRows, since it works on the cells just written, and be repeated at each
    // search because the query brings the numbers unmasked.
    MaskListResidentNoColumn(fpSpread, ColumnOf("JuminNo"));
    if (nType == 0) MaskListResidentNoColumn(fpSpread, ColumnOf("PayJuminNo"));  // the payer's
    const int statusCol = ColumnOf("CustStatus");
    for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
      const QString code = GetCellText(fpSpread, statusCol, r);
      // Only these two codes have a picture in ImgStatus. The test keeps an empty or different
      // code away from at(), which requires an index inside the list.
      if (code == QLatin1String("0") || code == QLatin1String("1"))
        SetCellPicture(fpSpread, statusCol, r, ImgStatus.at(code.toInt()));
    }
    ShowRecordCount(windowTitle(), fpSpread->MaxRows(), 0);
  }
}

void frmCustomerType::Grid_Click() {
  if (gBusy != 0 || !ChkView->isChecked()) return;
  // An empty grid has no row to take a key from, so it yields an empty key. That clears the side
  // grid, and the previous customer's rentals do not stay beside a list they don't belong to.
  const QString key = fpSpread->MaxRows() > 0 ? GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow()) : QString();
  if (key.isEmpty()) {
    ClearSpread(PLViewMac, true);
    return;
  }
  // Lives to the end of the method and so covers the whole load.
  BusyGuard busy;
  OnConnection([&] { customerlists::LoadRentHistory(PLViewMac, key.toLongLong()); });
}

void frmCustomerType::AddCustomer() { OpenForNew<dlgUpdateCustomer>({}); }
