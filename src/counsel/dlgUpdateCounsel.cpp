/*
 * Builds and runs the form for one customer consultation, either new or loaded by its key. The
 * table kCounselFields drives it: the constructor makes a label, a box and a panel from each row,
 * and Changed and KeyPress use the same rows to choose the input rule. A code field shows a name
 * as its text and holds the code as its tag, and the save takes the tag. Form_Load and
 * Sp_GetCounsel fill the fields under a BusyGuard, because the handlers return while gBusy is not
 * 0. WriteRecord needs the record.key that Sp_GetCounsel sets, unless pboolAdd marks a new entry.
 */
#include "counsel/dlgUpdateCounsel.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "counsel/CounselKeys.h"
#include "customers/dlgSerchCustom.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateCounsel);

using namespace vb;

namespace {

// Also the stem of the picker keys and the nType handed to the customer search, so these must keep
// using this one constant.
const QString kCounselEditorName = QStringLiteral("dlgUpdateCounsel");
const QString kCounselAdminTitle = QStringLiteral(" ----  상담자 ----");

// The kind decides which widget the constructor makes, which rule Changed applies, and whether
// KeyPress restricts the keys to numeric ones.
enum class CounselTyping { Date, Time, Phone, Free, Code, Memo };
struct CounselField {
  // The number of the field in txtUpdate, not the position of the row in the table; the two part
  // after 14, as there is no 15.
  int index;
  const char* caption;
  int limit;  // cp949 bytes; 0 none
  CounselTyping typing;
};
// Limits count cp949 bytes, where a Korean syllable takes two, so a limit of 50 holds 25
// syllables. Fields 16 and 18 are memos and live in txtUpdate16 and txtUpdate18 instead of
// txtUpdate.
const CounselField kCounselFields[] = {
    {0, "상담일시", 10, CounselTyping::Date},    {1, "상담시간", 5, CounselTyping::Time},
    {2, "유입경로", 50, CounselTyping::Code},    {3, "고객성명", 50, CounselTyping::Free},
    {4, "회사명칭", 50, CounselTyping::Free},    {5, "전화번호", 15, CounselTyping::Phone},
    {6, "휴대번호", 15, CounselTyping::Phone},   {7, "팩스번호", 15, CounselTyping::Phone},
    {8, "이 메 일", 80, CounselTyping::Free},    {9, "대여희망일", 10, CounselTyping::Date},
    {10, "대여시간", 5, CounselTyping::Time},    {11, "희망반납일", 10, CounselTyping::Date},
    {12, "반납시간", 5, CounselTyping::Time},    {13, "상품도착지", 80, CounselTyping::Free},
    {14, "상담제목", 0, CounselTyping::Code},    {16, "상담내용", 500, CounselTyping::Memo},
    {17, "처리결과", 80, CounselTyping::Code},   {18, "처리내용", 500, CounselTyping::Memo},
};

// An index that is not in the table falls back to the first row, a date field, so callers must
// pass only numbers listed there.
const CounselField& CounselFieldAt(int index) {
  for (const CounselField& f : kCounselFields)
    if (f.index == index) return f;
  return kCounselFields[0];
}

// The code pickers: button, field, group, the loaded name column and the
// field that takes the focus afterwards.
struct CounselPicker {
  int field;
  const char* group;
  const char* codeColumn;
  const char* nameColumn;
  int next;
};
// The position of a row is the number of its BtnSelect and BtnCancel button: 0 is field 2, 1 is
// field 14, 2 is field 17. Reordering the rows would make the buttons act on the wrong fields.
const CounselPicker kCounselPickers[] = {
    {2, "18", "JoinPath", "JoinPathNm", 3},
    {14, "56", "CounCd", "CounCdNm", 16},
    {17, "57", "ResultCd", "ResultNm", 18},
};

// Pads the field to two digits, so field 2 gives dlgUpdateCounsel_02 and field 14 gives
// dlgUpdateCounsel_14. Registration and opening must both build the key here, or they would not
// match.
QString CounselPickerKey(int field) { return kCounselEditorName + QStringLiteral("_%1").arg(field, 2, 10, QChar(u'0')); }

// The constant exists only to run the lambda once during static initialisation, so the three
// fields are registered before any picker can be opened.
const bool kCounselPickerRows = [] {
  for (const CounselPicker& p : kCounselPickers)
    codepicker::RegisterField<dlgUpdateCounsel>(CounselPickerKey(p.field), p.field);
  return true;
}();

// The date fields (0, 9, 11) with their calendar button and time field.
constexpr int kCounselDates[] = {0, 9, 11};
// Gives 1 for field 0, 10 for field 9 and 12 for field 11, the time box that belongs to each date.
int CounselTimeAfter(int dateField) { return dateField == 0 ? 1 : dateField + 1; }

// A null that still carries the type qint64, so an absent number is bound as null and not as 0.
const QVariant kCounselNoNumber = QVariant(QMetaType::fromType<qint64>());
QVariant CounselNumberOrNull(qint64 n) { return n != 0 ? QVariant(n) : kCounselNoNumber; }
// Reads the picked code from the tag and ignores the visible text, so text without a pick is saved
// as null.
QVariant CounselCodeOrNull(QLineEdit* box) {
  const QString tag = codepicker::Tag(box).trimmed();
  return tag.isEmpty() ? kCounselNoNumber : QVariant(tag.toLongLong());
}

QString CounselStamp(const QString& label, const QString& when, const QString& whoLabel, const QString& who) {
  return label + when + whoLabel + who;
}

}  // namespace

dlgUpdateCounsel::dlgUpdateCounsel() : EditorForm(kCounselEditorName, true) {
  SetCaption(QStringLiteral("상담등록"));
  auto* root = new QVBoxLayout(this);
  auto* band = new QHBoxLayout;
  Label6 = new QLabel(QStringLiteral("상담등록"), this);
  QFont tf = Label6->font();
  tf.setBold(true);
  tf.setPointSize(tf.pointSize() + 3);
  Label6->setFont(tf);
  Label5 = new QLabel(QStringLiteral("(상담하신 내용을 기재하여 주십시오.)"), this);
  band->addWidget(Label6);
  band->addWidget(Label5);
  band->addStretch();
  root->addLayout(band);

  // Made before the loop because each box is handed to it there. The key is passed by reference,
  // so that KeyPress can change it or set it to 0 once it is used up.
  auto* keys = new counsel::KeyPressFilter(this, [this](QObject* box, int& key) { KeyPress(box, key); });
  for (const CounselField& f : kCounselFields) {
    LblTitle.Set(f.index, new QLabel(QString::fromUtf8(f.caption), this));
    QWidget* box;
    if (f.typing == CounselTyping::Memo) {
      auto* memo = new QPlainTextEdit(this);
      memo->setObjectName(QStringLiteral("txtUpdate(%1)").arg(f.index));
      memo->setFrameShape(QFrame::NoFrame);
      memo->setTabChangesFocus(true);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 8);
      (f.index == 16 ? txtUpdate16 : txtUpdate18) = memo;
      const int i = f.index;
      connect(memo, &QPlainTextEdit::textChanged, this, [this, i] { Changed(i); });
      box = memo;
    } else {
      auto* line = new QLineEdit(this);
      // The pickers write into the fields by these names.
      line->setObjectName(QStringLiteral("txtUpdate(%1)").arg(f.index));
      line->setFrame(false);
      // Only an outer cap in characters; Changed enforces the byte limits of the table. It has to
      // stay above the largest limit of a single-line field, now 80.
      line->setMaxLength(100);
      txtUpdate.Set(f.index, line);
      const int i = f.index;
      // textChanged also fires on setText, so code that fills the fields must hold gBusy to keep
      // Changed from acting.
      connect(line, &QLineEdit::textChanged, this, [this, i] { Changed(i); });
      if (f.typing == CounselTyping::Date || f.typing == CounselTyping::Time) {
        line->setAlignment(Qt::AlignCenter);
        KeepBoxWideFor(line, 10);
      }
      box = line;
    }
    keys->Watch(box);
    PLtxtBack.Set(f.index, FieldPanel(box, this));
    PLtxtBack(f.index)->setFrameShape(QFrame::Box);
    if (f.typing == CounselTyping::Code || f.index <= 1) GreyField(box);
    else InstallFocusTint(box, PLtxtBack(f.index));
  }
  {
    QPalette pal = txtUpdate(0)->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    txtUpdate(0)->setPalette(pal);
  }
  for (int i : {0, 1, 3, 4, 13, 14, 17}) SetInputMode(txtUpdate(i), InputMode::Korean);
  SetInputMode(txtUpdate16, InputMode::Korean);
  SetInputMode(txtUpdate18, InputMode::Korean);
  SetInputMode(txtUpdate(8), InputMode::Latin);

  CbAdmin = new QComboBox(this);
  CbTaxType = new QComboBox(this);
  keys->Watch(CbAdmin);
  keys->Watch(CbTaxType);
  // One loop serves two sets of buttons: for BtnSelect and BtnCancel the number points into
  // kCounselPickers, for BtnDtSelect and BtnDtCancel into kCounselDates.
  for (int i = 0; i < 3; ++i) {
    BtnSelect.Set(i, new QPushButton(QStringLiteral("선택"), this));
    BtnCancel.Set(i, new QPushButton(QStringLiteral("취소"), this));
    BtnDtSelect.Set(i, new QPushButton(QStringLiteral("달력"), this));
    BtnDtCancel.Set(i, new QPushButton(QStringLiteral("취소"), this));
    connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
    connect(BtnCancel(i), &QPushButton::clicked, this, [this, i] { BtnCancel_Click(i); });
    connect(BtnDtSelect(i), &QPushButton::clicked, this, [this, i] { BtnDtSelect_Click(i); });
    connect(BtnDtCancel(i), &QPushButton::clicked, this, [this, i] { BtnDtCancel_Click(i); });
  }
  BtnSerchCustom = new QPushButton(QStringLiteral("찾기"), this);
  connect(BtnSerchCustom, &QPushButton::clicked, this, [this] { BtnSerchCustom_Click(); });

  // Two fields a row, under the two group labels.
  auto group = [this](const QString& title) {
    auto* box = new QGroupBox(title, this);
    return std::make_pair(box, new QGridLayout(box));
  };
  auto put = [this](QGridLayout* g, int row, int col, QWidget* label, QList<QWidget*> cells, int span = 1) {
    // Each logical column takes two grid columns, label then cell, so column 1 lands in grid
    // columns 2 and 3. A span of 3 lets a cell run from grid column 1 to 3, the full width of the
    // form.
    g->addWidget(label, row, col * 2, Qt::AlignTop);
    auto* cell = new QHBoxLayout;
    // Only the first widget stretches; buttons and hints after it keep their own width.
    for (QWidget* w : cells) cell->addWidget(w, w == cells.first() ? 1 : 0);
    g->addLayout(cell, row, col * 2 + 1, 1, span);
  };
  // The five required fields carry "※" before their caption.
  auto caption = [this](int i) -> QWidget* {
    // These are the same five fields that CheckRecord requires, so a change to one list needs the
    // same change in the other.
    if (i != 0 && i != 1 && i != 3 && i != 14 && i != 16) return LblTitle(i);
    return counsel::MarkedCaption(QStringLiteral("※"), LblTitle(i), this);
  };
  auto hint = [this] { return new QLabel(QStringLiteral("HH:MM형식"), this); };
  auto [customer, c] = group(QStringLiteral("1. 고객정보"));
  put(c, 0, 0, caption(0), {PLtxtBack(0), BtnDtSelect(0), BtnDtCancel(0)});
  put(c, 0, 1, caption(1), {PLtxtBack(1), hint()});
  put(c, 1, 0, new QLabel(QStringLiteral("상 담 자"), this), {CbAdmin});
  put(c, 1, 1, caption(2), {PLtxtBack(2), BtnSelect(0), BtnCancel(0)});
  put(c, 2, 0, caption(3), {PLtxtBack(3), BtnSerchCustom});
  put(c, 2, 1, caption(4), {PLtxtBack(4)});
  put(c, 3, 0, caption(5), {PLtxtBack(5)});
  put(c, 3, 1, caption(6), {PLtxtBack(6)});
  put(c, 4, 0, caption(7), {PLtxtBack(7)});
  put(c, 4, 1, new QLabel(QStringLiteral("세금계산서"), this), {CbTaxType});
  put(c, 5, 0, caption(8), {PLtxtBack(8)}, 3);
  root->addWidget(customer);
  auto [counsel, s] = group(QStringLiteral("2. 상담정보"));
  put(s, 0, 0, caption(9), {PLtxtBack(9), BtnDtSelect(1), BtnDtCancel(1)});
  put(s, 0, 1, caption(10), {PLtxtBack(10), hint()});
  put(s, 1, 0, caption(11), {PLtxtBack(11), BtnDtSelect(2), BtnDtCancel(2)});
  put(s, 1, 1, caption(12), {PLtxtBack(12), hint()});
  put(s, 2, 0, caption(13), {PLtxtBack(13)}, 3);
  put(s, 3, 0, caption(14), {PLtxtBack(14), BtnSelect(1), BtnCancel(1)}, 3);
  put(s, 4, 0, caption(16), {PLtxtBack(16)}, 3);
  put(s, 5, 0, caption(17), {PLtxtBack(17), BtnSelect(2), BtnCancel(2)}, 3);
  put(s, 6, 0, caption(18), {PLtxtBack(18)}, 3);
  root->addWidget(counsel);

  // One calendar serves all three date fields; calendarField_ remembers which of them it writes
  // to.
  MonthView = AddCalendarPanel();
  keys->Watch(MonthView);
  connect(MonthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });

  auto* foot = new QHBoxLayout;
  for (int i : {0, 1}) {
    LblRegDt.Set(i, new QLabel(this));
    foot->addWidget(LblRegDt(i));
  }
  foot->addStretch();
  foot->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));
  AddSaveCloseTo(foot, QStringLiteral("닫기(&E)"));
  root->addLayout(foot);

  // Tab order: from the inquiry's source down the fields, the two commands,
  // then the date, time and consultant at the top.
  QList<QWidget*> order;
  for (int i : {2, 3, 4, 5, 6, 7}) order << txtUpdate(i);
  order << CbTaxType;
  for (int i : {8, 9, 10, 11, 12, 13, 14}) order << txtUpdate(i);
  order << txtUpdate16 << txtUpdate(17) << txtUpdate18 << BtnFunc(0) << BtnFunc(1) << txtUpdate(0) << txtUpdate(1)
        << CbAdmin;
  // Each call links one neighbouring pair, so the chain follows the order of the list.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void dlgUpdateCounsel::Form_Load() {
  // Without the guard, setting the date below would run Changed, which moves the focus to the time
  // field once a date is complete.
  BusyGuard busy(this);
  Trap([this] {
    const QDateTime now = appclock::Now();
    MonthView->SetValue(now.date());
    txtUpdate(0)->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    txtUpdate(1)->setText(now.time().toString(QStringLiteral("HH:mm")));
    CbTaxType->clear();
    // The position in this list is the value stored as TaxType, 1 to 4, and the heading at 0 is
    // saved as null. The entries must therefore keep their order.
    CbTaxType->addItems({QStringLiteral("  --  세금계산서  --"), QStringLiteral("별도"), QStringLiteral("포함"),
                         QStringLiteral("면세"), QStringLiteral("영세")});
    CbTaxType->setCurrentIndex(0);
    // Only a new entry fills the consultants here. For a change, Sp_GetCounsel does it once it
    // knows the consultant of the row.
    if (pboolAdd) {
      DBOpenConnectionWithRetry();
      // The master login is nobody's consultant: its new consultation starts on the title row.
      SetComboAdmin(CbAdmin, gAdminCd != 0 ? QString::number(gAdminCd) : QString(), kCounselAdminTitle,
                    gAgentCd != 0 ? QString::number(gAgentCd) : QString());
      DBCloseAll();
    }
  });
  // Date and time are already filled in, so entry starts at the source of the inquiry.
  txtUpdate(2)->setFocus();
}

// Opens an existing consultation. Form_Load reads pboolAdd during the Load below, so the flag has
// to be set before this call.
void dlgUpdateCounsel::Sp_GetCounsel(qint32 key) {
  if (gBusy != 0) return;
  // Load comes first because Form_Load writes today's date and time and rebuilds the tax list; run
  // later, it would overwrite the values of the row.
  Load();
  BusyGuard busy(this);
  Trap([&] {
    // Emptied before anything can fail, so that after an error or a missing row WriteRecord has no
    // key and refuses to save.
    record.key.clear();
    DBOpenConnectionWithRetry();
    // Names are fetched by subqueries, so a code or person that no longer exists gives an empty
    // name, where an inner join would lose the whole consultation.
    const QString code = QStringLiteral("(SELECT Value1 FROM BasicCode WHERE BasicCd = C.%1) AS %2");
    const QString admin = QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = C.%1) AS %2");
    if (!DBOpenRecordset(QStringLiteral("SELECT C.CounKey, C.CounDT, C.CounTime, C.CounAdminCd, C.JoinPath, ") +
                             code.arg(QStringLiteral("JoinPath"), QStringLiteral("JoinPathNm")) +
                             QStringLiteral(", C.CustNm, C.CorpNm, C.TelNo1, C.TelNo2, C.FaxNo, C.TaxType, C.MailAddr, "
                                            "C.S_DT, C.S_Time, C.E_DT, C.E_Time, C.Area, C.CounCd, ") +
                             code.arg(QStringLiteral("CounCd"), QStringLiteral("CounCdNm")) +
                             QStringLiteral(", C.ResultCd, ") +
                             code.arg(QStringLiteral("ResultCd"), QStringLiteral("ResultNm")) +
                             QStringLiteral(", C.Remark1, C.Remark2, ") +
                             admin.arg(QStringLiteral("AdminCd"), QStringLiteral("AdminNm")) + QStringLiteral(", ") +
                             admin.arg(QStringLiteral("UpdateAdminCd"), QStringLiteral("UpdateAdminNm")) +
                             QStringLiteral(", C.RegDt, C.EditDt FROM Counsel C WHERE C.CounKey = ?"),
                         {qint64(key)})) {
      DBCloseAll();
      return;
    }
    if (gAdoRs->Eof()) {
      DBCloseAll();
      DBErrorMessage(3021, counsel::kCounselGone);
      return;
    }
    const adodb::Recordset& rs = *gAdoRs;
    const auto text = [&rs](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
    // The position in the array is the field number. The nullptr at 2 leaves the code field to the
    // loop below, which sets its name and its code.
    static const char* const columns[] = {"CounDT", "CounTime", nullptr, "CustNm", "CorpNm", "TelNo1", "TelNo2",
                                          "FaxNo", "MailAddr", "S_DT", "S_Time", "E_DT", "E_Time", "Area"};
    for (int i = 0; i < int(std::size(columns)); ++i)
      if (columns[i]) txtUpdate(i)->setText(text(columns[i]));
    // Text and tag must be set together: the name is for the eye, and the save reads only the tag.
    for (const CounselPicker& p : kCounselPickers) {
      txtUpdate(p.field)->setText(text(p.nameColumn));
      codepicker::SetTag(txtUpdate(p.field), text(p.codeColumn));
    }
    txtUpdate16->setPlainText(text("Remark1"));
    txtUpdate18->setPlainText(text("Remark2"));
    // A kind this editor does not offer shows as none.
    const int tax = text("TaxType").toInt();
    CbTaxType->setCurrentIndex(tax >= 1 && tax <= 4 ? tax : 0);
    LblRegDt(0)->setText(CounselStamp(QStringLiteral("등록일시 : "), text("RegDt"), QStringLiteral(", 등록자 : "),
                                      text("AdminNm")));
    // A row that was never changed has no EditDt, and its second stamp stays blank.
    LblRegDt(1)->setText(rs.Value(QStringLiteral("EditDt")).isNull()
                             ? QString()
                             : CounselStamp(QStringLiteral("수정일시 : "), text("EditDt"), QStringLiteral(", 수정자 : "),
                                            text("UpdateAdminNm")));
    // Copied out before the combo is filled, so that nothing after that call depends on the shared
    // recordset gAdoRs.
    const QString consultant = text("CounAdminCd");
    // Set only after the fields have been filled; an error on the way there leaves the key empty
    // and a half-filled form cannot be saved over the row.
    record.key = text("CounKey");
    // A consultant who has left stays the consultant of the row.
    SetComboAdmin(CbAdmin, consultant, kCounselAdminTitle, QString(), StoredCode::Hold);
    DBCloseAll();
  });
}

void dlgUpdateCounsel::Changed(int index) {
  if (gBusy != 0) return;
  const CounselField& f = CounselFieldAt(index);
  // Memos are handled first because txtUpdate has no box at 16 or 18.
  if (f.typing == CounselTyping::Memo) return LimitBytes(index == 16 ? txtUpdate16 : txtUpdate18, f.limit);
  QLineEdit* box = txtUpdate(index);
  switch (f.typing) {
    case CounselTyping::Date:
      LimitBytes(box, f.limit);
      // A complete date sends the user on to its time box, with the old time selected so that
      // typing replaces it.
      if (TypedDateComplete(box)) {
        txtUpdate(CounselTimeAfter(index))->setFocus();
        SelectAllText(txtUpdate(CounselTimeAfter(index)));
      }
      return;
    case CounselTyping::Time:
      // Up to three characters stay as typed, and the mask starts with the fourth: 103 is left
      // alone, 1030 goes through it.
      if (box->text().trimmed().size() > 3) MaskDigitsInput(box);
      LimitBytes(box, f.limit);
      return;
    case CounselTyping::Phone:
      // Masked first and cut afterwards, so that the limit of 15 bytes applies to the text as it
      // will stand in the box.
      MaskPhoneNo(box);
      LimitBytes(box, f.limit);
      return;
    default:
      // Field 14 has the limit 0, meaning none, and must not be passed on as a limit of zero
      // bytes.
      if (f.limit > 0) LimitBytes(box, f.limit);
      return;
  }
}

// One handler for all the watched boxes, tried in turn: calendar, combos, memos, then single-line
// fields. For the last group Enter either opens the dialog of the field or moves to the next one.
void dlgUpdateCounsel::KeyPress(QObject* box, int& keyAscii) {
  if (box == MonthView) {
    if (gBusy != 0) return;
    // Enter takes the marked date, and a different key arriving here closes the calendar without
    // writing. Either way the key is used up.
    if (keyAscii == kKeyEnter) MonthView_DateClick(MonthView->Value());
    else PlMonthView->hide();
    keyAscii = 0;
    return;
  }
  if (box == CbAdmin || box == CbTaxType) {
    // Other keys pass through untouched, so the combo can still use them.
    if (keyAscii != kKeyEnter) return;
    keyAscii = 0;
    if (gBusy != 0) return;
    QLineEdit* next = txtUpdate(box == CbAdmin ? 2 : 8);
    next->setFocus();
    SelectAllText(next);
    return;
  }
  if (box == txtUpdate16 || box == txtUpdate18) {
    // The memos leave here, so Enter inside them never reaches the step to the next field below.
    EnterNewLine(keyAscii, static_cast<QPlainTextEdit*>(box));
    return;
  }
  int index = -1;
  // Finds the field by comparing widgets; memos are skipped because they have no entry in
  // txtUpdate. An unknown widget leaves -1 and is ignored.
  for (const CounselField& f : kCounselFields)
    if (f.typing != CounselTyping::Memo && txtUpdate(f.index) == box) index = f.index;
  if (index < 0) return;
  const CounselTyping typing = CounselFieldAt(index).typing;
  if (typing == CounselTyping::Date || typing == CounselTyping::Time || typing == CounselTyping::Phone)
    NumericKeyOnly(keyAscii);
  if (keyAscii != kKeyEnter) return;
  keyAscii = 0;
  // Cases stand here where Enter opens a dialog or the next stop is a combo. The rest go to index
  // + 1, such as 5 to 6, which is why 14 and 17, whose neighbours are not in txtUpdate, must keep
  // their own case.
  switch (index) {
    case 2: return BtnSelect_Click(0);
    case 14: return BtnSelect_Click(1);
    case 17: return BtnSelect_Click(2);
    case 3: return BtnSerchCustom_Click();
    case 9: return BtnDtSelect_Click(1);
    case 11: return BtnDtSelect_Click(2);
    case 1: CbAdmin->setFocus(); return;
    case 7: CbTaxType->setFocus(); return;
    default: break;
  }
  QLineEdit* next = txtUpdate(index + 1);
  next->setFocus();
  SelectAllText(next);
}

void dlgUpdateCounsel::BtnSelect_Click(int index) {
  if (gBusy != 0) return;
  const CounselPicker& p = kCounselPickers[index];
  QLineEdit* box = txtUpdate(p.field);
  Trap([&] {
    // The picker also comes from the form registry, so its group and target key are set on each
    // opening. nFrmNm carries the key under which the field was registered, which ties the choice
    // to this box.
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QString::fromLatin1(p.group));
    picker.nFrmNm = CounselPickerKey(p.field);
    // Typed text serves as the search word only while no code is picked. After a pick the text is
    // the name of the chosen code and would narrow the list to it.
    if (codepicker::Tag(box).trimmed().isEmpty()) picker.TxtSerch->setText(box->text());
    picker.ShowModal();
  });
  // The memos are not in txtUpdate, so 16 and 18 need their own branches. The focus moves on
  // whether or not a code was chosen.
  if (p.next == 16) txtUpdate16->setFocus();
  else if (p.next == 18) txtUpdate18->setFocus();
  else txtUpdate(p.next)->setFocus();
}

void dlgUpdateCounsel::BtnCancel_Click(int index) {
  if (gBusy != 0) return;
  QLineEdit* box = txtUpdate(kCounselPickers[index].field);
  box->clear();
  // The tag has to go with the text; otherwise the box would look empty while the old code was
  // still saved.
  codepicker::SetTag(box, QString());
}

void dlgUpdateCounsel::BtnSerchCustom_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    auto& search = forms::Get<dlgSerchCustom>();
    // A name already entered becomes the search word; with a blank name the search box is left as
    // it is.
    if (!txtUpdate(3)->text().trimmed().isEmpty()) search.TxtSerch->setText(txtUpdate(3)->text());
    search.nType = kCounselEditorName;
    search.ShowModal();
  });
  txtUpdate(4)->setFocus();
}

void dlgUpdateCounsel::BtnDtSelect_Click(int index) {
  if (gBusy != 0) return;
  PlMonthView->hide();
  // Must be set before the panel is shown, because WriteCalendarDate reads it to find the field to
  // fill.
  calendarField_ = kCounselDates[index];
  // Every calendar starts on the consultation's own date when it has one.
  const QString first = txtUpdate(0)->text().trimmed();
  if (!first.isEmpty()) {
    const QDate d = QDate::fromString(first, QStringLiteral("yyyy-MM-dd"));
    // Text that is not a real date starts the calendar on today. When the consultation date is
    // empty this step is skipped and the calendar keeps the date it had.
    MonthView->SetValue(d.isValid() ? d : appclock::Today());
  }
  ShowCalendarPanel(PlMonthView, txtUpdate(calendarField_));
  MonthView->setFocus();
}

void dlgUpdateCounsel::BtnDtCancel_Click(int index) {
  if (gBusy != 0) return;
  // Clears the date only and leaves the time beside it. After clearing field 0 the save is refused
  // until a date is entered again.
  txtUpdate(kCounselDates[index])->clear();
}

// Shared by a click in the calendar and the panel's button 0. It relies on calendarField_ from the
// last BtnDtSelect_Click, and ends in the matching time box, for example 10 after the date in 9.
void dlgUpdateCounsel::WriteCalendarDate(const QDate& date) {
  txtUpdate(calendarField_)->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
  QLineEdit* time = txtUpdate(CounselTimeAfter(calendarField_));
  time->setFocus();
  SelectAllText(time);
  PlMonthView->hide();
}

void dlgUpdateCounsel::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  WriteCalendarDate(date);
}

void dlgUpdateCounsel::btnMonthView_Click(int index) {
  // The calendar goes back to today for both buttons, but only button 0 writes that date into the
  // field.
  MonthView->SetValue(appclock::Today());
  if (index == 0) WriteCalendarDate(appclock::Today());
  else PlMonthView->hide();
}

bool dlgUpdateCounsel::CheckRecord() {
  // The checks stop at the first failure, so the user is told of one field at a time. Field 14
  // goes through CheckRequiredPicked because its code is what gets saved, not its text.
  if (!CheckRequired(txtUpdate(0), QStringLiteral("상담일시")) || !CheckRequired(txtUpdate(1), QStringLiteral("상담시간")) ||
      !CheckRequired(txtUpdate(3), QStringLiteral("고객성명")) ||
      !CheckRequiredPicked(txtUpdate(14), QStringLiteral("상담제목")) ||
      !CheckRequired(txtUpdate16, QStringLiteral("상담내용")))
    return false;
  // Each date is checked with its own time, in the pairs 0 and 1, 9 and 10, 11 and 12.
  for (int date : kCounselDates)
    if (!CheckDateText(txtUpdate(date)) || !CheckTimeText(txtUpdate(CounselTimeAfter(date)))) return false;
  return true;
}

void dlgUpdateCounsel::SaySaved() {
  const QString word = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
  MsgBox(QStringLiteral("상담관리 : 정상적으로 상담내용을 ") + word + QStringLiteral(" 하였습니다."),
         vbOKOnly + vbInformation, QStringLiteral("상담 ") + word + QStringLiteral("완료"));
}

// One statement. A change needs its row: one removed meanwhile is a failure,
// and an opening whose load found none never inserts one.
bool dlgUpdateCounsel::WriteRecord() {
  if (!pboolAdd && RecordKey() == 0) {
    DBErrorMessage(3021, counsel::kCounselGone);
    return false;
  }
  // A new entry must not carry a key left from an earlier load.
  if (pboolAdd) record.key.clear();
  const auto t = [this](int i) { return TextOrNull(txtUpdate(i)->text()); };
  // Row 0 of the combo is the heading, so only a later row counts as a consultant; otherwise null
  // is stored.
  const QVariant consultant = CbAdmin->currentIndex() > 0 ? QVariant(CbAdmin->currentData().toLongLong()) : kCounselNoNumber;
  const int tax = CbTaxType->currentIndex();
  // The 22 values follow the column order of both statements, so a new column has to be added here
  // and in each of them. The last one, gAdminCd, goes to AdminCd on an insert and to UpdateAdminCd
  // on an update.
  const QVariantList values = {
      t(0), t(1), consultant, CounselCodeOrNull(txtUpdate(2)), t(3), t(4), t(5), t(6), t(7),
      tax >= 1 && tax <= 4 ? QVariant(QString::number(tax)) : QVariant(QMetaType::fromType<QString>()),
      t(8), t(9), t(10), t(11), t(12), t(13), CounselCodeOrNull(txtUpdate(14)), TextOrNull(txtUpdate16->toPlainText()),
      CounselCodeOrNull(txtUpdate(17)), TextOrNull(txtUpdate18->toPlainText()), CounselNumberOrNull(gAgentCd),
      CounselNumberOrNull(gAdminCd)};
  // The 22 marks match the list above, and RegDt is filled by the server's getdate(), not by the
  // clock of this machine.
  if (pboolAdd)
    return DBExecute(QStringLiteral("INSERT INTO Counsel (CounDT, CounTime, CounAdminCd, JoinPath, CustNm, CorpNm, "
                                    "TelNo1, TelNo2, FaxNo, TaxType, MailAddr, S_DT, S_Time, E_DT, E_Time, Area, CounCd, "
                                    "Remark1, ResultCd, Remark2, AgentCd, AdminCd, RegDt) VALUES (") +
                         listwindow::ParamMarks(22) + QStringLiteral(", getdate())"),
                     values);
  // AdminCd and RegDt are left out, so the row keeps who registered it and when, while AgentCd is
  // overwritten with the current one. The key is appended as value 23 for the WHERE.
  return DBExecuteChanged(QStringLiteral("UPDATE Counsel SET CounDT = ?, CounTime = ?, CounAdminCd = ?, JoinPath = ?, "
                                         "CustNm = ?, CorpNm = ?, TelNo1 = ?, TelNo2 = ?, FaxNo = ?, TaxType = ?, "
                                         "MailAddr = ?, S_DT = ?, S_Time = ?, E_DT = ?, E_Time = ?, Area = ?, CounCd = ?, "
                                         "Remark1 = ?, ResultCd = ?, Remark2 = ?, AgentCd = ?, UpdateAdminCd = ?, "
                                         "EditDt = getdate() WHERE CounKey = ?"),
                          values + QVariantList{RecordKey()}, counsel::kCounselGone);
}
