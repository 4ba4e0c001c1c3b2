/*
 * Builds, loads, checks and saves the form for one trade partner. One table of fields drives the
 * widgets, the typing rules and the column list of the load, while the save lists its columns
 * separately. Coded fields show a name and carry the code in the box's tag, and it is the tag that
 * gets saved. Form_Load sets the defaults and Sp_GetCompany then overwrites them for an existing
 * partner. A save passes through CheckRecord, WriteRecord and SaveCompany, with step_ carrying the
 * outcome to SayNotWritten. The shared gBusy flag keeps the change handlers quiet while code fills
 * the fields.
 */
#include "partners/dlgUpdateCompany.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/ScreenValues.h"
#include "core/CalendarKeys.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/FinderRows.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "goods/GoodCategory.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "staff/StaffCommon.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateCompany);

using namespace vb;

namespace {

// Serves both as the editor's name and as the prefix of the picker keys. It must stay above
// kCompanyPickerRows, whose initializer already uses it while this unit's statics are being set up
// in order.
const QString kCompanyEditorName = QStringLiteral("dlgUpdateCompany");
const QString kCompanyGone = QStringLiteral("거래처 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");

// How a field takes its input.
enum class CompanyTyping { Key, Free, Code, Digits, BizNo, ResidentNo, Phone, Date, Memo };

struct CompanyField {
  int index;
  const char* caption;
  const char* column;  // of Company; the code fields name their code column
  int limit;           // cp949 bytes; 0 none
  CompanyTyping typing;
};

// The number in front is the index shared by txtUpdate, PLtxtBack and LblTitle. There is no field
// 8, and 19 is the memo, which has no entry in txtUpdate. The load selects every column named
// here, so each must exist in Company. A Hangul syllable takes two bytes in cp949, so the limit of
// 50 on the name admits 25 syllables.
const CompanyField kCompanyFields[] = {
    {0, "거래처번호", "CorpCd", 0, CompanyTyping::Key},         {1, "거래처명", "CorpNm", 50, CompanyTyping::Free},
    {2, "업체구분", "CorpType", 0, CompanyTyping::Code},        {3, "사업자번호", "OwnRegNo", 14, CompanyTyping::BizNo},
    {4, "대표자명", "RepreNm", 40, CompanyTyping::Free},        {5, "업    태", "UpTae", 40, CompanyTyping::Free},
    {6, "업    종", "JongMok", 40, CompanyTyping::Free},        {7, "우편번호", "ZipCode", 7, CompanyTyping::Digits},
    {9, "주    소", "Address1", 80, CompanyTyping::Free},       {10, "상세주소", "Address2", 80, CompanyTyping::Free},
    {11, "대표번호", "TelNo1", 15, CompanyTyping::Phone},       {12, "전화번호", "TelNo2", 15, CompanyTyping::Phone},
    {13, "휴대번호", "HPhoneNo", 15, CompanyTyping::Phone},     {14, "팩스번호", "FaxNo", 15, CompanyTyping::Phone},
    {15, "홈페이지", "HomePage", 80, CompanyTyping::Free},      {16, "이 메 일", "EMail", 80, CompanyTyping::Free},
    {17, "개업일시", "OpenDt", 10, CompanyTyping::Date},        {18, "폐업일시", "LeaveDt", 10, CompanyTyping::Date},
    {19, "메모사항", "Remark", 500, CompanyTyping::Memo},       {20, "담당자명", "staffNm", 40, CompanyTyping::Free},
    {21, "직    책", "staffLevel", 40, CompanyTyping::Code},    {22, "부    서", "staffPart", 40, CompanyTyping::Code},
    {23, "이 메 일", "staffEMail", 40, CompanyTyping::Free},    {24, "전화번호", "staffTelNo", 15, CompanyTyping::Phone},
    {25, "", "staffHPhoneNo", 15, CompanyTyping::Phone},        {26, "은 행 명", "BankCd", 30, CompanyTyping::Code},
    {27, "예금주명", "Depositer", 30, CompanyTyping::Free},     {28, "주민번호", "DepJuminNo", 14, CompanyTyping::ResidentNo},
    {29, "계좌번호", "AccountNo", 20, CompanyTyping::Digits},
};

const CompanyField& CompanyFieldAt(int index) {
  for (const CompanyField& f : kCompanyFields)
    if (f.index == index) return f;
  // An index that is not in the table falls back to the key field, which has no limit and no
  // typing mask, so callers get a valid reference in any case.
  return kCompanyFields[0];
}

// The code pickers: field, basic-code group, the name of its code column in
// the load, and the field that takes the focus afterwards.
struct CompanyPicker {
  int field;
  const char* group;
  const char* nameColumn;
  int next;
};
// The position in this table is the index of BtnSelect and BtnCancel: button 1 serves field 21,
// button 3 serves field 26. Reordering the rows without moving the buttons in the constructor
// would open the wrong code group.
const CompanyPicker kCompanyPickers[] = {
    {2, "01", "CorpTypeNm", 3},
    {21, "60", "staffLevelNm", 22},
    {22, "61", "staffPartNm", 23},
    {26, "62", "BankNm", 27},
};

// Pads the field number to two digits, so field 2 gives "dlgUpdateCompany_02" and field 21 gives
// "dlgUpdateCompany_21". Registration and BtnSelect_Click both build the key here, which keeps
// them in agreement.
QString CompanyPickerKey(int field) {
  return kCompanyEditorName + QStringLiteral("_%1").arg(field, 2, 10, QChar(u'0'));
}

// The value is of no interest; the initializer runs at program start for its side effect of
// registering each picker field under its key, before an editor is opened.
const bool kCompanyPickerRows = [] {
  for (const CompanyPicker& p : kCompanyPickers)
    codepicker::RegisterField<dlgUpdateCompany>(CompanyPickerKey(p.field), p.field);
  return true;
}();

// A null that still has the type of a 64-bit integer, used to bind an empty agent as a number
// rather than as an untyped value.
const QVariant kNoNumber = QVariant(QMetaType::fromType<qint64>());

// Enter in the memo appends a line break at the end of the text.
class MemoEnterAtEnd : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // The cast relies on this filter being installed on a QPlainTextEdit and on nothing else.
    auto* memo = static_cast<QPlainTextEdit*>(o);
    int ascii = kKeyEnter;
    EnterNewLine(ascii, memo);
    // Swallows the key, otherwise the memo would insert a second line break at the cursor.
    // Modifiers are not looked at, so Shift+Enter is handled the same way.
    return true;
  }
};

// A character key in the calendar only closes its panel, as in every editor.
class CalendarKeyCloses : public QObject {
 public:
  // The calendar is the parent, so the filter is deleted together with it. The panel is a plain
  // pointer that is not owned here.
  CalendarKeyCloses(QObject* calendar, QWidget* panel) : QObject(calendar), panel_(panel) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress ||
        calendarkeys::CalendarKeyOf(static_cast<QKeyEvent*>(e)) != calendarkeys::CalendarKey::Close)
      return false;
    panel_->hide();
    return true;
  }

 private:
  QWidget* panel_;
};

}  // namespace

// Creates all widgets first, then places them in sections, then connects them. The order matters
// because the section code takes buttons, labels and panels out of the control arrays, and the
// field rules at the end expect every box to exist.
dlgUpdateCompany::dlgUpdateCompany() : EditorForm(kCompanyEditorName, true) {
  SetCaption(QStringLiteral("거래처 등록"));
  auto* root = new QVBoxLayout(this);
  Label6 = new QLabel(QStringLiteral("거래처 등록"), this);
  QFont tf = Label6->font();
  tf.setBold(true);
  tf.setPointSize(tf.pointSize() + 3);
  Label6->setFont(tf);
  root->addWidget(Label6);

  // Every field in its panel, with its caption.
  for (const CompanyField& f : kCompanyFields) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 1, 2, 1);
    PLtxtBack.Set(f.index, panel);
    LblTitle.Set(f.index, new QLabel(QString::fromUtf8(f.caption), this));
    if (f.typing == CompanyTyping::Memo) {
      txtUpdate19 = new QPlainTextEdit(panel);
      txtUpdate19->setObjectName(QStringLiteral("txtUpdate(19)"));
      txtUpdate19->setFrameShape(QFrame::NoFrame);
      lay->addWidget(txtUpdate19);
      // The memo is a different widget class, so it skips the line edit below and leaves txtUpdate
      // without an entry 19. Loops over the table must treat it separately.
      continue;
    }
    auto* box = new QLineEdit(panel);
    // Pickers and lookups write into the fields by these names.
    box->setObjectName(QStringLiteral("txtUpdate(%1)").arg(f.index));
    box->setFrame(false);
    lay->addWidget(box);
    txtUpdate.Set(f.index, box);
  }
  CbStatus = new QComboBox(this);
  CbAgent = new QComboBox(this);
  CbPayDt = new QComboBox(this);
  CbTaxType = new QComboBox(this);
  for (int i : {0, 1}) CbMstCd.Set(i, new QComboBox(this));
  for (int i = 0; i < 4; ++i) {
    BtnSelect.Set(i, new QPushButton(QStringLiteral("선택"), this));
    BtnCancel.Set(i, new QPushButton(QStringLiteral("취소"), this));
  }
  BtnSerchJuSo = new QPushButton(QStringLiteral("우편번호 검색"), this);
  for (int i : {0, 1}) {
    BtnItemSelect.Set(i, new QPushButton(QStringLiteral("달력"), this));
    BtnItemCancel.Set(i, new QPushButton(QStringLiteral("취소"), this));
    LblRegDt.Set(i, new QLabel(this));
  }

  // The sections.
  auto section = [this](const QString& title) {
    auto* box = new QGroupBox(title, this);
    return std::make_pair(box, new QGridLayout(box));
  };
  // A logical column takes two grid columns, one for the label and one for the field with its
  // extra buttons: column 1 lands in grid columns 2 and 3. The field gets the stretch, so the
  // buttons keep their natural width.
  auto put = [this](QGridLayout* g, int row, int col, QWidget* label, QWidget* field, QList<QWidget*> extra = {}) {
    g->addWidget(label, row, col * 2);
    auto* cell = new QHBoxLayout;
    cell->addWidget(field, 1);
    for (QWidget* w : extra) cell->addWidget(w);
    g->addLayout(cell, row, col * 2 + 1);
  };
  auto field = [this, &put](QGridLayout* g, int row, int col, int i, QList<QWidget*> extra = {}) {
    put(g, row, col, LblTitle(i), PLtxtBack(i), extra);
  };
  auto* upper = new QHBoxLayout;
  auto [basic, b] = section(QStringLiteral("1. 기본정보"));
  field(b, 0, 0, 0);
  put(b, 0, 1, new QLabel(QStringLiteral("상    태"), this), CbStatus);
  field(b, 1, 0, 1);
  field(b, 1, 1, 2, {BtnSelect(0), BtnCancel(0)});
  field(b, 2, 0, 3);
  field(b, 2, 1, 4);
  field(b, 3, 0, 5);
  field(b, 3, 1, 6);
  field(b, 4, 0, 7, {BtnSerchJuSo});
  put(b, 4, 1, new QLabel(QStringLiteral("영업소명"), this), CbAgent);
  field(b, 5, 0, 9);
  field(b, 5, 1, 10);
  field(b, 6, 0, 11);
  field(b, 6, 1, 12);
  field(b, 7, 0, 13);
  field(b, 7, 1, 14);
  field(b, 8, 0, 15);
  field(b, 8, 1, 16);
  field(b, 9, 0, 17, {BtnItemSelect(0), BtnItemCancel(0)});
  field(b, 9, 1, 18, {BtnItemSelect(1), BtnItemCancel(1)});
  upper->addWidget(basic, 7);  // the e-mail box shows an address of 40 characters
  auto* right = new QVBoxLayout;
  auto [contact, c] = section(QStringLiteral("2. 담 당 자"));
  field(c, 0, 0, 20);
  field(c, 1, 0, 21, {BtnSelect(1), BtnCancel(1)});
  field(c, 2, 0, 22, {BtnSelect(2), BtnCancel(2)});
  field(c, 3, 0, 23);
  field(c, 4, 0, 24, {PLtxtBack(25)});
  // Field 25 shares the row of field 24 and its caption is put in no layout. Left visible, it
  // would be drawn at the top left corner of the form; the same holds for the memo's caption.
  LblTitle(25)->hide();
  right->addWidget(contact);
  auto [memo, m] = section(QStringLiteral("3. 메모사항"));
  m->addWidget(PLtxtBack(19), 0, 0);
  LblTitle(19)->hide();
  right->addWidget(memo, 1);
  upper->addLayout(right, 4);
  root->addLayout(upper, 1);

  auto* lower = new QHBoxLayout;
  auto* leftLower = new QVBoxLayout;
  auto [pay, p] = section(QStringLiteral("4. 결제정보"));
  field(p, 0, 0, 26, {BtnSelect(3), BtnCancel(3)});
  field(p, 1, 0, 27);
  field(p, 2, 0, 28);
  field(p, 3, 0, 29);
  put(p, 4, 0, new QLabel(QStringLiteral("결 제 일"), this), CbPayDt);
  put(p, 5, 0, new QLabel(QStringLiteral("계 산 서"), this), CbTaxType);
  leftLower->addWidget(pay);
  auto [goods, g] = section(QStringLiteral("5. 취급상품"));
  put(g, 0, 0, new QLabel(QStringLiteral("취급상품1"), this), CbMstCd(0));
  put(g, 1, 0, new QLabel(QStringLiteral("취급상품2"), this), CbMstCd(1));
  leftLower->addWidget(goods);
  lower->addLayout(leftLower, 2);
  auto [trades, t] = section(QStringLiteral("6. 거래정보"));
  auto* tradeLay = new QVBoxLayout;
  BuildTradeBox(trades, tradeLay);
  t->addLayout(tradeLay, 0, 0);
  lower->addWidget(trades, 3);
  root->addLayout(lower, 1);

  // The calendar of the two dates, shown under them on demand.
  PlMonthView = new QFrame(this);
  PlMonthView->setObjectName(QStringLiteral("PlMonthView"));
  PlMonthView->setFrameShape(QFrame::Box);
  PlMonthView->setAutoFillBackground(true);
  auto* mv = new QVBoxLayout(PlMonthView);
  // The leading colons are needed because the member MonthView hides the class of the same name
  // inside this class.
  MonthView = new ::MonthView(PlMonthView);
  MonthView->show();  // shown and hidden with its panel
  mv->addWidget(MonthView);
  auto* mvb = new QHBoxLayout;
  btnMonthView.Set(0, new QPushButton(QStringLiteral("오늘로"), PlMonthView));
  btnMonthView.Set(1, new QPushButton(QStringLiteral("취소"), PlMonthView));
  for (int i : {0, 1}) mvb->addWidget(btnMonthView(i));
  mv->addLayout(mvb);
  MonthView->installEventFilter(new CalendarKeyCloses(MonthView, PlMonthView));
  PlMonthView->hide();

  auto* foot = new QHBoxLayout;
  foot->addWidget(LblRegDt(0));
  foot->addWidget(LblRegDt(1));
  foot->addStretch();
  AddSaveCloseTo(foot, QStringLiteral("닫기(&E)"));
  root->addLayout(foot);

  // Buttons.
  for (int i = 0; i < 4; ++i) {
    connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
    connect(BtnCancel(i), &QPushButton::clicked, this, [this, i] { BtnCancel_Click(i); });
  }
  for (int i : {0, 1}) {
    connect(BtnItemSelect(i), &QPushButton::clicked, this, [this, i] { BtnItemSelect_Click(i); });
    connect(BtnItemCancel(i), &QPushButton::clicked, this, [this, i] { BtnItemCancel_Click(i); });
    connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
  }
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });
  connect(MonthView, &MonthView::DateClick, this, [this] { MonthView_DateClick(); });
  // Enter or a double click in the calendar raises activated, possibly besides DateClick. Both
  // lead to the same handler, which ignores a second call because the first one has hidden the
  // panel.
  connect(MonthView, &QCalendarWidget::activated, this, [this] { MonthView_DateClick(); });

  // Field rules: the key and the picked fields keep their grey; the others
  // take the focus tint, their typing rule and their byte limit.
  txtUpdate(0)->setReadOnly(true);
  txtUpdate(0)->setFocusPolicy(Qt::NoFocus);
  txtUpdate(0)->setAlignment(Qt::AlignCenter);
  for (const CompanyField& f : kCompanyFields) {
    if (f.typing == CompanyTyping::Memo) {
      InstallFocusTint(txtUpdate19, PLtxtBack(19));
      txtUpdate19->installEventFilter(new MemoEnterAtEnd(txtUpdate19));
      connect(txtUpdate19, &QPlainTextEdit::textChanged, this, [this] {
        // The 500 repeats the limit in the memo's row of kCompanyFields, so the two have to be
        // changed together. While gBusy is set the text of a load passes untouched.
        if (gBusy == 0) LimitBytes(txtUpdate19, 500);
      });
      continue;
    }
    QLineEdit* box = txtUpdate(f.index);
    const int i = f.index;
    const bool grey =
        f.typing == CompanyTyping::Key || f.typing == CompanyTyping::Code || f.typing == CompanyTyping::Date;
    if (grey) {
      QPalette pal = box->palette();
      pal.setColor(QPalette::Base, QColor(0xF7, 0xF7, 0xF7));
      box->setPalette(pal);
      PLtxtBack(i)->setPalette(pal);
    } else {
      InstallFocusTint(box, PLtxtBack(i));
    }
    if (f.typing == CompanyTyping::Code) {
      // A typed word is no picked code: the code of an earlier pick goes.
      connect(box, &QLineEdit::textEdited, this, [box] { codepicker::SetTag(box, QString()); });
    }
    // Relies on the order of CompanyTyping: Digits, BizNo, ResidentNo, Phone and Date must stay
    // adjacent. A new kind placed between them would get the numeric keys too.
    if (f.typing >= CompanyTyping::Digits && f.typing <= CompanyTyping::Date) InstallNumericKeys(box);
    if (f.typing == CompanyTyping::Free || f.typing == CompanyTyping::Code) SetInputMode(box, InputMode::Korean);
    connect(box, &QLineEdit::returnPressed, this, [this, i] { OnEnter(i); });
    // Unlike textEdited, this also fires when code sets the text, for example when the calendar
    // writes a date. The busy check is what keeps a load from reformatting fields and moving the
    // focus.
    connect(box, &QLineEdit::textChanged, this, [this, i] {
      if (gBusy == 0) TrapSilently([&] { FieldTyped(i); });
    });
  }
  // Home page and the two e-mail fields are of the Free kind and were set to Korean in the loop
  // above, so this has to come after it.
  for (int i : {15, 16, 23}) SetInputMode(txtUpdate(i), InputMode::Latin);
  staff::InstallComboEnter(CbStatus, [this] { txtUpdate(1)->setFocus(); });
  staff::InstallComboEnter(CbAgent, [this] { txtUpdate(9)->setFocus(); });
  staff::InstallComboEnter(CbPayDt, [this] { CbTaxType->setFocus(); });
  staff::InstallComboEnter(CbTaxType, [this] { CbMstCd(0)->setFocus(); });
  staff::InstallComboEnter(CbMstCd(0), [this] { CbMstCd(1)->setFocus(); });
  staff::InstallComboEnter(CbMstCd(1), [this] { BtnFunc(0)->setFocus(); });
  resize(1100, 720);  // within a 768 screen under a title bar
}

// --- load ------------------------------------------------------------------------------

void dlgUpdateCompany::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    CbStatus->clear();
    // The position in the list is the stored value: CorpStatus 0 is the first entry and 1 the
    // second, which is the default. PayTax works the same way, so entries must not be reordered or
    // inserted in the middle.
    CbStatus->addItems({QStringLiteral("거래중지"), QStringLiteral("거래중")});
    CbStatus->setCurrentIndex(1);
    CbTaxType->clear();
    CbTaxType->addItems({QStringLiteral("  --   세금계산서   --"), QStringLiteral("별도"), QStringLiteral("포함"),
                         QStringLiteral("면세"), QStringLiteral("영세")});
    CbTaxType->setCurrentIndex(0);
    CbPayDt->clear();
    // The heading takes position 0, so the position equals the day: item 15 is the 15th, and 0
    // stands for no day chosen.
    CbPayDt->addItem(QStringLiteral("  --   결 제 일   --"));
    for (int d = 1; d <= 31; ++d) CbPayDt->addItem(QString::number(d) + QStringLiteral("일"));
    CbPayDt->setCurrentIndex(0);
    MonthView->SetValue(appclock::Today());
    InitPartnerTradeGrid();
    txtUpdate(0)->setText(QStringLiteral("자동생성"));
    // Stays disabled for a new partner, whose agent is written from gAgentCd and not from this
    // box. Sp_GetCompany enables it for an existing one.
    CbAgent->setEnabled(false);
    // For an existing partner the lists are filled by Sp_GetCompany instead, once the stored codes
    // to be selected are known.
    if (pboolAdd) {
      DBOpenConnectionWithRetry();
      FillCombos(gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QString(), QString(), false,
                 QStringLiteral("   --  영업소 --"));
      DBCloseAll();
    }
  });
}

// Fills the agent list and both goods lists and selects the given codes. A new partner gets the
// categories filtered with "1"; a loaded one passes allCategories, so a category it already holds
// is not subject to that filter.
void dlgUpdateCompany::FillCombos(const QString& agentCd, const QString& good1, const QString& good2,
                                  bool allCategories, const QString& agentTitle) {
  SetComboAgent(CbAgent, agentCd, agentTitle);
  const QString inUse = allCategories ? QString() : QStringLiteral("1");
  SetComboGoodClass(CbMstCd(0), 1, good1, QStringLiteral("   --  취급상품 --"), QString(), inUse);
  SetComboGoodClass(CbMstCd(1), 1, good2, QStringLiteral("   --  취급상품 --"), QString(), inUse);
}

void dlgUpdateCompany::Sp_GetCompany(qint32 nCorpCd) {
  if (gBusy != 0) return;
  // Comes before the fields are filled, because Form_Load resets the number, the status and the
  // lists and would overwrite loaded values.
  Load();
  // Set as the last step of the load, so a failed query, a missing partner or an error on the way
  // leaves it false and the trades are not listed.
  bool loaded = false;
  {
    BusyGuard busy;
    Trap([&] {
      DBOpenConnectionWithRetry();
      QStringList columns;
      // The alias keeps the column names unambiguous beside the subqueries on BasicCode and Admin.
      // Those are subqueries rather than inner joins, so a partner with a missing code or user
      // still comes back, with a null name.
      for (const CompanyField& f : kCompanyFields) columns << QStringLiteral("C.") + QLatin1String(f.column);
      const QString sql =
          QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
          QStringLiteral(", C.CorpStatus, C.PayDay, C.PayTax, C.GoodCd1, C.GoodCd2, C.AgentCd, C.RegDt, C.UpdateDt, "
                         "(SELECT Value1 FROM BasicCode WHERE BasicCd = C.CorpType) AS CorpTypeNm, "
                         "(SELECT Value1 FROM BasicCode WHERE BasicCd = C.staffLevel) AS staffLevelNm, "
                         "(SELECT Value1 FROM BasicCode WHERE BasicCd = C.staffPart) AS staffPartNm, "
                         "(SELECT Value1 FROM BasicCode WHERE BasicCd = C.BankCd) AS BankNm, "
                         "(SELECT AdminNm FROM Admin WHERE AdminCd = C.AdminCd) AS RegAdminNm, "
                         "(SELECT AdminNm FROM Admin WHERE AdminCd = C.UpdateAdminCd) AS UpdateAdminNm "
                         "FROM Company C WHERE C.CorpCd = ?");
      if (!DBOpenRecordset(sql, {nCorpCd})) return;
      adodb::Recordset& rs = *gAdoRs;
      if (rs.Eof()) {
        // The connection is closed before the message, so it is not held open while the user reads
        // it.
        DBCloseAll();
        DBErrorMessage(3021, kCompanyGone);
        return;
      }
      for (const CompanyField& f : kCompanyFields) {
        const QString value = rs.Text(QLatin1String(f.column)).trimmed();
        if (f.typing == CompanyTyping::Memo) txtUpdate19->setPlainText(value);
        else if (f.typing != CompanyTyping::Code) txtUpdate(f.index)->setText(value);
      }
      for (const CompanyPicker& p : kCompanyPickers) {
        txtUpdate(p.field)->setText(rs.Text(QLatin1String(p.nameColumn)).trimmed());
        codepicker::SetTag(txtUpdate(p.field), rs.Text(QLatin1String(CompanyFieldAt(p.field).column)).trimmed());
      }
      // Selects a list entry by its stored number. Null, text that is no number and values outside
      // the list all become 0: the pay day list has 32 entries, so 31 selects the last one and 32
      // falls back to the heading.
      auto position = [&rs](const char* column, QComboBox* combo) {
        const int n = rs.IsNull(QLatin1String(column)) ? 0 : rs.Text(QLatin1String(column)).trimmed().toInt();
        combo->setCurrentIndex(n >= 0 && n < combo->count() ? n : 0);
      };
      position("PayTax", CbTaxType);
      position("PayDay", CbPayDt);
      position("CorpStatus", CbStatus);
      LblRegDt(0)->setText(QStringLiteral("(등록자 : ") + rs.Text(QStringLiteral("RegAdminNm")).trimmed() +
                           QStringLiteral("), 등록일시 : ") + rs.Text(QStringLiteral("RegDt")).trimmed());
      LblRegDt(1)->setText(rs.IsNull(QStringLiteral("UpdateDt"))
                               ? QString()
                               : QStringLiteral("(수정자 : ") + rs.Text(QStringLiteral("UpdateAdminNm")).trimmed() +
                                     QStringLiteral("), 수정일시 : ") + rs.Text(QStringLiteral("UpdateDt")).trimmed());
      // The codes are copied out of the shared recordset first, so nothing is needed from rs once
      // FillCombos starts its own work.
      const QString agent = rs.Text(QStringLiteral("AgentCd")).trimmed();
      const QString good1 = rs.Text(QStringLiteral("GoodCd1")).trimmed();
      const QString good2 = rs.Text(QStringLiteral("GoodCd2")).trimmed();
      CbAgent->setEnabled(true);
      FillCombos(agent, good1, good2, true, QStringLiteral(" ----  영업소 ----"));
      DBCloseAll();
      loaded = true;
    });
  }
  SetMousePointer(vbDefault);
  // Runs after the inner block has ended and its BusyGuard is gone, so the trade list is not
  // loaded under this method's busy flag.
  if (loaded) Sp_ShowTradeData();
}

// --- save ------------------------------------------------------------------------------

bool dlgUpdateCompany::CheckRecord() {
  if (!CheckRequired(txtUpdate(1), NoBlanks(LblTitle(1)->text()))) return false;
  // A kind typed without picking it names no kind: it counts as missing.
  if (!CheckRequiredPicked(txtUpdate(2), NoBlanks(LblTitle(2)->text()))) return false;
  if (!CheckDateText(txtUpdate(17)) || !CheckDateText(txtUpdate(18))) return false;
  // Clears the outcome of an earlier save. Without it, a save that breaks off before WriteRecord
  // sets step_ could make SayNotWritten repeat an old question or refusal.
  step_ = SaveStep::Failed;
  return true;
}

bool dlgUpdateCompany::WriteRecord() {
  // A new partner has no number yet, and field 0 then shows a placeholder text, so the key stays
  // empty instead of taking that text.
  record.key = pboolAdd ? QString() : txtUpdate(0)->text().trimmed();
  step_ = CheckAndWrite(nameAccepted_);
  return step_ == SaveStep::Saved;
}

// The question and the refusal wait for the user outside the transaction; a
// Yes to the name runs the save once more with the name accepted.
void dlgUpdateCompany::SayNotWritten() {
  if (step_ == SaveStep::NumberHeld) {
    MsgBox(QStringLiteral("이미 등록된 사업자번호입니다.. 확인하여 주십시오.!"), vbOKOnly + vbCritical,
           QStringLiteral("기 등록된 거래처"));
  } else if (step_ == SaveStep::AskName &&
             MsgBox(QStringLiteral("이미 등록된 거래처명입니다. 확인하여 주십시오.!\n\n그래도 계속 등록을 진행하시겠습니까?!"),
                    vbYesNo + vbQuestion, QStringLiteral("기 등록된 거래처")) == vbYes) {
    // With the flag set, CheckAndWrite skips the name check, so this nested save cannot ask the
    // same question again. It can still be refused for the business number. The flag is dropped
    // afterwards so that the next save asks anew.
    nameAccepted_ = true;
    Save();
    nameAccepted_ = false;
  }
}

void dlgUpdateCompany::SaySaved() {
  SayDone(txtUpdate(1)->text() + QStringLiteral("에 대한 거래처를  "), QStringLiteral("거래처"));
}

dlgUpdateCompany::SaveStep dlgUpdateCompany::CheckAndWrite(bool nameAccepted) {
  // The checks and the write run in the save's transaction, so that no
  // other workstation writes the same number in between.
  const QVariant own = pboolAdd ? QVariant(qint64(-1)) : QVariant(txtUpdate(0)->text().trimmed().toLongLong());
  if (!nameAccepted) {
    if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Company WHERE CorpNm = ? AND CorpCd <> ?"),
                         {txtUpdate(1)->text().trimmed(), own}))
      return SaveStep::Failed;
    // The question waits for the user outside the transaction.
    if (gAdoRs->Int("Cnt") > 0) return SaveStep::AskName;
  }
  // Hyphens are removed on both sides, so 123-45-67890 and 1234567890 count as the same number. An
  // empty number skips the check, which lets several partners go without one.
  const QString number = txtUpdate(3)->text().trimmed().remove(u'-');
  if (!number.isEmpty()) {
    if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Company "
                                        "WHERE REPLACE(OwnRegNo, '-', '') = ? AND CorpCd <> ?"),
                         {number, own}))
      return SaveStep::Failed;
    if (gAdoRs->Int("Cnt") > 0) return SaveStep::NumberHeld;
  }
  return SaveCompany() ? SaveStep::Saved : SaveStep::Failed;
}

// Runs inside the save's busy flag and transaction.
bool dlgUpdateCompany::SaveCompany() {
  auto text = [this](int i) { return TextOrNull(txtUpdate(i)->text()); };
  auto good = [](QComboBox* combo) { return TextOrNull(goodcat::ChosenCode(combo)); };
  // A combo without a selection reports -1, which is raised to 0 here and for the pay day and tax
  // type below.
  const QVariant status = QString::number(qMax(0, CbStatus->currentIndex()));
  QVariantList args{text(1), text(3), text(4), text(5), text(6), text(11), text(12), text(13), text(14),
                    text(7), text(9), text(10), text(15), text(16), text(17), text(18), text(20),
                    KeyOrNull(codepicker::Tag(txtUpdate(21))), KeyOrNull(codepicker::Tag(txtUpdate(22))), text(24), text(25), text(23),
                    KeyOrNull(codepicker::Tag(txtUpdate(26))), text(29), text(28), text(27), qMax(0, CbPayDt->currentIndex()),
                    QString::number(qMax(0, CbTaxType->currentIndex())), good(CbMstCd(0)), good(CbMstCd(1)),
                    TextOrNull(txtUpdate19->toPlainText())};
  // Takes the code from the tag, not the visible name. CheckRecord has already refused a kind
  // without a picked code; an empty tag would turn into 0 here.
  const QVariant kind = codepicker::Tag(txtUpdate(2)).trimmed().toLongLong();
  // The UPDATE branch splits this text at comma plus space, so that separator must be exact, also
  // where one literal continues in the next.
  const QString common = QStringLiteral(
      "CorpNm, OwnRegNo, RepreNm, UpTae, JongMok, TelNo1, TelNo2, HPhoneNo, FaxNo, ZipCode, Address1, Address2, "
      "HomePage, EMail, OpenDt, LeaveDt, staffNm, staffLevel, staffPart, staffTelNo, staffHPhoneNo, staffEMail, "
      "BankCd, AccountNo, DepJuminNo, Depositer, PayDay, PayTax, GoodCd1, GoodCd2, Remark");
  bool ok;
  if (pboolAdd) {
    // The 31 common values and these four make the 35 placeholders of the INSERT; RegDt takes the
    // server's time from getdate() and needs none.
    args << status << kind << KeyOrNull(qint64(gAgentCd)) << qint64(gAdminCd);
    ok = DBExecute(QStringLiteral("INSERT INTO Company (") + common +
                       QStringLiteral(", CorpStatus, CorpType, AgentCd, AdminCd, RegDt) VALUES (") +
                       QStringLiteral("?, ").repeated(35) + QStringLiteral("getdate())"),
                   args);
  } else {
    QString sets;
    for (const QString& c : common.split(QStringLiteral(", "))) sets += c + QStringLiteral(" = ?, ");
    // Position 0 is the heading and -1 means no selection, and both are stored as a null agent.
    const QVariant agent = CbAgent->currentIndex() < 1 ? kNoNumber : QVariant(CbAgent->currentData().toLongLong());
    // The partner number comes last because its placeholder is in the WHERE clause. The user goes
    // to UpdateAdminCd here, which leaves the registering user and the registration time as they
    // were.
    args << status << kind << agent << qint64(gAdminCd) << txtUpdate(0)->text().trimmed().toLongLong();
    ok = DBExecuteChanged(QStringLiteral("UPDATE Company SET ") + sets +
                              QStringLiteral("CorpStatus = ?, CorpType = ?, AgentCd = ?, UpdateAdminCd = ?, "
                                             "UpdateDt = getdate() WHERE CorpCd = ?"),
                          args, kCompanyGone);
  }
  return ok;
}

// --- pickers, address, calendar ------------------------------------------------------

void dlgUpdateCompany::BtnSelect_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 3) return;
  const CompanyPicker& p = kCompanyPickers[index];
  QLineEdit* box = txtUpdate(p.field);
  Trap([&] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QString::fromLatin1(p.group));
    picker.nFrmNm = CompanyPickerKey(p.field);
    // A text without a code is something the user typed, so it becomes the search word. A name
    // that was already picked is not used to narrow the search.
    if (codepicker::Tag(box).isEmpty()) picker.TxtSerch->setText(box->text());
    picker.ShowModal();
  });
  // Reached after the modal picker has closed, whether or not a code was chosen.
  txtUpdate(p.next)->setFocus();
}

void dlgUpdateCompany::BtnCancel_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 3) return;
  QLineEdit* box = txtUpdate(kCompanyPickers[index].field);
  box->clear();
  // clear() does not raise textEdited, so the handler that drops the code does not run and the tag
  // has to be emptied here. Otherwise the old code would be saved behind an empty box.
  codepicker::SetTag(box, QString());
}

void dlgUpdateCompany::BtnSerchJuSo_Click() {
  if (gBusy != 0) return;
  finders::OpenAddressSearch(QStringLiteral("Company"));
  txtUpdate(11)->setFocus();
  txtUpdate(11)->setCursorPosition(txtUpdate(11)->text().size());
}

void dlgUpdateCompany::BtnItemSelect_Click(int index) {
  if (gBusy != 0 || (index != 0 && index != 1)) return;
  PlMonthView->hide();
  QLineEdit* box = txtUpdate(17 + index);
  // Remembers which date the panel serves, 0 for field 17 and 1 for field 18, since both share one
  // calendar. MonthView_DateClick and btnMonthView_Click read it back.
  PlMonthView->setProperty("Tag", QString::number(index));
  const QDate d = QDate::fromString(box->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
  // An empty or incomplete date does not parse and opens the calendar on today.
  MonthView->SetValue(d.isValid() ? d : appclock::Today());
  PlMonthView->adjustSize();
  // Translates the box's lower left corner into the form's coordinates, because the box sits
  // inside nested panels. raise() then lifts the panel above the widgets it overlaps.
  PlMonthView->move(box->mapTo(this, QPoint(0, box->height())));
  PlMonthView->raise();
  PlMonthView->show();
  MonthView->setFocus();
}

void dlgUpdateCompany::MonthView_DateClick() {
  if (gBusy != 0 || PlMonthView->isHidden()) return;
  const int index = PlMonthView->property("Tag").toInt();
  txtUpdate(17 + index)->setText(MonthView->Value().toString(QStringLiteral("yyyy-MM-dd")));
  PlMonthView->hide();
  // From the first date the focus goes to the second, and from there to 20, because 19 is the memo
  // and has no line edit.
  txtUpdate(index == 0 ? 18 : 20)->setFocus();
}

void dlgUpdateCompany::btnMonthView_Click(int index) {
  if (gBusy != 0) return;
  MonthView->SetValue(appclock::Today());
  // Both buttons hide the panel; button 0 also writes today's date into the field, while button 1
  // leaves the field as it was.
  const int field = 17 + PlMonthView->property("Tag").toInt();
  PlMonthView->hide();
  if (index == 0) {
    txtUpdate(field)->setText(appclock::Today().toString(QStringLiteral("yyyy-MM-dd")));
    // Setting the text runs FieldTyped, which may move the focus to the next field, so the focus
    // is brought back afterwards.
    txtUpdate(field)->setFocus();
  }
}

void dlgUpdateCompany::BtnItemCancel_Click(int index) {
  if (gBusy != 0 || (index != 0 && index != 1)) return;
  txtUpdate(17 + index)->clear();
  codepicker::SetTag(txtUpdate(17 + index), QString());
}

// --- typing ----------------------------------------------------------------------------

void dlgUpdateCompany::FieldTyped(int i) {
  const CompanyField& f = CompanyFieldAt(i);
  QLineEdit* box = txtUpdate(i);
  switch (f.typing) {
    case CompanyTyping::BizNo: MaskInput(box, QStringLiteral("3")); break;
    case CompanyTyping::ResidentNo: MaskInput(box, QStringLiteral("2")); break;
    case CompanyTyping::Phone: MaskPhoneNo(box); break;
    case CompanyTyping::Date: {
      LimitBytes(box, f.limit);
      // A completed date moves on by itself, from 17 to 18 and from 18 to 20, with the target's
      // text selected so that typing replaces it.
      if (TypedDateComplete(box)) {
        QLineEdit* next = txtUpdate(i == 17 ? 18 : 20);
        next->setFocus();
        SelectAllText(next);
      }
      return;
    }
    default: break;
  }
  if (f.limit > 0) LimitBytes(box, f.limit);
}

// Enter opens the helper where a field has one: a picker, the address search or the calendar.
// Elsewhere it goes to the next number, for example from 4 to 5, and the switch covers the places
// where the next stop is a combo box.
void dlgUpdateCompany::OnEnter(int i) {
  if (gBusy != 0) return;
  for (int k = 0; k < 4; ++k)
    if (kCompanyPickers[k].field == i) {
      BtnSelect_Click(k);
      return;
    }
  switch (i) {
    case 0: CbStatus->setFocus(); return;
    case 7: BtnSerchJuSo_Click(); return;
    case 17: BtnItemSelect_Click(0); return;
    case 18: BtnItemSelect_Click(1); return;
    case 29: CbPayDt->setFocus(); return;
    default:
      // The numbering has gaps at 8 and 19, so the next box is checked before it is used.
      if (!txtUpdate.Has(i + 1)) return;
      txtUpdate(i + 1)->setFocus();
      SelectAllText(txtUpdate(i + 1));
      return;
  }
}
