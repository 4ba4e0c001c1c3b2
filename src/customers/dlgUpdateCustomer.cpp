/*
 * Builds the customer form, fills it from the database and writes it back, both for a new customer
 * and for one already stored. Text boxes are reached by number through txtUpdate, and the code
 * behind a picked name travels in the box's tag, so loading, picking and saving all meet in those
 * two places. A caller either shows an empty form or calls Sp_GetCustomer, which loads the
 * defaults, then the record, then shows the form modally. SaveClick checks the input, asks about
 * duplicates, uploads the picture and then runs the insert or update procedure. The shared gBusy
 * counter keeps handlers quiet while the program itself writes to the controls, and mChanging
 * stops a text handler from reacting to its own corrections.
 */
#include "customers/dlgUpdateCustomer.h"

#include "bulletin/FtpTransferTargets.h"
#include "bulletin/StoredFiles.h"
#include "codes/CodePickerTargets.h"
#include "codes/CodesCommon.h"
#include "codes/dlgBasicCode.h"
#include "codes/dlgBasicCoupon.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/KeyAscii.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModSpread.h"
#include "core/ModWebPage.h"
#include "core/ModfuncModule.h"
#include "core/PictureUpload.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "customers/dlgAddressSerch.h"
#include "customers/dlgUpdateCustomerSub.h"
#include "database/procedures/customers.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/Choosers.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateCustomer);

using namespace vb;

namespace {

// Handed to the insert and update right checks at the start of SaveClick; nothing else on the form
// asks for a right.
const QString kUpdateCustomerModule = QStringLiteral("C0000");
const QString kUpdateCustomerAgentTitle = QStringLiteral("     --  영업소 --");

// Byte limits of the fields, no wider than their columns.
struct UpdateCustomerFieldDef {
  // The number is the key for the box, its frame, the key handling and the load and save lists, so
  // renumbering a row means changing all of them. Number 22 is the multi-line remark, which the
  // constructor builds apart from this table, and 18 has no box.
  int index;
  const char* label;
  int bytes;  // 0: no limit
  // Locks the box against typing only. The program still writes to it, as Sp_GetCustomer does for
  // the customer number and the totals.
  bool readOnly;
};
// The constructor makes one framed box per row, and ByteLimitOf looks up the limit again while the
// user types. Fields 2, 5, 7, 8, 27 and 34 have their own branch in txtUpdate_Change with the
// limit written there, so changing their number in this table alone has no effect.
const UpdateCustomerFieldDef kUpdateCustomerFields[] = {
    {0, "고객번호", 0, true},   {1, "고객성명", 50, false},   {2, "주민등록번호", 14, false},
    {3, "사업자명", 50, false}, {4, "대표자명", 50, false},   {5, "전화번호", 15, false},
    {6, "고객등급", 50, false}, {7, "휴대번호", 15, false},   {8, "팩스번호", 15, false},
    {9, "우편번호", 7, false},  {10, "", 80, false},          {11, "상세주소", 80, false},
    {12, "이 메 일", 80, false}, {13, "업    태", 50, false}, {14, "종    목", 50, false},
    {15, "가입경로", 50, false}, {16, "생    일", 10, false}, {17, "결혼기념일", 10, false},
    {19, "주민번호", 50, false}, {20, "전화번호(보)", 50, false}, {21, "휴대번호(보)", 50, false},
    {23, "렌탈현황", 0, true},  {24, "", 0, true},            {25, "입금", 0, true},
    {26, "미수", 0, true},      {27, "적립/사용", 15, false}, {28, "", 0, true},
    {29, "계약시작일", 10, false}, {30, "계약종료일", 10, false}, {31, "이용쿠폰", 50, false},
    {32, "쿠폰현황", 0, true},  {33, "회중", 9, false},       {34, "월대여료", 15, false},
    {35, "청구정보", 9, false}, {36, "회중", 9, false},       {37, "결제기관", 50, false},
    {38, "예금주명", 50, false}, {39, "주민번호", 20, false}, {40, "계좌번호", 20, false},
    {41, "유효년월", 4, false}, {42, "", 2, false},
};
// The position in this list is the index of the matching select and clear buttons: button 0 serves
// field 6, 1 serves 15, 2 serves 31 and 3 serves 37. BtnSelect_Click also tests these positions,
// so the order must stay.
constexpr int kCodeFields[] = {6, 15, 31, 37};

// Row position; row 0 of a list with a title row stands for Null.
QVariant Position(const QComboBox* combo, bool titleRow) {
  // The row number itself is the stored code, so moving or inserting a row in a combo changes the
  // meaning of saved records. With a title row, row 0 gives Null and row 2 gives "2"; without one,
  // as in CbStatus, row 0 gives "0". Sp_GetCustomer reads the codes back by the same rule.
  const int i = combo->currentIndex();
  if (i < 0 || (titleRow && i == 0)) return QVariant();
  return QString::number(i);
}
// Amounts and counts as shown: empty for Null and zero.
QString Amount(const QString& value) {
  const QString t = value.trimmed();
  if (t.isEmpty()) return QString();
  bool ok = false;
  const double v = t.toDouble(&ok);
  // Text that is no number is dropped like a zero, so "0", "0.00" and "abc" all show as an empty
  // box.
  if (!ok || v == 0) return QString();
  return FormatAmount(t, QStringLiteral("#,###,###"));
}

// The size equals the box that real pictures are scaled into, so the frame keeps its shape without
// a picture. The rectangle is given as 279 by 229 because a one-pixel outline reaches one pixel
// further than its width and height, which puts it on the last column and row.
QPixmap Placeholder() {
  QPixmap p(280, 230);
  p.fill(QColor(240, 240, 240));
  QPainter painter(&p);
  painter.setPen(QColor(160, 160, 160));
  painter.drawRect(0, 0, 279, 229);
  return p;
}

void SetGrey(QLineEdit* box) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, QColor(0xF7, 0xF7, 0xF7));
  box->setPalette(pal);
}

// The code picker and the coupon picker hand back into the default instance.
const bool kUpdateCustomerPickerRows = [] {
  // These registrations run while the program's static data is set up, before a form of this kind
  // has to exist. The names must equal what BtnSelect_Click puts into nFrmNm, including the two
  // digits of "06"; with a different name the picked code would not find its field.
  codepicker::RegisterField<dlgUpdateCustomer>(QStringLiteral("dlgUpdateCustomer_06"), 6);
  codepicker::RegisterField<dlgUpdateCustomer>(QStringLiteral("dlgUpdateCustomer_15"), 15);
  codepicker::RegisterField<dlgUpdateCustomer>(QStringLiteral("dlgUpdateCustomer_37"), 37);
  couponpicker::RegisterTarget(QStringLiteral("dlgUpdateCustomer_31"), [](const couponpicker::PickedCoupon& kind) {
    // The form is fetched when a coupon is picked, not when the target is registered, so no widget
    // is made during static setup. The pick fills three boxes together: the coupon in 31 and its
    // counts in 32 and 33.
    auto& f = forms::Get<dlgUpdateCustomer>();
    couponpicker::WriteCustomerCoupon(f.txtUpdate(31), f.txtUpdate(32), f.txtUpdate(33), kind);
  });
  addresspicker::RegisterFields<dlgUpdateCustomer>(QStringLiteral("Customer"), 9, 10, 11);
  // The FTP transfer dialog writes the uploaded picture's place into the frame.
  ftptransfer::RegisterPictureFrame<dlgUpdateCustomer>(QStringLiteral("dlgUpdateCustomer"), QStringLiteral("Customer"),
                                                       [](dlgUpdateCustomer& f) -> QObject* { return f.PlImgSource(0); });
  return true;
}();

}  // namespace

namespace customerpicture {

QString PictureAddress(const QString& ftpHost, const QString& storedPath) {
  return storedfiles::WebAddress(ftpHost, storedPath);
}

QString SafeFileName(const QString& storedPath) {
  // Both slash kinds separate parts, so "a/b/face.jpg" and "a\b\face.jpg" both give "face.jpg". A
  // ".." part anywhere in the path, or a path that ends in a slash, gives an empty name, and
  // ShowPicture then downloads nothing. The result becomes part of a local file path, which is why
  // only the last part is kept.
  const QStringList parts = storedPath.trimmed().split(QRegularExpression(QStringLiteral("[\\\\/]")));
  for (const QString& part : parts)
    if (part == QLatin1String("..")) return QString();
  const QString name = parts.isEmpty() ? QString() : parts.last().trimmed();
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
  return name;
}

}  // namespace customerpicture

// Creates the controls first and places them afterwards, because the layout helpers further down
// fetch frames and buttons by number and need them to exist. No data is read here; combo rows and
// configurable captions come with Form_Load.
dlgUpdateCustomer::dlgUpdateCustomer() : Form(QStringLiteral("dlgUpdateCustomer")) {
  // Enter follows this form's own path through eventFilter and txtUpdate_KeyPress, where it may
  // open a picker or save instead of just moving on.
  EnterToNext = false;
  SetCaption(QStringLiteral("고객 등록"));
  setMinimumSize(1014, 708);
  auto* root = new QVBoxLayout(this);

  auto* title = new QHBoxLayout;
  PLTitle = new QLabel(QStringLiteral("고객 등록"), this);
  Label6 = new QLabel(QStringLiteral("고객 등록"), this);
  Label5 = new QLabel(QStringLiteral("(고객등급별 할인 및 가산율 적용이 가능합니다. 적립금.포인트 설정 -> 환경설정)"), this);
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  PLTitle->hide();  // the panel under the title label
  title->addWidget(Label6);
  title->addWidget(Label5, 1);
  root->addLayout(title);

  // Fields in their frames.
  for (const UpdateCustomerFieldDef& f : kUpdateCustomerFields) {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* lay = new QHBoxLayout(frame);
    lay->setContentsMargins(1, 1, 1, 1);
    auto* box = new QLineEdit(frame);
    box->setObjectName(QStringLiteral("txtUpdate_%1").arg(f.index));
    box->setFrame(false);
    lay->addWidget(box);
    txtUpdate.Set(f.index, box);
    PLtxtBack.Set(f.index, frame);
    if (f.readOnly) box->setReadOnly(true);
    const bool date = f.index == 16 || f.index == 17 || f.index == 29 || f.index == 30;
    // Grey does not mean locked here. Date and code fields are grey but can be typed in, since
    // they also have a calendar or a picker; the remaining editable fields get the focus tint
    // instead.
    if (f.readOnly || date ||
        std::find(std::begin(kCodeFields), std::end(kCodeFields), f.index) != std::end(kCodeFields))
      SetGrey(box);
    else
      InstallFocusTint(box, frame);
    const int i = f.index;
    // eventFilter recognises a numbered field by this property and passes its number on to
    // txtUpdate_KeyPress. A line edit without it is left to the base form.
    box->setProperty("FieldIndex", i);
    connect(box, &QLineEdit::textChanged, this, [this, i] { txtUpdate_Change(i); });
    box->installEventFilter(this);
    // A name typed over a picked code is no longer that code: its key goes,
    // and the picker searches for the typed name.
    if (std::find(std::begin(kCodeFields), std::end(kCodeFields), i) != std::end(kCodeFields))
      connect(box, &QLineEdit::textEdited, this, [box] { SetTagOf(box, QString()); });
  }
  {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* lay = new QHBoxLayout(frame);
    lay->setContentsMargins(1, 1, 1, 1);
    // The remark has several lines, so it cannot live in txtUpdate, which holds line edits. Code
    // that walks the fields by number has to treat 22 as a special case, as the Enter handling
    // does.
    txtUpdate22 = new QPlainTextEdit(frame);
    txtUpdate22->setObjectName(QStringLiteral("txtUpdate_22"));
    txtUpdate22->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->addWidget(txtUpdate22);
    PLtxtBack.Set(22, frame);
    connect(txtUpdate22, &QPlainTextEdit::textChanged, this, [this] {
      // LimitBytes may rewrite the text, which raises this same signal again; the counter makes
      // that inner call return at once. While a record is loaded gBusy is set and the remark is
      // shown as stored.
      if (gBusy != 0 || mChanging > 0) return;
      ++mChanging;
      LimitBytes(txtUpdate22, 250);
      --mChanging;
    });
    txtUpdate22->installEventFilter(this);
    InstallFocusTint(txtUpdate22, frame);
  }
  QFont boldField = txtUpdate(0)->font();
  boldField.setBold(true);
  for (int i : {0, 32, 33, 35, 36}) txtUpdate(i)->setFont(boldField);
  for (int i : {0, 23, 35, 36, 41, 42}) txtUpdate(i)->setAlignment(Qt::AlignCenter);
  for (int i : {24, 25, 26, 27, 28, 34}) txtUpdate(i)->setAlignment(Qt::AlignRight);
  auto color = [](QLineEdit* box, QColor c) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, c);
    box->setPalette(pal);
  };
  color(txtUpdate(25), Qt::blue);
  color(txtUpdate(26), Qt::red);
  color(txtUpdate(33), Qt::blue);
  color(txtUpdate(36), Qt::blue);
  txtUpdate(6)->setToolTip(QStringLiteral("고객등급별 할인율을 설정 하실수가 있습니다."));
  txtUpdate(32)->setToolTip(QStringLiteral("대여 가능 횟수"));
  txtUpdate(33)->setToolTip(QStringLiteral("현재까지 사용된 대여 횟수"));
  txtUpdate(35)->setToolTip(QStringLiteral("청 청구 횟수 또는 청구하실 횟수"));
  txtUpdate(36)->setToolTip(QStringLiteral("현재까지 납입된 횟수"));
  txtUpdate(41)->setToolTip(QStringLiteral("년도"));
  txtUpdate(42)->setToolTip(QStringLiteral("월"));

  auto makeCombo = [this] { return new QComboBox(this); };
  CbStatus = makeCombo();
  CbCustType = makeCombo();
  CbCorpType = makeCombo();
  CbTaxType = makeCombo();
  CbPayType = makeCombo();
  CbPayDt = makeCombo();
  CbAgent = makeCombo();
  BCustNm = makeCombo();
  BCustNm->setEditable(true);
  for (int i = 0; i < 3; ++i) {
    static const char* const captions[] = {" 문자메시지 수신동의", " 이메일 수신동의", " 포인트 자동적립"};
    ChkService.Set(i, new QCheckBox(QString::fromUtf8(captions[i]), this));
    // Ticked is the default for a new customer, and a stored Null is shown as ticked too when a
    // record is loaded.
    ChkService(i)->setChecked(true);
  }
  Check1 = new QCheckBox(QStringLiteral(" 주민번호"), this);
  Check1->setToolTip(QStringLiteral("기본정보에 있는 주민등록번호와 상동"));

  auto button = [this](const QString& caption) { return new QPushButton(caption, this); };
  BtnFunc.Set(0, button(QStringLiteral("저장(F2)")));
  BtnFunc.Set(1, button(QStringLiteral("닫기(E)")));
  // The index i is the position in kCodeFields, so the select and clear button of one number act
  // on the same field.
  for (int i = 0; i < 4; ++i) {
    BtnSelect.Set(i, button(QStringLiteral("…")));
    BtnCancel.Set(i, button(QStringLiteral("X")));
    BtnSelect(i)->setFixedWidth(24);
    BtnCancel(i)->setFixedWidth(24);
    connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
    connect(BtnCancel(i), &QPushButton::clicked, this, [this, i] { BtnCancel_Click(i); });
  }
  // Here the index is the position in kUpdateCustomerDateFields: 0 is the birthday, 1 the wedding
  // day, 2 the contract start and 3 the contract end.
  for (int i = 0; i < 4; ++i) {
    BtnDtSelect.Set(i, button(QStringLiteral("▼")));
    BtnDtCancel.Set(i, button(QStringLiteral("X")));
    BtnDtSelect(i)->setFixedWidth(24);
    BtnDtCancel(i)->setFixedWidth(24);
    connect(BtnDtSelect(i), &QPushButton::clicked, this, [this, i] { BtnDtSelect_Click(i); });
    connect(BtnDtCancel(i), &QPushButton::clicked, this, [this, i] { BtnDtCancel_Click(i); });
  }
  BtnSerchJuSo = button(QStringLiteral("우편번호 검색"));
  BtnCustomerSub = button(QStringLiteral("추가"));
  // Sub-persons belong to a stored customer, so the button stays off until Sp_GetCustomer has
  // found a record.
  BtnCustomerSub->setEnabled(false);
  connect(BtnCustomerSub, &QPushButton::clicked, this, [this] { BtnCustomerSub_Click(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex. A
  // record that is loaded therefore does not run these handlers, and Sp_GetCustomer has to set the
  // dependent captions itself.
  connect(CbCustType, &QComboBox::activated, this, [this] { CbCustType_Click(); });
  connect(CbPayType, &QComboBox::activated, this, [this] { CbPayType_Click(); });
  connect(BCustNm, &QComboBox::activated, this, [this] { BCustNm_Click(); });
  for (QComboBox* c : {CbStatus, CbCustType, CbCorpType, CbAgent, CbPayDt, CbTaxType, CbPayType, BCustNm})
    c->installEventFilter(this);
  // In an editable combo the inner line edit has the focus and receives the keys, so a filter on
  // the combo alone would miss Enter. eventFilter maps this line edit back to its combo.
  BCustNm->lineEdit()->installEventFilter(this);
  for (int i = 0; i < 2; ++i) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });

  auto label = [this](const QString& text) { return new QLabel(text, this); };
  LblTitle.Set(1, label(QStringLiteral("고객성명")));
  LblTitle.Set(2, label(QStringLiteral("주민등록번호")));
  // The tag tells which kind of number field 2 holds, "0" for a person and "1" for a business. The
  // mask, the length limit and the completeness test in txtUpdate_Change read the tag, not the
  // caption.
  SetTagOf(LblTitle(2), QStringLiteral("0"));
  LblTitle.Set(33, label(QStringLiteral("결제기관")));
  LblTitle.Set(35, label(QStringLiteral("계좌번호")));
  LblTitle.Set(40, label(QStringLiteral("유효년월")));
  LblTitle.Set(23, label(QStringLiteral("주민번호")));
  LblTitle.Set(25, label(QStringLiteral("휴대번호(보)")));
  LblBO.Set(0, label(QStringLiteral("보 증 인")));
  LblBO.Set(1, label(QStringLiteral("전화번호(보)")));
  for (int i : {0, 1})
    LblBO(i)->setToolTip(QStringLiteral("[환경설정]-[프로그램설정]-[맞춤형 설정]에서 명칭 변경이 가능합니다."));
  Label3.Set(0, label(QStringLiteral("2. 보 증 인")));
  Label3.Set(1, label(QStringLiteral("3. 비고사항")));
  LblRegDt.Set(0, label(QString()));
  LblRegDt.Set(1, label(QString()));
  PlRePoint = label(QString());
  PlRePoint->setFrameShape(QFrame::Box);

  // Left column: basic data, guarantor, remarks.
  auto* columns = new QHBoxLayout;
  auto* left = new QGridLayout;
  int row = 0;
  // The caption goes to column c and the field to c + 1, so a grid line holds two pairs at columns
  // 0 and 2. In the calls below the left pair uses row and the right pair row++, which means a
  // line must end with the incrementing call or the next pair lands on top of it.
  auto put = [&](QGridLayout* g, int r, int c, QWidget* label, QWidget* field, int span = 1) {
    if (label) g->addWidget(label, r, c);
    g->addWidget(field, r, c + 1, 1, span);
  };
  auto withButtons = [this](int field, int i) {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(PLtxtBack(field), 1);
    h->addWidget(BtnSelect(i));
    h->addWidget(BtnCancel(i));
    return w;
  };
  // The calendar and clear buttons sit inside the date field's frame.
  auto dateField = [this](int field, int i) {
    // The cast relies on the field loop above, which gives each frame a QHBoxLayout. A frame with
    // another kind of layout must not be passed here.
    auto* lay = static_cast<QHBoxLayout*>(PLtxtBack(field)->layout());
    lay->addWidget(BtnDtSelect(i));
    lay->addWidget(BtnDtCancel(i));
    return PLtxtBack(field);
  };
  left->addWidget(label(QStringLiteral("1. 기본정보")), row, 0, 1, 2);
  left->addWidget(label(QStringLiteral("(※) : 필수항목")), row++, 2, 1, 2);
  // The red required marks stand before their captions.
  auto required = [&](int i, QLabel* caption) {
    Label4.Set(i, label(QStringLiteral("※")));
    Label4(i)->setStyleSheet(QStringLiteral("color: #FF0000;"));
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(Label4(i));
    h->addWidget(caption, 1);
    return w;
  };
  put(left, row, 0, required(0, label(QStringLiteral("고객번호"))), PLtxtBack(0));
  put(left, row++, 2, label(QStringLiteral("고객상태")), CbStatus);
  put(left, row, 0, required(1, LblTitle(1)), PLtxtBack(1));
  put(left, row++, 2, label(QStringLiteral("고객구분")), CbCustType);
  put(left, row, 0, LblTitle(2), PLtxtBack(2));
  put(left, row++, 2, label(QStringLiteral("사업자구분")), CbCorpType);
  put(left, row, 0, label(QStringLiteral("사업자명")), PLtxtBack(3));
  put(left, row++, 2, label(QStringLiteral("대표자명")), PLtxtBack(4));
  put(left, row, 0, label(QStringLiteral("전화번호")), PLtxtBack(5));
  put(left, row++, 2, label(QStringLiteral("고객등급")), withButtons(6, 0));
  put(left, row, 0, label(QStringLiteral("휴대번호")), PLtxtBack(7));
  put(left, row++, 2, label(QStringLiteral("팩스번호")), PLtxtBack(8));
  {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(PLtxtBack(9));
    h->addWidget(BtnSerchJuSo);
    h->addWidget(PLtxtBack(10), 1);
    put(left, row++, 0, label(QStringLiteral("우편번호")), w, 3);
  }
  put(left, row++, 0, label(QStringLiteral("상세주소")), PLtxtBack(11), 3);
  put(left, row, 0, label(QStringLiteral("이 메 일")), PLtxtBack(12));
  put(left, row++, 2, label(QStringLiteral("영 업 소")), CbAgent);
  put(left, row, 0, label(QStringLiteral("업    태")), PLtxtBack(13));
  put(left, row++, 2, label(QStringLiteral("종    목")), PLtxtBack(14));
  put(left, row, 0, label(QStringLiteral("가입경로")), withButtons(15, 1));
  put(left, row++, 2, label(QStringLiteral("세금계산서")), CbTaxType);
  put(left, row, 0, label(QStringLiteral("생    일")), dateField(16, 0));
  put(left, row++, 2, label(QStringLiteral("결혼기념일")), dateField(17, 1));
  {
    auto* h = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) h->addWidget(ChkService(i));
    left->addLayout(h, row++, 0, 1, 4);
  }
  left->addWidget(Label3(0), row++, 0, 1, 4);
  {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(BCustNm, 1);
    h->addWidget(BtnCustomerSub);
    put(left, row, 0, LblBO(0), w);
  }
  put(left, row++, 2, LblTitle(23), PLtxtBack(19));
  put(left, row, 0, LblBO(1), PLtxtBack(20));
  put(left, row++, 2, LblTitle(25), PLtxtBack(21));
  left->addWidget(Label3(1), row++, 0, 1, 4);
  left->addWidget(PLtxtBack(22), row++, 0, 1, 4);
  // row already points past the remark, so row - 1 is the remark's line, and it takes the spare
  // height.
  left->setRowStretch(row - 1, 1);
  // The captions keep their own width; the fields share the rest, the first
  // column's the larger part, so the e-mail box shows an address of 40
  // characters.
  left->setColumnStretch(1, 3);
  left->setColumnStretch(3, 2);
  left->addWidget(LblRegDt(0), row++, 0, 1, 4);
  left->addWidget(LblRegDt(1), row++, 0, 1, 4);

  // Right column: payment data, coupon block, history area.
  auto* right = new QGridLayout;
  // The right column is a grid of its own, so its lines are counted from 0 again.
  row = 0;
  auto pair = [this](int a, const QString& between, int b) {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(PLtxtBack(a), 1);
    h->addWidget(new QLabel(between, w));
    h->addWidget(PLtxtBack(b), 1);
    return w;
  };
  right->addWidget(label(QStringLiteral("4. 결제/정산")), row++, 0, 1, 4);
  put(right, row, 0, label(QStringLiteral("렌탈현황")), pair(23, QStringLiteral("건"), 24));
  {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* paid = new QLabel(QStringLiteral("입금"), w);
    paid->setStyleSheet(QStringLiteral("color: blue"));
    auto* owed = new QLabel(QStringLiteral("미수"), w);
    owed->setStyleSheet(QStringLiteral("color: red"));
    h->addWidget(paid);
    h->addWidget(new QLabel(QStringLiteral("/"), w));
    h->addWidget(owed);
    right->addWidget(w, row, 2);
    right->addWidget(pair(25, QStringLiteral("/"), 26), row++, 3);
  }
  put(right, row, 0, label(QStringLiteral("적립/사용")), pair(27, QStringLiteral("/"), 28));
  put(right, row++, 2, label(QStringLiteral("잔여포인트")), PlRePoint);
  put(right, row, 0, label(QStringLiteral("계약시작일")), dateField(29, 2));
  put(right, row++, 2, label(QStringLiteral("계약종료일")), dateField(30, 3));
  put(right, row, 0, label(QStringLiteral("이용쿠폰")), withButtons(31, 2));
  {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(PLtxtBack(32), 1);
    h->addWidget(new QLabel(QStringLiteral("회중"), w));
    h->addWidget(PLtxtBack(33), 1);
    h->addWidget(new QLabel(QStringLiteral("회"), w));
    put(right, row++, 2, label(QStringLiteral("쿠폰현황")), w);
  }
  put(right, row, 0, label(QStringLiteral("월대여료")), PLtxtBack(34));
  {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(PLtxtBack(35), 1);
    h->addWidget(new QLabel(QStringLiteral("회중"), w));
    h->addWidget(PLtxtBack(36), 1);
    h->addWidget(new QLabel(QStringLiteral("회"), w));
    put(right, row++, 2, label(QStringLiteral("청구정보")), w);
  }
  put(right, row, 0, label(QStringLiteral("납부방식")), CbPayType);
  put(right, row++, 2, label(QStringLiteral("월결제일")), CbPayDt);
  put(right, row, 0, LblTitle(33), withButtons(37, 3));
  put(right, row++, 2, label(QStringLiteral("예금주명")), PLtxtBack(38));
  {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(label(QStringLiteral("주민번호")));
    h->addWidget(Check1);
    right->addWidget(w, row, 0);
    right->addWidget(PLtxtBack(39), row, 1);
  }
  put(right, row++, 2, LblTitle(35), PLtxtBack(40));
  put(right, row++, 0, LblTitle(40), pair(41, QStringLiteral("/"), 42));

  right->addWidget(label(QStringLiteral("5. 고객내역")), row++, 0, 1, 4);
  {
    auto* h = new QHBoxLayout;
    static const char* const tabs[] = {" 고객사진", " 대여내역", " 결제내역"};
    for (int i = 0; i < 3; ++i) {
      OptTab.Set(i, new QRadioButton(QString::fromUtf8(tabs[i]), this));
      h->addWidget(OptTab(i));
      connect(OptTab(i), &QRadioButton::clicked, this, [this, i] { OptTab_Click(i); });
    }
    h->addStretch();
    right->addLayout(h, row++, 0, 1, 4);
  }
  auto* area = new QWidget(this);
  auto* stack = new QStackedLayout(area);
  // StackAll keeps both pages visible on top of each other. Which one the user sees is decided by
  // OptTab_Click, which raises or hides PlTab over the grid, and not by the stack's current page.
  stack->setStackingMode(QStackedLayout::StackAll);
  fpSpread = new Spread(area);
  PlTab = new QWidget(area);
  {
    auto* v = new QVBoxLayout(PlTab);
    auto* h = new QHBoxLayout;
    auto* frame = new QFrame(PlTab);
    frame->setFrameShape(QFrame::Box);
    // The frame and the picture inside it carry different tags. The frame's tag is the stored
    // place that gets saved as Img_Path; the picture label's tag is a local file the user has
    // chosen but that may not have been sent yet.
    PlImgSource.Set(0, frame);
    auto* pic = new QLabel(frame);
    pic->setAlignment(Qt::AlignCenter);
    pic->setPixmap(Placeholder());
    PicImage.Set(0, pic);
    (new QVBoxLayout(frame))->addWidget(pic);
    h->addWidget(frame, 1);
    auto* buttons = new QVBoxLayout;
    // Picture buttons without captions: choose, remove, view.
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogOpenButton, QStyle::SP_TrashIcon,
                                               QStyle::SP_FileDialogContentsView};
    const QString tips[] = {QStringLiteral("사진 선택하기"), QStringLiteral("사진 삭제"), QStringLiteral("사진 원본보기")};
    for (int i = 0; i < 3; ++i) {
      BtnPic.Set(i, new QPushButton(PlTab));
      BtnPic(i)->setFixedSize(28, 28);
      BtnPic(i)->setIcon(BtnPic(i)->style()->standardIcon(pictures[i]));
      BtnPic(i)->setToolTip(tips[i]);
      buttons->addWidget(BtnPic(i));
      connect(BtnPic(i), &QPushButton::clicked, this, [this, i] { BtnPic_Click(i); });
    }
    buttons->addStretch();
    h->addLayout(buttons);
    v->addLayout(h, 1);
    v->addWidget(new QLabel(
        QStringLiteral("* 본 사진 서비스는 [환경설정]-[파일서버 설정]에 FTP 서버 정보를 기재 하신후 사용하여 주십시오."),
        PlTab));
    // PlTab lies over the grid in the same area; without a filled background the grid would show
    // through it.
    PlTab->setAutoFillBackground(true);
  }
  stack->addWidget(fpSpread);
  stack->addWidget(PlTab);
  stack->setCurrentWidget(PlTab);
  right->addWidget(area, row++, 0, 1, 4);
  right->setRowStretch(row - 1, 1);

  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  root->addLayout(columns, 1);
  // The calendar panel floats over the fields until a date button asks for it.
  PlMonthView = new QFrame(this);
  PlMonthView->setFrameShape(QFrame::Box);
  PlMonthView->setAutoFillBackground(true);
  {
    auto* v = new QVBoxLayout(PlMonthView);
    v->setContentsMargins(2, 2, 2, 2);
    // The member has the same name as the class and hides it inside the form, so the class must be
    // named with the leading colons.
    MonthView = new ::MonthView(PlMonthView);
    MonthView->show();
    v->addWidget(MonthView);
    auto* h = new QHBoxLayout;
    btnMonthView.Set(0, new QPushButton(QStringLiteral("오늘로"), PlMonthView));
    btnMonthView.Set(1, new QPushButton(QStringLiteral("취소"), PlMonthView));
    for (int i = 0; i < 2; ++i) {
      h->addWidget(btnMonthView(i));
      connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
    }
    v->addLayout(h);
  }
  connect(MonthView, &::MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // Enter in the calendar takes its date.
  connect(MonthView, &QCalendarWidget::activated, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // BtnDtSelect_Click places the panel under the field and shows it. It is in no layout, so it
  // moves freely and takes no room while hidden.
  PlMonthView->hide();

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(BtnFunc(0));
  bottom->addWidget(BtnFunc(1));
  root->addLayout(bottom);
}

void dlgUpdateCustomer::Form_Load() {
  // Setting texts raises change signals; while the guard is held txtUpdate_Change returns at once,
  // so defaults are neither masked nor checked.
  BusyGuard busy(this);
  const bool ok = Trap([this] {
    auto fill = [](QComboBox* combo, const QStringList& rows) {
      combo->clear();
      combo->addItems(rows);
      combo->setCurrentIndex(0);
    };
    fill(CbStatus, {QStringLiteral("정상"), QStringLiteral("탈퇴")});
    fill(CbCustType, {QStringLiteral("개인"), QStringLiteral("사업자")});
    fill(CbCorpType, {QStringLiteral("  --   사업자구분   --"), QStringLiteral("영세"), QStringLiteral("일반"),
                      QStringLiteral("법인"), QStringLiteral("해외"), QStringLiteral("기타")});
    fill(CbTaxType, {QStringLiteral("  --   세금계산서   --"), QStringLiteral("별도"), QStringLiteral("포함"),
                     QStringLiteral("면세"), QStringLiteral("영세")});
    fill(CbPayType, {QStringLiteral("  --    납부방식   --"), QStringLiteral("계좌이체"), QStringLiteral("신용카드"),
                     QStringLiteral("지로수금"), QStringLiteral("방문수금"), QStringLiteral("기타청구")});
    QStringList days{QStringLiteral("  --   결 제 일   --")};
    // The title is row 0, so the row number equals the day: the 15th is row 15, and Position sends
    // "15" for it.
    for (int d = 1; d <= 31; ++d) days << QString::number(d) + QStringLiteral("일");
    fill(CbPayDt, days);
    CbCorpType->setEnabled(false);
    OptTab(0)->setChecked(true);

    const QString word = GetGoodEtc3();
    // The section heading reuses the configurable caption without its "명": "보증인명" becomes "2.보증인".
    // The field caption below it keeps the whole word.
    Label3(0)->setText(QStringLiteral("2.") + QString(word).remove(QStringLiteral("명")));
    LblBO(0)->setText(word);
    LblBO(1)->setText(GetGoodEtc4());
    LblTitle(23)->setText(GetGoodEtc11());
    LblTitle(25)->setText(GetGoodEtc12());

    // The text in field 0 is only for display; SaveCustomer does not send that box. The user's own
    // agent is offered first when gAgentCd is set, and with 0 no agent is asked for.
    if (pboolAdd) {
      txtUpdate(0)->setText(QStringLiteral("자동생성"));
      DBOpenConnectionWithRetry();
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), kUpdateCustomerAgentTitle);
      DBCloseAll();
    }
    // A port of "0" is how the settings keep an unset port.
    const QString port = GetFtpPort().trimmed();
    // Host, port, user and password must all be given. If one is missing, choosing a picture is
    // refused and UploadPicture sends nothing, though ShowPicture still tries a download when
    // there is a host.
    mboolFtpUse = !GetFtpHost().trimmed().isEmpty() && !port.isEmpty() && port != QLatin1String("0") &&
                  !GetFtpUser().trimmed().isEmpty() && !GetFtpPass().trimmed().isEmpty();
  });
  if (!ok) SetMousePointer(vbDefault);
}

void dlgUpdateCustomer::Sp_GetCustomer(int nCustCd) {
  // Loads one customer and then shows the form, returning only when the modal form is done. A call
  // during another running action is ignored. If loading fails, Trap gives false and the form is
  // not shown.
  if (gBusy != 0) return;
  Load();  // the form's own defaults first, so they never undo the record
  BusyGuard busy(this);
  const bool ok = Trap([&] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("EXEC sGet_Customer ?"), {nCustCd}) && !gAdoRs->Eof()) {
      const adodb::Recordset& rs = *gAdoRs;
      auto text = [&](const char* column) { return rs.Text(QLatin1String(column)).trimmed(); };
      static const QPair<int, const char*> textFields[] = {
          {0, "CustNo"},    {1, "CustNm"},       {2, "JuminNo"},     {3, "CorpNm"},      {4, "RePreNm"},
          {5, "TelNo"},     {6, "CustLevelNm"},  {7, "HPhoneNo"},    {8, "FaxNo"},       {9, "ZipCode"},
          {10, "Address1"}, {11, "Address2"},    {12, "MailAddr"},   {13, "UpTae"},      {14, "JongMok"},
          {15, "JoinPathNm"}, {16, "BirthDt"},   {17, "MarryDt"},    {19, "BJuminNo"},   {20, "BTelNo"},
          {21, "BHPhoneNo"}, {29, "ConStartDt"}, {30, "ConEndDt"},   {31, "CouponNm"},   {37, "BankNm"},
          {38, "DepositNm"}, {39, "PayJuminNo"}, {40, "AccountNo"},  {41, "C_Card_Year"}, {42, "C_Card_Month"}};
      // These texts go in unmasked, because the busy guard silences txtUpdate_Change. A stored
      // number or date that breaks today's rules therefore appears as it is and is met by the
      // checks at saving.
      for (const auto& [index, column] : textFields) txtUpdate(index)->setText(text(column));
      static const QPair<int, const char*> amountFields[] = {
          {23, "RENT_CNT"}, {24, "RENT_AMT"}, {25, "T_PaidAmt"}, {26, "T_DelayAmt"}, {27, "TPoint"},   {28, "UsePoint"},
          {32, "TCpCnt"},   {33, "CurCpCnt"}, {34, "PayAmt"},    {35, "PayHarCnt"},  {36, "CurHarCnt"}};
      for (const auto& [index, column] : amountFields) txtUpdate(index)->setText(Amount(text(column)));
      txtUpdate22->setPlainText(text("Remark"));
      SetTagOf(txtUpdate(6), text("CustLevel"));
      // The stored number counts as accepted already, so saving a customer with an old, irregular
      // number does not ask about it unless it was changed.
      mAcceptedNumber = text("JuminNo");
      SetTagOf(txtUpdate(15), text("JoinPath"));
      SetTagOf(txtUpdate(31), text("Coupon"));
      SetTagOf(txtUpdate(37), text("BankCd"));
      // The key is CustCd, which the queries and the update use. CustNo in field 0 is the number
      // shown to the user and is not used to find the row.
      record.key = text("CustCd");
      PlRePoint->setText(Amount(text("RePoint")));
      BCustNm->setEditText(text("BCustNm"));
      // The agent code and the key are copied into locals so that nothing has to be read from the
      // recordset once the combo helpers at the end of the block run.
      const QString agent = text("AgentCd");
      mstrImgPath = text("Img_Path");
      SetTagOf(PlImgSource(0), mstrImgPath);
      auto select = [&](QComboBox* combo, const char* column) {
        bool isNumber = false;
        // The stored code is the row number, as Position wrote it. CorpType "3" selects row 3; an
        // empty text fails the conversion and a value such as 40 in the 32 rows of the pay day is
        // out of range, and both fall back to row 0.
        const int at = text(column).toInt(&isNumber);
        // A code that names no row leaves the first row.
        combo->setCurrentIndex(isNumber && at >= 0 && at < combo->count() ? at : 0);
      };
      select(CbStatus, "CustStatus");
      select(CbCustType, "CustType");
      select(CbCorpType, "CorpType");
      select(CbTaxType, "TaxType");
      select(CbPayDt, "PayDt");
      select(CbPayType, "PayType");
      // These settings repeat CbCustType_Click, since selecting the row by program does not run
      // that handler. A change to one place is needed in the other as well, or the mask would
      // follow the wrong kind of number.
      const bool firm = text("CustType") == QLatin1String("1");
      LblTitle(2)->setText(firm ? QStringLiteral("사업자번호") : QStringLiteral("주민등록번호"));
      SetTagOf(LblTitle(2), firm ? QStringLiteral("1") : QStringLiteral("0"));
      CbCorpType->setEnabled(firm);
      static const char* const flags[] = {"OK_SMS", "OK_Mail", "OK_Point"};
      for (int i = 0; i < 3; ++i)
        ChkService(i)->setChecked(rs.IsNull(QLatin1String(flags[i])) || text(flags[i]) == QLatin1String("1"));
      LblRegDt(0)->setText(QStringLiteral("등록일시 : ") + text("RegDt") + QStringLiteral(", 등록자 : ") +
                           text("AdminNm"));
      // Kept as loaded and sent back by SaveCustomer as @LoadedEditDt, so the update can tell
      // whether the row has changed since. It must not be refreshed while the form is open.
      mstrLoadedEditDt = text("EditDt");
      if (!rs.IsNull(QStringLiteral("EditDt")))
        LblRegDt(1)->setText(QStringLiteral("수정일시 : ") + text("EditDt") + QStringLiteral(", 수정자 : ") +
                             text("UpdateAdminNm"));
      const QString key = record.key;
      BtnCustomerSub->setEnabled(true);
      SetComboAgent(CbAgent, agent, kUpdateCustomerAgentTitle);
      SetComboCustomerSub(BCustNm, key.toInt(), BCustNm->currentText());
      ShowPicture(key);
    }
    DBCloseAll();
  });
  // The guard has to end before the form is shown. The modal loop runs inside this call, and with
  // gBusy still set the buttons and key handlers would do nothing for as long as the form is open.
  busy.Release();
  if (!ok) return;
  ShowModal();
}

// Fetches the stored picture into a folder named after the customer key, so equal file names of
// two customers do not overwrite each other. When there is no stored path or host, the download
// fails or the file is no readable image, the picture already in the frame stays.
void dlgUpdateCustomer::ShowPicture(const QString& key) {
  if (mstrImgPath.trimmed().isEmpty()) return;
  const QString name = customerpicture::SafeFileName(mstrImgPath);
  const QString folder = AppPath() + QStringLiteral("/Temp/") + key;
  QDir().mkpath(folder);
  if (name.isEmpty() || GetFtpHost().trimmed().isEmpty()) return;
  SetMousePointer(vbHourglass);
  const QString local = folder + u'/' + name;
  if (DownloadUrlFile(customerpicture::PictureAddress(GetFtpHost(), mstrImgPath), local)) {
    QPixmap picture(local);
    if (!picture.isNull()) PicImage(0)->setPixmap(picture.scaled(280, 230, Qt::KeepAspectRatio));
  }
  SetMousePointer(vbDefault);
}

bool dlgUpdateCustomer::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // F2 and Escape are reported as handled even while busy, so a key pressed during a running
  // action is swallowed and not passed on to another control.
  if (key == Qt::Key_F2) {
    if (gBusy == 0) BtnFunc_Click(0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (gBusy == 0) BtnFunc_Click(1);
    return true;
  }
  return false;
}

void dlgUpdateCustomer::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index != 0) {
    Unload();
    return;
  }
  SaveClick();
}

// The checks run from cheap to costly: rights, required name, number, dates and the rules of the
// customer level need no query of this form, and each one that fails ends the save before a
// connection is opened. Only then come the duplicate questions, the upload and the write.
void dlgUpdateCustomer::SaveClick() {
  const QString word = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
  if (pboolAdd ? !CheckRightInsert(kUpdateCustomerModule) : !CheckRightUpdate(kUpdateCustomerModule)) return;
  if (!CheckRequired(txtUpdate(1), LblTitle(1)->text().remove(u' '))) return;
  if (!NumberAccepted()) return;
  // The fields are checked again here because a partly typed date of fewer than ten characters
  // passes DateRule without a message.
  for (int i : {16, 17, 29, 30})
    if (!CheckDateText(txtUpdate(i))) return;
  const QString level = TagOf(txtUpdate(6)).trimmed();
  namespace dc = database::customers;
  // The level is compared by the code in the tag, not by its name in the box, so a renamed level
  // keeps its rule. The flat-rate level demands a monthly fee, and the coupon level below demands
  // a picked coupon, again by its tag.
  if (level == QString::number(dc::kFlatRateLevel) && !dc::FlatRateFeeGiven(txtUpdate(34)->text())) {
    MsgBox(QStringLiteral("필수항목 : 월정액제 고객은 월대여료를 입력하여 주십시오.!"), vbOKOnly + vbCritical,
           QStringLiteral("월정액제"));
    txtUpdate(34)->setFocus();
    return;
  }
  if (level == QString::number(dc::kCouponLevel) && !dc::CouponGiven(TagOf(txtUpdate(31)))) {
    MsgBox(QStringLiteral("필수항목 : 쿠폰제 고객은 이용쿠폰을 입력하여 주십시오.!"), vbOKOnly + vbCritical,
           QStringLiteral("쿠폰제 고객"));
    txtUpdate(31)->setFocus();
    return;
  }
  Trap([&] {
    DBOpenConnectionWithRetry();
    bool stop = false;
    // After a refusal or a failed query the connection is closed already, so the block can leave
    // without closing it.
    if (!CheckDuplicates(stop) || stop) return;
    // The upload must come before the write, because SaveCustomer reads Img_Path from the frame's
    // tag. The old tag is kept so that a failed write can put it back.
    const QString frameBefore = TagOf(PlImgSource(0));
    const QString uploaded = UploadPicture();
    if (SaveCustomer()) {
      DBCloseAll();
      MsgBox(QStringLiteral("정상처리 : 정상적으로 고객정보를 ") + word + QStringLiteral(" 하였습니다."),
             vbOKOnly + vbInformation, QStringLiteral("고객 ") + word + QStringLiteral("완료"));
      // The picture the customer had before leaves the store once the change is in.
      storedfiles::AfterCommit(mstrImgPath, TagOf(PlImgSource(0)));
      // The opener is told before Unload, while the key can still be read from this form, and pFrm
      // is cleared last because Tell needs it.
      link_.Tell(pFrm, [this] { emit saved(record.key.trimmed()); });
      Unload();
      pFrm.clear();
    } else {
      DBCloseAll();
      // The picture sent for this save leaves at once; the next save sends it again.
      if (!uploaded.isEmpty()) {
        storedfiles::AfterFailedWrite(uploaded, mstrImgPath);
        // Without this the tag would still name the file just given up, and a later save without a
        // new upload would store that place.
        SetTagOf(PlImgSource(0), frameBefore);
        mstrUploadedFrom.clear();
      }
      MsgBox(QStringLiteral("저장실패 : 고객정보를 ") + word +
                 QStringLiteral("에 실패 하였습니다. 해당 정보를 다시 확인하여 주십시오."),
             vbOKOnly + vbInformation, QStringLiteral("고객 ") + word + QStringLiteral("실패"));
    }
  });
}

// Asks about a number that fails the check and remembers a yes in mAcceptedNumber, so the same
// number is asked about once and not again at saving. Typing and SaveClick both come through here.
// On no, the box gets the focus with its text selected, ready to be typed over.
bool dlgUpdateCustomer::NumberAccepted() {
  QLineEdit* box = txtUpdate(2);
  const QString number = box->text().trimmed();
  QString question, title;
  if (number == mAcceptedNumber || RegistrationNumberValid(number, &question, &title)) return true;
  if (MsgBox(question, vbYesNo + vbExclamation, title) == vbYes) {
    mAcceptedNumber = number;
    return true;
  }
  box->setFocus();
  SelectAllText(box);
  return false;
}

// The duplicate questions. False when a check query failed: its error has
// been shown and the connection is closed, so the save stops. `stop` is set
// when the user declined.
bool dlgUpdateCustomer::CheckDuplicates(bool& stop) {
  const QString name = txtUpdate(1)->text().trimmed();
  const QString key = record.key.trimmed();
  const QString number = txtUpdate(2)->text().trimmed();
  // Yes lets the save go on and leaves the connection open for the next query or the write. No
  // closes it and sets stop, so a caller must test stop before it uses the connection again.
  auto ask = [&](const QString& what) {
    if (MsgBox(QStringLiteral("이미 등록된 동일한 ") + what + QStringLiteral(" 있습니다. 그래도 등록을 계속하시겠습니까?"),
               vbYesNo + vbInformation, QStringLiteral("중복고객 확인!!!")) == vbNo) {
      DBCloseAll();
      stop = true;
    }
  };
  if (pboolAdd) {
    if (!DBOpenRecordset(QStringLiteral("SELECT CustCd FROM Customer WHERE CustNm = ?"), {name})) return false;
    if (gAdoRs->RecordCount() > 0) ask(QStringLiteral("고객성명이"));
    return true;
  }
  // The condition on CustCd leaves out the record being edited; otherwise each customer would be
  // reported as a duplicate of itself.
  if (!DBOpenRecordset(QStringLiteral("SELECT CustCd FROM Customer WHERE CustNm = ? AND CustCd <> ?"),
                       {name, key.toLongLong()}))
    return false;
  if (gAdoRs->RecordCount() > 0) ask(QStringLiteral("고객성명이"));
  // A no to the name question has closed the connection, so the second query must not run. An
  // empty number is not compared, since customers without a number would not be duplicates of each
  // other.
  if (stop || number.isEmpty()) return true;
  if (!DBOpenRecordset(QStringLiteral("SELECT CustCd FROM Customer WHERE JuminNo = ? AND CustCd <> ?"),
                       {number, key.toLongLong()}))
    return false;
  if (gAdoRs->RecordCount() > 0) ask(QStringLiteral("주민/사업자번호가"));
  return true;
}

// A newly chosen picture goes to the file store, which keeps every upload
// under a name of its own. Gives the stored name, or empty when nothing was sent.
QString dlgUpdateCustomer::UploadPicture() {
  // Returns an empty name in four cases: no file server is set up, no file was chosen, the choice
  // equals the stored path, or this file was already sent from this form. SaveClick takes the
  // empty result as a sign that there is nothing to withdraw after a failed write.
  const QString chosen = TagOf(PicImage(0)).trimmed();
  if (!mboolFtpUse || chosen.isEmpty()) return QString();
  if (!mstrImgPath.trimmed().isEmpty() && mstrImgPath == chosen) return QString();
  if (chosen == mstrUploadedFrom) return QString();
  QFileInfo info(chosen);
  // The file may have been moved or deleted between choosing and saving. The throw leaves
  // SaveClick's Trap block before SaveCustomer is reached, so the customer is not written without
  // the picture the user expects.
  if (!info.exists()) throw adodb::DbError(53, QStringLiteral("File not found: ") + info.fileName());
  const QString stored = pictureupload::SendPicture(QStringLiteral("dlgUpdateCustomer"), chosen, chosen, PlImgSource(0));
  if (!stored.isEmpty()) mstrUploadedFrom = chosen;
  return stored;
}

bool dlgUpdateCustomer::SaveCustomer() {
  // Trap turns an error thrown while building or running the command into false, which SaveClick
  // answers by withdrawing the uploaded picture. Insert and update share the parameters in the
  // middle; the update adds the key in front and the staff and edit-time check at the end.
  return Trap([this] {
    using namespace adodb;
    Command& cmd = DBNewProcedure(pboolAdd ? QStringLiteral("sI_Customer") : QStringLiteral("sU_Customer"));
    auto add = [&](const char* name, int type, int size, const QVariant& value) {
      cmd.Append(cmd.CreateParameter(QLatin1String(name), type, adParamInput, size, value));
    };
    const QString tag0 = record.key.trimmed();
    if (!pboolAdd) add("@CustCd", adInteger, 0, tag0.isEmpty() ? QVariant() : QVariant(tag0.toLongLong()));
    auto text = [this](int i) { return TextOrNull(txtUpdate(i)->text()); };
    auto number = [this](int i) { return AmountOrNull(txtUpdate(i)->text()); };
    // For the level, the join path, the coupon and the bank, the code in the tag is saved and the
    // visible name is ignored. A name that was typed but not picked has an empty tag, so no code
    // is stored for it.
    auto tag = [this](int i) { return TextOrNull(TagOf(txtUpdate(i))); };
    auto flag = [this](int i) { return ChkService(i)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    // Row 0 is the title, and no selection gives -1, so both become Null. Unlike the combos read
    // by Position, this one takes the code from the row's data, because agent codes do not follow
    // the row order.
    const int agentRow = CbAgent->currentIndex();
    const QVariant agent = agentRow <= 0 ? QVariant() : CbAgent->currentData();
    add("@CustStatus", adChar, 1, Position(CbStatus, false));
    add("@CustType", adChar, 1, Position(CbCustType, false));
    add("@CorpType", adChar, 1, Position(CbCorpType, true));
    add("@CustNm", adVarChar, 50, text(1));
    add("@JuminNo", adChar, 14, text(2));
    add("@CorpNm", adVarChar, 50, text(3));
    add("@RePreNm", adVarChar, 50, text(4));
    add("@TelNo", adChar, 15, text(5));
    add("@HPhoneNo", adChar, 15, text(7));
    add("@FaxNo", adChar, 15, text(8));
    add("@CustLevel", adInteger, 0, tag(6));
    add("@Zipcode", adChar, 7, text(9));
    add("@Address1", adVarChar, 80, text(10));
    add("@Address2", adVarChar, 80, text(11));
    add("@MailAddr", adVarChar, 80, text(12));
    add("@UpTae", adVarChar, 50, text(13));
    add("@JongMok", adVarChar, 50, text(14));
    add("@JoinPath", adInteger, 0, tag(15));
    add("@AgentCd", adInteger, 0, agent);
    add("@BirthDt", adChar, 10, text(16));
    add("@MarryDt", adChar, 10, text(17));
    add("@BCustNm", adVarChar, 50, TextOrNull(BCustNm->currentText()));
    add("@BJuminNo", adVarChar, 50, text(19));
    add("@BTelNo", adVarChar, 50, text(20));
    add("@BHPhoneNo", adVarChar, 50, text(21));
    add("@PayDt", adInteger, 0, Position(CbPayDt, true));
    add("@TaxType", adChar, 1, Position(CbTaxType, true));
    add("@TPoint", adInteger, 0, number(27));
    add("@OK_SMS", adChar, 1, flag(0));
    add("@OK_Mail", adChar, 1, flag(1));
    add("@OK_Point", adChar, 1, flag(2));
    add("@ConStartDt", adChar, 10, text(29));
    add("@ConEndDt", adChar, 10, text(30));
    add("@Coupon", adInteger, 0, tag(31));
    add("@TCpCnt", adInteger, 0, number(32));
    add("@CurCpCnt", adInteger, 0, number(33));
    add("@PayAmt", adInteger, 0, number(34));
    add("@PayHarCnt", adInteger, 0, number(35));
    add("@CurHarCnt", adInteger, 0, number(36));
    add("@PayType", adChar, 1, Position(CbPayType, true));
    add("@BankCd", adInteger, 0, tag(37));
    add("@DepositNm", adVarChar, 20, text(38));
    add("@PayJuminNo", adVarChar, 20, text(39));
    add("@AccountNo", adVarChar, 20, text(40));
    add("@C_Card_Year", adChar, 4, text(41));
    add("@C_Card_Month", adChar, 2, text(42));
    add("@LoginID", adVarChar, 20, QVariant());
    add("@LoginPwd", adVarChar, 20, QVariant());
    add("@Img_Path", adVarChar, 255, TextOrNull(TagOf(PlImgSource(0))));
    add("@Remark", adVarChar, 255, TextOrNull(txtUpdate22->toPlainText()));
    // A staff code of 0 means nobody is known, and it goes as Null so that no row points to a
    // staff member 0.
    const QVariant staff = gAdminCd == 0 ? QVariant() : QVariant(gAdminCd);
    if (pboolAdd) {
      add("@AdminCd", adInteger, 0, staff);
    } else {
      add("@UpdateAdminCd", adInteger, 0, staff);
      // The row must be as it was loaded: counters that orders and payments
      // moved meanwhile are not overwritten with the old figures.
      add("@CheckEditDt", adChar, 1, QStringLiteral("1"));
      add("@LoadedEditDt", adVarChar, 19, mstrLoadedEditDt);
    }
    cmd.Execute();
  });
}

void dlgUpdateCustomer::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &dlgUpdateCustomer::saved, pFrm, opener, name, std::move(onSaved));
}

void dlgUpdateCustomer::BtnCancel_Click(int index) {
  if (gBusy != 0) return;
  const int field = kCodeFields[index];
  txtUpdate(field)->clear();
  // clear() raises textChanged but not textEdited, so the handler that drops the key does not run.
  // Without this line the old code would still be saved behind an empty box.
  SetTagOf(txtUpdate(field), QString());
}

// Opens the picker that belongs to the button. The pick does not come back as a return value: the
// picker writes it into the field registered under nFrmNm, and the focus then moves on, whether or
// not something was picked.
void dlgUpdateCustomer::BtnSelect_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    const int field = kCodeFields[index];
    QLineEdit* box = txtUpdate(field);
    // An empty tag means the text was typed by hand, so it is handed over as the search word. With
    // a picked code the picker starts at that code instead.
    const bool unpicked = TagOf(box).trimmed().isEmpty();
    if (index == 2) {
      auto& picker = forms::Get<dlgBasicCoupon>();
      picker.nFrmNm = QStringLiteral("dlgUpdateCustomer_31");
      picker.StartKey = TagOf(box).trimmed();
      if (unpicked) picker.TxtSerch->setText(box->text());
      picker.ShowModal();
      txtUpdate(34)->setFocus();
      return;
    }
    QString group = QStringLiteral("15");
    QWidget* next = txtUpdate(7);
    if (index == 1) {
      group = QStringLiteral("18");
      next = CbAgent;
    } else if (index == 3) {
      // Field 37 takes either a bank or a card company. Row 2 of the pay type is the credit card
      // and calls up a different code group from the other pay types.
      group = CbPayType->currentIndex() == 2 ? QStringLiteral("63") : QStringLiteral("62");
      next = txtUpdate(38);
    }
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(group);
    // The number is padded to two digits, so field 6 gives "dlgUpdateCustomer_06", the name
    // registered at the top; 15 and 37 are two digits already.
    picker.nFrmNm = QStringLiteral("dlgUpdateCustomer_%1").arg(field, 2, 10, QLatin1Char('0'));
    picker.StartKey = TagOf(box).trimmed();
    if (unpicked) picker.TxtSerch->setText(box->text());
    picker.ShowModal();
    next->setFocus();
  });
}

void dlgUpdateCustomer::BtnSerchJuSo_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    auto& search = forms::Get<dlgAddressSerch>();
    // This tag selects the target registered as "Customer", which receives the postcode and
    // address in fields 9, 10 and 11. The focus then goes behind the text of field 11, so the rest
    // of the address can be typed on.
    SetTagOf(search.lblAddrType, QStringLiteral("Customer"));
    search.ShowModal();
    txtUpdate(11)->setFocus();
    txtUpdate(11)->end(false);
  });
}

// Tab 0 brings the picture page to the front. The other two hide it and share one grid, which is
// laid out afresh at each click because rentals and payments have different columns. A new
// customer gets the headings only, as there is no key to query with.
void dlgUpdateCustomer::OptTab_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    OptTab(index)->setChecked(true);
    if (index == 0) {
      PlTab->show();
      PlTab->raise();
      return;
    }
    PlTab->hide();
    SetHistoryLayout();
    if (!pboolAdd) LoadHistory();
  });
}

void dlgUpdateCustomer::SetHistoryLayout() {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 14);
  struct Column {
    const char* title;
    double width;
    int align;  // -1 left, 2 centred, 9 number
    quint32 back;
  };
  static const Column rent[] = {{"", 0, -1, 0},          {"상태", 8, 2, 0xFFFFD6},     {"대여기간", 17, 2, 0xF1F3FA},
                                {"상품명", 14, -1, 0},   {"총정산금액", 9, 9, 0},      {"미수금액", 8, 9, 0}};
  // The entries follow the column order of the two history queries, since LoadHistory fills the
  // grid by position and not by name. A column added to a query needs its entry at the same place
  // here and a new count in n.
  static const Column pay[] = {{"", 0, -1, 0},         {"정산월", 8, 2, 0},     {"구분", 6, 2, 0},
                               {"타입", 9, 2, 0xFFFFD6}, {"수납일시", 10, 2, 0}, {"결제방식", 9, 2, 0},
                               {"수납금액", 8, 9, 0xF1F3FA}, {"메모사항", 19, -1, 0}};
  const bool rental = OptTab(1)->isChecked();
  const Column* cols = rental ? rent : pay;
  const int n = rental ? 6 : 8;
  s->SetMaxCols(n);
  s->SetColWidth(0, 3);
  // Grid columns count from 1 and the arrays from 0, so column c is described by cols[c - 1]. Grid
  // row 0 holds the headings.
  for (int c = 1; c <= n; ++c) {
    const Column& col = cols[c - 1];
    s->SetText(c, 0, QString::fromUtf8(col.title));
    if (col.width > 0) s->SetColWidth(c, col.width);
    if (col.align == 2) SetColAlign(s, c, 2);
    if (col.align == 9) SetColNumber(s, c);
    if (col.back) {
      // Windows colour values are blue-green-red.
      const quint32 rgb = col.back;
      SetCellColor(s, c, -1, Spread::Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), Spread::Rgb(0, 0, 0));
    }
  }
  // Removes the rows of the history shown before; LoadHistory sets the count again from its
  // result. Column 1 is still filled but hidden, which is why both arrays start with an empty
  // title.
  s->SetMaxRows(0);
  HideCol(s, 1);
}

void dlgUpdateCustomer::LoadHistory() {
  BusyGuard busy(this);
  Trap([this] {
    DBOpenConnectionWithRetry();
    const QString sql = OptTab(1)->isChecked() ? QStringLiteral("EXEC sR_CustomerRentHistory ?")
                                               : QStringLiteral("EXEC sR_CustomerPayHistory ?");
    if (DBOpenRecordset(sql, {record.key.trimmed().toLongLong()})) {
      const adodb::ResultData& data = gAdoRs->Data();
      // Row 0 is the heading line, so data row r goes to grid row r + 1 and data column c to c +
      // 1. Result columns beyond the grid's width are left out, and Null shows as an empty cell.
      fpSpread->SetMaxRows(int(data.rows.size()));
      for (int r = 0; r < data.rows.size(); ++r)
        for (int c = 0; c < data.columns.size() && c < fpSpread->MaxCols(); ++c) {
          const QVariant v = data.rows[r].value(c);
          fpSpread->SetText(c + 1, r + 1, v.isNull() ? QString() : v.toString());
        }
    }
    DBCloseAll();
  });
}

// --- typing aids ------------------------------------------------------------

namespace {

// Gives 0 both for a field without a limit and for a number that is not in the table; the caller
// then cuts nothing.
int ByteLimitOf(int index) {
  for (const UpdateCustomerFieldDef& f : kUpdateCustomerFields)
    if (f.index == index) return f.bytes;
  return 0;
}

bool IsDateField(int index) { return index == 16 || index == 17 || index == 29 || index == 30; }

// The reverse of kUpdateCustomerDateFields: field 29 gives 2, and entry 2 of that list is 29. The
// two must be changed together. Other fields give -1, for which FocusAfterDate does nothing.
int DateRowOf(int index) {
  switch (index) {
    case 16: return 0;
    case 17: return 1;
    case 29: return 2;
    case 30: return 3;
    default: return -1;
  }
}

constexpr int kUpdateCustomerDateFields[] = {16, 17, 29, 30};

// Fields that take only "-", ".", "/", the digits and a few control keys.
bool IsNumberField(int index) {
  return index == 2 || index == 5 || index == 7 || index == 8 || index == 9 || index == 16 || index == 17 ||
         (index >= 23 && index <= 28) || (index >= 33 && index <= 36);
}

bool NumberKeyAccepted(int code) {
  // The codes 45 to 57 are the ASCII run "-", ".", "/" and the ten digits. A typed comma is 44 and
  // is refused; the separators in amounts come from FormatThousands. The code 22 is what
  // txtUpdate_KeyPress sets for a paste.
  return (code >= 45 && code <= 57) || code == kKeyEnter || code == kKeyBack || code == kKeyTab || code == 22 ||
         code == 17 || code == 86;
}

// Focus to the control, with its text selected.
void GoTo(QWidget* w) {
  int key = kKeyEnter;
  EnterToNext(key, w);
  if (auto* box = qobject_cast<QLineEdit*>(w)) SelectAllText(box);
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) SelectAllText(memo);
}

}  // namespace

void dlgUpdateCustomer::txtUpdate_Change(int index) {
  // The editor's own writes while busy pass untouched; the handler's own
  // rewrites (mask, limit, emptying a bad date) do not run it again.
  if (gBusy != 0 || mChanging > 0) return;
  QLineEdit* box = txtUpdate(index);
  if (!box) return;
  // Raised before the rules run and lowered after Trap, not inside it, so an error in a mask still
  // brings the counter back. If it stayed raised, no field would be checked any more.
  ++mChanging;
  Trap([&] {
    switch (index) {
      case 2:
        // The limits leave room for the dashes: 13 digits and one dash make 14 for a person, 10
        // digits and two dashes make 12 for a business.
        if (TagOf(LblTitle(2)) == QLatin1String("0")) {
          MaskInput(box, QStringLiteral("2"));
          LimitBytes(box, 14);
        } else {
          MaskInput(box, QStringLiteral("3"));
          LimitBytes(box, 12);
        }
        // Asked when the typed number is whole: 13 digits of a person's, 10
        // of a business's. A text the program puts there is not asked about.
        if (box->isModified() &&
            QString(box->text()).remove(u'-').trimmed().size() == (TagOf(LblTitle(2)) == QLatin1String("0") ? 13 : 10))
          NumberAccepted();
        break;
      case 5:
      case 7:
      case 8:
        MaskPhoneNo(box);
        LimitBytes(box, 15);
        break;
      case 27:
      case 34:
        FormatThousands(box);
        LimitBytes(box, 15);
        break;
      default:
        // The remaining fields take their limit from the table, and the four dates then pass
        // through DateRule as well.
        if (const int bytes = ByteLimitOf(index); bytes > 0) LimitBytes(box, bytes);
        if (IsDateField(index)) DateRule(index);
        break;
    }
  });
  --mChanging;
}

// A date field: eight digits become "YYYY-MM-DD"; a whole date moves on, a
// ten-character text that is no date is refused and emptied.
void dlgUpdateCustomer::DateRule(int index) {
  QLineEdit* box = txtUpdate(index);
  // "20240115" has eight characters, is masked to "2024-01-15" and, being ten long and a real day,
  // moves the focus on. "2024-02-30" is ten long but no day, so it is refused. Anything shorter or
  // longer is left alone, since the user may still be typing. The mask and the clearing rely on
  // the caller having raised mChanging.
  if (box->text().trimmed().size() > 7) MaskDateInput(box);
  const QString text = box->text().trimmed();
  if (text.size() != 10) return;
  if (QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()) {
    FocusAfterDate(DateRowOf(index));
    return;
  }
  MsgBox(QStringLiteral("올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)"), vbOKOnly + vbCritical,
         QStringLiteral("잘못된 날짜형식"));
  box->clear();
  box->setFocus();
}

void dlgUpdateCustomer::FocusAfterDate(int row) {
  // Typing a date and picking one in the calendar share these targets: birthday to wedding day,
  // wedding day to guarantor, contract start to contract end, contract end to monthly fee.
  switch (row) {
    case 0: GoTo(txtUpdate(17)); break;
    case 1: GoTo(BCustNm); break;
    case 2: GoTo(txtUpdate(30)); break;
    case 3: GoTo(txtUpdate(34)); break;
    default: break;
  }
}

// A result of true means the key is used up and the box does not see it; false lets the box handle
// it as usual. Ordinary characters in text fields take the second way.
bool dlgUpdateCustomer::txtUpdate_KeyPress(int index, QKeyEvent* event) {
  QLineEdit* box = txtUpdate(index);
  const bool paste = event->matches(QKeySequence::Paste);
  const int code = paste ? 22 : KeyAsciiOf(event);
  if (paste && (index == 5 || index == 7)) {
    // The phone fields take the clipboard's first 15 characters in place of
    // their text; the mask and the limit then apply.
    const QString clip = QGuiApplication::clipboard()->text();
    box->setText(clip.left(15));
    return true;
  }
  // A code of 0 passes, so that keys without a character still reach the box. Keys outside the
  // accepted set are swallowed silently. A paste passes as 22, and txtUpdate_Change then puts the
  // pasted text through the mask and the limit.
  if (IsNumberField(index) && code != 0 && !NumberKeyAccepted(code)) return true;
  if (code != kKeyEnter) return false;
  TrapSilently([&] {
    // Enter does what the field needs next: a code field opens its picker, the postcode the
    // address search and a date the calendar, while the default goes to the next number. Fields 2,
    // 28 and 36 jump to a combo, as combos have no number of their own.
    switch (index) {
      case 1: GoTo(CbCustType); break;
      case 2:
        if (CbCorpType->isEnabled()) GoTo(CbCorpType);
        else GoTo(txtUpdate(3));
        break;
      case 6: BtnSelect_Click(0); break;
      case 9: BtnSerchJuSo_Click(); break;
      case 15: BtnSelect_Click(1); break;
      case 16:
      case 17:
      case 29:
      case 30: BtnDtSelect_Click(DateRowOf(index)); break;
      case 28: GoTo(CbPayDt); break;
      case 31: BtnSelect_Click(2); break;
      case 36: GoTo(CbPayType); break;
      case 37: BtnSelect_Click(3); break;
      case 40:
        // The expiry fields are enabled for card payments only, as CbPayType_Click sets them. For
        // other pay types the account number is the last field, so Enter there saves; with a card,
        // Enter in field 42 does.
        if (PLtxtBack(41)->isEnabled()) GoTo(txtUpdate(41));
        else BtnFunc_Click(0);
        break;
      case 42: BtnFunc_Click(0); break;
      default:
        // Field 21 is followed by the remark, which is not in txtUpdate, so the jump to 22 needs
        // its own line.
        if (index + 1 == 22) GoTo(txtUpdate22);
        else if (QLineEdit* next = txtUpdate(index + 1)) GoTo(next);
        break;
    }
  });
  return true;
}

bool dlgUpdateCustomer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    // Keys typed into the guarantor box arrive from its inner line edit; treating them as the
    // combo's lets the branch below find the next field.
    QObject* target = watched == BCustNm->lineEdit() ? BCustNm : watched;
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
      // While the list is open, Enter belongs to it and takes the highlighted row, so the focus
      // must not move yet. Other keys also go on to the combo unchanged.
      if (!enter || (combo->view() && combo->view()->isVisible())) return false;
      QWidget* next = nullptr;
      if (combo == CbStatus) next = txtUpdate(1);
      else if (combo == CbCustType) next = txtUpdate(2);
      else if (combo == CbCorpType) next = txtUpdate(3);
      else if (combo == CbAgent) next = txtUpdate(16);
      else if (combo == BCustNm) next = txtUpdate(19);
      else if (combo == CbPayDt) next = CbTaxType;
      else if (combo == CbTaxType) next = txtUpdate(29);
      else if (combo == CbPayType) next = txtUpdate(37);
      if (!next) return false;
      GoTo(next);
      return true;
    }
    if (watched == txtUpdate22) {
      if (!enter) return false;
      int key = kKeyEnter;
      EnterNewLine(key, txtUpdate22);
      return true;
    }
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->property("FieldIndex").isValid())
      return txtUpdate_KeyPress(box->property("FieldIndex").toInt(), ke);
  }
  return Form::eventFilter(watched, event);
}

// --- combos and the payer's number -------------------------------------------

void dlgUpdateCustomer::CbCustType_Click() {
  if (gBusy != 0) return;
  // Row 1 is the business customer. Only the caption, the kind of number and the business type's
  // state change here; the text already in field 2 is masked by the new rule when it is next
  // edited.
  const bool firm = CbCustType->currentIndex() == 1;
  LblTitle(2)->setText(firm ? QStringLiteral("사업자번호") : QStringLiteral("주민등록번호"));
  SetTagOf(LblTitle(2), firm ? QStringLiteral("1") : QStringLiteral("0"));
  CbCorpType->setEnabled(firm);
}

void dlgUpdateCustomer::CbPayType_Click() {
  if (gBusy != 0) return;
  QString institution, number;
  bool card = false;
  switch (CbPayType->currentIndex()) {
    case 0:
    case 1:
      institution = QStringLiteral("결제은행");
      number = QStringLiteral("계좌번호");
      break;
    case 2:
      institution = QStringLiteral("신용카드");
      number = QStringLiteral("카드번호");
      card = true;
      break;
    case 3:
      institution = QStringLiteral("결제은행");
      number = QStringLiteral("지로번호");
      break;
    default: return;  // visit and other billing keep what is shown
  }
  LblTitle(33)->setText(institution);
  LblTitle(35)->setText(number);
  // The expiry caption and both expiry boxes are switched together. The Enter handling of field 40
  // looks at the frame's state to decide between moving on and saving, so the frame has to be
  // disabled and not just the box.
  for (QWidget* w : {static_cast<QWidget*>(LblTitle(40)), static_cast<QWidget*>(PLtxtBack(41)),
                     static_cast<QWidget*>(PLtxtBack(42))})
    w->setEnabled(card);
}

void dlgUpdateCustomer::Check1_Click() {
  if (gBusy != 0) return;
  // The number is copied at the moment of the click. Later edits of field 2 do not reach field 39
  // until the box is ticked anew.
  if (Check1->isChecked()) txtUpdate(39)->setText(txtUpdate(2)->text());
  else txtUpdate(39)->clear();
}

// The guarantor from a sub-person of the same name; of several, the one
// entered first.
void dlgUpdateCustomer::BCustNm_Click() {
  if (gBusy != 0) return;
  const QString key = record.key.trimmed();
  const QString name = BCustNm->currentText().trimmed();
  // Without a key the customer is not stored yet and can have no sub-persons to look up. If no
  // sub-person has the chosen name, the guarantor fields keep what they show.
  if (key.isEmpty() || name.isEmpty()) return;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("SELECT SubNm, SubJuminNo, SubTelNo1, SubTelNo2 FROM CustomerSub "
                                       "WHERE CustCd = ? AND SubNm = ? ORDER BY CustSub"),
                        {key.toLongLong(), name}) &&
        !gAdoRs->Eof()) {
      const adodb::Recordset& rs = *gAdoRs;
      // The four values are copied out before DBCloseAll, as the recordset is not to be read once
      // the connection is closed.
      const QString subNm = rs.Text(QStringLiteral("SubNm")).trimmed();
      const QString jumin = rs.Text(QStringLiteral("SubJuminNo")).trimmed();
      const QString tel1 = rs.Text(QStringLiteral("SubTelNo1")).trimmed();
      const QString tel2 = rs.Text(QStringLiteral("SubTelNo2")).trimmed();
      DBCloseAll();
      BCustNm->setEditText(subNm);
      txtUpdate(19)->setText(jumin);
      txtUpdate(20)->setText(tel1);
      txtUpdate(21)->setText(tel2);
      return;
    }
    DBCloseAll();
  });
}

void dlgUpdateCustomer::BtnCustomerSub_Click() {
  if (gBusy != 0) return;
  const QString key = record.key.trimmed();
  if (key.isEmpty()) return;  // a customer not saved yet has no sub-persons
  Trap([&] {
    auto& list = forms::Get<dlgUpdateCustomerSub>();
    list.pCustCd = key.toInt();
    // The list's title name carries the firm in brackets when there is one, as in "Name(Firm)",
    // and the plain name otherwise. It is taken from the boxes, so it shows edits that are not
    // saved yet.
    QString name = txtUpdate(1)->text().trimmed();
    const QString corp = txtUpdate(3)->text().trimmed();
    if (!corp.isEmpty()) name += u'(' + corp + u')';
    list.pCustNm = name;
    // Closing the list refills the guarantor combo, keeping its text, so a
    // removed person is no longer offered.
    list.onClosed = [this, customer = key.toInt()] {
      DBOpenConnectionWithRetry();
      SetComboCustomerSub(BCustNm, customer, BCustNm->currentText());
      DBCloseAll();
    };
    list.Sp_GetCustomerSub();
    list.ShowModal();
  });
}

// --- calendar panel -------------------------------------------------------------

void dlgUpdateCustomer::BtnDtSelect_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    // The panel works as a toggle: if it is open, a click on a date button closes it, whichever
    // field it was opened for. To change to another field, click once more.
    if (PlMonthView->isVisible()) {
      PlMonthView->hide();
      return;
    }
    QFrame* frame = PLtxtBack(kUpdateCustomerDateFields[index]);
    PlMonthView->adjustSize();
    // The point below the frame's left edge is converted to form coordinates, because the frame
    // may sit deeper in the layout than the panel, whose parent is the form.
    PlMonthView->move(frame->mapTo(this, QPoint(0, frame->height())));
    PlMonthView->show();
    PlMonthView->raise();
    PlMonthView->setFocus();
    // The panel serves four fields, and this tag is what TakeDate uses to find the right one.
    SetTagOf(PlMonthView, QString::number(index));
    const QDate shown =
        QDate::fromString(txtUpdate(kUpdateCustomerDateFields[index])->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    // An empty or unreadable date opens the calendar at today, not at the date of the field used
    // before.
    MonthView->SetValue(shown.isValid() ? shown : appclock::Today());
    MonthView->setFocus();
  });
}

void dlgUpdateCustomer::BtnDtCancel_Click(int index) {
  if (gBusy != 0) return;
  PlMonthView->hide();
  txtUpdate(kUpdateCustomerDateFields[index])->clear();
}

void dlgUpdateCustomer::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  TakeDate(date);
}

void dlgUpdateCustomer::TakeDate(const QDate& date) {
  bool isRow = false;
  const int row = TagOf(PlMonthView).toInt(&isRow);
  // The tag is the row set by BtnDtSelect_Click: "2" writes to field 29 and moves on to 30. An
  // empty tag fails the conversion and no field is written.
  if (isRow && row >= 0 && row < 4) {
    txtUpdate(kUpdateCustomerDateFields[row])->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    // Called here although DateRule also moves the focus, because setText with an unchanged text
    // raises no signal, and picking the date already shown would leave the focus in the calendar.
    FocusAfterDate(row);
  }
  // A double click can raise both DateClick and activated. With the tag emptied by the first, the
  // second finds no field and writes nothing.
  SetTagOf(PlMonthView, QString());
  PlMonthView->hide();
}

void dlgUpdateCustomer::btnMonthView_Click(int index) {
  // Button 1 closes the panel and leaves the field as it is; button 0 takes today's date just as a
  // click in the calendar would.
  if (index != 0) {
    PlMonthView->hide();
    return;
  }
  const QDate today = appclock::Today();
  MonthView->SetValue(today);
  TakeDate(today);
}

// --- picture ----------------------------------------------------------------------

void dlgUpdateCustomer::BtnPic_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    if (index == 0) {
      if (!mboolFtpUse) {
        MsgBox(QStringLiteral("파일서버 : 첨부파일을 사용하실 경우 FTP서버를 [환경설정]-[파일서버 설정]에 관련 계정을 "
                              "입력하신후 사용하시길 바랍니다."),
               vbOKOnly + vbCritical, QStringLiteral("첨부파일"));
        return;
      }
      if (txtUpdate(1)->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("고객사진 : 고객명을 입력하신후 고객사진을 선택하여 주십시오.!"), vbOKOnly + vbCritical,
               QStringLiteral("사진 선택"));
        txtUpdate(1)->setFocus();
        return;
      }
      const QString path = forms::ChooseOpenFile(this, QStringLiteral("이미지 선택"),
                                                 QStringLiteral("이미지 파일(*.jpg *.jpeg *.gif *.bmp)"));
      if (path.trimmed().isEmpty() || !QFileInfo::exists(path)) return;
      // Choosing only marks the local file and shows it. It is sent by UploadPicture at saving, so
      // closing the form without saving leaves the file store untouched.
      SetTagOf(PicImage(0), path);
      QPixmap picture(path);
      if (!picture.isNull()) PicImage(0)->setPixmap(picture.scaled(280, 230, Qt::KeepAspectRatio));
      return;
    }
    if (index == 1) {
      // Both tags go: the first so that no file is uploaded, the second so that Img_Path is saved
      // empty. mstrImgPath keeps the old place, which SaveClick passes to AfterCommit once the
      // change is written, so the stored file is not touched before that.
      SetTagOf(PicImage(0), QString());
      SetTagOf(PlImgSource(0), QString());
      QPixmap fallback(AppPath() + QStringLiteral("/Reports/img_Customer.gif"));
      PicImage(0)->setPixmap(fallback.isNull() ? Placeholder() : fallback);
      return;
    }
    // The view button opens the stored picture in the browser by the frame's tag. A file that has
    // been chosen but not saved has no stored place yet and is not opened.
    const QString stored = TagOf(PlImgSource(0)).trimmed();
    if (stored.isEmpty() || GetFtpHost().trimmed().isEmpty()) return;
    OpenWebPage(customerpicture::PictureAddress(GetFtpHost(), stored));
  });
}
