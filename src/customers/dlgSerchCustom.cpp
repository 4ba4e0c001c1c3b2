/*
 * Searches customers or trade partners by text and kind, lists them in a grid and hands the picked
 * row to the editor whose key is in nType. The key decides the mode: SettleMode lays out the grid
 * and fills the kind combo, once on load and again on first activation if the key has changed the
 * mode. Search fills the grid from a stored procedure whose column order the grid follows, and
 * Select passes the active row to customerpicker::HandBack before closing. While gBusy is set, the
 * event handlers do nothing.
 */
#include "customers/dlgSerchCustom.h"

#include "core/DBConnect.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/UserAdminView.h"
#include "customers/dlgUpdateCustomer.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgSerchCustom);

using namespace vb;

// Editors of other folders open the finder through core.
static const bool kCustomerSearchOpener = [] {
  // Registered during static initialisation, so core can open this form without knowing its type.
  // When load is asked for, Form_Load runs before the key is set, and the mode is corrected on
  // first activation. A missing text or a negative field leaves that control as it is.
  finders::SetCustomerSearchOpener([](const finders::CustomerSearch& search) {
    auto& finder = forms::Get<dlgSerchCustom>();
    if (search.load) finder.Load();
    finder.nType = search.callerKey;
    if (search.text) finder.TxtSerch->setText(*search.text);
    if (search.field >= 0) finder.CbSerch->setCurrentIndex(search.field);
    finder.ShowModal();
  });
  return true;
}();

namespace {

const QString kCustomerLabel = QStringLiteral("고객명+주민번호+전화번호+주소+회사명☞");
const QString kPartnerLabel = QStringLiteral("거래처명+사업자번호 : ");
constexpr quint32 kSerchCustomYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kGreen = Spread::Rgb(247, 252, 241);

// A width or colour of 0 leaves the column as the grid has it. The titles are UTF-8 literals,
// decoded when the grid is laid out.
struct SerchCustomColumn {
  const char* title;
  double width;
  quint32 back;
  int align;  // 0 as the grid has it, 2 centred, 9 number, 10 number centred
};

}  // namespace

dlgSerchCustom::dlgSerchCustom() : Form(QStringLiteral("dlgSerchCustom")) {
  EnterToNext = false;
  SetCaption(QStringLiteral("고객찾기"));
  resize(900, 560);
  auto* root = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  Label1.Set(0, new QLabel(kCustomerLabel, this));
  TxtSerch = new QLineEdit(this);
  TxtSerch->setMaxLength(50);
  SetInputMode(TxtSerch, InputMode::Korean);
  CbSerch = new QComboBox(this);
  CbSerch->addItems({QStringLiteral("고객성명"), QStringLiteral("거래처명")});
  CbSerch->hide();
  CbType = new QComboBox(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(Label1(0));
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(CbType);
  search->addWidget(BtnSerch);
  root->addLayout(search);
  Label1.Set(2, new QLabel(QStringLiteral("▶ 선택하신 고객을 더블클릭 하거나 선택버튼을 누르시면 적용이 됩니다."), this));
  root->addWidget(Label1(2));
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  auto* bottom = new QHBoxLayout;
  Label3 = new QLabel(QStringLiteral("(예약시 등록되지 않은 고객은 자동으로 저장됩니다.)"), this);
  Label3->setStyleSheet(QStringLiteral("color: grey"));
  bottom->addWidget(Label3, 1);
  BtnFunc.Set(2, new QPushButton(QStringLiteral("고객등록(F3)"), this));
  BtnFunc.Set(0, new QPushButton(QStringLiteral("선택(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  // The list gives the order from left to right; i stays the index that BtnFunc_Click acts on.
  for (int i : {2, 0, 1}) {
    bottom->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(bottom);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  connect(CbType, &QComboBox::activated, this, [this](int) { BtnSerch_Click(); });
  // A change made outside SettleMode lays the grid out again, which also empties it. Inside
  // SettleMode the busy flag stops this, as the grid has just been laid out there.
  connect(CbSerch, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (gBusy != 0) return;
    SetSearchGrid(index != 0);
    TxtSerch->setFocus();
  });
  choice_ = new griddialog::RowChoice(fpSpread, -1);
  connect(fpSpread, &Spread::DblClick, this, [this](int, int) { BtnFunc_Click(0); });
  // Setting keyCode to 0 consumes the Enter. With no row chosen it must not reach Select, which
  // would fall back on a row of its own and change the opener's customer.
  connect(fpSpread, &Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode != 13) return;
    keyCode = 0;
    if (gBusy != 0) return;
    if (choice_->Row() == 0) Unload();
    else BtnFunc_Click(0);
  });
}

void dlgSerchCustom::Form_Load() {
  BusyGuard busy(this);
  SettleMode();
}

// The mode follows the key that the opener set, also when it set the key only
// after touching the dialog.
void dlgSerchCustom::SettleMode() {
  const bool partner = IsPartnerKey(nType);
  // partner_ starts out false, so without settled_ the first call in customer mode would return
  // here and leave the grid without its columns.
  if (settled_ && partner == partner_) return;
  settled_ = true;
  partner_ = partner;
  BusyGuard busy;  // the index change below runs no search
  SetSearchGrid(partner);
  CbSerch->setCurrentIndex(partner ? 1 : 0);
  CbSerch->setEnabled(!partner);
}

// Settles the mode for the final key, then sets the texts that depend on it. The Tag of button 2
// tells BtnFunc_Click which editor to open. A text preset by the opener is searched for at once;
// this has to come after SettleMode has released its guard, because BtnSerch_Click does nothing
// while gBusy is set.
void dlgSerchCustom::Form_FirstActivate() {
  SettleMode();
  if (partner_) {
    Label1(0)->setText(kPartnerLabel);
    CbSerch->show();
    SetCaption(QStringLiteral("거래처 찾기"));
    BtnFunc(2)->setText(QStringLiteral("거 래 처"));
    BtnFunc(2)->setProperty("Tag", QStringLiteral("CORP"));
  } else {
    BtnFunc(2)->setProperty("Tag", QString());
    Label1(0)->setText(kCustomerLabel);
  }
  if (!TxtSerch->text().trimmed().isEmpty()) BtnSerch_Click();
}

// Rebuilds the columns, headings and kind combo for one mode and drops the rows. The two layouts
// put different data under the same column number, so rows of one mode must not stay in the other.
void dlgSerchCustom::SetSearchGrid(bool partner) {
  Trap([&] {
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetColsFrozen(partner ? 5 : 2);
    s->SetRowHeight(0, 16);
    s->SetRowHeight(-1, 17);
    s->SetScrollBars(Spread::ScrollBarsBoth);
    s->SetScrollBarExtMode(true);
    static const SerchCustomColumn customer[] = {
        {"", 0, 0, 0},          {"고객성명", 15, kSerchCustomYellow, 0}, {"주민/사업", 12, 0, 0}, {"사업자명", 11, 0, 0},
        {"휴대번호", 11, 0, 0}, {"주소", 20, 0, 0},           {"고객등급", 10, kSerchCustomYellow, 2}, {"포인트", 8, 0, 9},
        {"대여횟수", 8, 0, 10}, {"계산서", 8, 0, 2},          {"이용쿠폰", 10, 0, 0},    {"쿠폰현황", 8, 0, 2},
        {"고객구분", 0, 0, 0},  {"고객등급키", 0, 0, 0},      {"우편번호", 0, 0, 0},     {"주소", 0, 0, 0},
        {"상세주소", 0, 0, 0},  {"이메일", 0, 0, 0},          {"", 0, 0, 0},             {"", 0, 0, 0},
        {"보증인휴대번호", 0, 0, 0}, {"계산서", 0, 0, 0},     {"팩스번호", 0, 0, 0},     {"총쿠폰횟수", 0, 0, 0},
        {"현쿠폰횟수", 0, 0, 0}, {"쿠폰금액", 0, 0, 0},       {"월출금액", 0, 0, 0},     {"대표자명", 0, 0, 0},
        {"업태", 0, 0, 0},      {"종목", 0, 0, 0},            {"회사명", 0, 0, 0},       {"메모사항", 0, 0, 0},
        {"전화번호", 0, 0, 0}};
    static const SerchCustomColumn company[] = {
        {"", 0, 0, 0},          {"", 0, 0, 0},              {"구분", 10, kSerchCustomYellow, 0},  {"거래처명", 15, kGreen, 0},
        {"사업자번호", 11, 0, 2}, {"대표자명", 10, 0, 0},   {"대표번호", 11, 0, 0},    {"전화번호", 11, 0, 0},
        {"취급상품1", 10, kGreen, 0}, {"취급상품2", 10, kGreen, 0}, {"주소", 25, 0, 0}, {"업태", 10, 0, 0},
        {"종목", 10, 0, 0},     {"담당자명", 10, 0, 0},     {"전화번호", 11, 0, 0},    {"이메일", 15, 0, 0},
        {"홈페이지", 15, 0, 0}, {"비고사항", 25, 0, 0},     {"", 0, 0, 0},             {"", 0, 0, 0},
        {"", 0, 0, 0},          {"", 0, 0, 0},              {"", 0, 0, 0},             {"", 0, 0, 0}};
    const SerchCustomColumn* cols = partner ? company : customer;
    // These counts have to match the two tables, since the loop reads cols up to index n - 1. The
    // number of grid columns also caps what Search copies from a result.
    const int n = partner ? 24 : 33;
    s->SetMaxCols(n);
    s->SetMaxRows(0);
    for (int c = 1; c <= n; ++c) {
      const SerchCustomColumn& col = cols[c - 1];
      QString title = QString::fromUtf8(col.title);
      // These two headings come from the settings, so the static table leaves them blank.
      if (!partner && c == 19) title = GetGoodEtc3();
      if (!partner && c == 20) title = GetGoodEtc4();
      s->SetText(c, 0, title);
      if (col.width > 0) s->SetColWidth(c, col.width);
      if (col.back) SetCellColor(s, c, -1, col.back, Spread::Rgb(0, 0, 1));
      if (col.align == 2) SetColAlign(s, c, 2);
      // Kind 10 goes through both steps: column 9 becomes a number column and is centred after
      // that, while column 8, with kind 9, keeps the alignment that SetColNumber gives it.
      if (col.align == 9 || col.align == 10) SetColNumber(s, c);
      if (col.align == 10) SetColAlign(s, c, 2);
    }
    // Hidden columns still hold data. Select reads them along with the visible ones, so they can
    // carry keys and details to the opener, such as the customer's key in column 1.
    if (partner) {
      HideCol(s, 2);
      for (int c = 19; c <= 24; ++c) HideCol(s, c);
    } else {
      for (int c = 13; c <= 33; ++c) HideCol(s, c);
    }
    HideCol(s, 1);
    // The connection is needed for the kind combo, filled from the basic codes of type 01 for
    // partners and 15 for customers. Its first entry is a heading that Search treats as no filter.
    DBOpenConnectionWithRetry();
    SetComboBasicCode(CbType, partner ? QStringLiteral("01") : QStringLiteral("15"), QString(),
                      partner ? QStringLiteral("    --  업체 구분 --") : QStringLiteral("    --  고객 구분  --"),
                      QStringLiteral("0"));
    DBCloseAll();
  });
}

// The button, Enter in the text field, the kind combo and a preset text all come through here, so
// a blank text is refused in one place.
void dlgSerchCustom::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (TxtSerch->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("대상찾기 : 검색어가 없습니다. 검색어를 입력하여 주십시오.!"), vbOKOnly + vbInformation,
           QStringLiteral("검색"));
    TxtSerch->setFocus();
    return;
  }
  Search();
}

void dlgSerchCustom::Search() {
  BusyGuard busy(this);
  Trap([this] {
    // The combo decides here and not partner_, because the grid's columns follow the combo and the
    // procedure has to match them.
    const bool partner = CbSerch->currentIndex() != 0;
    // The heading entry, a combo without a selection (index -1) and the value 9999 all pass NULL
    // as the kind.
    const QVariant kind = CbType->currentIndex() <= 0 || CbType->currentData().toInt() == 9999
                              ? QVariant()
                              : QVariant(CbType->currentData().toLongLong());
    DBOpenConnectionWithRetry();
    const QString sql = partner ? QStringLiteral("EXEC sR_Serch_Company ?, ?") : QStringLiteral("EXEC sR_Serch_Customer ?, ?");
    if (DBOpenRecordset(sql, {TxtSerch->text().trimmed(), kind})) {
      const adodb::ResultData& data = gAdoRs->Data();
      fpSpread->SetMaxRows(int(data.rows.size()));
      for (int r = 0; r < data.rows.size(); ++r)
        for (int c = 0; c < data.columns.size() && c < fpSpread->MaxCols(); ++c) {
          const QVariant v = data.rows[r].value(c);
          fpSpread->SetText(c + 1, r + 1, v.isNull() ? QString() : v.toString());
        }
      // The list shows a resident number masked; the chosen row hands the
      // whole number to its editor.
      wholeNumbers_.clear();
      // The numbers have to be read before the masking overwrites column 3. Entry r - 1 belongs to
      // row r, so the rows must keep their order afterwards; a partner search leaves the list
      // empty.
      if (!partner) {
        for (int r = 1; r <= fpSpread->MaxRows(); ++r) wholeNumbers_ << fpSpread->GetText(3, r);
        MaskListResidentNoColumn(fpSpread, 3);
      }
      // StartKey is a customer's key and could equal that of an unrelated partner, so a partner
      // search passes none.
      choice_->Start(1, partner ? QString() : StartKey, 2);
    }
    DBCloseAll();
    // With rows the focus goes to the grid, where Enter takes the choice; without rows it goes
    // back to the text for another try.
    if (fpSpread->MaxRows() > 0) fpSpread->setFocus();
    else TxtSerch->setFocus();
  });
}

// The buttons, a double-click, Enter in the grid, F2 and F3 meet here, so one busy check covers
// them.
void dlgSerchCustom::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    if (index == 0) {
      Select();
    } else if (index == 1) {
      Unload();
    } else if (index == 2) {
      const QString kind = BtnFunc(2)->property("Tag").toString();
      if (kind.isEmpty()) {
        auto& editor = forms::Get<dlgUpdateCustomer>();
        editor.pboolAdd = true;
        // Named as the opener, as a partner editor is; a new customer leaves the search as it is.
        editor.ConnectOpener(this, QStringLiteral("Serch"), {});
        editor.ShowModal();
      } else if (kind == QLatin1String("CORP")) {
        // Without the insert right the lambda ends here and the search stays open. The editor is
        // fetched and its pboolAdd set by name, so this code needs no more than the EditorForm
        // type.
        if (!CheckRightInsert(QStringLiteral("C0004"))) return;
        if (auto* editor = qobject_cast<EditorForm*>(forms::GetByName(QStringLiteral("dlgUpdateCompany")))) {
          forms::SetMember(editor, "pboolAdd", true);
          ConnectPartnerEditor(*editor);
          editor->ShowModal();
        }
      }
    }
  });
}

void dlgSerchCustom::ConnectPartnerEditor(EditorForm& editor) {
  // The callback reads the editor through a captured reference, so it must not run after the
  // editor is gone. The search itself may have been unloaded by then, hence the check before its
  // controls are touched.
  editor.ConnectOpener(this, QStringLiteral("Serch"), [this, &editor](const QString&) {
    if (!IsLoaded()) return;
    if (auto* name = editor.findChild<QLineEdit*>(QStringLiteral("txtUpdate(1)"))) TxtSerch->setText(name->text());
    BtnSerch_Click();
  });
}

void dlgSerchCustom::Select() {
  Spread* s = fpSpread;
  if (s->MaxRows() == 0) return;
  // An active row outside the list falls back on the first: with 3 rows, an active row of 0 or 5
  // gives 1.
  const int row = s->ActiveRow() >= 1 && s->ActiveRow() <= s->MaxRows() ? s->ActiveRow() : 1;
  customerpicker::PickedRow picked;
  // What the grid lists: the kind combo may have switched it.
  picked.partner = CbSerch->currentIndex() != 0;
  for (int c = 1; c <= s->MaxCols(); ++c) picked.cells << GetCellText(s, c, row);
  // cells counts from 0, so cells[2] is grid column 3. Its masked text is replaced by the stored
  // number; row 1 takes entry 0 of wholeNumbers_.
  if (!picked.partner && row <= wholeNumbers_.size()) picked.cells[2] = wholeNumbers_.at(row - 1).trimmed();
  const QString key = nType;
  // Unknown keys write nothing; the search closes either way.
  customerpicker::HandBack(key, picked);
  Unload();
}

// Returning true marks the key as handled. Esc during a search is consumed without closing, since
// Search still works on the grid that an unload would take away.
bool dlgSerchCustom::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F2) {
    BtnFunc_Click(0);
    return true;
  }
  if (key == Qt::Key_F3) {
    BtnFunc_Click(2);
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (gBusy == 0) Unload();
    return true;
  }
  return false;
}
