/*
 * Builds one SQL statement that joins the partners with sums over their trades, and runs it to
 * fill the partner grid. A search goes through SearchList to QueryCompanyList, which checks the
 * rights, turns the filter widgets into a plain Filter and hands the result of Query to FillRows.
 * The column table ties the parts together: its field names match the names in the SQL result, and
 * the row commands find their grid columns by those same names. Editing stores the grid row in
 * nSelRow, and AfterRefresh uses it to go back there once the list has been read again.
 */
#include "partners/frmCompany.h"

#include "core/ScreenServices.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/procedures/partners.h"
#include "goods/GoodCategory.h"
#include "goods/dlgUpdateView.h"
#include "partners/PartnerRows.h"
#include "partners/dlgUpdateCompany.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "rental_lists/RentalListFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmCompany);

namespace {

const QString kCompanyListTitle = QStringLiteral("거래처관리");
// The rights checks in QueryCompanyList use this same code, so the frame and the search ask about
// one module.
const QString kCompanyModule = QStringLiteral("C0004");

namespace lc = listcolumns;

// Shared by the open-balance column and by the status cells of partners that are not in trade.
constexpr quint32 kCompanyRed = Spread::Rgb(255, 0, 0);
// Entries marked NoColumn take no place in the grid; they pair a caption with the SQL expressions
// to compare, separated by commas where one choice looks in several. The others are grid columns,
// and their second value must equal a result name of CompanyListColumns. Captions may repeat, as
// with the two telephone columns TelNo2 and staffTelNo, so code has to look a column up by its
// field and not by its caption.
const lc::Columns kCompanyColumns = {
    // The search fields and the date kinds, in their boxes' order; the
    // telephone search ignores the dashes on both sides.
    {"거래처명", nullptr, 0, lc::Search | lc::NoColumn, "C.CorpNm"},
    {"사업자번호", nullptr, 0, lc::Search | lc::NoColumn, "C.OwnRegNo"},
    {"대표자명", nullptr, 0, lc::Search | lc::NoColumn, "C.RepreNm"},
    {"전화번호", nullptr, 0, lc::Search | lc::Dashless | lc::NoColumn, "C.TelNo1,C.TelNo2,C.HPhoneNo,C.FaxNo"},
    {"주소", nullptr, 0, lc::Search | lc::NoColumn, "C.Address1,C.Address2"},
    {"업태/업종", nullptr, 0, lc::Search | lc::NoColumn, "C.UpTae,C.JongMok"},
    {"담당자명", nullptr, 0, lc::Search | lc::NoColumn, "C.staffNm"},
    {"계좌번호", nullptr, 0, lc::Search | lc::NoColumn, "C.AccountNo"},
    {"주민번호", nullptr, 0, lc::Search | lc::NoColumn, "C.DepJuminNo"},
    {"예금주명", nullptr, 0, lc::Search | lc::NoColumn, "C.Depositer"},
    {"비고사항", nullptr, 0, lc::Search | lc::NoColumn, "C.Remark"},
    {"등록일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.RegDt"},
    {"수정일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.UpdateDt"},
    {"개업일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.OpenDt"},
    {"페업일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.LeaveDt"},
    {"번호", "CorpCd", 8, lc::Key | lc::Centred},
    {"상태", "CorpStatusNm", 8, lc::Centred, nullptr, Spread::Rgb(255, 255, 214)},
    {"구분", "CorpTypeNm", 10, lc::Centred, nullptr, Spread::Rgb(241, 243, 250)},
    {"거래처명", "CorpNm", 18, 0},
    {"사업자번호", "OwnRegNo", 11, lc::Centred},
    {"대표자명", "RepreNm", 10, 0},
    {"업태", "UpTae", 10, 0},
    {"업종", "JongMok", 10, 0},
    {"대표번호", "TelNo1", 11, 0, nullptr, Spread::Rgb(247, 252, 241)},
    {"전화번호", "TelNo2", 11, 0},
    {"휴대번호", "HPhoneNo", 11, 0},
    {"팩스번호", "FaxNo", 11, 0},
    {"취급상품1", "GoodNm1", 12, 0},
    {"취급상품2", "GoodNm2", 12, 0},
    {"매출건수", "SaleCnt", 8, lc::Number, nullptr, Spread::Rgb(253, 241, 227)},
    {"매입건수", "BuyCnt", 8, lc::Number, nullptr, Spread::Rgb(228, 234, 244)},
    {"거래금액", "TotalAmt", 8, lc::Number, nullptr, Spread::Rgb(247, 252, 241)},
    {"거래잔액", "OpenAmt", 8, lc::Number, nullptr, Spread::Rgb(253, 241, 227), kCompanyRed},
    {"주소", "Address", 40, 0},
    {"홈페이지", "HomePage", 18, 0},
    {"이메일", "EMail", 18, 0},
    {"개업일시", "OpenDt", 9, lc::Centred},
    {"폐업일시", "LeaveDt", 9, lc::Centred},
    {"담당자명", "staffNm", 10, 0},
    {"직책", "staffLevelNm", 10, 0},
    {"부서", "staffPartNm", 10, 0},
    {"전화번호", "staffTelNo", 11, 0},
    {"휴대번호", "staffHPhoneNo", 11, 0},
    {"이메일", "staffEMail", 18, 0},
    {"은행명", "BankNm", 10, 0},
    {"계좌번호", "AccountNo", 13, 0},
    {"주민번호", "DepJuminNo", 13, 0},
    {"예금주명", "Depositer", 10, 0},
    {"결제일", "PayDayNm", 6, lc::Centred},
    {"계산서", "PayTaxNm", 7, lc::Centred},
    {"비고사항", "Remark", 40, 0},
    {"등록자", "AdminNm", 9, lc::Centred},
    {"등록일시", "RegDt", 18, 0},
    {"수정자", "UpdateAdminNm", 9, lc::Centred},
    {"수정일시", "UpdateDt", 18, 0},
};

// Gives a sub-query that turns a code held in Company into its display text, with an empty string
// when the code is null or has no BasicCode row. The column name is pasted into the SQL and not
// bound, so pass fixed names as the callers here do. The result refers to alias C and works only
// inside a statement that defines it.
QString CompanyCodeName(const char* column) {
  return QStringLiteral("COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = C.%1), '')").arg(QLatin1String(column));
}

// The 40 result columns of the list, in the grid's order, over Company C and
// the trade sums S.
QString CompanyListColumns() {
  // Both templates are filled once per code column. The goods name looks at MstLevel 1 alone and
  // falls back to an empty string, while the name of the registering or updating user stays null
  // when no Admin row matches.
  const QString cat = QStringLiteral("COALESCE((SELECT MstNm FROM Good_Mst WHERE MstLevel = 1 AND MstCd = C.%1), '')");
  const QString admin = QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = C.%1)");
  // A partner without trades has no row in S, so its two counts and its total are null, but
  // OpenAmt still comes out as 0 through COALESCE. With 500 open on sales and 200 open on
  // purchases OpenAmt is 300; a negative figure means more is open on the purchases. PayDay shows
  // as text when above 0 and as an empty string when it is 0 or null.
  const QStringList cols = {
      QStringLiteral("C.CorpCd"),
      QStringLiteral("CASE C.CorpStatus WHEN '1' THEN '거래중' WHEN '0' THEN '거래중지' ELSE '코드에러' END AS CorpStatusNm"),
      CompanyCodeName("CorpType") + QStringLiteral(" AS CorpTypeNm"),
      QStringLiteral("C.CorpNm"), QStringLiteral("C.OwnRegNo"), QStringLiteral("C.RepreNm"), QStringLiteral("C.UpTae"),
      QStringLiteral("C.JongMok"), QStringLiteral("C.TelNo1"), QStringLiteral("C.TelNo2"), QStringLiteral("C.HPhoneNo"),
      QStringLiteral("C.FaxNo"), cat.arg(QStringLiteral("GoodCd1")) + QStringLiteral(" AS GoodNm1"),
      cat.arg(QStringLiteral("GoodCd2")) + QStringLiteral(" AS GoodNm2"),
      QStringLiteral("S.SaleCnt"), QStringLiteral("S.BuyCnt"), QStringLiteral("S.TotalAmt"),
      QStringLiteral("COALESCE(S.SaleOpen, 0) - COALESCE(S.BuyOpen, 0) AS OpenAmt"),
      QStringLiteral("COALESCE(C.Address1, '') || COALESCE(C.Address2, '') AS Address"),
      QStringLiteral("C.HomePage"), QStringLiteral("C.EMail"), QStringLiteral("C.OpenDt"), QStringLiteral("C.LeaveDt"),
      QStringLiteral("C.staffNm"), CompanyCodeName("staffLevel") + QStringLiteral(" AS staffLevelNm"),
      CompanyCodeName("staffPart") + QStringLiteral(" AS staffPartNm"),
      QStringLiteral("C.staffTelNo"), QStringLiteral("C.staffHPhoneNo"), QStringLiteral("C.staffEMail"),
      CompanyCodeName("BankCd") + QStringLiteral(" AS BankNm"), QStringLiteral("C.AccountNo"), QStringLiteral("C.DepJuminNo"),
      QStringLiteral("C.Depositer"),
      QStringLiteral("CASE WHEN C.PayDay > 0 THEN CAST(C.PayDay AS VARCHAR(2)) ELSE '' END AS PayDayNm"),
      // The tax-invoice kinds are system-code group 14.
      QStringLiteral("COALESCE(func_GetSysCodeName('14', C.PayTax), '') AS PayTaxNm"),
      QStringLiteral("C.Remark"), admin.arg(QStringLiteral("AdminCd")) + QStringLiteral(" AS AdminNm"), QStringLiteral("C.RegDt"),
      admin.arg(QStringLiteral("UpdateAdminCd")) + QStringLiteral(" AS UpdateAdminNm"), QStringLiteral("C.UpdateDt"),
  };
  return cols.join(QStringLiteral(", "));
}

// Per partner over all its trades: the counts of sales and purchases, the
// traded total, and what the sales and the purchases leave open.
QString CompanyTradeSums() {
  // The same open-amount expression replaces both %1 marks, so sales and purchases are measured
  // alike and differ just in the TradeType test. TotalAmt adds the two kinds without a sign: a
  // sale of 1000 and a purchase of 400 give 1400. Grouping by CorpCd before the join keeps the
  // list at one row per partner.
  const QString open = database::partners::TradeOpenSql(QStringLiteral("T"));
  return QStringLiteral("SELECT T.CorpCd, SUM(CASE WHEN T.TradeType = '0' THEN 1 ELSE 0 END) AS SaleCnt, "
                        "SUM(CASE WHEN T.TradeType = '1' THEN 1 ELSE 0 END) AS BuyCnt, "
                        "SUM(COALESCE(T.TAmt, 0)) AS TotalAmt, "
                        "SUM(CASE WHEN T.TradeType = '0' THEN %1 ELSE 0 END) AS SaleOpen, "
                        "SUM(CASE WHEN T.TradeType = '1' THEN %1 ELSE 0 END) AS BuyOpen "
                        "FROM CompanyTrade T GROUP BY T.CorpCd")
      .arg(open);
}

QString CompanyCount(qint64 n) { return GroupedNumber(n) + QStringLiteral(" 업체"); }

// The list's own commands, after the common ones.
constexpr int kCompanyCmdView = 6;
constexpr int kCompanyCmdSms = 7;
constexpr int kCompanyCmdMail = 8;


}  // namespace

// The filter boxes are created empty here; LoadFilters and FillCombos give them their entries. The
// frame is told to keep no row of its own, because AfterRefresh picks the row by number.
frmCompany::frmCompany()
    : ListFrame({.name = QStringLiteral("frmCompany"),
                 .title = kCompanyListTitle,
                 .module = kCompanyModule,
                 // The row commands ask their right before they look for rows.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddPartner(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditPartner(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeletePartner(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCompanyCmdView, "보기설정", 0, Right::Update,
                               [this] { ShowViewSettings(2, *this, fpSpread, [this] { UseColView(); }); }},
                              {kCompanyCmdSms, "문자발송", 0, Right::Etc, [this] { SendTextMessages(); }},
                              {kCompanyCmdMail, "메일발송", 0, Right::Etc, [this] { SendMail(); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kCompanyColumns,
                 .counters = {QStringLiteral("총 정상거래 : 0 업체"), QStringLiteral("총 거래중지 : 0 업체")},
                 .keepRow = Description::KeepRow::None}) {
  CbCompanyType = AddFilter();
  AddBranchFilter(QStringLiteral(" --  영업소 --"));
  CbGoods = AddFilter();
}

void frmCompany::LoadFilters() {
  // QueryCompanyList passes the index of this box on as Filter::status, so the order of the three
  // texts decides which condition Query adds. Inserting or moving a choice needs the same change
  // in Query.
  SetChoices(CbCompanyType, {QStringLiteral(" -- 상 태 --"), QStringLiteral("거래중"), QStringLiteral("거래중지")}, 1);
  const QDate today = appclock::Today();
  // The period runs over the whole current month: on 10 February of a leap year it is set to 1 and
  // 29 February.
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void frmCompany::FillCombos() {
  // The first tab stands for all kinds and has no code behind it, which is why the search asks for
  // TabKey only when the tab index is above 0. The other tabs follow the partner kinds of
  // BasicCode; the blanks around each name only widen the tab.
  FillTabsFrom(QStringLiteral("       전   체       "),
               QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '01' ORDER BY OrderKey, BasicCd"),
               {}, QStringLiteral("BasicCd"),
               [](const auto& row) {
                 return QString(6, u' ') + row.Text(QStringLiteral("Value1")).trimmed() + QString(5, u' ');
               });
  SetComboGoodClass(CbGoods, 1, QString(), QStringLiteral(" --  취급상품 --"), QString(), QStringLiteral("1"));
}

void frmCompany::LayoutGrid() {
  // The base class goes first, since the view settings are applied to columns that must already be
  // laid out.
  ListFrame::LayoutGrid();
  UseColView();
}

void frmCompany::UseColView() { listwindow::UseColView(fpSpread, QStringLiteral("Corp")); }

void frmCompany::SearchList() {
  if (!QueryCompanyList()) DBErrorMessage(0, QString());
}

const listcolumns::Columns& frmCompany::Columns() { return kCompanyColumns; }

// Works from plain values and touches no widget, so it can be called without an open form. Where
// takes a condition together with its values, which keeps the question marks and the arguments in
// step; the select part above them binds nothing. The left join keeps partners that have never
// traded.
listquery::Query frmCompany::Query(const Filter& f) {
  listquery::Query q{QStringLiteral("SELECT ") + CompanyListColumns() + QStringLiteral(" FROM Company C LEFT JOIN (") +
                     CompanyTradeSums() + QStringLiteral(") S ON S.CorpCd = C.CorpCd")};
  listquery::AddSearchConditions(kCompanyColumns, f.search, q);
  if (f.kind) q.Where(QStringLiteral("C.CorpType = ?"), {*f.kind});
  if (f.status == 1) q.Where(QStringLiteral("C.CorpStatus = '1'"));
  // A status other than 1 or 2 adds no condition, so partners of both states are listed, along
  // with those whose status code is unknown.
  if (f.status == 2) q.Where(QStringLiteral("C.CorpStatus = '0'"));
  if (f.branch) q.Where(QStringLiteral("C.AgentCd = ?"), {*f.branch});
  // The code is bound twice because the condition holds two question marks. A partner matches when
  // either of its two goods is the chosen one; with kind 3 and goods X, the arguments from these
  // filters are 3, X, X.
  if (f.goods) q.Where(QStringLiteral("(C.GoodCd1 = ? OR C.GoodCd2 = ?)"), {*f.goods, *f.goods});
  // Added after the user's own choice of branch and independent of it, so picking a branch in the
  // box does not replace this limit.
  listwindow::AddOwnBranch(q.conds, q.args, QStringLiteral("C.AgentCd"));
  q.OrderBy(QStringLiteral("C.CorpType, C.CorpNm"));
  return q;
}

void frmCompany::ShowCounters() {
  // Counts over the whole Company table, so the two figures do not follow the tab, the search text
  // or the branch. A partner whose status is neither '1' nor '0' is in neither figure.
  DBReadRows(QStringLiteral("SELECT SUM(CASE WHEN CorpStatus = '1' THEN 1 ELSE 0 END) AS Trading, "
                            "SUM(CASE WHEN CorpStatus = '0' THEN 1 ELSE 0 END) AS Stopped FROM Company"),
             {}, [this](const adodb::Cursor& row) {
               PlMain(0)->setText(QStringLiteral("총 정상거래 : ") + CompanyCount(row.Int(row.Column(QStringLiteral("Trading")))));
               PlMain(1)->setText(QStringLiteral("총 거래중지 : ") + CompanyCount(row.Int(row.Column(QStringLiteral("Stopped")))));
             });
}

// The counters and the rows; false when a right is missing.
bool frmCompany::QueryCompanyList() {
  // Two rights are asked in turn. With the first but not the second, the user gets the counters
  // and then a false result with no new rows, so ShowCounters has to stay between the checks.
  if (!CheckRightReadSum(kCompanyModule)) return false;
  ShowCounters();
  if (!CheckRightRead(kCompanyModule)) return false;

  // Index 0 of the branch and goods boxes is their heading, and a box without a selection has
  // index -1, so only a positive index sets a value. Fields left unset add no condition in Query.
  Filter f{SearchChoice()};
  if (TabControl->Tab() > 0) f.kind = TabKey();
  f.status = CbCompanyType->currentIndex();
  if (CbAgent->currentIndex() > 0) f.branch = CbAgent->currentData().toLongLong();
  if (CbGoods->currentIndex() > 0) f.goods = goodcat::ChosenCode(CbGoods);
  if (FillRows(Query(f))) {
    const int status = ColumnOf("CorpStatusNm");
    // Grid rows count from 1. The colour depends on the label text made in CompanyListColumns, so
    // a new wording there must be repeated here; '거래중' turns blue, while the stopped and the
    // unknown status both turn red.
    for (int r = 1; r <= fpSpread->MaxRows(); ++r)
      SetCellColor(fpSpread, status, r, 0,
                   GetCellText(fpSpread, status, r) == QStringLiteral("거래중") ? Spread::Rgb(0, 0, 255) : kCompanyRed);
    ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  }
  // A failed FillRows also ends here with true: false is kept for a refused right, the one case in
  // which SearchList calls DBErrorMessage.
  return true;
}

void frmCompany::AfterRefresh() {
  // The row is found again by its number, not by its partner.
  TrapSilently([this] {
    // The row number may no longer exist after the refresh. If row 12 was edited and the new list
    // has 11 rows, the active cell is left alone, as it is when nSelRow is still 0.
    if (nSelRow >= 1 && nSelRow <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, nSelRow);
  });
}

// The list is the partner editor's empty opener: pFrm stays empty.
void frmCompany::ConnectEditor(EditorForm& editor) {
  // The callback ignores its argument and runs the whole search again with the filters as they
  // stand then.
  editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
}

void frmCompany::AddPartner() {
  OpenForNew<dlgUpdateCompany>([this](dlgUpdateCompany& editor) { ConnectEditor(editor); });
}

void frmCompany::EditPartner() {
  if (!HasRows()) return;
  EditChosenRow(QStringLiteral("거래처 수정"), [this](const QString& key) {
    // Stored before the editor opens, because a save there refreshes the list and AfterRefresh
    // needs the number by then.
    nSelRow = fpSpread->ActiveRow();
    auto& editor = forms::Get<dlgUpdateCompany>();
    // AddPartner uses the same editor class, so the titles and the add flag are set to editing on
    // each opening before the partner is read.
    editor.SetCaption(QStringLiteral("거래처 수정"));
    editor.Label6->setText(QStringLiteral("거래처 수정"));
    editor.pboolAdd = false;
    ConnectEditor(editor);
    // The key is narrowed to 32 bits here, so partner numbers have to fit in a qint32.
    editor.Sp_GetCompany(qint32(key.toLongLong()));
    return Loaded{&editor, editor.txtUpdate(0)->text()};
  });
}

void frmCompany::DeletePartner() {
  if (!HasRows()) return;
  // The question names the partner of the active row, so its text is read before DeleteChosenRow
  // starts; the HasRows test above makes sure there is a row to read.
  DeleteChosenRow({.chooseTitle = QStringLiteral("거래처 삭제"),
                   .question = QStringLiteral("삭제확인 : 해당 거래처 ") +
                               GetCellText(fpSpread, ColumnOf("CorpNm"), fpSpread->ActiveRow()) +
                               QStringLiteral("을(를) 삭제하시겠습니까.?"),
                   .questionTitle = QStringLiteral("거래처 삭제"),
                   .done = QStringLiteral("삭제완료 : 정상적으로 해당 거래처가 삭제 되었습니다."),
                   .chooseText = QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
                   .refresh = DeleteTexts::Refresh::AfterQuestion},
                  QStringLiteral("EXEC sD_Company ?"));
}

void frmCompany::SendTextMessages() {
  // The column numbers are looked up by field at the time of the call, so reordering the column
  // table does not send the wrong cells.
  Trap([this] { SendSMSGrid(fpSpread, KeyColumn(), ColumnOf("CorpNm"), ColumnOf("HPhoneNo"), false, 0); });
}

void frmCompany::SendMail() {
  Trap([this] {
    // The mail function is called by its name as a string, so the compiler checks neither the name
    // nor the order of the arguments. The grid travels as a QObject pointer inside a QVariant, and
    // QStringList(20) passes twenty empty strings, not the text "20".
    CallScreenService(QString::fromLatin1(rentallists::kMessagingScreen), "SendEMailGrid",
                      {QVariant::fromValue<QObject*>(fpSpread), ColumnOf("CorpNm"), ColumnOf("EMail"), QString(),
                       QString(), QStringList(20)});
  });
}
