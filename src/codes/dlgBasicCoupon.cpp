/*
 * Keeps the coupon kinds of BasicCoupon and hands a chosen one to the form that opened the dialog.
 * CodeListPicker supplies the list, panel and buttons; the overrides here fill the grid, move a
 * row into the panel, write it back and delete it. The key CpCd travels from a hidden grid column
 * to the tag of the name field, where the update reads it. On a pick, the active row goes to the
 * writer registered under the caller key in nFrmNm.
 */
#include "codes/dlgBasicCoupon.h"

#include "codes/CodePickerTargets.h"
#include "codes/CodesCommon.h"
#include "core/ScreenValues.h"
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
#include "platform/forms/HandBack.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>

FORM_FACTORY(dlgBasicCoupon);

using namespace vb;

namespace couponpicker {
// The kCoupon kind keeps these keys apart from those of other pickers in the shared registry. The
// writer is moved in and called later, so what it captures must still be valid then.
void RegisterTarget(const QString& callerKey, std::function<void(const PickedCoupon&)> writer) {
  handback::Register<PickedCoupon>(handback::kCoupon, callerKey, std::move(writer));
}
bool HasTarget(const QString& callerKey) { return handback::Has(handback::kCoupon, callerKey); }

bool HandBack(const QString& callerKey, const PickedCoupon& kind) {
  return handback::HandBack(handback::kCoupon, callerKey, kind);
}

// The three fields must not be null. The name, tag and total count are replaced without asking;
// the question comes only when the current count is not blank. Yes empties that count rather than
// setting it to 0, and no leaves it as it was.
void WriteCustomerCoupon(QLineEdit* coupon, QLineEdit* totalCount, QLineEdit* currentCount, const PickedCoupon& kind) {
  coupon->setText(kind.name);
  codepicker::SetTag(coupon, kind.key);
  totalCount->setText(kind.count);
  if (!currentCount->text().trimmed().isEmpty() &&
      MsgBox(QStringLiteral("쿠폰 갱신 : 쿠폰 이용횟수를 재 설정 하시겠습니까"), vbYesNo + vbQuestion,
             QStringLiteral("쿠폰 재설정")) == vbYes)
    currentCount->clear();
}
}  // namespace couponpicker

namespace {
// The coupon kinds are kept under the rights of the code screens.
const QString kPanel = QStringLiteral("대여쿠폰");

// Grid columns count from 1 and must match the order of the list given to SetColumns in
// InitListGrid.
enum CouponCol { CouponColMark = 1, CouponColKey, CouponColName, CouponColAmt, CouponColCnt, CouponColUse, CouponColEdit, CouponColDelete };

}  // namespace

// The base class is told which columns hold the use flag and the two buttons, so a change to the
// column enum reaches it from here.
dlgBasicCoupon::dlgBasicCoupon()
    : CodeListPicker(QStringLiteral("dlgBasicCoupon"),
                     {.use = CouponColUse, .edit = CouponColEdit, .remove = CouponColDelete, .lastChoice = CouponColCnt}) {
  SetCaption(QStringLiteral("쿠폰관리"));
  LblTitle(1)->setText(QStringLiteral("쿠폰관리"));
  LblTitle(0)->setText(QStringLiteral("사용하실 쿠폰을 설정합니다."));
  PlUpdate->setTitle(kPanel);
  const char* labels[] = {"쿠폰명칭", "쿠폰금액", "이용횟수"};
  // The index i is the txtUpdate index used in the rest of the class. The hint is added right
  // after field 0, so it belongs to the name.
  for (int i = 0; i < 3; ++i) {
    AddPanelField(i, new QLabel(QString::fromUtf8(labels[i]), PlUpdate));
    if (i == 0) AddPanelLine(new QLabel(QStringLiteral("쿠폰명을 입력하여 주십시오."), PlUpdate));
  }
  FinishPanel(new QLabel(QStringLiteral("사용여부"), PlUpdate));

  // With its commas, 999,999,999,999 takes exactly 15 characters; four characters hold a count up
  // to 9999.
  InstallByteLimit(txtUpdate(0), 100);
  InstallByteLimit(txtUpdate(1), 15);
  InstallByteLimit(txtUpdate(2), 4);
  InstallNumericKeys(txtUpdate(1));
  InstallNumericKeys(txtUpdate(2));
  // Puts in the thousands separators on each change, whether typed or set by code: 150000 becomes
  // 150,000. A nonzero gBusy suspends this.
  connect(txtUpdate(1), &QLineEdit::textChanged, this, [this] {
    if (gBusy == 0) FormatThousands(txtUpdate(1));
  });
  for (int i = 0; i < 2; ++i) {
    // A radio button has no returnPressed signal, so Enter needs a shortcut. WidgetShortcut limits
    // it to the option that has the focus; otherwise Enter in a text field could save too.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), Option1(i), nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { BtnUpdateFunc_Click(0); });
  }
  // Enter walks from the name to the amount, the count and the "in use" option, where it saves.
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] {
    txtUpdate(1)->setFocus();
    SelectAllText(txtUpdate(1));
  });
  connect(txtUpdate(1), &QLineEdit::returnPressed, this, [this] {
    txtUpdate(2)->setFocus();
    SelectAllText(txtUpdate(2));
  });
  connect(txtUpdate(2), &QLineEdit::returnPressed, this, [this] { Option1(1)->setFocus(); });
}

void dlgBasicCoupon::InitListGrid() {
  Spread* s = fpSpread;
  // The count of 8 must equal the last column of the enum, CouponColDelete.
  griddialog::InitPickerGrid(s, 8);
  griddialog::SetColumns(s, {{"선택", 4}, {"", 0}, {"쿠폰명칭", 24.2}, {"쿠폰금액", 10}, {"사용횟수", 10}, {"사용여부", 0},
                             {"수정", 4}, {"삭제", 4}});
  griddialog::MarkerColumn(s, CouponColMark);
  // Key and use flag are hidden, not left out: FillPanel and HandBack read the key from the grid.
  HideCol(s, CouponColKey);
  HideCol(s, CouponColUse);
  SetColNumber(s, CouponColAmt);
  codes::CenterColumn(s, CouponColCnt);
  griddialog::ButtonColumn(s, CouponColEdit, QStringLiteral("수정"));
  griddialog::ButtonColumn(s, CouponColDelete, QStringLiteral("삭제"));
  s->SetReDraw(true);
}

void dlgBasicCoupon::ReadRows() {
  // The use flag comes first in args because its placeholder comes first; the search text follows
  // when there is one. Both are bound, so quotes in the text do no harm to the statement.
  QString sql = QStringLiteral("SELECT CpCd, CpNm, CpAmt, CpCnt, IsUse FROM BasicCoupon WHERE IsUse = ?");
  QVariantList args{UseFlag()};
  const QString text = TxtSerch->text().trimmed();
  if (!text.isEmpty()) {
    sql += QStringLiteral(" AND ") + DBDialect().Contains(QStringLiteral("CpNm"));
    args << text;
  }
  // Sorted as a number: 5 uses come before 10, which text order would reverse.
  sql += QStringLiteral(" ORDER BY CpCnt");
  if (!DBOpenRecordset(sql, args)) return;
  const int n = gAdoRs->RecordCount();
  fpSpread->SetMaxRows(n);
  // The recordset advances in the loop header, which keeps it in step with the grid row.
  for (int row = 1; row <= n; ++row, gAdoRs->MoveNext()) {
    fpSpread->SetText(CouponColKey, row, gAdoRs->Text("CpCd"));
    fpSpread->SetText(CouponColName, row, gAdoRs->Text("CpNm"));
    fpSpread->SetText(CouponColAmt, row, gAdoRs->Text("CpAmt"));
    fpSpread->SetText(CouponColCnt, row, gAdoRs->Text("CpCnt"));
    fpSpread->SetText(CouponColUse, row, gAdoRs->Text("IsUse"));
  }
}

void dlgBasicCoupon::FillPanel(int row) {
  // SaveCode takes the key of the row to update from this tag.
  codepicker::SetTag(txtUpdate(0), GetCellText(fpSpread, CouponColKey, row));
  txtUpdate(0)->setText(GetCellText(fpSpread, CouponColName, row));
  txtUpdate(1)->setText(GetCellText(fpSpread, CouponColAmt, row));
  txtUpdate(2)->setText(GetCellText(fpSpread, CouponColCnt, row));
}

// Checks the name, then the numbers, and opens the connection only when both pass.
void dlgBasicCoupon::SaveCode() {
  if (!CheckRequired(txtUpdate(0), kPanel)) return;
  // Amount and number of uses must be whole numbers (the key filter also
  // lets "-", "." and "/" through); nothing is written otherwise.
  const struct {
    int index;
    const char* field;
  } numbers[] = {{1, "쿠폰금액"}, {2, "이용횟수"}};
  for (const auto& n : numbers) {
    const QString t = txtUpdate(n.index)->text().trimmed();
    qint64 v = 0;
    // Empty is allowed and stored as NULL. "150,000" passes with its comma, "1.5" fails as not
    // whole and "-5" fails as below 0.
    if (!t.isEmpty() && (!decimal::ParseWhole(t, v) || v < 0)) {
      MsgBox(QString::fromUtf8(n.field) + QStringLiteral(" : 0 이상의 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical,
             kPanel);
      // The panel stays open with the refused text selected, ready to be typed over.
      txtUpdate(n.index)->setFocus();
      SelectAllText(txtUpdate(n.index));
      return;
    }
  }
  Trap([&] {
    const QString name = txtUpdate(0)->text().trimmed();
    const QVariant amount = NumberOrNull(txtUpdate(1)->text());
    const QVariant count = NumberOrNull(txtUpdate(2)->text());
    const QString use = PanelUseFlag();
    DBOpenConnectionWithRetry();
    bool ok = false;
    if (IsNew()) {
      // Asked for new kinds only. When the user declines the duplicate name, this return leaves
      // the lambda before the insert.
      if (!AcceptName(QStringLiteral("SELECT COUNT(*) AS Cnt FROM BasicCoupon WHERE CpNm = ?"), {name}, name)) return;
      ok = DBExecute(QStringLiteral("INSERT INTO BasicCoupon (CpNm, CpAmt, CpCnt, IsUse, RegDt) VALUES (?, ?, ?, ?, getdate())"),
                     {name, amount, count, use});
    } else {
      // Changes the row by its key and leaves RegDt as it was.
      ok = DBExecute(QStringLiteral("UPDATE BasicCoupon SET CpNm = ?, CpAmt = ?, CpCnt = ?, IsUse = ? WHERE CpCd = ?"),
                     {name, amount, count, use, codepicker::Tag(txtUpdate(0)).toLongLong()});
    }
    FinishSave(ok, kPanel);
  });
}

void dlgBasicCoupon::DeleteCode(int row) {
  if (fpSpread->MaxRows() == 0) return;
  Trap([&] {
    // An empty key means there is nothing to delete, as when the user declines.
    const QString key = ConfirmDelete(row, QStringLiteral("쿠폰 삭제"));
    if (key.isEmpty()) return;
    DBOpenConnectionWithRetry();
    // The completion message depends on the procedure call succeeding; for a kind that a customer
    // holds it is not shown.
    if (DBExecute(QStringLiteral("EXEC sD_BasicCoupon ?"), {key.toLongLong()}))
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 쿠폰이 삭제 되었습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
    // The list is read again even when the call returned false, with the connection closed first.
    DBCloseAll();
    Search();
  });
}

// While gBusy is set, with an empty list or without a caller key, nothing is written and the
// dialog stays open.
void dlgBasicCoupon::HandBack() {
  if (gBusy != 0 || fpSpread->MaxRows() == 0) return;
  const QString key = nFrmNm.trimmed();
  if (key.isEmpty()) return;
  const bool written = Trap([&] {
    const int row = fpSpread->ActiveRow();
    const couponpicker::PickedCoupon kind{GetCellText(fpSpread, CouponColKey, row), GetCellText(fpSpread, CouponColName, row),
                                          GetCellText(fpSpread, CouponColCnt, row)};
    if (!couponpicker::HandBack(key, kind))
      MsgBox(QStringLiteral("적용오류 : [") + key + QStringLiteral("] 에 해당하는 입력항목이 없습니다. 확인하여 주십시오."),
             vbOKOnly + vbCritical, QStringLiteral("항목 적용"));
  });
  // The result of Trap decides whether the dialog closes, not the return value of
  // couponpicker::HandBack.
  if (written) Unload();
}
