#include "orders/dlgUpdateOut_EXCEL_IN.h"

#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QPushButton>

FORM_FACTORY(dlgUpdateOut_EXCEL_IN);

using namespace vb;

namespace {

const ExcelListDialog::Texts& InTexts() {
  static const ExcelListDialog::Texts t{
      "입고대장 확인",
      "입고된 상품을 바코드 스캔 또는 엑셀파일을 업로드 하시면 상품을 비교 검증을 하실수가 있습니다.",
      "※ 엑셀파일 확장자 : Excel 97-2003 통합문서 형식, 전체 셀 서식 :  (1열 : 상품명, 2열 : 시리얼, 3열 : 바코드)",
      "입고대장 확인",
      "시작F2)",
      {"입고자료", "입고오류"},
      "입고내역 없음 : 입고를 반영하실 데이터가 없습니다. 확인하여 주십시오.!!!",
      "입고내역 없음"};
  return t;
}

// An empty serial number or bar code names no goods: it matches nothing.
bool Same(const QString& a, const QString& b) { return !a.isEmpty() && a == b; }

}  // namespace

dlgUpdateOut_EXCEL_IN::dlgUpdateOut_EXCEL_IN()
    : ExcelListDialog(QStringLiteral("dlgUpdateOut_EXCEL_IN"), InTexts()) {}

void dlgUpdateOut_EXCEL_IN::InitListGrid() {
  const quint32 head = Spread::Rgb(228, 234, 244), rented = Spread::Rgb(241, 243, 250);
  LayOutGoodsGrid(6, {"상품명", "시리얼(대여)", "바코드(대여)", "시리얼(입고)", "바코드(입고)"}, {20, 19, 19, 19, 19},
                  {head, rented, rented, 0, 0});
}

QString dlgUpdateOut_EXCEL_IN::ReadMessage() const { return QStringLiteral("정상적으로 입고대장을 가지고 왔습니다.!"); }

// Rows are matched by content: a row belongs to a line whose rented serial
// number or bar code it carries. A later matching row overwrites an earlier
// one; a line that matches none keeps its returned columns.
bool dlgUpdateOut_EXCEL_IN::TakeSheet() {
  Spread* s = fpSpread;
  Spread* t = TempfpSpread;
  auto cell = [&](int col, int row) { return col <= t->MaxCols() ? GetCellText(t, col, row) : QString(); };
  for (int r = 1; r <= s->MaxRows(); ++r) {
    const QString serial = GetCellText(s, 3, r), bar = GetCellText(s, 4, r);
    for (int d = 2; d <= t->MaxRows(); ++d) {
      if (!Same(serial, cell(2, d)) && !Same(bar, cell(3, d))) continue;
      s->SetText(5, r, cell(2, d));
      s->SetText(6, r, cell(3, d));
    }
  }
  return true;
}

// The returned goods agree when every line came back with its own bar code.
void dlgUpdateOut_EXCEL_IN::Start() {
  const int rows = fpSpread->MaxRows();
  bool agree = true;
  for (int r = 1; r <= rows && agree; ++r) agree = Same(GetCellText(fpSpread, 4, r), GetCellText(fpSpread, 6, r));
  if (agree)
    MsgBox(QStringLiteral("입고완료 : 정상적으로 입고처리가 완료되었습니다.!"), vbOKOnly + vbInformation,
           QStringLiteral("입고완료!!"));
  else
    MsgBox(QStringLiteral("입고내역 상이 : 입고 상품과 대여상품이 상이합니다. 확인하여 주십시오.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("입고상품 확인요망!!!"));
  Unload();
}

void dlgUpdateOut_EXCEL_IN::fpSpread_KeyDown(int& keyCode) {
  Spread* s = fpSpread;
  const int col = s->ActiveCol(), row = s->ActiveRow(), last = s->MaxRows();
  if (col >= 1 && col <= 5) {
    if (row < last) s->SetActiveCell(col, row + 1);
    else s->SetActiveCell(5, 1);
  } else if (col == 6) {
    if (row < last) {
      s->SetActiveCell(Check1->isChecked() ? 6 : 5, row + 1);
    } else {
      BtnFunc(0)->setFocus();
      return;
    }
  }
  keyCode = 0;
}
