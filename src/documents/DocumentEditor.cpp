/*
 * Base dialog for issued documents made of a master row and numbered lines: it builds the screen,
 * loads a stored document, keeps line amounts up to date, saves and prints. Column numbers, table
 * names and captions come from traits_, and steps such as CheckInput, WriteMaster and LineValues
 * fill in what differs between documents. Saving and printing both go through SaveDocument, which
 * writes in one transaction and sets record.key; pboolAdd decides between insert and update and is
 * cleared by the callers afterwards. The event handlers do nothing while gBusy is set, so loading
 * and saving hold a BusyGuard.
 */
#include "documents/DocumentEditor.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "customers/dlgSerchCustom.h"
#include "platform/clock/AppClock.h"
#include "platform/db/DbError.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace vb;

namespace documents {

// Builds the next number of the period that the first periodChars characters of the date name.
// With 7 characters, 2024-03-15 gives the prefix 제202403-, and if 0012 is the highest number
// stored, the result is 제202403-0013호. An empty result means that no number could be given, and
// the caller must not save.
QString NextDocumentNumber(const DocumentNumbering& n, const QString& date, const QString& title) {
  const QString period = date.trimmed().left(n.periodChars);
  // The lock comes before the read and within the caller's transaction; taken later, two saves
  // could read the same highest number and both issue the next one.
  gAdoConn->LockRows(QStringLiteral("DocumentNoLock"), QStringLiteral("DocTable"), {n.table});
  const QString digits = QString(period).remove(u'-');
  const QString prefix = QStringLiteral("제") + digits + u'-';
  const QRegularExpression form(QStringLiteral("^") + QRegularExpression::escape(prefix) +
                                QStringLiteral("(\\d{4})호$"));
  adodb::Recordset rs;
  // By the number's own prefix: a document re-dated to another period keeps
  // its number, which its old period must not hand out again. Identifiers
  // are this program's own names, never input.
  if (!DBOpenRecordsetInto(rs,
                           QStringLiteral("SELECT %1 FROM %2 WHERE substr(%1, 1, %3) = ?")
                               .arg(n.numberCol, n.table)
                               .arg(prefix.size()),
                           {prefix}))
    return {};
  // Stays 0 when nothing matches, so a new period starts at 0001. Taking the maximum rather than a
  // count means that gaps left by deleted documents are not filled.
  int top = 0;
  for (; !rs.Eof(); rs.MoveNext())
    if (const auto m = form.match(rs.Text(0).trimmed()); m.hasMatch()) top = qMax(top, m.captured(1).toInt());
  // The pattern accepts exactly four digits, so a number 10000 would not be matched on the next
  // call and would be handed out again.
  if (top >= 9999) {
    MsgBox(title + QStringLiteral(" 발행 : 발행번호가 9999호까지 모두 사용되어 더 발행할 수 없습니다."),
           vbOKOnly + vbCritical, title);
    return {};
  }
  return QStringLiteral("제") + digits + u'-' + QString::number(top + 1).rightJustified(4, u'0') + QStringLiteral("호");
}

}  // namespace documents

namespace {

// The layout makes the box a child of the panel, so moving, hiding or deleting the panel takes the
// box with it.
QGroupBox* DocumentFieldPanel(QWidget* box, QWidget* parent) {
  auto* panel = new QGroupBox(parent);
  panel->setFlat(true);
  panel->setAutoFillBackground(true);
  auto* lay = new QHBoxLayout(panel);
  lay->setContentsMargins(2, 2, 2, 2);
  lay->addWidget(box);
  return panel;
}

}  // namespace

// Builds the parts the documents share. The fields_ grid stays empty here: LblKey, DTPicker and
// BtnSelect are created but not yet placed in a layout, and BtnGoodSelect(0) and BtnFunc(2) still
// have no text.
DocumentEditor::DocumentEditor(const QString& name, const DocumentTraits& traits) : Form(name), traits_(traits) {
  SetCaption(traits.caption);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* title = new QLabel(traits.caption, this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  root->addWidget(title);
  root->addWidget(new QLabel(
      QStringLiteral("(공급자 정보 및 입금계좌 정보는 프로그램 환경설정에 설정된 데이터를 기준으로 합니다. )"), this));

  fields_ = new QGridLayout;
  LblKey = new QLabel(QStringLiteral("발행일시"), this);
  LblKey->setObjectName(QStringLiteral("LblKey"));
  // The leading :: is needed because the member of the same name hides the class inside this
  // constructor.
  DTPicker = new ::DTPicker(this);
  DTPicker->setObjectName(QStringLiteral("DTPicker"));
  root->addLayout(fields_);

  auto* lineButtons = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    BtnGoodSelect.Set(i, new QPushButton(this));
    BtnGoodSelect(i)->setObjectName(forms::ControlName("BtnGoodSelect", i));
    lineButtons->addWidget(BtnGoodSelect(i));
    connect(BtnGoodSelect(i), &QPushButton::clicked, this, [this, i] { BtnGoodSelect_Click(i); });
  }
  BtnGoodSelect(1)->setText(QStringLiteral("한줄추가"));
  BtnGoodSelect(2)->setText(QStringLiteral("전체삭제"));
  lineButtons->addStretch();
  root->addLayout(lineButtons);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  connect(fpSpread, &Spread::Change, this, [this](int col, int row) { LineChanged(col, row); });

  auto* bottom = new QHBoxLayout;
  auto* reg = new QVBoxLayout;
  for (int i = 0; i < 2; ++i) {
    LblRegDt.Set(i, new QLabel(this));
    LblRegDt(i)->setObjectName(forms::ControlName("LblRegDt", i));
    reg->addWidget(LblRegDt(i));
  }
  bottom->addLayout(reg, 1);
  BtnFunc.Set(2, new QPushButton(this));
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  // This order sets the buttons from left to right; the index still decides what BtnFunc_Click
  // does.
  for (int i : {2, 0, 1}) {
    BtnFunc(i)->setObjectName(forms::ControlName("BtnFunc", i));
    bottom->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(bottom);
  BtnSelect = new QPushButton(QStringLiteral("찾기"), this);
  BtnSelect->setObjectName(QStringLiteral("BtnSelect"));

  // The key arrives by reference, so setting it to 0 takes Enter away from the grid, even while
  // the editor is busy and the active cell does not move.
  connect(fpSpread, &Spread::KeyPress, this, [this](int& keyAscii) {
    if (keyAscii != kKeyEnter) return;
    keyAscii = 0;
    if (gBusy == 0) GridEnter();
  });
  resize(820, 620);
}

// Registers the box and its panel under the same index, which the other methods use to reach the
// field. The returned panel is in no layout yet, so the caller has to place it.
QGroupBox* DocumentEditor::AddField(int index) {
  auto* box = new QLineEdit(this);
  box->setObjectName(forms::ControlName("txtUpdate", index));
  txtUpdate.Set(index, box);
  QGroupBox* panel = DocumentFieldPanel(box, this);
  panel->setObjectName(forms::ControlName("PLtxtBack", index));
  PLtxtBack.Set(index, panel);
  return panel;
}

void DocumentEditor::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &DocumentEditor::saved, pFrm, opener, name, std::move(onSaved));
}

void DocumentEditor::Form_Load() {
  // Held so that filling the date and grid does not set off LineChanged as if the user had typed.
  BusyGuard busy(this);
  DTPicker->SetDate(appclock::Today());
  InitLineGrid();
}

// The key goes through BtnFunc_Click, so it meets the same gBusy check as a mouse click.
bool DocumentEditor::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

void DocumentEditor::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) SaveCommand();
  else if (index == 1) Unload();
  else if (index == 2) PrintCommand();
}

void DocumentEditor::BtnGoodSelect_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    if (index == 0) {
      PickLines();
    } else if (index == 1) {
      fpSpread->SetMaxRows(fpSpread->MaxRows() + 1);
    } else if (index == 2) {
      InitLineGrid();
    }
  });
  // Runs after the trap, so the total is also refreshed when the chosen action stopped halfway.
  SetTotalAmt();
}

// Recalculates one line after an edit. A changed quantity or price goes through PriceLine first: 3
// at 1500 passes 4500. An edit of the supply or VAT amount skips that step and only renews the
// total.
void DocumentEditor::LineChanged(int col, int row) {
  const DocumentTraits& t = traits_;
  // Row 0 holds the headings. Refusing columns below 1 also keeps a trait column of 0 from
  // matching in the next test.
  if (gBusy != 0 || row < 1 || col < 1) return;
  if (col != t.quantityCol && col != t.priceCol && col != t.supplyCol && col != t.vatCol && col != t.totalCol) return;
  Trap([&] {
    if (col == t.quantityCol || col == t.priceCol)
      PriceLine(row, ReadWon(fpSpread->GetText(t.quantityCol, row)) * ReadWon(fpSpread->GetText(t.priceCol, row)));
    // Read after PriceLine so that its new amounts count: supply 4500 and VAT 450 give 4950. A
    // total typed by hand is replaced by this sum too; a totalCol of 0 or less means the document
    // has no such column.
    if (t.totalCol > 0)
      fpSpread->SetText(t.totalCol, row,
                        QString::number(ReadWon(fpSpread->GetText(t.supplyCol, row)) +
                                        ReadWon(fpSpread->GetText(t.vatCol, row))));
  });
  SetTotalAmt();
}

// Moves one cell to the right, and from the last column to firstTypedCol of the next row. On the
// last cell of the last row it stays put; Enter does not add a row.
void DocumentEditor::GridEnter() {
  int col = fpSpread->ActiveCol() + 1;
  int row = fpSpread->ActiveRow();
  if (col > traits_.gridCols) {
    if (row >= fpSpread->MaxRows()) return;
    col = traits_.firstTypedCol;
    ++row;
  }
  fpSpread->SetActiveCell(col, row);
}

QVariant DocumentEditor::CellTextOrNull(int col, int row) const { return TextOrNull(fpSpread->GetText(col, row)); }

QVariant DocumentEditor::CellAmountOrNull(int col, int row) const {
  return AmountOrNull(fpSpread->GetText(col, row).trimmed());
}

QString DocumentEditor::SavedTitle() const {
  return traits_.caption + (pboolAdd ? QStringLiteral(" 등록") : QStringLiteral(" 수정")) + QStringLiteral("완료");
}

// Inserts or updates the master row and returns its key; zero or less means failure. The key is
// appended after the values for an update, so updateSql must have its key placeholder last, while
// insertSql takes the values alone.
qint64 DocumentEditor::WriteMasterRow(qint64 key, const QString& insertSql, const QString& updateSql,
                                      QVariantList values) {
  if (pboolAdd) {
    if (!DBExecute(insertSql, values)) return 0;
    // Must directly follow the insert, since another insert in between would change the identity
    // that is read.
    const qint64 made = DBLastIdentity();
    if (made <= 0)
      DBErrorMessage(adodb::kErrProcedure, traits_.caption + QStringLiteral(" : 등록된 ") + traits_.caption +
                                               QStringLiteral("의 번호를 읽지 못했습니다."));
    return made;
  }
  values << key;
  if (!DBExecuteChanged(updateSql, values, GoneText())) return 0;
  return key;
}

QString DocumentEditor::GoneText() const {
  return traits_.caption + QStringLiteral(" : 해당 ") + traits_.caption +
         QStringLiteral("가 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
}

// Shows a stored document. The columns of linesSql must be in the order of lineCols: with {2, 5},
// the first goes to grid column 2 and the second to column 5.
void DocumentEditor::LoadStoredDocument(int key, const QString& masterSql,
                                        const std::function<void(const StoredText&)>& fill, const QString& linesSql,
                                        const QList<int>& lineCols) {
  if (gBusy != 0) return;
  // Comes before the filling, because Form_Load sets today's date and resets the grid and would
  // otherwise wipe the stored values.
  Load();
  BusyGuard busy(this);
  Trap([&] {
    if (!DBOpenConnectionWithRetry() || !DBOpenRecordset(masterSql, {key})) return;
    if (gAdoRs->Eof()) {
      DBErrorMessage(adodb::kErrProcedure, GoneText());
      return;
    }
    // Reads the current row of the shared gAdoRs, so fill must not open another query on it before
    // it has read its fields. The lines below use a recordset of their own.
    const StoredText t = [](const char* c) { return gAdoRs->Text(QString::fromLatin1(c)).trimmed(); };
    record.key = t(traits_.keyCol.toLatin1().constData()).trimmed();
    DTPicker->SetDate(QDate::fromString(t(traits_.numbering.dateCol.toLatin1().constData()),
                                        QStringLiteral("yyyy-MM-dd")));
    fill(t);
    ShowRegistration(t("RegAdminNm"), t("RegDt"), t("UpdateAdminNm"), t("EditDt"));

    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, linesSql, {key})) return;
    fpSpread->SetMaxRows(rs.RecordCount());
    for (int row = 1; !rs.Eof(); ++row, rs.MoveNext())
      for (int k = 0; k < lineCols.size(); ++k) fpSpread->SetText(lineCols[k], row, rs.Text(k).trimmed());
  });
  // The returns above leave only the lambda, so the connection is closed on those paths as well.
  DBCloseAll();
}

// Returns the index of the field in which Return or keypad Enter was pressed, or -1 for other
// events and objects. It only reports the key; the caller decides whether to consume it.
int DocumentEditor::EnterInField(QObject* watched, QEvent* e) const {
  if (e->type() != QEvent::KeyPress) return -1;
  const int key = static_cast<QKeyEvent*>(e)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return -1;
  for (int i : txtUpdate.Indexes())
    if (watched == txtUpdate(i)) return i;
  return -1;
}

void DocumentEditor::FocusField(int index) {
  txtUpdate(index)->setFocus();
  SelectAllText(txtUpdate(index));
}

void DocumentEditor::RegisterCustomerRow(const QString& name, int nameIndex,
                                         const QList<std::pair<int, int>>& fieldCells) {
  // The callback captures the form's name, not a pointer, and looks the editor up when a row is
  // picked. If the editor is gone by then, the pick is ignored.
  customerpicker::RegisterTarget(name, [=](const customerpicker::PickedRow& row) {
    auto* f = qobject_cast<DocumentEditor*>(forms::Find(name));
    if (!f) return;
    f->txtUpdate(nameIndex)->setText(row.Cell(2));
    // Cell 1 is kept as the tag behind the visible name, so the field carries both values of the
    // picked row.
    SetTagOf(f->txtUpdate(nameIndex), row.Cell(1));
    for (const auto& [field, cell] : fieldCells) f->txtUpdate(field)->setText(row.Cell(cell));
  });
}

void DocumentEditor::LayLineGrid(const QList<LineColumn>& cols, const QList<int>& hidden) {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  Trap([&] {
    InitSpread(s);
    s->SetOperationMode(Spread::OperationModeNormal);
    s->SetMaxCols(traits_.gridCols);
    s->SetMaxRows(0);
    s->SetFont(QStringLiteral("굴림"));
    s->SetFontSize(9);
    s->SetRowHeight(0, 16);
    s->SetRowHeight(-1, 17);
    // A maxLen of 0 makes an unlocked currency column and a positive one an unlocked text column
    // of that length. A negative one leaves cell type and lock as InitSpread set them.
    for (const LineColumn& c : cols) {
      s->SetText(c.col, 0, QString::fromUtf8(c.title));
      s->SetColWidth(c.col, c.width);
      if (c.maxLen == 0) {
        SetCellCurrency(s, c.col, -1);
        s->SetLock(false);
      } else if (c.maxLen > 0) {
        s->SetRow(-1);
        s->SetCol(c.col);
        s->SetCellType(Spread::CellTypeEdit);
        s->SetTypeMaxEditLen(c.maxLen);
        s->SetLock(false);
      }
      if (c.centre) SetColAlign(s, c.col, 2);
      if (c.back) SetCellColor(s, c.col, -1, c.back, 0);
    }
    for (int col : hidden) HideCol(s, col);
  });
  // Outside the trap, so that drawing is switched on again even if the layout failed.
  s->SetReDraw(true);
}

void DocumentEditor::SearchCustomer(int nameIndex, int nextIndex, const QString& emptyText) {
  if (gBusy != 0) return;
  const QString name = txtUpdate(nameIndex)->text().trimmed();
  if (name.isEmpty()) {
    MsgBox(emptyText, vbOKOnly + vbCritical, traits_.caption);
    txtUpdate(nameIndex)->setFocus();
    return;
  }
  Trap([&] {
    auto& picker = forms::Get<dlgSerchCustom>();
    picker.Load();
    picker.nType = objectName();
    picker.TxtSerch->setText(name);
    picker.ShowModal();
  });
  // Focus moves on whether or not a customer was picked.
  txtUpdate(nextIndex)->setFocus();
}

void DocumentEditor::ShowRegistration(const QString& regName, const QString& regDt, const QString& editName,
                                      const QString& editDt) {
  LblRegDt(0)->setText(QStringLiteral("(등록자 : ") + regName + QStringLiteral("), 등록일시 : ") + regDt);
  if (!editDt.isEmpty())
    LblRegDt(1)->setText(QStringLiteral("(수정자 : ") + editName + QStringLiteral("), 수정일시 : ") + editDt);
}

// The master row and every line in one transaction: a failure anywhere
// leaves the stored document as it was.
bool DocumentEditor::SaveDocument() {
  BusyGuard busy(this);
  bool saved = false;
  qint64 key = 0;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // Lives inside the lambda, so each early return ends it without a commit, before DBCloseAll
    // runs.
    DBTransaction trans;
    QString number;
    if (pboolAdd) {
      number = documents::NextDocumentNumber(traits_.numbering,
                                             DTPicker->Date().toString(QStringLiteral("yyyy-MM-dd")), traits_.caption);
      if (number.isEmpty()) return;
    } else {
      key = record.key.toLongLong();
    }
    key = WriteMaster(key, number);
    if (key <= 0) return;
    // An update replaces all lines instead of comparing them: the old ones are deleted and the
    // grid rows inserted anew, numbered from 1, so removed or reordered rows need no special care.
    if (!pboolAdd &&
        !DBExecute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(traits_.subTable, traits_.keyCol), {key}))
      return;
    for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
      // The document key and row number come first, then LineValues; the placeholders of
      // LineInsertSql must follow that order.
      QVariantList values{key, r};
      values << LineValues(r);
      if (!DBExecute(LineInsertSql(), values)) return;
    }
    trans.Commit();
    // Set only after the commit, so a failure at any earlier step reports false, and record.key
    // and the shown number stay as they were.
    saved = true;
    if (pboolAdd) txtUpdate(0)->setText(number);
  });
  DBCloseAll();
  if (saved) record.key = QString::number(key);
  return saved;
}

void DocumentEditor::TellOpener() {
  link_.Tell(pFrm, [this] { emit saved(record.key); });
}

void DocumentEditor::SaveCommand() {
  if (!CheckInput()) return;
  // A failed save keeps the editor open with everything typed.
  if (!SaveDocument()) return;
  // SavedTitle reads pboolAdd to choose between the wording for new and changed, so the message
  // must come before the flag is cleared.
  MsgBox(SavedText(), vbOKOnly + vbInformation, SavedTitle());
  pboolAdd = false;
  TellOpener();
  Hide();
  Unload();
}

void DocumentEditor::PrintCommand() {
  if (!CheckRightPrint(traits_.rightsModule) || !CheckInput()) return;
  // Remembered now because pboolAdd is cleared before the choice between the two print paths.
  const bool wasNew = pboolAdd;
  if (!SaveDocument()) return;
  const QString key = record.key;
  if (key.isEmpty()) {
    MsgBox(traits_.noKeyTitle + QStringLiteral(" : 출력하실 대상을 선택하여 주십시오. 저장후 출력가능!!!"),
           vbOKOnly + vbCritical, traits_.caption + QStringLiteral(" 출력"));
    return;
  }
  // The document is stored by now, so another save from this editor must update it, not insert a
  // second one.
  pboolAdd = false;
  // A document that existed before is printed without a question, and the editor stays open.
  if (!wasNew) {
    PrintDocument(key);
    return;
  }
  const QString question =
      traits_.caption + QStringLiteral(" 출력 : ") + traits_.caption + QStringLiteral("를 출력하신후 저장 하시겠습니까?") +
      kCrlf + kCrlf + QStringLiteral("[예] : 선택시 ") + traits_.printName +
      QStringLiteral(" 출력후 발행내역을 저장합니다.") + kCrlf + kCrlf + QStringLiteral("[아니오] : 선택시 ") +
      traits_.printName + QStringLiteral(" 출력만 지원합니다. (발행내역은 저장되지 않습니다.)");
  // The new document is already committed when this is asked, since printing works from its key.
  // Yes keeps it; No leads to its deletion after a successful print.
  const bool keep = MsgBox(question, vbYesNo + vbQuestion, traits_.caption) == vbYes;
  const bool printed = PrintDocument(key);
  // Printed only, not kept: the record goes again, unless the print failed.
  if (!keep && printed) {
    Trap([&] {
      if (DBOpenConnectionWithRetry())
        DBExecute(QStringLiteral("EXEC %1 ?").arg(traits_.deleteProcedure), {key.toLongLong()});
    });
    DBCloseAll();
  } else {
    // Reached when the document is kept, including after a failed print, so the opener learns of a
    // record that remains stored.
    TellOpener();
  }
  Hide();
  Unload();
}
