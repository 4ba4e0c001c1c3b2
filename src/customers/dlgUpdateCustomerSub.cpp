/*
 * Keeps the sub-persons of one customer: a list form shows the CustomerSub rows of pCustCd, and a
 * modal editor adds or changes one of them. pCustCd and pCustNm must be set before the list is
 * filled or the editor opened, since both are taken from there. Buttons and function keys meet in
 * BtnFunc_Click, which checks the user's right before it adds, edits or deletes. A successful save
 * in the editor emits saved, on which the list runs its query again. Both forms read results
 * through the shared gAdoRs and ignore commands while gBusy is not zero.
 */
#include "customers/dlgUpdateCustomerSub.h"

#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/KeyAscii.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

FORM_FACTORY(dlgUpdateCustomerSub);
FORM_FACTORY(dlgUpdateCustomerSubAction);

using namespace vb;

namespace {

// Adding, changing and deleting are all checked against this one module code.
const QString kUpdateCustomerSubModule = QStringLiteral("C0000");


}  // namespace

// --- the list ---------------------------------------------------------------------

dlgUpdateCustomerSub::dlgUpdateCustomerSub() : Form(QStringLiteral("dlgUpdateCustomerSub")) {
  // Only the fixed layout is built here. The title and the grid's columns wait for Form_Load, as
  // the title depends on the word from GetGoodEtc3.
  auto* root = new QVBoxLayout(this);
  PLTitle = new QLabel(this);
  QFont bold = PLTitle->font();
  bold.setBold(true);
  PLTitle->setFont(bold);
  Label5 = new QLabel(QStringLiteral("(해당 고객에 소속된 인적정보를 관리합니다.)"), this);
  auto* head = new QHBoxLayout;
  head->addWidget(PLTitle);
  head->addWidget(Label5, 1);
  root->addLayout(head);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  auto* bar = new QHBoxLayout;
  static const char* const captions[] = {"등록(F2)", "수정(F3)", "삭제(F4)", "닫기(E)"};
  // The position in captions is also the index BtnFunc_Click switches on, so the two must be kept
  // in step. The stretch before index 3 sets the close button apart at the right.
  for (int i = 0; i < 4; ++i) {
    BtnFunc.Set(i, new QPushButton(QString::fromUtf8(captions[i]), this));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
    if (i == 3) bar->addStretch();
    bar->addWidget(BtnFunc(i));
  }
  root->addLayout(bar);
  resize(820, 360);
}

void dlgUpdateCustomerSub::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    const QString word = GetGoodEtc3();
    SetCaption(word + QStringLiteral("관리"));
    PLTitle->setText(word + QStringLiteral("관리"));
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetRowHeight(0, 16);
    s->SetRowHeight(-1, 18);
    s->SetMaxCols(9);
    // The titles follow the column order of the SELECT in Sp_GetCustomerSub, which fills the grid
    // by position. A column added or moved in one place must be changed in the other.
    static const struct {
      const char* title;
      double width;
    } cols[] = {{"번호", 0},        {"부서", 8},      {"성명", 10},       {"주민번호", 11},   {"전화번호", 11},
                {"휴대번호", 11},   {"비고사항", 22.7}, {"등록일시", 18}, {"수정일시", 18}};
    // Grid columns count from 1 and row 0 is the header, hence cols[c - 1].
    for (int c = 1; c <= 9; ++c) {
      s->SetText(c, 0, QString::fromUtf8(cols[c - 1].title));
      s->SetColWidth(c, cols[c - 1].width);
    }
    // The hidden first column carries CustSub, the key that SelectedKey reads for editing and
    // deleting.
    HideCol(s, 1);
    SetColAlign(s, 2, 2);
    SetCellColor(s, 2, -1, Spread::Rgb(241, 243, 250), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(255, 255, 214), 0);
    s->SetMaxRows(0);
  });
}

// Load comes first so that the grid has its columns before rows go in. The editor's saved signal
// and DeleteSelected come back here too, so it has to replace whatever the grid already shows.
void dlgUpdateCustomerSub::Sp_GetCustomerSub() {
  Load();
  BusyGuard busy(this);
  Trap([this] {
    DBOpenConnectionWithRetry();
    // Rows of one department in the order they were entered.
    if (DBOpenRecordset(QStringLiteral("SELECT CustSub, SubBuSe, SubNm, SubJuminNo, SubTelNo1, SubTelNo2, SubRemark, "
                                       "RegDt, EditDt FROM CustomerSub WHERE CustCd = ? ORDER BY SubBuSe, CustSub"),
                        {pCustCd})) {
      const adodb::ResultData& data = gAdoRs->Data();
      // Sizing the grid to the result also removes the rows of the previous load; an empty result
      // leaves no rows.
      fpSpread->SetMaxRows(int(data.rows.size()));
      for (int r = 0; r < data.rows.size(); ++r)
        for (int c = 0; c < data.columns.size() && c < 9; ++c) {
          // Result indexes start at 0 and grid indexes at 1: SubJuminNo, result column 3, lands in
          // grid column 4. Null becomes an empty cell.
          const QVariant v = data.rows[r].value(c);
          fpSpread->SetText(c + 1, r + 1, v.isNull() ? QString() : v.toString());
        }
      // Runs after the cells are filled, as it works on their text. Only the list is masked: the
      // editor reads the number from the table by key, so a masked value is never saved back from
      // here.
      MaskListResidentNoColumn(fpSpread, 4);
      SetCellColor(fpSpread, 2, -1, Spread::Rgb(241, 243, 250), 0);
      SetCellColor(fpSpread, 3, -1, Spread::Rgb(255, 255, 214), 0);
    }
    DBCloseAll();
  });
}

bool dlgUpdateCustomerSub::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // F2, F3, F4 and Escape map to the button indexes 0 to 3. Any other key gives -1 and is reported
  // as not handled.
  const int index = key == Qt::Key_F2 ? 0 : key == Qt::Key_F3 ? 1 : key == Qt::Key_F4 ? 2 : key == Qt::Key_Escape ? 3 : -1;
  if (index < 0) return false;
  BtnFunc_Click(index);
  return true;
}

// Returns the CustSub of the active row, or an empty string when the active row is the header or
// lies past the last row. Callers treat empty as nothing selected.
QString dlgUpdateCustomerSub::SelectedKey() const {
  const int row = fpSpread->ActiveRow();
  if (row < 1 || row > fpSpread->MaxRows()) return QString();
  return GetCellText(fpSpread, 1, row).trimmed();
}

void dlgUpdateCustomerSub::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  // The returns below leave only the lambda given to Trap; nothing follows it, so they end the
  // command as well.
  Trap([&] {
    const QString word = GetGoodEtc3();
    switch (index) {
      case 0:
        if (!CheckRightInsert(kUpdateCustomerSubModule)) return;
        OpenEditor(true, QString());
        return;
      case 1: {
        if (!CheckRightUpdate(kUpdateCustomerSubModule)) return;
        // With an empty list, edit and delete end without a message; the prompt to select is kept
        // for a list that has rows but no usable selection.
        if (fpSpread->MaxRows() < 1) return;
        const QString key = SelectedKey();
        if (key.isEmpty()) {
          MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
                 word + QStringLiteral(" 수정"));
          return;
        }
        OpenEditor(false, key);
        return;
      }
      case 2:
        if (!CheckRightDelete(kUpdateCustomerSubModule)) return;
        if (fpSpread->MaxRows() < 1) return;
        DeleteSelected();
        return;
      // Closing, index 3, needs no right.
      default: Unload(); return;
    }
  });
}

// Prepares the editor completely before ShowModal. Load must come first, because the editor's
// Form_Load sets the captions for a new entry, which the edit branch then replaces.
void dlgUpdateCustomerSub::OpenEditor(bool add, const QString& key) {
  auto& editor = forms::Get<dlgUpdateCustomerSubAction>();
  editor.Load();
  // For a new person this is the CustCd that Save inserts. When editing, the read below overwrites
  // it with the CustCd stored in the row.
  editor.ownerKey = QString::number(pCustCd);
  editor.PLGoodNm->setText(pCustNm);
  // The key passed with the signal is ignored: the whole list is read again, which also covers a
  // new person whose key is not known here.
  editor.ConnectOpener(this, QStringLiteral("dlgUpdateCustomerSub"), [this](const QString&) { Sp_GetCustomerSub(); });
  editor.pboolAdd = add;
  if (!add) {
    const QString title = GetGoodEtc3() + QStringLiteral(" 수정");
    editor.SetCaption(title);
    editor.Label6->setText(title);
    editor.Sp_GetCustomerSub(key.toInt());
  }
  editor.ShowModal();
}

void dlgUpdateCustomerSub::DeleteSelected() {
  const QString word = GetGoodEtc3();
  const QString key = SelectedKey();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical, word + QStringLiteral(" 삭제"));
    return;
  }
  // Column 3 is the name, used only in the question; the deletion itself goes by key.
  const QString name = GetCellText(fpSpread, 3, fpSpread->ActiveRow()).trimmed();
  if (MsgBox(QStringLiteral("삭제확인 : ") + name + QStringLiteral("님 을 삭제하시겠습니까.?"), vbYesNo + vbQuestion,
             word + QStringLiteral(" 삭제")) == vbYes) {
    DBOpenConnectionWithRetry();
    // A row already gone is no deletion to report.
    if (DBExecuteChanged(QStringLiteral("DELETE FROM CustomerSub WHERE CustSub = ?"), {key.toLongLong()}))
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 ") + word + QStringLiteral("를 삭제 하였습니다."),
             vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
    DBCloseAll();
  }
  // Reached whether the answer was yes or no, and also when the row was already gone, so the grid
  // ends up matching the table.
  Sp_GetCustomerSub();
}

// Closing tells the opener once, after the last row was deleted too.
void dlgUpdateCustomerSub::Form_Unload(bool&) {
  // std::exchange empties onClosed before the call, so a second unload, even one set off by the
  // callback itself, finds nothing to run.
  if (const auto closed = std::exchange(onClosed, {})) Trap([&] { closed(); });
}

// --- the editor -------------------------------------------------------------------

dlgUpdateCustomerSubAction::dlgUpdateCustomerSubAction() : Form(QStringLiteral("dlgUpdateCustomerSubAction")) {
  // The form's own Enter handling is switched off because eventFilter moves the focus itself and
  // lets Enter start a new line in the remark.
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Label6 = new QLabel(this);
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  Label5 = new QLabel(QStringLiteral("(하단 인적정보를 기재 하신후 저장하여 주십시오.)"), this);
  auto* head = new QHBoxLayout;
  head->addWidget(Label6);
  head->addWidget(Label5, 1);
  root->addLayout(head);
  LblKey = new QLabel(QStringLiteral("1. 인적정보"), this);
  root->addWidget(LblKey);
  auto* grid = new QGridLayout;
  LblTitle.Set(3, new QLabel(QStringLiteral("고객성명"), this));
  PLGoodNm = new QLabel(this);
  PLGoodNm->setFrameShape(QFrame::Box);
  grid->addWidget(LblTitle(3), 0, 0);
  grid->addWidget(PLGoodNm, 0, 1);
  // The position in this table is the field index, while label is the separate index in LblTitle.
  // The department, for example, is field 2 but label 21.
  static const struct {
    int label;
    const char* caption;
  } rows[] = {{0, "보 증 인"}, {11, "주민번호"}, {21, "부 서 명"}, {1, "전화번호"}, {4, "휴대번호"}, {2, "메모사항"}};
  for (int i = 0; i < 6; ++i) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(1, 1, 1, 1);
    QWidget* box = nullptr;
    if (i < 5) {
      auto* line = new QLineEdit(panel);
      line->setFrame(false);
      // eventFilter reads this property to learn which field a key press belongs to; a line edit
      // without it is left to the base class.
      line->setProperty("FieldIndex", i);
      txtUpdate.Set(i, line);
      connect(line, &QLineEdit::textChanged, this, [this, i] { Change(i); });
      box = line;
    } else {
      // The remark has several lines and cannot sit in the QLineEdit array, so it is handled as
      // index 5 beside it. txtUpdate(5) is never set.
      txtUpdate5 = new QPlainTextEdit(panel);
      txtUpdate5->setFrameShape(QFrame::NoFrame);
      connect(txtUpdate5, &QPlainTextEdit::textChanged, this, [this] { Change(5); });
      box = txtUpdate5;
    }
    box->installEventFilter(this);
    lay->addWidget(box);
    PLtxtBack.Set(i, panel);
    InstallFocusTint(box, panel);
    // The two telephone fields leave the input mode as it is; the others ask for Korean.
    SetInputMode(box, i == 3 || i == 4 ? InputMode::Unchanged : InputMode::Korean);
    LblTitle.Set(rows[i].label, new QLabel(QString::fromUtf8(rows[i].caption), this));
    grid->addWidget(LblTitle(rows[i].label), i + 1, 0);
    grid->addWidget(panel, i + 1, 1);
  }
  QFont boldField = txtUpdate(0)->font();
  boldField.setBold(true);
  txtUpdate(0)->setFont(boldField);
  // The red mark stands beside the name, grid row 1, the one field Save insists on.
  auto* required = new QLabel(QStringLiteral("(*)"), this);
  required->setObjectName(QStringLiteral("Label4"));
  required->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(required, 1, 2);
  root->addLayout(grid, 1);
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  for (int i = 0; i < 2; ++i) {
    bar->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(bar);
  resize(460, 380);
}

void dlgUpdateCustomerSubAction::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    // The wording for a new entry is the default. LblTitle(0) replaces its built-in caption with
    // the configured word, which Save also uses when the name is missing.
    const QString word = GetGoodEtc3();
    SetCaption(word + QStringLiteral(" 등록"));
    Label6->setText(word + QStringLiteral(" 등록"));
    LblTitle(0)->setText(word);
  });
}

// Reads one row by its CustSub. If there is none, record.key, ownerKey and the fields keep what
// they held, and nothing is reported here.
void dlgUpdateCustomerSubAction::Sp_GetCustomerSub(int nCustSub) {
  if (gBusy != 0) return;
  Load();
  // Setting the fields below fires textChanged. While the form is busy Change returns at once, so
  // stored values appear without being masked or cut.
  BusyGuard busy(this);
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("SELECT CustSub, CustCd, SubNm, SubBuSe, SubJuminNo, SubTelNo1, SubTelNo2, "
                                       "SubRemark FROM CustomerSub WHERE CustSub = ?"),
                        {nCustSub}) &&
        !gAdoRs->Eof()) {
      const adodb::Recordset& rs = *gAdoRs;
      auto text = [&](const char* column) { return rs.Text(QLatin1String(column)).trimmed(); };
      record.key = text("CustSub");
      ownerKey = text("CustCd");
      txtUpdate(0)->setText(text("SubNm"));
      txtUpdate(1)->setText(text("SubJuminNo"));
      txtUpdate(2)->setText(text("SubBuSe"));
      txtUpdate(3)->setText(text("SubTelNo1"));
      txtUpdate(4)->setText(text("SubTelNo2"));
      txtUpdate5->setPlainText(text("SubRemark"));
    }
    DBCloseAll();
  });
}

void dlgUpdateCustomerSubAction::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  // The link ties the saved signal to the opener's callback; Save later hands the same pFrm to
  // link_.Tell.
  link_.Connect(this, &dlgUpdateCustomerSubAction::saved, pFrm, opener, name, std::move(onSaved));
}

// Masks and shortens a field as it is typed. These helpers can rewrite the text and so fire
// textChanged again; mChanging makes that nested call return at once.
void dlgUpdateCustomerSubAction::Change(int index) {
  if (gBusy != 0 || mChanging > 0) return;
  ++mChanging;
  Trap([&] {
    switch (index) {
      case 1:
        // The mask goes first, so that the limit measures the text the mask leaves. The limits
        // count bytes, not characters: a Korean syllable takes more than one, so 50 bytes hold
        // fewer than 50 of them.
        MaskInput(txtUpdate(1), QStringLiteral("2"));
        LimitBytes(txtUpdate(1), 14);
        break;
      case 3:
      case 4:
        MaskPhoneNo(txtUpdate(index));
        LimitBytes(txtUpdate(index), 15);
        break;
      case 5: LimitBytes(txtUpdate5, 150); break;
      default: LimitBytes(txtUpdate(index), 50); break;
    }
  });
  // Has to balance the increment above; a counter left over zero would stop all masking and
  // limiting in this editor.
  --mChanging;
}

bool dlgUpdateCustomerSubAction::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    int code = KeyAsciiOf(ke);
    // In the remark Enter inserts a line break, and the event is consumed so that it is not
    // handled twice. Other keys go on to the box.
    if (watched == txtUpdate5) {
      if (code != kKeyEnter) return false;
      EnterNewLine(code, txtUpdate5);
      return true;
    }
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->property("FieldIndex").isValid()) {
      const int i = box->property("FieldIndex").toInt();
      // ID number, telephone and mobile take numeric keys only. NumericKeyOnly sets code to 0 for
      // a refused key, which is then swallowed; keys that had code 0 from the start skip the
      // check.
      if ((i == 1 || i == 3 || i == 4) && code != 0) {
        NumericKeyOnly(code);
        if (code == 0) return true;
      }
      if (code != kKeyEnter) return false;
      // Enter leads from field 0 up to 4 and then to the remark. The leading :: below picks the
      // free function, as the form has a member of the same name. The target's text is selected,
      // so typing replaces it.
      QWidget* next = i == 4 ? static_cast<QWidget*>(txtUpdate5) : static_cast<QWidget*>(txtUpdate(i + 1));
      ::EnterToNext(code, next);
      if (i == 4) SelectAllText(txtUpdate5);
      else SelectAllText(txtUpdate(i + 1));
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

bool dlgUpdateCustomerSubAction::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F2) BtnFunc_Click(0);
  else if (key == Qt::Key_Escape) BtnFunc_Click(1);
  else return false;
  return true;
}

void dlgUpdateCustomerSubAction::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  // Any index but 0 closes the editor without saving or asking.
  if (index != 0) {
    Unload();
    return;
  }
  Trap([this] { Save(); });
}

void dlgUpdateCustomerSubAction::Save() {
  // The name is checked before a connection is opened. The caption goes into the message without
  // its spaces, which are there only to spread the label.
  if (!CheckRequired(txtUpdate(0), LblTitle(0)->text().remove(u' '))) return;
  const QString word = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
  DBOpenConnectionWithRetry();
  // The order is that of the SQL below, not of the screen: name, department, ID number, so fields
  // 0, 2, 1. Both statements rely on it.
  const QVariantList fields = {TextOrNull(txtUpdate(0)->text()), TextOrNull(txtUpdate(2)->text()), TextOrNull(txtUpdate(1)->text()),
                               TextOrNull(txtUpdate(3)->text()), TextOrNull(txtUpdate(4)->text()), TextOrNull(txtUpdate5->toPlainText())};
  BusyGuard busy(this);
  bool written = false;
  if (pboolAdd) {
    // The owner's CustCd goes in front, giving the seven values of the INSERT; RegDt comes from
    // the server.
    QVariantList params{ownerKey.trimmed().toLongLong()};
    params << fields;
    written = DBExecute(QStringLiteral("INSERT INTO CustomerSub (CustCd, SubNm, SubBuSe, SubJuminNo, SubTelNo1, "
                                       "SubTelNo2, SubRemark, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, getdate())"),
                        params);
  } else {
    // An edit whose row is gone (or was never read) updates nothing: that is
    // a failure, not a save.
    const QString key = record.key.trimmed();
    QVariantList params = fields;
    // An empty key is bound as NULL. CustSub = NULL matches no row, so the update changes nothing
    // and written stays false.
    params << (key.isEmpty() ? QVariant() : QVariant(key.toLongLong()));
    written = DBExecuteChanged(QStringLiteral("UPDATE CustomerSub SET SubNm = ?, SubBuSe = ?, SubJuminNo = ?, "
                                              "SubTelNo1 = ?, SubTelNo2 = ?, SubRemark = ?, EditDt = getdate() "
                                              "WHERE CustSub = ?"),
                               params);
  }
  // The busy state ends before the opener is told and the message appears, since the handlers here
  // refuse to work while gBusy is set.
  busy.Release();
  if (written) {
    // The opener refreshes before the success message is shown. After an insert record.key is not
    // filled in, so the signal does not carry the new key.
    link_.Tell(pFrm, [this] { emit saved(record.key.trimmed()); });
    // With the name gone from pFrm the opener is no longer addressed, so this save is told once.
    pFrm.clear();
    DBCloseAll();
    MsgBox(QStringLiteral("정상적으로 ") + txtUpdate(0)->text() + QStringLiteral("님에 대한 정보를 ") + word +
               QStringLiteral(" 하였습니다."),
           vbOKOnly + vbInformation, GetGoodEtc3() + u' ' + word + QStringLiteral("완료"));
    Unload();
    return;
  }
  // A failed write ends here: the connection is closed and the editor stays open with what was
  // typed.
  DBCloseAll();
}
