/*
 * Lists, adds, edits, deletes and hands back the codes of one group of BasicCode. SetBasicType
 * stores the group in basicType_ and fits captions, headings and key filters to it; ReadRows,
 * SaveCode and HandBack then use that value. FillPanel copies a grid row into the edit panel and
 * keeps its key in the Tag of txtUpdate(0), from which SaveCode takes the row to update. Query
 * results arrive in the shared gAdoRs, so they must be read before another query is opened.
 */
#include "codes/dlgBasicCode.h"

#include "codes/CodeCatalog.h"
#include "codes/CodePickerTargets.h"
#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>

FORM_FACTORY(dlgBasicCode);

using namespace vb;

namespace {
// The order must match the eight entries in InitListGrid, and the first three must stay 1, 2 and
// 3, the defaults of Columns::mark, key and name, which the constructor does not override.
enum Col { ColMark = 1, ColKey, ColName, ColRemark, ColUse, ColEdit, ColDelete, ColOrder };
}  // namespace

dlgBasicCode::dlgBasicCode()
    : CodeListPicker(QStringLiteral("dlgBasicCode"),
                     {.use = ColUse, .edit = ColEdit, .remove = ColDelete, .lastChoice = ColRemark}) {
  Label2 = new QLabel(PlUpdate);
  Label1.Set(0, new QLabel(PlUpdate));
  Label1.Set(1, new QLabel(QStringLiteral("(한글 20자/영문 40자), (메모 : 한글 30자/영문 60자)"), PlUpdate));
  Label3 = new QLabel(QStringLiteral("특이사항"), PlUpdate);
  Label4 = new QLabel(QStringLiteral("우선순위"), PlUpdate);
  Label6 = new QLabel(QStringLiteral("(0~255까지 기재)"), PlUpdate);
  Label5 = new QLabel(QStringLiteral("사용여부"), PlUpdate);
  AddPanelField(0, Label2);
  AddPanelLine(Label1(0));
  AddPanelLine(Label1(1));
  AddPanelField(1, Label3);
  AddPanelField(2, Label4, Label6);
  FinishPanel(Label5);

  // The limits agree with the hint in Label1(1): 20 Hangul at two bytes each fill the 40 bytes of
  // the name, 30 fill the 60 of the remark.
  InstallByteLimit(txtUpdate(0), 40);
  InstallByteLimit(txtUpdate(1), 60);
  InstallByteLimit(txtUpdate(2), 3);
  InstallNumericKeys(txtUpdate(2));

  // Enter walks the panel from name to remark, use option and order position, where it saves.
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] {
    txtUpdate(1)->setFocus();
    SelectAllText(txtUpdate(1));
  });
  connect(txtUpdate(1), &QLineEdit::returnPressed, this, [this] { Option1(1)->setFocus(); });
  connect(txtUpdate(2), &QLineEdit::returnPressed, this, [this] { BtnUpdateFunc_Click(0); });
  // Radio buttons have no returnPressed signal, so each gets a Return shortcut; WidgetShortcut
  // limits it to the button that has the focus.
  for (int i = 0; i < 2; ++i) {
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), Option1(i), nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
      txtUpdate(2)->setFocus();
      SelectAllText(txtUpdate(2));
    });
  }
}

// A group that FindPickerGroup does not know leaves the captions as they are, but it is still
// stored and used for reading and saving.
void dlgBasicCode::SetBasicType(const QString& basicType) {
  Load();
  basicType_ = basicType;
  codes::PickerGroup g;
  if (codes::FindPickerGroup(basicType, g)) {
    // g.setting picks the object particle, which in Korean depends on the last sound of the word
    // before it: "를" follows a vowel, "을" a consonant.
    const QString particle = g.setting ? QStringLiteral("를") : QStringLiteral("을");
    SetCaption(QStringLiteral("[") + g.title + QStringLiteral("] 항목설정"));
    LblTitle(0)->setText(g.label + particle + QStringLiteral(" 설정하여 주십시오.!"));
    LblTitle(1)->setText(g.label);
    PlUpdate->setTitle(g.label);
    Label2->setText(g.label);
    Label1(0)->setText(g.label + particle + QStringLiteral(" 입력하여 주십시오."));
    fpSpread->SetText(ColName, 0, g.label);
  }
  if (basicType == QLatin1String("21")) {
    Label3->setText(QStringLiteral("운송장조회"));
    fpSpread->SetText(ColRemark, 0, QStringLiteral("운송장조회"));
  }
  // Has to follow the label changes and basicType_: the grid takes its headings from Label2 and
  // Label3 and decides by the group whether the remark is a number column.
  InitListGrid();
  if (basicType == QLatin1String("06")) InstallNumericKeys(txtUpdate(1));
}

void dlgBasicCode::InitListGrid() {
  Spread* s = fpSpread;
  griddialog::InitPickerGrid(s, 8);
  griddialog::SetColumns(s, {{"선택", 4}, {"", 0}, {"", 15.1}, {"", 15}, {"사용여부", 0}, {"수정", 4}, {"삭제", 4}, {"", 0}});
  s->SetText(ColName, 0, Label2->text());
  s->SetText(ColRemark, 0, Label3->text());
  griddialog::MarkerColumn(s, ColMark);
  HideCol(s, ColKey);
  HideCol(s, ColUse);
  HideCol(s, ColOrder);
  codes::ColumnBackColor(s, ColName, Spread::Rgb(253, 241, 227));
  if (basicType_ == QLatin1String("06")) SetColNumber(s, ColRemark);
  griddialog::ButtonColumn(s, ColEdit, QStringLiteral("수정"));
  griddialog::ButtonColumn(s, ColDelete, QStringLiteral("삭제"));
  s->SetReDraw(true);
}

// A failed query returns before SetMaxRows and so leaves the grid's rows alone, while an empty
// result sets the row count to 0 and skips the loop. Blank search text is passed as null, not as
// an empty string.
void dlgBasicCode::ReadRows() {
  const QString text = TxtSerch->text().trimmed();
  if (!DBOpenRecordset(QStringLiteral("EXEC sR_BasicCode ?, ?, ?"),
                       {basicType_, UseFlag(), text.isEmpty() ? QVariant() : QVariant(text)}))
    return;
  const int n = gAdoRs->RecordCount();
  fpSpread->SetMaxRows(n);
  for (int row = 1; row <= n; ++row, gAdoRs->MoveNext()) {
    fpSpread->SetText(ColKey, row, gAdoRs->Text("BasicCd"));
    fpSpread->SetText(ColName, row, gAdoRs->Text("Value1"));
    fpSpread->SetText(ColRemark, row, gAdoRs->Text("Value2"));
    fpSpread->SetText(ColUse, row, gAdoRs->Text("IsUse"));
    fpSpread->SetText(ColOrder, row, gAdoRs->IsNull("OrderKey") ? QStringLiteral("0") : gAdoRs->Text("OrderKey"));
  }
}

QString dlgBasicCode::PanelCaption() const { return PlUpdate->title(); }

void dlgBasicCode::FillPanel(int row) {
  codepicker::SetTag(txtUpdate(0), GetCellText(fpSpread, ColKey, row));
  txtUpdate(0)->setText(GetCellText(fpSpread, ColName, row));
  txtUpdate(1)->setText(GetCellText(fpSpread, ColRemark, row));
  txtUpdate(2)->setText(GetCellText(fpSpread, ColOrder, row));
}

void dlgBasicCode::SaveCode() {
  QString caption = PanelCaption();
  caption.remove(u' ');
  if (!CheckRequired(txtUpdate(0), caption)) return;

  // The order position must be a whole number from 0 to 255 (the key filter
  // also lets "-", "." and "/" through).
  const QString orderText = txtUpdate(2)->text().trimmed();
  qint64 order = 0;
  // The three-byte limit of the field still lets 256 to 999 through, so the range is tested here:
  // 255 passes, 256 is refused. An empty position passes and is stored as null.
  if (!orderText.isEmpty() && (!decimal::ParseWhole(orderText, order) || order < 0 || order > 255)) {
    MsgBox(QStringLiteral("우선순위 : 우선순위는 0~255까지의 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("우선순위"));
    txtUpdate(2)->setFocus();
    SelectAllText(txtUpdate(2));
    return;
  }

  Trap([&] {
    const QString name = txtUpdate(0)->text().trimmed();
    const QString remark = txtUpdate(1)->text().trimmed();
    const QVariant remarkValue = remark.isEmpty() ? QVariant() : QVariant(remark);
    const QVariant orderValue = orderText.isEmpty() ? QVariant() : QVariant(FormatAmount(orderText, QString()).toInt());
    const QString use = PanelUseFlag();
    DBOpenConnectionWithRetry();
    bool ok = false;
    if (IsNew()) {
      // The count covers rows of the same group whatever their IsUse, so a name that is out of use
      // is found too. The return leaves only the lambda, ahead of the insert and FinishSave.
      if (!AcceptName(QStringLiteral("SELECT COUNT(*) AS Cnt FROM BasicCode WHERE BasicType = ? AND Value1 = ?"),
                      {basicType_, name}, name))
        return;
      ok = DBExecute(QStringLiteral("INSERT INTO BasicCode (BasicType, Value1, Value2, IsUse, OrderKey, RegDt) "
                                    "VALUES (?, ?, ?, ?, ?, getdate())"),
                     {basicType_, name, remarkValue, use, orderValue});
    } else {
      // An update does not go through AcceptName, and it leaves BasicType and RegDt as they were.
      ok = DBExecute(QStringLiteral("UPDATE BasicCode SET Value1 = ?, Value2 = ?, IsUse = ?, OrderKey = ? WHERE BasicCd = ?"),
                     {name, remarkValue, use, orderValue, codepicker::Tag(txtUpdate(0)).toLongLong()});
    }
    FinishSave(ok, PanelCaption());
  });
}

void dlgBasicCode::DeleteCode(int row) {
  if (fpSpread->MaxRows() == 0) return;
  Trap([&] {
    const QString key = ConfirmDelete(row, QStringLiteral("항목 삭제"));
    if (key.isEmpty()) return;
    const QString name = GetCellText(fpSpread, ColName, row);
    DBOpenConnectionWithRetry();
    // A code that records still store is not deleted: the message names where.
    if (!DBOpenRecordset(QStringLiteral("EXEC sR_BasicCodeUse ?"), {key.toLongLong()})) {
      // Without an answer on where the code is used nothing is deleted; the list is just read
      // again.
      Search();
      return;
    }
    if (gAdoRs->RecordCount() > 0) {
      // `where` keeps the first record's UseNm, while the loop looks through all records: if the
      // second of two comes from OrderPayment, the payment message is still the one shown.
      QString where = gAdoRs->Text("UseNm");
      bool payment = false;
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
        if (gAdoRs->Text("TableNm") == QLatin1String("OrderPayment")) payment = true;
      const QString text = payment ? QStringLiteral("기초코드 삭제 : ") + name +
                                         QStringLiteral("으로 등록된 입금타입이 있습니다. 삭제 하실수 없습니다.")
                                   : QStringLiteral("기초코드 삭제 : ") + name + QStringLiteral("(으)로 등록된 ") + where +
                                         QStringLiteral("이(가) 있습니다. 삭제 하실수 없습니다.");
      MsgBox(text + kCrlf + kCrlf + QStringLiteral("비사용시 '사용안함'으로 수정하시길 바랍니다."),
             vbOKOnly + vbCritical, QStringLiteral("삭제불가!"));
      DBCloseAll();
      return;
    }
    // A failed delete skips only the success message; the list is read again either way.
    if (DBExecute(QStringLiteral("DELETE FROM BasicCode WHERE BasicCd = ?"), {key.toLongLong()}))
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
    DBCloseAll();
    Search();
  });
}

void dlgBasicCode::HandBack() {
  if (gBusy != 0 || fpSpread->MaxRows() == 0) return;
  const QString key = nFrmNm.trimmed();
  if (key.isEmpty()) return;
  // `written` tells whether the lambda ran through, not whether a writer was found; after a
  // trapped error the picker stays open.
  const bool written = Trap([&] {
    const int row = fpSpread->ActiveRow();
    codepicker::PickedCode code{basicType_, GetCellText(fpSpread, ColKey, row),
                                GetCellText(fpSpread, ColName, row), GetCellText(fpSpread, ColRemark, row)};
    // A key no editor has registered writes nothing; the picker closes all the same.
    codepicker::HandBack(key, code);
  });
  if (written) Unload();
}
