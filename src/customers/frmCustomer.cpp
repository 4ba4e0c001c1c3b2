#include "customers/frmCustomer.h"

#include "messaging/ModMakeEMail.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListPaging.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/ScreenOpening.h"
#include "customers/dlgUpdateCustomer.h"
#include "goods/MakeExcel.h"
#include "goods/dlgUpdateView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "staff/StaffCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <memory>

using namespace vb;

FORM_FACTORY(frmCustomer);

namespace {

const QString kCustomerTitle = QStringLiteral("고객관리");
const QString kCustomerModule = QStringLiteral("C0000");
constexpr int kSmsConsentCol = 43;
constexpr int kMailConsentCol = 44;
// Columns the layout keeps hidden whatever the flags say.
const QList<int> kCustomerNeverShown = {3, 43, 44};
constexpr quint32 kCustomerYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kBlue = Spread::Rgb(241, 243, 250);
constexpr quint32 kOrange = Spread::Rgb(253, 241, 227);
constexpr quint32 kCustomerGrey = Spread::Rgb(247, 247, 247);

const char* const kCustomerSearchFields[] = {"고객성명", "고객번호", "주민/사업", "전화번호", "팩스번호", "사업자명",
                                     "대표자명", "주소",     "이메일",    nullptr,    "계좌(카드)번호", "비고사항"};
const char* const kCustomerDateFields[] = {" - 일시검색 -", "등록일시", "수정일시", "계약시작일", "계약종료일", "생일", "결혼기념일"};
const char* const kCustomerCounterPrefixes[] = {"전체고객 : ", "당일등록 : ", "정상고객 : ",
                                        "불량고객 : ", "금일 생일자 : ", "금일 기념일 : "};
const char* const kCustomerCounterColumns[] = {"CustType0", "CustType3", "CusStatus0", "CusStatus1", "BirthDtCnt", "MarryDtCnt"};


QString People(const QString& value) {
  return QLocale(QLocale::English).toString(value.trimmed().toLongLong()) + QStringLiteral(" 명");
}

QPixmap Badge(const QString& text, const QColor& back) {
  QPixmap p(42, 16);
  p.fill(back);
  QPainter painter(&p);
  painter.setPen(Qt::white);
  painter.drawText(p.rect(), Qt::AlignCenter, text);
  return p;
}

}  // namespace

// --- shared by the customer lists ---------------------------------------------------

namespace customerlists {

QList<QPixmap> StatusPictures() {
  return {Badge(QStringLiteral("정상"), QColor(0, 0, 128)), Badge(QStringLiteral("탈퇴"), QColor(255, 128, 0))};
}

void CopyConsenting(Spread* grid, int consentCol, Spread* into, int uniqueKeyCol) {
  into->SetMaxCols(grid->MaxCols());
  into->SetMaxRows(0);
  QSet<QString> seen;
  int n = 0;
  for (int r = 1; r <= grid->MaxRows(); ++r) {
    if (GetCellText(grid, consentCol, r) != QLatin1String("1")) continue;
    if (uniqueKeyCol > 0) {
      const QString key = GetCellText(grid, uniqueKeyCol, r);
      if (seen.contains(key)) continue;
      seen.insert(key);
    }
    into->SetMaxRows(++n);
    for (int c = 1; c <= grid->MaxCols(); ++c) into->SetText(c, n, grid->GetText(c, r));
  }
}

void CopyConsenting(Spread* grid, int consentCol, Spread* into) { CopyConsenting(grid, consentCol, into, 0); }

void SendConsentingMail(Spread* grid, int nameCol, int mailCol, int consentCol) {
  auto copy = std::make_unique<Spread>(nullptr);
  CopyConsenting(grid, consentCol, copy.get(), 0);
  messaging::SendEMailGrid(copy.get(), nameCol, mailCol, QString(), QString());
}

void SendConsentingSms(Spread* grid, int keyCol, int nameCol, int phoneCol, int consentCol) {
  auto copy = std::make_unique<Spread>(nullptr);
  CopyConsenting(grid, consentCol, copy.get(), keyCol);
  SendSMSGrid(copy.get(), keyCol, nameCol, phoneCol, false, 0);
}

bool DeleteCustomer(Spread* grid, int row, int nameCol, const QString& question) {
  const QString key = GetCellText(grid, 1, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("고객삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("고객 삭제"));
    return false;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(grid, nameCol, row) + question, vbYesNo + vbQuestion,
             QStringLiteral("고객 삭제")) != vbYes)
    return false;
  DBOpenConnectionWithRetry();
  const bool done = DBExecute(QStringLiteral("EXEC sD_Customer ?"), {key.toLongLong()});
  if (done)
    MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당고객이 삭제 되었습니다."), vbOKOnly + vbInformation,
           QStringLiteral("삭제완료"));
  DBCloseAll();
  return done;
}

void EditCustomer(qint64 key, QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateCustomer>();
    editor.Load();
    editor.SetCaption(QStringLiteral("고객 수정"));
    editor.PLTitle->setText(QStringLiteral("고객 수정"));
    editor.Label6->setText(QStringLiteral("고객 수정"));
    editor.pboolAdd = false;
    editor.ConnectOpener(opener, name, std::move(onSaved));
    editor.Sp_GetCustomer(int(key));
  });
}

void EditChosenCustomer(Spread* grid, int keyCol, int row, QObject* opener, const QString& name,
                        OpenerLink::OnSaved onSaved, int* selRow) {
  const QString key = GetCellText(grid, keyCol, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("고객 수정"));
    return;
  }
  if (selRow) *selRow = row;
  EditCustomer(key.toLongLong(), opener, name, std::move(onSaved));
}

void InitListGrid(Spread* grid, int cols) {
  InitSpread(grid);
  grid->SetColsFrozen(5);
  grid->SetRowHeight(0, 18);
  grid->SetRowHeight(-1, 18);
  grid->SetMaxCols(cols);
}

void LoadRentHistory(Spread* PLViewMac, qint64 key) {
  DBOpenConnectionWithRetry();
  if (DBOpenRecordset(QStringLiteral("EXEC sR_CustomerRentHistory ?"), {key})) PLViewMac->SetDataSource(gAdoRs->Data());
  DBCloseAll();
}

void LayoutRentHistoryGrid(Spread* s) {
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetColWidth(0, 3);
  s->SetMaxCols(6);
  const struct {
    const char* title;
    double width;
    int align;
    bool number;
    quint32 colour;
  } cols[] = {{"상태", 8, 2, false, kCustomerYellow},
              {"대여기간", 17, 2, false, kBlue},
              {"상품명", 14, 0, false, 0},
              {"총정산금액", 9, 0, true, 0},
              {"미수금액", 8, 0, true, 0}};
  for (int i = 0; i < 5; ++i) {
    const int col = i + 2;
    s->SetText(col, 0, QString::fromUtf8(cols[i].title));
    s->SetColWidth(col, cols[i].width);
    if (cols[i].align) SetColAlign(s, col, cols[i].align);
    if (cols[i].number) SetColNumber(s, col);
    if (cols[i].colour) SetCellColor(s, col, -1, cols[i].colour, 0);
  }
  s->SetMaxRows(0);
  HideCol(s, 1);
}

}  // namespace customerlists

// --- the window -----------------------------------------------------------------------

frmCustomer::frmCustomer()
    : ListFrame({.name = QStringLiteral("frmCustomer"),
                 .title = kCustomerTitle,
                 // The read right is the list's own (MayList): a refused
                 // refresh has laid the grid out empty first.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, {}, false, kCustomerModule},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, {}, false, kCustomerModule},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, {}, false, kCustomerModule},
                              {8, "일괄변경", 0, Right::Update, {}, false, kCustomerModule},
                              {kCmdExcel, "EXCEL ", Qt::Key_F6, Right::Print, {}, false, kCustomerModule},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print, {}, false, kCustomerModule},
                              {6, "문자발송", 0, Right::Etc, {}, false, kCustomerModule},
                              {7, "메일발송", 0, Right::Etc, {}, false, kCustomerModule},
                              {9, "보기설정", 0, Right::Update, {}, false, kCustomerModule},
                              {kCmdClose, "닫기(E)"}},
                 .rowHeight = 18,
                 .frozen = 5,
                 .counters = [] {
                   QStringList counters;
                   for (const char* prefix : kCustomerCounterPrefixes)
                     counters << QString::fromUtf8(prefix) + QStringLiteral("0 명");
                   return counters;
                 }(),
                 .countersBelow = true,
                 .keepRow = Description::KeepRow::None}) {
  PlMain(2)->setStyleSheet(QStringLiteral("color: rgb(0,0,64)"));
  PlMain(3)->setStyleSheet(QStringLiteral("color: rgb(128,0,0)"));
  CbStatus = AddFilter();
  CbCorpType = AddFilter();
  CbAgent = AddFilter();
  ChkView = new QCheckBox(QStringLiteral("대여내역 보기"), this);
  AddAboveGrid(ChkView);
  // The clicked customer's rentals beside the grid, the pages under both.
  PLViewMac = new Spread(this);
  PLViewMac->setObjectName(QStringLiteral("PLViewMac"));
  PLViewMac->hide();
  SetSidePanel(PLViewMac);
  AddPageFooter(listpaging::Buttons::AroundPage);
  ImgStatus = customerlists::StatusPictures();
  layoutOnRefresh = true;

  connect(ChkView, &QCheckBox::clicked, this, [this] { ChkView_Click(); });
  connect(fpSpread, &Spread::Click, this, [this] { Grid_Click(); });
}

void frmCustomer::LoadFilters() {
  customerlists::LayoutRentHistoryGrid(PLViewMac);
  QStringList fields;
  for (const char* f : kCustomerSearchFields) fields << (f ? QString::fromUtf8(f) : GetGoodEtc3());
  SetChoices(CbSerch, fields, 0);
  SetChoices(CbStatus, {QStringLiteral("    - 상 태 -"), QStringLiteral("정상"), QStringLiteral("탈퇴")}, 1);
  SetChoices(CbCorpType, {QStringLiteral(" - 고객구분 -"), QStringLiteral("개인"), QStringLiteral("사업자")}, 0);
  QStringList days;
  for (const char* d : kCustomerDateFields) days << QString::fromUtf8(d);
  SetChoices(CbDays, days, 0);
  listpaging::Reset(cbViewCount, cbPage, cmdMovePage);
}

void frmCustomer::FillCombos() {
  ResetTabs({QString(5, u' ') + QStringLiteral("전 체") + QString(5, u' ')});
  tabLevels.clear();
  if (DBOpenRecordset(QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '15' AND IsUse = '1' "
                                     "ORDER BY OrderKey, BasicCd"))) {
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
      TabControl->AddTab(QString(5, u' ') + gAdoRs->Text(QStringLiteral("Value1")).trimmed() + QString(4, u' '));
      tabLevels << gAdoRs->Text(QStringLiteral("BasicCd")).trimmed().toLongLong();
    }
  }
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소 -"));
}

// --- grids --------------------------------------------------------------------------

namespace {

// The grid's columns, bound to sR_Customer_CTE's fields by name; the payer's
// four captions are the setup's labels.
listcolumns::Columns CustomerColumns() {
  namespace lc = listcolumns;
  return {
      {"번호", "CustCd", 8.5, lc::Key},
      {"상태", "CustStatus", 6, lc::Centred},
      {"상태", "CustStatusNm", 8, lc::Centred, nullptr, kCustomerYellow},
      {"구분", "CustTypeNm", 8, lc::Centred, nullptr, kBlue},
      {"고객성명", "CustNm", 15, 0, nullptr, kCustomerYellow},
      {"주민/사업", "JuminNo", 11},
      {"전화번호", "TelNo", 11},
      {"휴대전화", "HPhoneNo", 11},
      {"팩스번호", "FaxNo", 11},
      {"사업자명", "CorpNm", 15},
      {"대표자명", "RePreNm", 10},
      {"고객등급", "CustLevelNm", 10, lc::Centred, nullptr, kCustomerYellow},
      {"렌탈건수", "RENT_CNT", 8, lc::Number, nullptr, kBlue},
      {"렌탈금액", "RENT_AMT", 8, lc::Number, nullptr, kBlue},
      {"미수금액", "T_DelayAmt", 8, lc::Number, nullptr, kOrange},
      {"잔여포인트", "RePoint", 9, lc::Number},
      {"사업자구분", "CorpTypeNm", 9, lc::Centred, nullptr, kCustomerGrey},
      {"계산서", "TaxTypeNm", 9, lc::Centred, nullptr, kOrange},
      {"결제일", "PayDt", 8.5, lc::Centred},
      {"가입경로", "JoinPathNm", 10},
      {"주소", "Address", 40},
      {"업태", "UpTae", 9},
      {"종목", "JongMok", 9},
      {"생일", "BirthDt", 10, lc::Centred},
      {"기념일", "MarryDt", 10, lc::Centred},
      {"영업소", "AgentNm", 10},
      {GetGoodEtc3(), "BCustNm", 10},
      {GetGoodEtc11(), "BJuminNo", 11},
      {GetGoodEtc4(), "BTelNo", 11},
      {GetGoodEtc12(), "BHPhoneNo", 11},
      {"이메일", "MailAddr", 20},
      {"월대여료", "PayAmt", 8, lc::Number},
      {"납부방식", "PayTypeNm", 10, lc::Centred},
      {"결제기관", "BankNm", 10},
      {"예금주명", "DepositNm", 10},
      {"주민번호", "PayJuminNo", 12},
      {"계좌번호", "AccountNo", 15},
      {"비고사항", "Remark", 40},
      {"등록자", "AdminNm", 8, lc::Centred},
      {"등록일시", "RegDt", 18},
      {"수정자", "UpdateAdminNm", 8, lc::Centred},
      {"수정일시", "EditDt", 18},
      {QString(), "OK_SMS"},   // kSmsConsentCol
      {QString(), "OK_Mail"},  // kMailConsentCol
  };
}

}  // namespace

void frmCustomer::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  UseColumns(CustomerColumns());
  ListFrame::LayoutGrid();
  SetColAlign(s, 1, 1);  // the number to the right
  for (int c : kCustomerNeverShown) HideCol(s, c);
  UseColView();
  s->SetReDraw(true);
}

void frmCustomer::UseColView() { listwindow::UseColView(fpSpread, QStringLiteral("Cust"), kCustomerNeverShown); }

void frmCustomer::ShowStatusPictures() {
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    const QString code = GetCellText(fpSpread, 2, r);
    if (code == QLatin1String("0") || code == QLatin1String("1"))
      TrapSilently([&] { SetCellPicture(fpSpread, 2, r, ImgStatus.at(code.toInt())); });
  }
}

void frmCustomer::SetMakeExcelFunc() {
  listwindow::ExportWithStatusText(fpSpread, this, kCustomerTitle);
}

// --- search and paging ------------------------------------------------------------------

QVariantList frmCustomer::FilterArguments() const {
  QVariantList a(28);
  const QString text = TxtSerch->text().trimmed();
  const int field = CbSerch->currentIndex();
  if (!text.isEmpty() && field >= 0 && field < 12) a[field] = text;
  const int days = CbDays->currentIndex();
  if (days >= 1 && days <= 6) {
    const int from = 12 + 2 * (days - 1);
    a[from] = DtpDt(0)->Value().toDate().toString(QStringLiteral("yyyyMMdd"));
    a[from + 1] = DtpDt(1)->Value().toDate().toString(QStringLiteral("yyyyMMdd"));
  }
  if (CbStatus->currentIndex() > 0) a[24] = QString::number(CbStatus->currentIndex() - 1);
  if (CbCorpType->currentIndex() > 0) a[25] = QString::number(CbCorpType->currentIndex() - 1);
  const int tab = TabControl->Tab();
  if (tab >= 1 && tab <= tabLevels.size()) a[26] = tabLevels.at(tab - 1);
  if (CbAgent->currentIndex() > 0 && CbAgent->currentData().toLongLong() != 9999)
    a[27] = CbAgent->currentData().toLongLong();
  return a;
}

bool frmCustomer::MayList() const {
  if (CheckRightRead(kCustomerModule)) return true;
  DBErrorMessage(0, QString());
  return false;
}

void frmCustomer::SearchList() {
  const QVariantList args = FilterArguments();
  qint64 total = 0;
  if (DBOpenRecordset(QStringLiteral("EXEC sGet_CustomerSUM_CTE ") + listwindow::ParamMarks(28), args) && !gAdoRs->Eof()) {
    total = gAdoRs->Text(QStringLiteral("CustType0")).trimmed().toLongLong();
    for (int i = 0; i < 6; ++i)
      PlMain(i)->setText(QString::fromUtf8(kCustomerCounterPrefixes[i]) +
                         People(gAdoRs->Text(QLatin1String(kCustomerCounterColumns[i]))));
  }
  const bool sums = CheckRightReadSum(kCustomerModule);
  for (int i = 0; i < 6; ++i) PlMain(i)->setVisible(sums);
  const listpaging::Page page = listpaging::ReadPage(cbViewCount, cbPage, cmdMovePage, total,
                                                     PageAsked(),
                                                     QStringLiteral("EXEC sR_Customer_CTE"), args, fpSpread, kCustomerTitle,
                                                     [](const QStringList& names) {
                                                       return listcolumns::FieldsOf(names, CustomerColumns());
                                                     });
  // The customer's and the payer's resident numbers.
  for (int col : {6, 36}) MaskListResidentNoColumn(fpSpread, col);
  askedFirst_ = page.firstRow;
  askedLast_ = page.lastRow;
  ShowStatusPictures();
}

// The row the last edit opened, by its number.
void frmCustomer::AfterRefresh() {
  TrapSilently([this] {
    if (nSelRow >= 1 && nSelRow <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, nSelRow);
  });
}

// --- rental history --------------------------------------------------------------------

void frmCustomer::ChkView_Click() {
  if (gBusy != 0) return;
  PLViewMac->setVisible(ChkView->isChecked());
}

void frmCustomer::Grid_Click() {
  if (gBusy != 0 || !ChkView->isChecked()) return;
  bool isKey = false;
  if (fpSpread->MaxRows() > 0) GetCellText(fpSpread, 1, fpSpread->ActiveRow()).toLongLong(&isKey);
  if (!isKey) {
    ClearSpread(PLViewMac, true);
    return;
  }
  LoadRentHistory();
}

void frmCustomer::LoadRentHistory() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  customerlists::LoadRentHistory(PLViewMac, GetCellText(fpSpread, 1, fpSpread->ActiveRow()).toLongLong());
  SetMousePointer(vbDefault);
}

// --- commands ------------------------------------------------------------------------------

void frmCustomer::RunCommand(int index) {
  const bool rows = fpSpread->MaxRows() > 0;
  const int row = fpSpread->ActiveRow();
  switch (index) {
    case 0:
      Trap([this] {
        auto& editor = forms::Get<dlgUpdateCustomer>();
        editor.pboolAdd = true;
        editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
        editor.ShowModal();
      });
      return;
    case 1: {
      if (!rows) return;
      customerlists::EditChosenCustomer(fpSpread, 1, row, this, QString(), [this](const QString&) { BtnSerch_Click(); },
                                        &nSelRow);
      return;
    }
    case 2:
      if (!rows) return;
      customerlists::DeleteCustomer(fpSpread, row, 5, QStringLiteral("님을 삭제하시겠습니까.?"));
      BtnSerch_Click();
      return;
    case 3:
      ShowMakeExcel(this, QStringLiteral("frmCustomer"), [this] { SetMakeExcelFunc(); }, {});
      return;
    case 6:
      customerlists::SendConsentingSms(fpSpread, 1, 5, 8, kSmsConsentCol);
      return;
    case 7:
      customerlists::SendConsentingMail(fpSpread, 5, 31, kMailConsentCol);
      return;
    case 8:
      Trap([] { screens::ShowModal(QStringLiteral("dlgUpdateCustomerLevel")); });
      return;
    case 9:
      ShowViewSettings(1, *this, fpSpread, [this] { UseColView(); });
      return;
    case 4: listwindow::PrintGrid(fpSpread, kCustomerModule); return;
    default: CommonCommand(index); return;
  }
}
