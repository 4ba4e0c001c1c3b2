/*
 * Runs the settings dialog: thirteen stacked pages, picked from a tree, that edit the Setup row
 * and the six other fees. The constructor builds the widgets and then fills two tables: columns_
 * ties each Setup column to its controls, and rules_ tells how a field takes keys. Loading and
 * saving both walk columns_, so a column is described in one place. Form_Load fills the fixed
 * lists before it reads the row, because stored positions are checked against them. Saving goes
 * through SaveSequence, which checks the input, writes in one transaction, reloads the program's
 * settings and unloads the dialog. Handlers return at once while gBusy is -1, which keeps loading
 * from acting like typing.
 */
#include "dlgSetup.h"

#include "ModGetSetupData.h"
#include "SetupSecrets.h"
#include "settings/KXceedFtp.h"
#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/KeyAscii.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModWebPage.h"
#include "core/UserAdminView.h"
#include "core/FinderRows.h"
#include "platform/db/DbError.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/Choosers.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"
#include "platform/ftp/FtpClient.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

FORM_FACTORY(dlgSetup);

// The postcode search writes the licensee's own address.
static const bool kAddressTarget = [] {
  // Runs while the program's statics are initialised, so the registration is there before a dialog
  // is built. In BuildFirmPage the indexes 5, 6 and 7 carry the captions for postcode, address and
  // detailed address.
  addresspicker::RegisterFields<dlgSetup>(QStringLiteral("SETUP"), 5, 6, 7);
  return true;
}();

namespace {

const QColor kSetupWhite(255, 255, 255);
const QColor kTemplateOff(247, 247, 247);

// The order is shared with kPageTexts and with the pages and focus arrays in TreeView1_NodeClick.
// A new page needs an entry at the same place in all four, a place in BuildFrame and VisiblePage,
// and a higher count in the loops that run to 13.
const char* const kPageKeys[] = {"COMPANY", "SETUP", "USEUSE", "RENTAMT", "ETCAMT", "ACCOUNT", "REPORTIMG",
                                 "FtpServer", "SMSAUTO", "ETAX", "BARCODE", "CMS", "IPHONE"};
const char* const kPageTexts[] = {" 사업자설정",     " 프로그램 설정", " 맞춤형 설정",   " 렌탈요금 설정", " 기타요금 설정",
                                  " 입금계좌 설정",  " 출력물 설정",   " 파일서버 설정", " 문자메시지",    " 전자세금계산서",
                                  " 각종장비 설정",  " 자동이체 설정", " 스마트폰 설정"};

// The position of a caption is also the position of its character in the stored RentAmt string, so
// reordering this table would give stored settings another meaning. New rates can only go at the
// end.
const char* const kRateCaptions[] = {" 6시 요금",  " 10시 요금", " 12시 요금", " 1일 요금",  " 2일 요금",
                                     " 3일 요금",  " 4일 요금",  " 5일 요금",  " 6일 요금",  " 7일 요금",
                                     " 10일 요금", " 15일 요금", " 1개월(월렌탈료)", " 3개월 요금", " 5개월 요금",
                                     " 6개월 요금", " 10개월 요금", " 12개월 요금", " 24개월 요금", " 36개월 요금"};

// Index n belongs with entry n of both template tables below and with the columns SMS_Auto and
// SMS_Msg numbered n + 1.
const char* const kSmsEvents[] = {"고객가입시",      "고객탈퇴/삭제",   "대여예약시", "대여완료시",
                                  "대여예정일 변경", "반납예정일 변경", "상품변경시", "대여취소시"};

// These fill a template box that is still blank after a stored row has been read. The design
// templates below serve the case where there is no row at all.
const char* const kDefaultTemplates[] = {
    "[보내는사람]입니다. [받는사람]님 회원가입이 완료되었습니다. 감사합니다. -[보내는사람]",
    "[받는사람]님 그 동안 [보내는사람]을 이용하여 주셔서 감사합니다. - [보내는사람]",
    "[받는사람] 고객님! [대여예정일],[상품명칭] 계약번호 :[계약번호]입니다.[보내는사람]",
    "[받는사람]고객님 [보내는사람]를 이용해 주셔서 감사합니다. 다음에 또 뵙겠습니다.[보내는사람]",
    "[받는사람] 고객님! [대여예정일]로 변경,[상품명칭] 계약번호 :[계약번호]입니다.[보내는사람]",
    "[받는사람] 고객님! [반납예정일]로 변경,[상품명칭] 계약번호 :[계약번호]입니다.[보내는사람]",
    "[받는사람] 고객님! [상품명칭]으로 변경, 계약번호:[계약번호]입니다.-[보내는사람]",
    "[받는사람] 고객님! [대여예정일]에 계약번호 :[계약번호]가 취소완료!-[보내는사람]"};

// What the template boxes hold before anything is read (a new database).
const char* const kDesignTemplates[] = {
    "[보내는사람]입니다. [받는사람]님 회원가입이 완료\n되었습니다. 감사합니다. -[보내는사람]\n",
    "[받는사람]님 그 동안 [보내는사람]을 이용하여 주셔\n서 감사합니다. - [보내는사람]\n",
    "[받는사람] 고객님! [대여예정일]계약번호 :[계약번호]입니다.[보내는사람]\n",
    "[받는사람]고객님 [보내는사람]를 이용해 주셔서 감\n사합니다. 다음에 또 뵙겠습니다.[보내는사람]\n",
    "[받는사람] 고객님! [대여예정일]로 변경,계약번호 :[계약번호]입니다.[보내는사람]\n",
    "[받는사람] 고객님! [반납예정일]로 변경,계약번호 :[계약번호]입니다.[보내는사람]\n",
    "[받는사람] 고객님! 변경완료, 계약번호:[계약번호]입니다.-[보내는사람]\n",
    "[받는사람] 고객님! [대여예정일]에 계약번호 :[계약\n번호]가 취소완료!-[보내는사람]\n"};

// The first two captions label the product group and the other ten the rental group.
// SetDesignState also uses those ten as the starting text of their boxes.
const char* const kGoodNmCaptions[] = {"상품색상",   "상품단위",   "보증인명",   "전화번호(보)", "배송회사", "운송장번호",
                                       "사용자정의", "사용자정의", "사용자정의", "사용자정의",   "주민번호", "휴대번호(보)"};

QString U(const char* s) { return QString::fromUtf8(s); }

// Leading and trailing blanks go; line breaks and inner characters stay.
QString TrimSpaces(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

// A text of nothing but spaces becomes Null, so an emptied field is stored as Null and not as an
// empty string.
QVariant TextValue(const QString& s) {
  const QString t = TrimSpaces(s);
  return t.isEmpty() ? QVariant() : QVariant(t);
}

// A Number field: blank gives Null; a whole number (thousands separators allowed).
bool NumberValue(const QString& text, QVariant& out) {
  if (text.trimmed().isEmpty()) {
    out = QVariant();
    return true;
  }
  qint64 v = 0;
  if (!decimal::ParseWhole(text, v)) return false;
  out = v;
  return true;
}

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLabel* Note(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

void Paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(role, colour);
  w->setPalette(p);
}

}  // namespace

// How one entry field behaves while typed in.
struct dlgSetup::FieldRule {
  // Counted in bytes, not characters; 0 switches the limit off.
  int maxBytes = 0;
  // Filters typed keys only. Text that is pasted does not pass this check, which is one reason
  // CheckSaveInput looks at the numbers again.
  bool digits = false;
  // Called after each change of the text, before the byte limit is applied.
  std::function<void()> mask;
  // Called in place of the Enter key, which the field itself does not receive.
  std::function<void()> enter;
  // The panel around the box, painted in the same colour as the box; null where a field has none.
  QFrame* frame = nullptr;
  QColor base = kSetupWhite;
  bool focusColour = false;
  // Lets the box change colour even while gBusy is -1. InstallFieldRules sets it for the txtUpdate
  // boxes alone.
  bool colourWhileBusy = false;
};

// The order matters. BuildFrame stacks the pages, so they must exist by then. SetDesignState
// writes its texts before InstallFieldRules connects the change handlers, so masks and limits do
// not run on them. BuildColumns stores pointers to the controls and therefore comes after the
// pages, and ConnectButtons comes last.
dlgSetup::dlgSetup() : Form(QStringLiteral("dlgSetup")) {
  SetCaption(QStringLiteral("환경설정"));
  EnterToNext = false;  // every field has its own Enter
  setWindowFlag(Qt::Dialog, true);
  BuildFirmPage();
  BuildProgramPage();
  BuildCaptionsPage();
  BuildRatesPage();
  BuildFeesPage();
  BuildAccountsPage();
  BuildPrintPage();
  BuildFtpPage();
  BuildSmsPage();
  BuildTaxPage();
  BuildDevicesPage();
  BuildInfoPages();
  BuildFrame();
  SetDesignState();
  InstallFieldRules();
  BuildColumns();
  ConnectButtons();
}

// Defaulted here because std::unique_ptr needs the complete FtpClient type to destroy XceedFtp,
// and this source includes its header.
dlgSetup::~dlgSetup() = default;

QString dlgSetup::SignImagePath() { return AppPath() + QStringLiteral("/Reports/Sign.jpg"); }

QStringList dlgSetup::UnreadableColumns() const {
  QStringList l(unreadable_.begin(), unreadable_.end());
  // Sorting gives the message in Form_Load a steady order.
  l.sort();
  return l;
}

// --- building ---------------------------------------------------------------

namespace {

// A text box on its frame panel of the same index.
QFrame* FramedEdit(ControlArray<QLineEdit>& boxes, ControlArray<QFrame>& frames, int index, QWidget* parent) {
  // The frame is what goes into the page's layout. Its two-pixel margin shows as a border around
  // the box, and Colour paints both in one tint when the box has the focus.
  auto* frame = new QFrame(parent);
  frame->setAutoFillBackground(true);
  auto* l = new QHBoxLayout(frame);
  l->setContentsMargins(2, 2, 2, 2);
  auto* box = new QLineEdit(frame);
  l->addWidget(box);
  boxes.Set(index, box);
  frames.Set(index, frame);
  return frame;
}

void CaptionRow(QGridLayout* g, int r, const QString& caption, QWidget* w) {
  // The label takes its parent from w, so w must already have one when it is passed in.
  g->addWidget(new QLabel(caption, w->parentWidget()), r, 0);
  g->addWidget(w, r, 1);
}

QVBoxLayout* NewPage(QWidget* owner, QWidget*& page, const char* name) {
  page = new QWidget(owner);
  page->setObjectName(QString::fromLatin1(name));
  return new QVBoxLayout(page);
}

// A row holding `field` followed by other widgets; returns the row's layout.
QHBoxLayout* RowAround(QWidget*& field, QWidget* parent) {
  // The field is moved into a new row widget and the caller's pointer is changed to that row.
  // After the call the caller adds the row to its grid, not the bare field.
  auto* line = new QWidget(parent);
  auto* h = new QHBoxLayout(line);
  h->setContentsMargins(0, 0, 0, 0);
  field->setParent(line);
  h->addWidget(field);
  field = line;
  return h;
}

}  // namespace

void dlgSetup::BuildFirmPage() {
  auto* v = NewPage(this, PLSetup, "PLSetup");
  v->addWidget(Heading(QStringLiteral("사업자 설정"), PLSetup));
  v->addWidget(Note(QStringLiteral("(계산서,출력물 발행시 사용되는 정보)"), PLSetup));
  auto* g = new QGridLayout();
  const char* captions[] = {"사업자번호", "상 호 명", "대표자명", "법인번호", "주민등록번호", "우편번호", "주    소", "상세주소",
                            "업    태",   "종    목", "대표번호", "팩스번호", "홈페이지",     "이 메 일", "이용포인트"};
  // The txtUpdate array is spread over three pages: 0 to 14 here, 15 to 20 for the bank accounts
  // and 22 to 25 for the FTP server. Index 21 has no box, so code that walks the whole array has
  // to ask for the indexes in use.
  for (int i = 0; i <= 14; ++i) {
    QWidget* f = FramedEdit(txtUpdate, PLtxtBack, i, PLSetup);
    if (i == 5) {
      QHBoxLayout* h = RowAround(f, PLSetup);
      BtnSerchJuSo = new QPushButton(QStringLiteral("우편번호 검색"), f);
      h->addWidget(BtnSerchJuSo);
      h->addStretch(1);
    } else if (i == 14) {
      // From C++17 on, RowAround is evaluated before the arguments of addWidget, so f already
      // names the row when the label takes it as parent.
      RowAround(f, PLSetup)->addWidget(new QLabel(QStringLiteral("%    (대여 1회 이용시 포인트 증가액)"), f));
      txtUpdate(14)->setAlignment(Qt::AlignCenter);
    }
    CaptionRow(g, i, U(captions[i]), f);
  }
  v->addLayout(g);
  v->addStretch(1);
}

void dlgSetup::BuildProgramPage() {
  auto* v = NewPage(this, PLRent, "PLRent");
  auto* g = new QGridLayout();
  // The index of a list is not its row on the page: lists 11 and 12 stand directly below list 0.
  // The listOrder table in InstallFieldRules repeats the order on screen for the Enter key.
  for (int i = 0; i <= 14; ++i) CbRentType.Set(i, new QComboBox(PLRent));
  ChkAutoOrderNo = new QCheckBox(QStringLiteral(" (대여타입+년월일+일련번호 5자리)"), PLRent);
  ChkRentAmt = new QCheckBox(QStringLiteral(" (1일 요금 * 일수계산방식) - 사용문의 필요"), PLRent);
  int r = 0;
  // Puts one caption and one or two controls on the next grid row. The tail text goes straight
  // after the last control, in column 2 or 3.
  auto pair = [&](const QString& caption, QWidget* a, QWidget* b, const QString& tail = QString()) {
    g->addWidget(new QLabel(caption, PLRent), r, 0);
    g->addWidget(a, r, 1);
    if (b) g->addWidget(b, r, 2);
    if (!tail.isEmpty()) g->addWidget(new QLabel(tail, PLRent), r, b ? 3 : 2);
    ++r;
  };
  pair(QStringLiteral("초기메인화면 설정"), CbRentType(0), nullptr);
  pair(QStringLiteral("기본 대여타입"), CbRentType(11), nullptr);
  pair(QStringLiteral("월렌탈 계약기간"), CbRentType(12), nullptr);
  pair(QStringLiteral("주민번호 필수 항목"), CbRentType(1), nullptr);
  pair(QStringLiteral("전화번호 필수 항목"), CbRentType(2), nullptr);
  pair(QStringLiteral("대여일시 날짜 형식"), CbRentType(3), nullptr);
  pair(QStringLiteral("처음 대여시 고객등급"), CbRentType(4), nullptr);
  pair(QStringLiteral("몇회이상 이용시 고객등급"), CbRentType(5), CbRentType(6));
  pair(QStringLiteral("대여시 보증인 필수"), CbRentType(7), nullptr);
  pair(QStringLiteral("상품인도 및 반납"), CbRentType(8), nullptr);
  pair(QStringLiteral("계약번호 자동부여"), ChkAutoOrderNo, CbRentType(9));
  pair(QStringLiteral("반납 초과시 할증요율"), CbRentType(10), nullptr, QStringLiteral("%  (초과된 기간요금 * 할증 %)"));
  pair(QStringLiteral("업종 특화"), CbRentType(13), CbRentType(14));
  pair(QStringLiteral("요금계산방식"), ChkRentAmt, nullptr);
  v->addLayout(g);
  v->addStretch(1);
}

void dlgSetup::BuildCaptionsPage() {
  auto* v = NewPage(this, PLUSEUSE, "PLUSEUSE");
  // All twelve boxes are made on the page first. The two loops below then hand their frames to the
  // group they belong to, since a group's layout needs its widgets as children.
  for (int i = 0; i < 12; ++i) FramedEdit(txtGoodNm, PLtxtGoodNm, i, PLUSEUSE);
  auto* goods = new QGroupBox(QStringLiteral("상품관리"), PLUSEUSE);
  auto* gg = new QGridLayout(goods);
  for (int i = 0; i < 2; ++i) {
    PLtxtGoodNm(i)->setParent(goods);
    gg->addWidget(new QLabel(U(kGoodNmCaptions[i]), goods), i, 0);
    gg->addWidget(PLtxtGoodNm(i), i, 1);
  }
  gg->addWidget(new QLabel(QStringLiteral("※ 상품등록시"), goods), 0, 2);
  auto* rent = new QGroupBox(QStringLiteral("대여접수"), PLUSEUSE);
  auto* rg = new QGridLayout(rent);
  // Index 10 stands right of 2, 11 right of 3.
  const int places[12][2] = {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}, {0, 1}, {1, 1}};
  for (int i = 2; i < 12; ++i) {
    PLtxtGoodNm(i)->setParent(rent);
    // Each logical column takes two grid columns, one for the label and one for the box. Index 10
    // has the place {0, 1}, so its label lands in row 0, column 2 and its box in column 3.
    rg->addWidget(new QLabel(U(kGoodNmCaptions[i]), rent), places[i][0], places[i][1] * 2);
    rg->addWidget(PLtxtGoodNm(i), places[i][0], places[i][1] * 2 + 1);
  }
  rg->addWidget(new QLabel(QStringLiteral("※ 5. 출고/반납의 항목"), rent), 3, 4);
  rg->addWidget(new QLabel(QStringLiteral("※ 1. 계약정보의 항목"), rent), 4, 4);
  auto* view = new QGroupBox(QStringLiteral("예약상품보기"), PLUSEUSE);
  auto* vh = new QHBoxLayout(view);
  const char* opts[] = {"규격,색상", "바코드,시리얼", "바코드,요금표"};
  for (int i = 0; i < 3; ++i) {
    OptOrderView.Set(i, new QRadioButton(U(opts[i]), view));
    vh->addWidget(OptOrderView(i));
  }
  v->addWidget(goods);
  v->addWidget(rent);
  v->addWidget(view);
  v->addWidget(Note(QStringLiteral("※ 명칭 설정시 프로그램 전체에 적용이 됩니다."), PLUSEUSE));
  v->addStretch(1);
}

void dlgSetup::BuildRatesPage() {
  auto* v = NewPage(this, PLRENTAMT, "PLRENTAMT");
  v->addWidget(Heading(QStringLiteral("렌탈료 설정"), PLRENTAMT));
  auto* g = new QGridLayout();
  for (int i = 0; i < 20; ++i) {
    Check1.Set(i, new QCheckBox(U(kRateCaptions[i]), PLRENTAMT));
    // Four boxes to a row: index 5 stands in row 1, column 1.
    g->addWidget(Check1(i), i / 4, i % 4);
  }
  v->addLayout(g);
  v->addWidget(Note(QStringLiteral("※ 사용하실 요금제를 선택하여 주십시오."), PLRENTAMT));
  v->addStretch(1);
}

void dlgSetup::BuildFeesPage() {
  auto* v = NewPage(this, PLETCAMT, "PLETCAMT");
  v->addWidget(Heading(QStringLiteral("기타요금 설정"), PLETCAMT));
  auto* g = new QGridLayout();
  // Row n is the fee saved as PayType n + 3, so the first row is type 3 and the last is type 8.
  for (int n = 0; n < 6; ++n) {
    g->addWidget(new QLabel(QString::number(n + 1), PLETCAMT), n, 0);
    g->addWidget(FramedEdit(txtUpdateEtcTitle, PLEtcTitle, n, PLETCAMT), n, 1);
    g->addWidget(FramedEdit(txtUpdateEtcAmt, PLtEtcAmt, n, PLETCAMT), n, 2);
    txtUpdateEtcAmt(n)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtUpdateEtcAmt(n)->setMaxLength(15);
  }
  v->addLayout(g);
  for (const char* note : {"※ 항목명, 금액을 빈칸의 순서대로 입력하여 주십시오.!", "※ 빈도수가 높은 요금타입과 금액을 기재하여 주십시오.",
                           "※ 수리비, 소모품비, 교체비, 배송비등", "※ 금액이 수시로 변경되는 요금은 제목만 입력하세요.!",
                           "※ 정확한 집계를 위해서 순서변경을 자제하여 주십시오.!"})
    v->addWidget(Note(U(note), PLETCAMT));
  v->addStretch(1);
}

void dlgSetup::BuildAccountsPage() {
  auto* v = NewPage(this, PLACCOUNT, "PLACCOUNT");
  v->addWidget(Heading(QStringLiteral("계좌설정"), PLACCOUNT));
  auto* g = new QGridLayout();
  const char* captions[] = {"입금은행", "예금주명", "계좌번호"};
  // Two accounts of three fields each. Index 18 lands in row 3 with caption 0, the bank name of
  // the second account.
  for (int i = 15; i <= 20; ++i) CaptionRow(g, i - 15, U(captions[(i - 15) % 3]), FramedEdit(txtUpdate, PLtxtBack, i, PLACCOUNT));
  v->addLayout(g);
  v->addWidget(Note(QStringLiteral("※ 인쇄물 출력시 표기되는 입금계좌를 입력하여 주십시오.!"), PLACCOUNT));
  v->addWidget(Note(QStringLiteral("※ 입금계좌는 현재 최대 2계좌까지 지원합니다."), PLACCOUNT));
  v->addStretch(1);
}

// Printed documents: the seal image and the report file.
void dlgSetup::BuildPrintPage() {
  auto* v = NewPage(this, PLREPORTIMG, "PLREPORTIMG");
  v->addWidget(Heading(QStringLiteral("도장이미지"), PLREPORTIMG));
  PicRptimg = new QLabel(PLREPORTIMG);
  PicRptimg->setFixedSize(120, 120);
  PicRptimg->setFrameShape(QFrame::Box);
  PicRptimg->setAlignment(Qt::AlignCenter);
  // The note is a child of the picture label and covers it completely, so showing or hiding it
  // switches between note and picture.
  Label10 = new QLabel(QStringLiteral("이미지  파일 설정되지 않음"), PicRptimg);
  Label10->setWordWrap(true);
  Label10->setAlignment(Qt::AlignCenter);
  Label10->setGeometry(0, 0, 120, 120);
  auto* h = new QHBoxLayout();
  h->addWidget(PicRptimg);
  auto* bv = new QVBoxLayout();
  BtnReport.Set(0, new QPushButton(QStringLiteral("도장이미지 찾기"), PLREPORTIMG));
  BtnReport.Set(1, new QPushButton(QStringLiteral("삭제"), PLREPORTIMG));
  bv->addWidget(BtnReport(0));
  bv->addWidget(BtnReport(1));
  bv->addStretch(1);
  h->addLayout(bv);
  h->addStretch(1);
  v->addLayout(h);
  v->addWidget(Note(QStringLiteral("※ 도장이미지는 설치폴더의 \\Reports\\Sign.jpg 파일로 저장되며, 파일이 없으면 인쇄되지 않습니다."),
                    PLREPORTIMG));
  v->addWidget(Note(QStringLiteral("이미지 사이즈는 가로 픽셀 60, 세로 픽셀 60  (60 * 60)"), PLREPORTIMG));
  v->addWidget(Heading(QStringLiteral("출력물 설정"), PLREPORTIMG));
  auto* fh = new QHBoxLayout();
  fh->addWidget(new QLabel(QStringLiteral("출력파일"), PLREPORTIMG));
  txtReportFilePath = new QLineEdit(PLREPORTIMG);
  BtnReportsrh = new QPushButton(QStringLiteral("출력물 검색"), PLREPORTIMG);
  fh->addWidget(txtReportFilePath, 1);
  fh->addWidget(BtnReportsrh);
  v->addLayout(fh);
  v->addStretch(1);
}

// The FTP server of the file store.
void dlgSetup::BuildFtpPage() {
  auto* v = NewPage(this, PLFtpServer, "PLFtpServer");
  v->addWidget(Heading(QStringLiteral("FTP설정"), PLFtpServer));
  v->addWidget(Note(QStringLiteral("※ 공지사항 및 게시판 파일 업로드 FTP서버 설정"), PLFtpServer));
  auto* g = new QGridLayout();
  const char* captions[] = {"FTP 주소", "사용자ID", "비밀번호", "포    트"};
  // Index 24, for example, gets label 3 and row 2. The label array starts at 1 here, not at 0.
  for (int i = 22; i <= 25; ++i) {
    LblTitle.Set(i - 21, new QLabel(U(captions[i - 22]), PLFtpServer));
    g->addWidget(LblTitle(i - 21), i - 22, 0);
    g->addWidget(FramedEdit(txtUpdate, PLtxtBack, i, PLFtpServer), i - 22, 1);
  }
  // The box never receives the stored password; LoadColumn only leaves a placeholder saying that
  // one is set. Dots therefore appear only for what the user types.
  txtUpdate(24)->setEchoMode(QLineEdit::Password);
  txtUpdate(25)->setMaxLength(4);
  ChkPassive = new QCheckBox(QStringLiteral("Passive Mode"), PLFtpServer);
  g->addWidget(ChkPassive, 4, 1);
  BtnFTPServer = new QPushButton(QStringLiteral("연결 테스트"), PLFtpServer);
  LblFTPStatus = new QLabel(PLFtpServer);
  g->addWidget(BtnFTPServer, 5, 1);
  g->addWidget(LblFTPStatus, 6, 1);
  v->addLayout(g);
  // Stays blank until ReadKeyState puts the state of the key into it. Its twin with index 1 stands
  // on the tax page.
  LblSecretKey.Set(0, Note(QString(), PLFtpServer));
  v->addWidget(LblSecretKey(0));
  v->addWidget(Note(QStringLiteral("※ FTP서버의 읽기,쓰기,삭제권한이 있어야 합니다."), PLFtpServer));
  v->addWidget(Note(QStringLiteral("※ 서버변경시 업로드파일을 이동하셔야 합니다."), PLFtpServer));
  v->addStretch(1);
  XceedFtp = std::make_unique<ftp::FtpClient>();
}

void dlgSetup::BuildSmsPage() {
  auto* v = NewPage(this, PLSMSAUTO, "PLSMSAUTO");
  auto* g = new QGridLayout();
  for (int n = 0; n < 8; ++n) {
    ChkSMS.Set(n, new QCheckBox(U(kSmsEvents[n]), PLSMSAUTO));
    auto* frame = new QFrame(PLSMSAUTO);
    frame->setAutoFillBackground(true);
    auto* l = new QHBoxLayout(frame);
    l->setContentsMargins(2, 2, 2, 2);
    auto* memo = new QPlainTextEdit(frame);
    // Without this the Tab key would be typed into the template and would not leave the box.
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(44);
    l->addWidget(memo);
    txtUpdateSMSTitle.Set(n, memo);
    PLSMSTitle.Set(n, frame);
    // The boxes start in the colour of a switched-off event, matching their unticked check boxes.
    // ChkSMS_Click repaints them.
    Paint(memo, QPalette::Base, kTemplateOff);
    Paint(frame, QPalette::Window, kTemplateOff);
    g->addWidget(ChkSMS(n), n, 0);
    g->addWidget(frame, n, 1);
  }
  v->addLayout(g);
  v->addWidget(Note(QStringLiteral("※ [ ] 안의 항목은 괄호까지 그대로 사용하여 주십시오."), PLSMSAUTO));
  v->addStretch(1);
}

void dlgSetup::BuildTaxPage() {
  auto* v = NewPage(this, PLETAX, "PLETAX");
  v->addWidget(Heading(QStringLiteral("전자세금계산서"), PLETAX));
  auto* g = new QGridLayout();
  const char* captions[] = {"개설주소", "사용자ID", "비밀번호", "연동 KEY", "담당자명", "연 락 처", "이 메 일"};
  for (int i = 0; i < 7; ++i) CaptionRow(g, i, U(captions[i]), FramedEdit(txtUpdateTax, PLtxTax, i, PLETAX));
  txtUpdateTax(2)->setEchoMode(QLineEdit::Password);
  txtUpdateTax(3)->setEchoMode(QLineEdit::Password);
  // This limit counts characters and works beside the byte limit that InstallFieldRules sets for
  // the same box.
  txtUpdateTax(0)->setMaxLength(100);
  txtUpdateTax(3)->setMaxLength(100);
  v->addLayout(g);
  LblSecretKey.Set(1, Note(QString(), PLETAX));
  v->addWidget(LblSecretKey(1));
  BtnE_Tax = new QPushButton(QStringLiteral("전자세금계산서 가입하기"), PLETAX);
  BtnE_Tax_Install = new QPushButton(QStringLiteral("       수동설치"), PLETAX);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(BtnE_Tax);
  buttons->addWidget(BtnE_Tax_Install);
  buttons->addStretch(1);
  v->addLayout(buttons);
  v->addStretch(1);
}

void dlgSetup::BuildDevicesPage() {
  auto* v = NewPage(this, PLBARCODE, "PLBARCODE");
  v->addWidget(Heading(QStringLiteral("바코드 설정"), PLBARCODE));
  ChkBarCode = new QCheckBox(QStringLiteral(" 바코드번호 우선 검색지원"), PLBARCODE);
  v->addWidget(ChkBarCode);
  v->addWidget(Note(QStringLiteral("※ 바코드 위주 설정시 [상품관리],[렌탈관리]가 바코드번호 검색을\n우선으로 합니다."), PLBARCODE));
  v->addWidget(Heading(QStringLiteral("장비설정"), PLBARCODE));
  auto* g = new QGridLayout();
  CbPrint.Set(0, new QComboBox(PLBARCODE));
  CbPrint.Set(1, new QComboBox(PLBARCODE));
  g->addWidget(new QLabel(QStringLiteral("바코드 프린터"), PLBARCODE), 0, 0);
  g->addWidget(CbPrint(0), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("영수증 프린터"), PLBARCODE), 1, 0);
  g->addWidget(CbPrint(1), 1, 1);
  v->addLayout(g);
  v->addStretch(1);
}

// Pages that only inform, and the hidden server path.
void dlgSetup::BuildInfoPages() {
  auto* v = NewPage(this, PLCMS, "PLCMS");
  v->addWidget(Heading(QStringLiteral("신용카드 자동이체"), PLCMS));
  v->addWidget(Note(QStringLiteral("※ 신용카드 자동이체 서비스는 고객지원센터로 문의하여 주십시오."), PLCMS));
  v->addWidget(Heading(QStringLiteral("계좌 자동이체"), PLCMS));
  v->addWidget(Note(QStringLiteral("※ 계좌 자동이체 서비스는 고객지원센터로 문의하여 주십시오."), PLCMS));
  v->addStretch(1);
  auto* w = NewPage(this, PLIPHONE, "PLIPHONE");
  w->addWidget(Heading(QStringLiteral("모바일 연동"), PLIPHONE));
  w->addWidget(Note(QStringLiteral("※ 홈페이지 및 모바일 기기 연동은 고객지원센터로 문의하여 주십시오."), PLIPHONE));
  w->addStretch(1);

  PLServerPath = new QWidget(this);
  txtServerPath = new QLineEdit(PLServerPath);
  PLServerPath->hide();
}

// The tree, the toolbar and the stacked pages.
void dlgSetup::BuildFrame() {
  TreeView1 = new QTreeWidget(this);
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(false);
  TreeView1->setFixedWidth(138);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  lblSetupDt.Set(0, new QLabel(QStringLiteral("※ 등록일시 : "), this));
  lblSetupDt.Set(1, new QLabel(QStringLiteral("※ 수정일시 : "), this));
  auto* bar = new QHBoxLayout();
  bar->addWidget(lblSetupDt(0));
  bar->addWidget(lblSetupDt(1));
  bar->addStretch(1);
  bar->addWidget(BtnFunc(0));
  bar->addWidget(BtnFunc(1));
  auto* stack = new QGridLayout();
  // All pages share one grid cell, so they overlap and at most one should be shown at a time. They
  // start hidden; Form_Load shows the first and TreeView1_NodeClick changes between them.
  for (QWidget* p : {PLSetup, PLRent, PLUSEUSE, PLRENTAMT, PLETCAMT, PLACCOUNT, PLREPORTIMG, PLFtpServer, PLSMSAUTO,
                     PLETAX, PLBARCODE, PLCMS, PLIPHONE}) {
    stack->addWidget(p, 0, 0);
    p->hide();
  }
  auto* body = new QHBoxLayout();
  body->addWidget(TreeView1);
  body->addLayout(stack, 1);
  auto* root = new QVBoxLayout(this);
  root->addLayout(bar);
  root->addLayout(body, 1);
}

// What a new database keeps.
void dlgSetup::SetDesignState() {
  // These values stay where the Setup table has no row, and the first save then stores them. Where
  // a row exists, loading writes over them.
  ChkAutoOrderNo->setChecked(true);
  OptOrderView(0)->setChecked(true);
  // Starts at 2, so the two product captions begin blank.
  for (int i = 2; i < 12; ++i) txtGoodNm(i)->setText(U(kGoodNmCaptions[i]));
  for (int n = 0; n < 8; ++n) txtUpdateSMSTitle(n)->setPlainText(U(kDesignTemplates[n]));
  txtUpdateEtcTitle(0)->setText(QStringLiteral("주차료"));
}

// How each field takes keys: limits, masks, input modes and where Enter goes.
void dlgSetup::InstallFieldRules() {
  // The txtUpdate boxes return to the application's own base colour when they lose the focus. The
  // other fields use the white that FieldRule starts with.
  const QColor windowBase = QApplication::palette().color(QPalette::Base);
  // The rule goes into the table before it is complete. The caller gets the same shared object
  // back and fills in the rest, so later changes reach the table. A second call for the same
  // widget would replace its first rule.
  auto rule = [this](QWidget* field, int maxBytes, bool digits) {
    auto r = std::make_shared<FieldRule>();
    r->maxBytes = maxBytes;
    r->digits = digits;
    rules_.insert(field, r);
    field->installEventFilter(this);
    return r;
  };
  auto moveTo = [](QWidget* next, bool select) {
    // The closure runs when Enter is pressed, not now, so next must live as long as the dialog
    // does. The leading :: in the call picks the free function, since EnterToNext is also the name
    // of a flag of the form.
    return [next, select] {
      int key = kKeyEnter;
      ::EnterToNext(key, next);
      if (!select) return;
      if (auto* e = qobject_cast<QLineEdit*>(next)) SelectAllText(e);
      else if (auto* m = qobject_cast<QPlainTextEdit*>(next)) SelectAllText(m);
    };
  };
  auto save = [this] { BtnFunc_Click(0); };

  // Indexed by txtUpdate number. Entry 21 is only a filler for the missing box and keeps the FTP
  // entries in their places.
  const int limits[26] = {12, 40, 30, 14, 14, 7, 80, 80, 40, 40, 15, 15, 80, 80, 15, 40, 40, 30, 40, 40, 30, 0, 30, 30, 30, 5};
  const QSet<int> digitBoxes = {0, 3, 4, 5, 10, 11, 14, 17, 20, 25};
  for (int i : txtUpdate.Indexes()) {
    auto r = rule(txtUpdate(i), limits[i], digitBoxes.contains(i));
    r->frame = PLtxtBack(i);
    r->base = windowBase;
    r->focusColour = true;
    r->colourWhileBusy = true;
    // Enter moves to the next box except where a page has something better to do: the postcode
    // opens the address search, the last company and account boxes save, and the FTP port starts
    // the connection test.
    if (i == 5) r->enter = [this] { BtnSerchJuSo_Click(); };
    else if (i == 14 || i == 20) r->enter = save;
    else if (i == 25) r->enter = [this] { BtnFTPServer_Click(); };
    else r->enter = moveTo(txtUpdate(i == 13 ? 14 : i + 1), true);
    QLineEdit* box = txtUpdate(i);
    if (i == 0) r->mask = [box] { MaskInput(box, QStringLiteral("3")); };
    if (i == 10 || i == 11) r->mask = [box] { MaskPhoneNo(box); };
    SetInputMode(box, (i == 12 || i == 13 || i == 22 || i == 23) ? InputMode::Latin
                      : i == 24                                 ? InputMode::Off
                      : i == 25                                 ? InputMode::Unchanged
                                                                : InputMode::Korean);
  }
  const int taxLimits[7] = {255, 50, 50, 255, 50, 15, 80};
  const InputMode taxModes[7] = {InputMode::Latin,  InputMode::Latin,     InputMode::Off,  InputMode::Unchanged,
                                 InputMode::Korean, InputMode::Unchanged, InputMode::Latin};
  for (int i = 0; i < 7; ++i) {
    auto r = rule(txtUpdateTax(i), taxLimits[i], false);
    r->frame = PLtxTax(i);
    r->focusColour = true;
    // The last box has no next one, so Enter opens the web page of the tax service. The explicit
    // std::function gives both branches of the condition a common type.
    r->enter = i < 6 ? moveTo(txtUpdateTax(i + 1), true) : std::function<void()>([this] { BtnE_Tax_Click(); });
    if (i == 5) r->mask = [box = txtUpdateTax(5)] { MaskPhoneNo(box); };
    SetInputMode(txtUpdateTax(i), taxModes[i]);
  }
  // Enter follows the screen and not the index: 10 stands to the right of 2 and 11 to the right of
  // 3, so the path runs 2, 10, 3, 11, 4. After index 9 it goes to the save button without pressing
  // it.
  const int goodOrder[12] = {0, 1, 2, 10, 3, 11, 4, 5, 6, 7, 8, 9};
  for (int k = 0; k < 12; ++k) {
    const int i = goodOrder[k];
    auto r = rule(txtGoodNm(i), 20, false);
    r->frame = PLtxtGoodNm(i);
    r->focusColour = true;
    if (k < 11) r->enter = moveTo(txtGoodNm(goodOrder[k + 1]), true);
    else r->enter = [this] { BtnFunc(0)->setFocus(); };
    SetInputMode(txtGoodNm(i), InputMode::Korean);
  }
  for (int n = 0; n < 6; ++n) {
    auto t = rule(txtUpdateEtcTitle(n), 80, false);
    t->frame = PLEtcTitle(n);
    t->focusColour = true;
    // Enter alternates between title and amount and then goes down a row. From the sixth amount it
    // saves.
    t->enter = moveTo(txtUpdateEtcAmt(n), true);
    SetInputMode(txtUpdateEtcTitle(n), InputMode::Korean);
    auto a = rule(txtUpdateEtcAmt(n), 15, false);
    a->frame = PLtEtcAmt(n);
    a->focusColour = true;
    if (n < 5) a->enter = moveTo(txtUpdateEtcTitle(n + 1), true);
    else a->enter = save;
    // Thousands separators are set anew after each change. NumberValue accepts them when the
    // amount is checked and saved.
    a->mask = [box = txtUpdateEtcAmt(n)] { FormatThousands(box); };
  }
  for (int n = 0; n < 8; ++n) {
    // The colour of a template tells whether its event is switched on, so these rules carry no
    // focus colour that would paint over it.
    auto r = rule(txtUpdateSMSTitle(n), 160, false);
    if (n < 7) r->enter = moveTo(txtUpdateSMSTitle(n + 1), true);
    else r->enter = save;
    SetInputMode(txtUpdateSMSTitle(n), InputMode::Korean);
  }
  // Follows the rows built by BuildProgramPage. Lists 13 and 14 are left out, as Enter in the last
  // list here saves; they get rules of their own below.
  const int listOrder[13] = {0, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int k = 0; k < 13; ++k) {
    auto r = rule(CbRentType(listOrder[k]), 0, false);
    if (k < 12) r->enter = moveTo(CbRentType(listOrder[k + 1]), false);
    else r->enter = save;
  }
  rule(CbRentType(13), 0, false)->enter = moveTo(CbRentType(14), false);
  rule(CbRentType(14), 0, false)->enter = [] {};  // the last list: Enter stays put
  rule(txtReportFilePath, 0, false)->enter = [this] { BtnReportsrh_Click(); };
  SetInputMode(txtReportFilePath, InputMode::Latin);

  // One pass after the last rule connects each text field to OnFieldChanged. A field without a
  // rule would get neither mask nor limit.
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    QWidget* w = qobject_cast<QWidget*>(it.key());
    if (auto* e = qobject_cast<QLineEdit*>(w)) connect(e, &QLineEdit::textChanged, this, [this, w] { OnFieldChanged(w); });
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
      connect(m, &QPlainTextEdit::textChanged, this, [this, w] { OnFieldChanged(w); });
  }
}

// The Setup columns and the controls that show them.
void dlgSetup::BuildColumns() {
  using K = ColumnKind;
  // The slot counts only for credentials and the title only for customer levels. The other kinds
  // ignore both.
  auto add = [this](const QString& name, K kind, QList<QWidget*> controls, int slot = 0, const QString& title = QString()) {
    columns_.push_back(Column{name, kind, std::move(controls), slot, title});
  };
  auto col = [](const char* name) { return QString::fromLatin1(name); };
  // The position in this list is the txtUpdate index. Names and captions do not match everywhere:
  // box 13 is captioned as the e-mail address but is stored in Remark.
  const char* firm[] = {"OwnRegNo", "CompanyNm", "RepreNm", "CorpRegNo", "JuminNo", "Zipcode", "Address1", "Address2",
                        "Uptae",    "JongMok",   "TelNo",   "FaxNo",     "Homepage", "Remark", "UsePoint", "BankNm1",
                        "Despoiter1", "AccountNo1", "BankNm2", "Despoiter2", "AccountNo2"};
  // Box 14, the points for each rental, is the one numeric column; the other twenty are stored as
  // text.
  for (int i = 0; i <= 20; ++i) add(col(firm[i]), i == 14 ? K::Number : K::Text, {txtUpdate(i)});
  for (int i = 0; i < 12; ++i) add(QStringLiteral("GoodEtc%1").arg(i + 1), K::Text, {txtGoodNm(i)});

  // The number in a column name is not a reliable index: StpType9 belongs to list 11 and StpType10
  // to list 12. The kind decides what is stored, a row position, a level code or the number shown
  // in the list.
  const struct {
    const char* name;
    int list;
    K kind;
  } lists[] = {{"StpType0", 0, K::Position},   {"StpType1", 1, K::Position},        {"StpType2", 2, K::Position},
               {"StpType3", 3, K::Position},   {"StpType4", 4, K::Level},           {"StpType5", 5, K::PositionNumber},
               {"StpType6", 6, K::Level},      {"StpType7", 7, K::Position},        {"StpType8", 8, K::Position},
               {"AutoOrderLen", 9, K::ListValue}, {"OverRate", 10, K::ListValue},   {"StpType9", 11, K::Position},
               {"StpType10", 12, K::Position}, {"ProgramType", 13, K::Position},    {"AmtUp", 14, K::PositionNumber}};
  for (const auto& l : lists) {
    // Only lists 4 and 6 hold levels, so the second title serves list 6. For the other kinds the
    // title is dropped two lines down.
    const QString title = l.list == 4 ? QStringLiteral("  --  초기 대여시  --") : QStringLiteral("  --  몇회 이용후  --");
    add(col(l.name), l.kind, {CbRentType(l.list)}, 0, l.kind == K::Level ? title : QString());
  }
  add(QStringLiteral("AutoOrderNo"), K::Flag, {ChkAutoOrderNo});
  add(QStringLiteral("TopBarcode"), K::Flag, {ChkBarCode});

  add(QStringLiteral("RFTP_HOST"), K::Text, {txtUpdate(22)});
  add(QStringLiteral("RFTP_USER"), K::Text, {txtUpdate(23)});
  add(QStringLiteral("RFTP_PASS"), K::Secret, {txtUpdate(24)}, 0);
  add(QStringLiteral("RFTP_PORT"), K::Text, {txtUpdate(25)});
  add(QStringLiteral("RFTP_PASSIVE"), K::Flag, {ChkPassive});
  for (int n = 0; n < 8; ++n) add(QStringLiteral("SMS_Auto%1").arg(n + 1), K::Flag, {ChkSMS(n)});
  for (int n = 0; n < 8; ++n) add(QStringLiteral("SMS_Msg%1").arg(n + 1), K::Memo, {txtUpdateSMSTitle(n)});

  const char* tax[] = {"T_Domain", "T_ID", "T_PWD", "T_KEY", "T_man", "T_Tel", "T_Email"};
  for (int i = 0; i < 7; ++i) {
    const bool secret = i == 2 || i == 3;
    // Turns the two credentials into slots 1 and 2, since T_PWD is entry 2 and T_KEY entry 3. Slot
    // 0 is the FTP password. The slots must agree with SecretBox.
    add(col(tax[i]), secret ? K::Secret : K::Text, {txtUpdateTax(i)}, i - 1);
  }

  QList<QWidget*> rates, views;
  // The order in which the boxes are added is the order of the characters in RentAmt.
  for (int n = 0; n < 20; ++n) rates << Check1(n);
  for (int n = 0; n < 3; ++n) views << OptOrderView(n);
  add(QStringLiteral("RentAmt"), K::Flags, rates);
  add(QStringLiteral("OrderView"), K::Option, views);

  // The signals used by WatchColumn report actions of the user and not changes made by code, so
  // loading a row later does not mark its columns as touched.
  for (const Column& c : columns_) WatchColumn(c);
}

// Notes which column the user set, so that a stored value the dialog could
// not show is written only then; and which credential the user typed.
void dlgSetup::WatchColumn(const Column& c) {
  const QString name = c.name;
  // Template memos match none of the branches. They need no watch, because LoadColumn never counts
  // a memo as unreadable and it is therefore written on each save.
  for (QWidget* w : c.controls) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // From the first keystroke on, the box and not the stored value decides what is saved, even
      // if the user empties the box again.
      if (c.kind == ColumnKind::Secret)
        connect(e, &QLineEdit::textEdited, this, [this, s = c.slot] { secretTyped_[size_t(s)] = true; });
      else
        connect(e, &QLineEdit::textEdited, this, [this, name] { Touch(name); });
    } else if (auto* l = qobject_cast<QComboBox*>(w)) {
      connect(l, &QComboBox::activated, this, [this, name] { Touch(name); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // A column with several buttons counts as touched as soon as one of them is clicked.
      connect(b, &QAbstractButton::clicked, this, [this, name] { Touch(name); });
    }
  }
}

void dlgSetup::ConnectButtons() {
  // The clicked signal comes from the user alone. Ticking the boxes while loading does not run the
  // handler and so does not move the focus.
  for (int n = 0; n < 8; ++n) connect(ChkSMS(n), &QCheckBox::clicked, this, [this, n] { ChkSMS_Click(n); });
  connect(BtnFunc(0), &QPushButton::clicked, this, [this] { BtnFunc_Click(0); });
  connect(BtnFunc(1), &QPushButton::clicked, this, [this] { BtnFunc_Click(1); });
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });
  connect(BtnFTPServer, &QPushButton::clicked, this, [this] { BtnFTPServer_Click(); });
  connect(BtnReport(0), &QPushButton::clicked, this, [this] { BtnReport_Click(0); });
  connect(BtnReport(1), &QPushButton::clicked, this, [this] { BtnReport_Click(1); });
  connect(BtnReportsrh, &QPushButton::clicked, this, [this] { BtnReportsrh_Click(); });
  connect(BtnE_Tax, &QPushButton::clicked, this, [this] { BtnE_Tax_Click(); });
  connect(BtnE_Tax_Install, &QPushButton::clicked, this, [this] { BtnE_Tax_Install_Click(); });
  connect(TreeView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { TreeView1_NodeClick(item->data(0, Qt::UserRole).toString()); });
  // The address picker arrives with the customer lookups; until then the
  // search cannot be offered.
  BtnSerchJuSo->setEnabled(forms::HasFactory(QStringLiteral("dlgAddressSerch")));
}

void dlgSetup::BuildTree() {
  TreeView1->clear();
  const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  for (int i = 0; i < 13; ++i) {
    auto* item = new QTreeWidgetItem(TreeView1, QStringList{U(kPageTexts[i])});
    // The click handler in ConnectButtons reads the key back from this role, so the visible text
    // can change without breaking the choice of page.
    item->setData(0, Qt::UserRole, QString::fromLatin1(kPageKeys[i]));
    item->setIcon(0, icon);
  }
}

// For most of these lists the row number is the stored value, so rows may be added at the end but
// not inserted or reordered. Lists 9 and 10 are matched by the number they show. Lists 4 and 6 are
// missing here because LoadSetupData fills them from the level codes.
void dlgSetup::FillFixedLists() {
  auto fill = [this](int index, const QStringList& rows, int position) {
    QComboBox* c = CbRentType(index);
    c->clear();
    c->addItems(rows);
    c->setCurrentIndex(position);
  };
  QStringList lens, rates, counts;
  for (int n = 7; n <= 20; ++n) lens << QString::number(n);
  for (int n = 0; n <= 100; ++n) rates << QString::number(n);
  counts << QStringLiteral("  --  대여횟수  --");
  for (int n = 1; n <= 10; ++n) counts << QStringLiteral("%1회 이용").arg(n);
  // Position 7 in a list that starts at 7 preselects 14.
  fill(9, lens, 7);
  fill(10, rates, 0);
  fill(0, {"메인화면", "예약관리", "대여관리", "상품관리", "업무스케줄", "빈 화면"}, 0);
  fill(1, {"필수항목 제외", "주민등록번호 필수"}, 1);
  fill(2, {"필수항목 제외", "전화번호 필수"}, 1);
  fill(3, {"YY년 MM월 DD일 HH시 MM분 형식", "YYYY-MM-DD HH:MM 형식", "YY-MM-DD HH:MM 형식"}, 0);
  fill(7, {QStringLiteral("필수항목 제외"), GetGoodEtc3() + QStringLiteral("정보 필수")}, 0);
  fill(8, {"  --   상품인도 및 반납  --", "당사방문", "택배배송", "퀵서비스", "자체운반", "화물운송", "기타"}, 1);
  fill(5, counts, 0);
  fill(11, {QStringLiteral("일반렌탈"), QStringLiteral("월렌탈"), QStringLiteral("장기렌탈"), GetCouponRentalNm()}, 0);
  fill(12, {"  --  계약기간  --", "12개월 (1년)", "24개월 (2년)", "36개월 (3년)", "48개월 (4년)", "60개월 (5년)"}, 0);
  fill(13, {"  --  업종특화  --", "의류렌탈", "사무기기렌탈", "카메라렌탈", "중장비렌탈", "행사장비렌탈"}, 0);
  fill(14, {"  --  절상단위  --", "100원 단위 절상", "10원 단위 절상", "1원 단위 절상", "없음"}, 0);
}

// --- opening and loading -------------------------------------------------------

void dlgSetup::Form_Load() {
  {
    // The inner block ends the guard before the message box below opens.
    BusyGuard busy(this);
    resize(625, 550);
    for (int i = 0; i <= 20; ++i) txtUpdate(i)->setProperty("TabIndex", i);
    // The lists have to be filled before LoadSetupData runs. LoadColumn compares a stored position
    // with the number of rows, and an empty list would make each of them unreadable.
    Trap([this] {
      BuildTree();
      PLSetup->show();
      FillFixedLists();
    });
    // A failed attempt is repeated once. The result is not looked at here, because LoadSetupData
    // notes for itself whether the row could be read.
    if (!DBOpenConnection()) DBOpenConnection();
    LoadSetupData();
    DBCloseAll();
    ShowSignImage();
  }
  if (!unreadable_.isEmpty()) {
    MsgBox(QStringLiteral("환경설정 : 저장된 값을 읽을 수 없는 항목이 있습니다. (") + UnreadableColumns().join(QStringLiteral(", ")) +
               u')' + kCrlf + kCrlf + QStringLiteral("해당 항목은 다시 선택하지 않으면 저장된 값이 그대로 유지됩니다.!"),
           vb::vbExclamation, QStringLiteral("환경설정"));
  }
}

// Shows one column in its controls. A value that does not fit goes through bad(), which records
// the column and leaves the control as it was. SaveSetup later skips such a column unless the user
// has set it.
void dlgSetup::LoadColumn(const Column& c, const adodb::Recordset& rs) {
  const QString text = TrimSpaces(rs.Text(c.name));
  auto bad = [&] { unreadable_.insert(c.name); };
  qint64 v = 0;
  const bool whole = decimal::ParseWhole(text, v);
  QWidget* w = c.controls.value(0);
  switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Number:
      static_cast<QLineEdit*>(w)->setText(text);
      break;
    case ColumnKind::Memo: {
      QString t = text;
      // The memo works with plain line feeds. AddValue turns them back into the stored line ends.
      static_cast<QPlainTextEdit*>(w)->setPlainText(t.replace(kCrlf, QStringLiteral("\n")));
      break;
    }
    case ColumnKind::Position:
    case ColumnKind::PositionNumber: {
      auto* list = static_cast<QComboBox*>(w);
      // A list of six rows accepts 0 to 5; a stored 6 or a text that is not a whole number counts
      // as unreadable.
      if (whole && v >= 0 && v < list->count()) list->setCurrentIndex(int(v));
      else bad();
      break;
    }
    case ColumnKind::Level:
      // Keeps a pointer into columns_, which must therefore not grow after the constructor has
      // filled it.
      levelCodes_.append({&c, text});  // the list is filled from the levels after the row
      break;
    case ColumnKind::ListValue: {
      if (rs.IsNull(c.name)) break;  // the list's default stays
      auto* list = static_cast<QComboBox*>(w);
      // Matched by the number and not by the stored text, so leading zeros do not matter: "014"
      // finds the row 14.
      const int at = whole ? list->findText(QString::number(v)) : -1;
      if (at >= 0) list->setCurrentIndex(at);
      else bad();
      break;
    }
    case ColumnKind::Flag:
      if (whole && (v == 0 || v == 1)) static_cast<QAbstractButton*>(w)->setChecked(v == 1);
      else bad();
      break;
    case ColumnKind::Flags: {
      // The whole string is checked before a box is changed, so a bad value cannot leave half of
      // the rates set. Characters beyond the last box are ignored.
      bool ok = text.size() >= c.controls.size();
      for (qsizetype n = 0; ok && n < c.controls.size(); ++n) ok = text[n] == u'0' || text[n] == u'1';
      if (!ok) {
        bad();
        break;
      }
      for (qsizetype n = 0; n < c.controls.size(); ++n) static_cast<QAbstractButton*>(c.controls[n])->setChecked(text[n] == u'1');
      break;
    }
    case ColumnKind::Option:
      // Null selects the first option, whereas a number out of range is reported as unreadable.
      if (rs.IsNull(c.name)) static_cast<QAbstractButton*>(w)->setChecked(true);
      else if (whole && v >= 0 && v < c.controls.size()) static_cast<QAbstractButton*>(c.controls[int(v)])->setChecked(true);
      else bad();
      break;
    case ColumnKind::Secret: {
      // The credential stays out of its box; the box only says one is set.
      QString& stored = storedSecret_[size_t(c.slot)];
      // Kept exactly as stored, sealed or not. SecretValue decides at save time what becomes of
      // it.
      stored = rs.Text(c.name);
      auto* box = static_cast<QLineEdit*>(w);
      box->clear();
      box->setPlaceholderText(TrimSpaces(stored).isEmpty() ? QString() : QStringLiteral("(설정됨)"));
      break;
    }
  }
}

// Reads the Setup row, then the customer levels, then the six fees, and last the state of the key.
// The failure flag and both lists are cleared first, so nothing from an earlier read remains. A
// failed read of the row sets setupReadFailed_, which makes CheckSaveInput refuse to save.
void dlgSetup::LoadSetupData() {
  BusyGuard busy;
  setupReadFailed_ = false;
  unreadable_.clear();
  levelCodes_.clear();
  if (!DBOpenRecordset(QStringLiteral("SELECT * FROM Setup"))) {
    setupReadFailed_ = true;
    return;
  }
  // An empty table is no failure. The design values stay on screen and the first save inserts the
  // row.
  const bool haveRow = gAdoRs->RecordCount() > 0 && !gAdoRs->Eof();
  bool ok = Trap([&] {
    if (!haveRow) return;
    for (const Column& c : columns_) LoadColumn(c, *gAdoRs);
    // Default templates for empty ones.
    for (int n = 0; n < 8; ++n)
      if (TrimSpaces(txtUpdateSMSTitle(n)->toPlainText()).isEmpty()) txtUpdateSMSTitle(n)->setPlainText(U(kDefaultTemplates[n]));
  });
  // Levels: a code that no level carries any more is kept, not replaced by the title.
  if (ok && haveRow) {
    // The level lists wait until the whole row has been read, since filling them may need further
    // queries and the row sits in the shared recordset.
    ok = Trap([&] {
      for (const auto& [column, code] : levelCodes_) {
        auto* list = static_cast<QComboBox*>(column->controls.value(0));
        SetComboBasicCode(list, QStringLiteral("15"), code, column->title, QStringLiteral("0"));
        // Row 0 is the title, so an index of 0 or less means the code was not found. An empty code
        // and 9999 are not marked as unreadable.
        if (!code.isEmpty() && code != QLatin1String("9999") && list->currentIndex() <= 0) unreadable_.insert(column->name);
      }
    });
  }
  if (!ok) {
    // Only a failure of the database itself ends up here; nothing was shown.
    setupReadFailed_ = true;
    return;
  }
  Trap([this] {
    // An error reported earlier may have closed the connection; the fee boxes then keep what they
    // hold.
    if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen) return;
    if (!DBOpenRecordset(QStringLiteral("SELECT PayTypeNm, PayAmt FROM BasicPayCode WHERE PayType IN (3, 4, 5, 6, 7, 8) "
                                        "ORDER BY PayType")))
      return;
    adodb::Recordset& rs = *gAdoRs;
    // Row k goes into box k, while saving writes box n to PayType n + 3. The two agree as long as
    // the table has one row for each type from 3 to 8.
    for (int k = 0; k < 6 && !rs.Eof(); ++k, rs.MoveNext()) {
      txtUpdateEtcTitle(k)->setText(rs.Text(QStringLiteral("PayTypeNm")));
      decimal::Decimal d;
      const QString amt = rs.Text(QStringLiteral("PayAmt"));
      // An amount that cannot be parsed is shown as stored, so the user sees it. CheckSaveInput
      // then judges it like typed input.
      txtUpdateEtcAmt(k)->setText(amt.isEmpty() || !decimal::Decimal::Parse(amt, d) ? amt : d.ToGrouped(false));
    }
  });
  // Must follow LoadColumn, because the state of the key is worked out from the stored credentials
  // too.
  ReadKeyState();
}

// A workstation without the tenant's key keeps the stored credentials: their
// boxes are locked and the pages say why.
void dlgSetup::ReadKeyState() {
  QString check;
  Trap([&] {
    if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen) return;
    const adodb::ResultData d = gAdoConn->Query(QStringLiteral("SELECT KeyCheck FROM SetupKeyCheck"));
    if (!d.rows.isEmpty()) check = d.rows.first().value(0).toString();
  });
  // Remembers whether the table already has a check value, so that SaveSetup adds one only where
  // none was found.
  keyCheckStored_ = !check.trimmed().isEmpty();
  // Compares the check value and the three stored credentials with this workstation's key.
  // SecretValue is asked for a value only when the outcome is Ready.
  keyState_ = SetupKeyStateFor(check, QStringList(storedSecret_.begin(), storedSecret_.end()));
  const bool ready = keyState_ == SetupKeyState::Ready;
  // The boxes of credential slots 0, 1 and 2.
  for (QLineEdit* box : {txtUpdate(24), txtUpdateTax(2), txtUpdateTax(3)}) box->setEnabled(ready);
  for (int i = 0; i < 2; ++i) {
    LblSecretKey(i)->setText(SetupKeyStateText(keyState_));
    LblSecretKey(i)->setVisible(!ready);
    Paint(LblSecretKey(i), QPalette::WindowText, QColor(255, 0, 0));
  }
}

void dlgSetup::ShowSignImage() {
  QPixmap pm;
  // A file that exists but cannot be read as a picture is treated like a missing one, and the note
  // is shown.
  if (QFileInfo::exists(SignImagePath()) && pm.load(SignImagePath())) {
    PicRptimg->setPixmap(pm.scaled(PicRptimg->size(), Qt::KeepAspectRatio));
    Label10->hide();
  } else {
    PicRptimg->clear();
    Label10->show();
  }
}

// --- pages and keys -------------------------------------------------------------

QWidget* dlgSetup::VisiblePage() const {
  for (QWidget* p : {PLSetup, PLRent, PLUSEUSE, PLRENTAMT, PLETCAMT, PLACCOUNT, PLREPORTIMG, PLFtpServer, PLSMSAUTO,
                     PLETAX, PLBARCODE, PLCMS, PLIPHONE})
    if (p->isVisibleTo(const_cast<dlgSetup*>(this))) return p;
  return nullptr;
}

void dlgSetup::TreeView1_NodeClick(const QString& key) {
  if (gBusy == -1) return;
  QWidget* pages[] = {PLSetup, PLRent, PLUSEUSE, PLRENTAMT, PLETCAMT, PLACCOUNT, PLREPORTIMG, PLFtpServer, PLSMSAUTO,
                      PLETAX, PLBARCODE, PLCMS, PLIPHONE};
  // Null leaves the focus where it is. The places must match the pages array above.
  QWidget* focus[] = {nullptr, CbRentType(0), nullptr, nullptr, txtUpdateEtcTitle(0), txtUpdate(15), nullptr,
                      txtUpdate(22), txtUpdateSMSTitle(0), txtUpdateTax(0), nullptr, nullptr, nullptr};
  // Hiding comes before the search for the key, so an unknown key leaves the dialog without a
  // page.
  for (QWidget* p : pages) p->hide();
  const QString k = key.trimmed();
  for (int i = 0; i < 13; ++i) {
    if (k != QLatin1String(kPageKeys[i])) continue;
    pages[i]->show();
    if (focus[i]) focus[i]->setFocus();
    return;
  }
}

bool dlgSetup::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

void dlgSetup::BtnFunc_Click(int index) {
  if (gBusy == -1) return;
  if (index == 0) SaveSequence();
  else if (index == 1) Unload();
}

// Applies the rules to focus changes and key presses. Focus events only paint and are then passed
// on. A key that NumericKeyOnly sets to 0 is swallowed, Enter runs the field's own action, and
// other keys go on to the base class.
bool dlgSetup::eventFilter(QObject* watched, QEvent* event) {
  const auto it = rules_.constFind(watched);
  if (it != rules_.constEnd()) {
    FieldRule& r = **it;
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn) Colour(w, true);
    else if (event->type() == QEvent::FocusOut) Colour(w, false);
    else if (event->type() == QEvent::KeyPress) {
      const auto* ke = static_cast<QKeyEvent*>(event);
      // While the list of a combo box is open, its keys are left alone, so Enter picks a row and
      // does not jump to the next field.
      if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
        return Form::eventFilter(watched, event);
      int key = KeyAsciiOf(ke);
      if (key != 0) {
        if (r.digits) NumericKeyOnly(key);
        if (key == 0) return true;
        if (key == kKeyEnter) {
          if (r.enter) r.enter();
          return true;  // Enter never reaches the text
        }
      }
    }
  }
  return Form::eventFilter(watched, event);
}

void dlgSetup::Colour(QWidget* field, bool focused) {
  const auto it = rules_.constFind(field);
  if (it == rules_.constEnd() || !(*it)->focusColour) return;
  const FieldRule& r = **it;
  // While gBusy is -1 the colours stay as they are, except for fields that ask to be painted all
  // the same.
  if (gBusy == -1 && !r.colourWhileBusy) return;
  const QColor c = focused ? kFocusTint : r.base;
  Paint(field, QPalette::Base, c);
  if (r.frame) Paint(r.frame, QPalette::Window, c);
}

void dlgSetup::OnFieldChanged(QWidget* field) {
  if (gBusy == -1) return;  // the load writes unlimited
  const auto it = rules_.constFind(field);
  if (it == rules_.constEnd()) return;
  const FieldRule& r = **it;
  // The mask runs before the limit, because it can lengthen the text with separators and the limit
  // has to hold for the final text.
  if (r.mask) r.mask();
  if (r.maxBytes <= 0) return;
  if (auto* e = qobject_cast<QLineEdit*>(field)) LimitBytes(e, r.maxBytes);
  else if (auto* m = qobject_cast<QPlainTextEdit*>(field)) LimitBytes(m, r.maxBytes);
}

void dlgSetup::ChkSMS_Click(int index) {
  if (gBusy == -1) return;
  QPlainTextEdit* memo = txtUpdateSMSTitle(index);
  const bool on = ChkSMS(index)->isChecked();
  const QColor c = on ? kSetupWhite : kTemplateOff;
  Paint(memo, QPalette::Base, c);
  Paint(PLSMSTitle(index), QPalette::Window, c);
  // Switching an event off locks its template but keeps the text, which is saved with the others
  // either way.
  memo->setReadOnly(!on);
  if (on) memo->setFocus();
}

// --- buttons ---------------------------------------------------------------------

void dlgSetup::BtnSerchJuSo_Click() {
  if (gBusy == -1) return;
  Trap([this] {
    if (!finders::OpenAddressSearch(QStringLiteral("SETUP"))) return;
    // The detailed address is what the user still has to type, so the cursor goes behind any text
    // already in that box.
    txtUpdate(7)->setFocus();
    txtUpdate(7)->setCursorPosition(int(txtUpdate(7)->text().size()));
  });
}

// A blank box is accepted while a credential is stored and the user has typed nothing. If
// something was typed and then erased, the stored value no longer counts and the box must be
// filled.
bool dlgSetup::CheckSecretRequired(QLineEdit* box, int slot, const QString& fieldName) {
  if (!secretTyped_[size_t(slot)] && !TrimSpaces(storedSecret_[size_t(slot)]).isEmpty()) return true;
  return CheckRequired(box, fieldName);
}

void dlgSetup::BtnFTPServer_Click() {
  if (gBusy == -1) return;
  // The checks stop at the first missing field, so the user gets one message at a time, in the
  // order of the boxes.
  if (!CheckRequired(txtUpdate(22), QStringLiteral("FTP주소")) || !CheckRequired(txtUpdate(23), QStringLiteral("사용자ID")) ||
      !CheckSecretRequired(txtUpdate(24), 0, QStringLiteral("비밀번호")) || !CheckRequired(txtUpdate(25), QStringLiteral("포트")))
    return;
  // The test proves the stored account: it saves first, as the save button
  // does, and connects with what the table then holds. A refused save leaves
  // the values stored before, and the test connects with those. A successful
  // save unloads the dialog, which is deleted only when the event loop next runs.
  SaveSequence();
  // Runs even after a refused save, so that the connection uses the settings as they are stored
  // and not values left over from earlier.
  Trap([] { GetSetupData(); });
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    const bool connected = FtpConnect(*XceedFtp);
    // Called after a failed attempt too, so the client starts the next test from a closed state.
    FtpDisconnect(*XceedFtp);
    LblFTPStatus->setText(connected ? QStringLiteral("연결되었습니다.!!!") : QStringLiteral("연결되지 않았습니다.!!!"));
    Paint(LblFTPStatus, QPalette::WindowText, connected ? QColor(0, 0, 255) : QColor(255, 0, 0));
  }
  SetMousePointer(vbDefault);
}

QString dlgSetup::ChooseFile(const QString& filter, const QString& title) {
  return forms::ChooseOpenFile(this, title, filter);
}

void dlgSetup::BtnReport_Click(int index) {
  if (gBusy == -1) return;
  Trap([&] {
    const QString target = SignImagePath();
    if (index == 1) {
      // A missing file already is the wanted result, so only a failed removal counts as an error.
      if (QFileInfo::exists(target) && !QFile::remove(target))
        throw adodb::DbError(75, QStringLiteral("경로/파일 액세스 오류입니다."));
      PicRptimg->clear();
      Label10->show();
      return;
    }
    if (index != 0) return;
    // A cancelled choice gives an empty path and ends quietly, with the old image still in place.
    const QString chosen = ChooseFile(QStringLiteral("이미지파일 (*.bmp *.jpg)"), QStringLiteral("도장이미지 선택"));
    if (chosen.trimmed().isEmpty() || !QFileInfo(chosen).isFile()) return;
    QFile in(chosen);
    if (!in.open(QIODevice::ReadOnly)) throw adodb::DbError(75, QStringLiteral("경로/파일 액세스 오류입니다."));
    const QByteArray bytes = in.readAll();
    in.close();
    QImage picture;
    // Decoding shows whether the file really is a picture, before the stored image is touched. The
    // bytes themselves are written unchanged; the decoded copy only serves the preview.
    if (!picture.loadFromData(bytes)) throw adodb::DbError(481, QStringLiteral("그림이 잘못되었습니다."));
    // Written beside the old image under a temporary name and renamed over
    // it, so a failure leaves the old image; the user's file stays put.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile out(target);
    // QSaveFile replaces the target only in commit(). A short write skips that step, and the
    // temporary file is discarded when out is destroyed.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
      throw adodb::DbError(75, QStringLiteral("경로/파일 액세스 오류입니다."));
    PicRptimg->setPixmap(QPixmap::fromImage(picture).scaled(PicRptimg->size(), Qt::KeepAspectRatio));
    Label10->hide();
    MsgBox(QStringLiteral("도장이미지 설정이 완료 되었습니다."), vb::vbInformation, QStringLiteral("도장이미지 선택"));
  });
}

void dlgSetup::BtnReportsrh_Click() {
  if (gBusy == -1) return;
  Trap([this] {
    const QString chosen = ChooseFile(QStringLiteral("엑셀파일(*.xls)"), QStringLiteral("출력물(엑셀)파일 선택"));
    if (!chosen.trimmed().isEmpty() && QFileInfo(chosen).isFile()) txtReportFilePath->setText(chosen);
  });
}

void dlgSetup::BtnE_Tax_Click() {
  if (gBusy == -1) return;
  OpenWebPage(GetETaxServicePage(QStringLiteral("/login/links/make/bill")));
}

void dlgSetup::BtnE_Tax_Install_Click() {
  if (gBusy == -1) return;
  const QString installer = AppPath() + QStringLiteral("/전자세금계산서.exe");
  if (QFileInfo(installer).isFile()) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(installer));  // not waited for
    return;
  }
  MsgBox(QStringLiteral("전자세금계산서 수동설치파일 프로그램이 없습니다.!!! 수동 UPDATE를 하시길 바랍니다."), vb::vbCritical,
         QStringLiteral("프로그램 UPDATE"));
}

// --- saving -----------------------------------------------------------------------

bool dlgSetup::SaveSequence() {
  if (gBusy == -1) return false;
  const std::pair<int, const char*> required[] = {{0, "사업자번호"}, {1, "상호명"}, {2, "대표자명"}};
  for (const auto& [index, name] : required) {
    if (CheckRequired(txtUpdate(index), U(name))) continue;
    // The page has to be shown first, since a box on a hidden page cannot take the focus.
    TreeView1_NodeClick(QStringLiteral("COMPANY"));
    txtUpdate(index)->setFocus();
    return false;
  }
  if (!CheckRightUpdate(QStringLiteral("G0002"))) return false;
  if (!CheckSaveInput()) return false;
  if (!DBOpenConnection() && !DBOpenConnection()) return false;
  const bool saved = SaveSetup();
  // The connection is closed whether or not the save succeeded.
  DBCloseAll();
  if (!saved) return false;
  // Read again after the commit, so the running program works with the new values at once.
  GetSetupData();
  GetSetupSMS();
  // SaveSetup sets insertMode_ according to what it really did. If another workstation inserted
  // the row first, the message speaks of a change.
  const QString word = insertMode_ ? QStringLiteral("등록") : QStringLiteral("수정");
  MsgBox(QStringLiteral("정상적으로 환경설정을 ") + word + QStringLiteral(" 하였습니다."), vb::vbInformation,
         QStringLiteral("환경설정 ") + word + QStringLiteral("완료"));
  Unload();
  return true;
}

// Values that cannot be stored are refused before anything is written.
bool dlgSetup::CheckSaveInput() {
  // After a failed read the controls show defaults. Saving them would write those over settings
  // that were never seen.
  if (setupReadFailed_) {
    MsgBox(QStringLiteral("환경설정 : 저장된 설정을 읽지 못하여 저장할 수 없습니다. 창을 닫은 후 다시 열어 주십시오.!"), vb::vbCritical,
           QStringLiteral("환경설정"));
    return false;
  }
  // Shows the page, selects the wrong text for retyping and returns false in each case, so a
  // caller can return its result directly.
  auto refuse = [this](const QString& page, QLineEdit* box, const QString& text, const QString& title) {
    MsgBox(text, vb::vbCritical, title);
    TreeView1_NodeClick(page);
    box->setFocus();
    SelectAllText(box);
    return false;
  };
  QVariant v;
  // Only the success of the parse matters here; AddValue parses the same text again for the value
  // itself.
  if (!NumberValue(txtUpdate(14)->text(), v))
    return refuse(QStringLiteral("COMPANY"), txtUpdate(14), QStringLiteral("이용포인트 : 숫자로 입력하여 주십시오.!"),
                  QStringLiteral("이용포인트"));
  // A blank port passes and is stored as Null. A space inside the number, as in "2 1", is refused.
  const QString port = TrimSpaces(txtUpdate(25)->text());
  for (QChar c : port)
    if (!c.isDigit())
      return refuse(QStringLiteral("FtpServer"), txtUpdate(25), QStringLiteral("포트 : 숫자로 입력하여 주십시오.!"),
                    QStringLiteral("포트"));
  for (int n = 0; n < 6; ++n)
    if (!NumberValue(txtUpdateEtcAmt(n)->text(), v))
      return refuse(QStringLiteral("ETCAMT"), txtUpdateEtcAmt(n), QStringLiteral("기타요금 : 금액은 숫자로 입력하여 주십시오.!"),
                    QStringLiteral("기타요금"));
  return true;
}

// Slot 0 is the FTP password, 1 the tax password and 2 the tax key. BuildColumns and storedSecret_
// use the same numbers.
QLineEdit* dlgSetup::SecretBox(int slot) const {
  QLineEdit* boxes[3] = {txtUpdate(24), txtUpdateTax(2), txtUpdateTax(3)};
  return boxes[slot];
}

QVariant dlgSetup::SecretValue(int slot) const {
  if (secretTyped_[size_t(slot)]) {
    // A credential that was typed and then erased gives Null, which removes the stored one.
    // Otherwise spaces at both ends are cut before the text is sealed.
    const QVariant typed = TextValue(SecretBox(slot)->text());
    return typed.isNull() ? typed : QVariant(ProtectSetupSecret(typed.toString()));
  }
  const QString& stored = storedSecret_[size_t(slot)];
  if (TrimSpaces(stored).isEmpty()) return QVariant();
  // An older unprotected value is sealed now; a sealed one is kept as it is.
  return IsProtectedSetupSecret(stored) ? QVariant(stored) : QVariant(ProtectSetupSecret(stored));
}

// The counterpart of LoadColumn: turns the controls of one column into the value to store. The
// value starts as Null and stays so where a case sets nothing, for example for a level list that
// stands on its title.
void dlgSetup::AddValue(const Column& c, QList<QPair<QString, QVariant>>& values) const {
  QWidget* w = c.controls.value(0);
  QVariant v;
  switch (c.kind) {
    case ColumnKind::Text: v = TextValue(static_cast<QLineEdit*>(w)->text()); break;
    case ColumnKind::Number: NumberValue(static_cast<QLineEdit*>(w)->text(), v); break;  // checked before
    case ColumnKind::Memo:
      v = TextValue(static_cast<QPlainTextEdit*>(w)->toPlainText());
      // Done after trimming, so the line ends are stored in the form that LoadColumn expects.
      if (!v.isNull()) v = v.toString().replace(u'\n', kCrlf);
      break;
    // Stored as text, whereas PositionNumber below stores the same row position as a number.
    case ColumnKind::Position: v = QString::number(static_cast<QComboBox*>(w)->currentIndex()); break;
    case ColumnKind::PositionNumber: v = static_cast<QComboBox*>(w)->currentIndex(); break;
    case ColumnKind::Level: {
      const auto* list = static_cast<QComboBox*>(w);
      const int i = list->currentIndex();
      // Row 0 is the title and not a level. The level's code comes from the item data, not from
      // its place in the list.
      if (i > 0) v = list->itemData(i).toLongLong();
      break;
    }
    case ColumnKind::ListValue: v = static_cast<QComboBox*>(w)->currentText().toInt(); break;
    case ColumnKind::Flag: v = static_cast<QAbstractButton*>(w)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); break;
    case ColumnKind::Flags: {
      QString flags;
      // With only the first and the fourth rate ticked, the string is 1001 followed by sixteen
      // zeros.
      for (QWidget* b : c.controls) flags += static_cast<QAbstractButton*>(b)->isChecked() ? u'1' : u'0';
      v = flags;
      break;
    }
    case ColumnKind::Option: {
      int chosen = int(c.controls.size()) - 1;  // none ticked: the last
      for (int n = 0; n < c.controls.size(); ++n)
        if (static_cast<QAbstractButton*>(c.controls[n])->isChecked()) {
          chosen = n;
          break;
        }
      v = chosen;
      break;
    }
    case ColumnKind::Secret:
      // Without the tenant's key a credential cannot be sealed: the stored one stays.
      if (keyState_ != SetupKeyState::Ready) return;
      v = SecretValue(c.slot);
      break;
  }
  values.append({c.name, v});
}

QList<QPair<QString, QVariant>> dlgSetup::SetupValues() const {
  QList<QPair<QString, QVariant>> v;
  for (const Column& c : columns_) AddValue(c, v);
  return v;
}

// The Setup row and the other fees in one transaction: a failure anywhere
// has been reported and leaves every table as it was.
bool dlgSetup::SaveSetup() {
  BusyGuard busy(this);
  SetMousePointer(vbHourglass);
  bool saved = false;
  // A return inside this block leaves only the lambda. The flag saved then is still false, and the
  // rollback below runs.
  Trap([&] {
    // Collected before the transaction begins, so a failure while sealing a credential happens
    // before a table is touched.
    const auto values = SetupValues();
    DBBeginTrans();
    if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Setup"))) return;
    bool insert = gAdoRs->Value(0).toLongLong() == 0;
    if (insert) {
      QStringList columns, marks;
      QVariantList params;
      for (const auto& [column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        params << value;
      }
      // Conditional, so that two first saves at once cannot both insert;
      // the one that finds a row already there updates it instead.
      const QString sql = QStringLiteral("INSERT INTO Setup (") + columns.join(u',') + QStringLiteral(", RegDt) SELECT ") +
                          marks.join(u',') + QStringLiteral(", getdate() WHERE NOT EXISTS (SELECT 1 FROM Setup)");
      // No inserted row means another workstation was faster. The flag then turns false and the
      // update below runs with the same values.
      insert = gAdoConn->Execute(sql, params) > 0;
    }
    if (!insert) {
      QStringList sets;
      QVariantList params;
      for (const auto& [column, value] : values) {
        // A stored value the dialog could not show stays, unless the user set it.
        if (unreadable_.contains(column) && !touched_.contains(column)) continue;
        sets << column + QStringLiteral(" = ?");
        params << value;
      }
      // Needs no WHERE clause, because the table is meant to hold a single row; the conditional
      // insert above serves the same rule.
      if (!DBExecute(QStringLiteral("UPDATE Setup SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(", UpdateDt = getdate()"),
                     params))
        return;
    }
    insertMode_ = insert;
    // Box n is type n + 3, the same numbering in both loops. A blank amount is stored as Null,
    // which suits fees whose price changes each time.
    for (int n = 0; n < 6; ++n) {
      QVariant amount;
      NumberValue(txtUpdateEtcAmt(n)->text(), amount);
      const QString name = txtUpdateEtcTitle(n)->text();
      if (!DBExecute(QStringLiteral("UPDATE BasicPayCode SET PayTypeNm = ?, PayAmt = ? WHERE PayType = ?"), {name, amount, n + 3}))
        return;
    }
    // The fee titles are kept a second time as names in CashCodeSub. Both tables are written in
    // this transaction so that the names cannot drift apart.
    for (int n = 0; n < 6; ++n)
      if (!DBExecute(QStringLiteral("UPDATE CashCodeSub SET CashSubNm = ? WHERE CashMstCd = 1 AND CashSubCd = ?"),
                     {txtUpdateEtcTitle(n)->text(), n + 3}))
        return;
    // A tenant from before the key check takes the key that opened its values.
    if (keyState_ == SetupKeyState::Ready && !keyCheckStored_) {
      if (!DBExecute(QStringLiteral("INSERT INTO SetupKeyCheck (KeyCheck) VALUES (?)"), {ThisWorkstationKeyCheck()})) return;
      keyCheckStored_ = true;
    }
    DBCommitTrans();
    // Set only after the commit has returned, so an error during the commit still leads to the
    // rollback.
    saved = true;
  });
  if (!saved) DBRollbackTrans();  // a report has closed the connection already; this is for the rest
  SetMousePointer(vbDefault);
  return saved;
}
