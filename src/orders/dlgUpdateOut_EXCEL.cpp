#include "orders/dlgUpdateOut_EXCEL.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "orders/OrderDialogKit.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

FORM_FACTORY(dlgUpdateOut_EXCEL);

using namespace vb;

namespace {

const ExcelListDialog::Texts& OutTexts() {
  static const ExcelListDialog::Texts t{
      "출고대장 반영",
      "1열 : 시리얼번호, 2열 : 바코드번호를 해당 상품 순서대로 등록(엑셀 업로드)하여 주시길 바랍니다.",
      "※ 엑셀파일 확장자 : Excel 97-2003 통합문서 형식, 전체 셀 서식 : 텍스트 형식 필수!!!",
      "출고대장 반영",
      "시작(F2)",
      {"출고자료", "출고오류"},
      "출고내역 없음 : 출고를 반영하실 데이터가 없습니다. 확인하여 주십시오.!!!",
      "출고내역 없음"};
  return t;
}

const QString kUpdateOutEXCELTitle = QStringLiteral("출고반영");

}  // namespace

dlgUpdateOut_EXCEL::dlgUpdateOut_EXCEL() : ExcelListDialog(QStringLiteral("dlgUpdateOut_EXCEL"), OutTexts()) {}

void dlgUpdateOut_EXCEL::InitListGrid() {
  LayOutGoodsGrid(4, {"상품명", "시리얼번호", "바코드번호"}, {25, 25, 25}, {Spread::Rgb(228, 234, 244), 0, 0});
}

QString dlgUpdateOut_EXCEL::ReadMessage() const { return QStringLiteral("정상적으로 출고대장을 가지고 왔습니다.!"); }

// Data row k belongs to goods line k. A sheet with another number of data
// rows than the order has lines is taken as far as it goes, with a warning.
bool dlgUpdateOut_EXCEL::TakeSheet() {
  Spread* s = fpSpread;
  Spread* t = TempfpSpread;
  for (int r = 1; r <= s->MaxRows(); ++r) {
    const bool has = r + 1 <= t->MaxRows();
    s->SetText(3, r, has && t->MaxCols() >= 1 ? GetCellText(t, 1, r + 1) : QString());
    s->SetText(4, r, has && t->MaxCols() >= 2 ? GetCellText(t, 2, r + 1) : QString());
  }
  if (SheetDataRows() == s->MaxRows()) return true;
  const QLocale en(QLocale::English);
  MsgBox(QStringLiteral("출고수량 상이 : 엑셀의 출고자료 ") + en.toString(SheetDataRows()) +
             QStringLiteral("건과 대여상품 ") + en.toString(s->MaxRows()) +
             QStringLiteral("건의 수량이 다릅니다. 시리얼번호가 없는 상품은 기존 시리얼번호가 유지됩니다. 확인하여 "
                            "주십시오.!!!"),
         vbOKOnly + vbExclamation, QStringLiteral("출고수량"));
  return false;
}

// -1 after a reported failure; 0 for a column declared without a width.
int dlgUpdateOut_EXCEL::SerialWidth() {
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, DBDialect().ColumnWidthSql(), {QStringLiteral("RentOrderSub"), QStringLiteral("RSerialNo")}))
    return -1;
  return rs.Eof() ? 0 : int(rs.Value(0).toLongLong());
}

void dlgUpdateOut_EXCEL::Start() {
  const int rows = fpSpread->MaxRows();
  const QString handed = LblTotalCnt->property("Tag").toString().trimmed();
  if (!handed.isEmpty() && handed != QString::number(rows)) {
    MsgBox(QStringLiteral("출고수량 상이 : 등록된 출고수량이 상이 합니다. 확인하여 주십시오.!!!"), vbOKOnly + vbCritical,
           QStringLiteral("출고수량"));
    return;
  }
  // The lines of an order not saved yet have nowhere to go.
  bool keyOk = false;
  const qint64 key = RentKey().toLongLong(&keyOk);
  if (!keyOk || key <= 0) {
    MsgBox(QStringLiteral("저장확인 : 대여건을 먼저 저장하신후 사용하시길 바랍니다."), vbOKOnly + vbCritical, kUpdateOutEXCELTitle);
    return;
  }
  if (!CheckRightUpdate(QStringLiteral("A0001"))) return;
  if (!SaveSerials()) return;
  MsgBox(QStringLiteral("처리완료 : 정상적으로 출고데이터를 반영 하였습니다.!!!"), vbOKOnly + vbInformation, kUpdateOutEXCELTitle);
  ShowSerialsOnOrderForm();
  Unload();
}

// Every serial number in one transaction, grid row r into the order's r-th
// stored line. The grid's lines must be the stored ones, row by row: lines
// added, removed or changed on the order form and not saved yet are named and
// nothing is written. A row without a serial number leaves the stored one as
// it is; a number wider than the column writes nothing at all.
bool dlgUpdateOut_EXCEL::SaveSerials() {
  const int rows = fpSpread->MaxRows();
  const qint64 key = RentKey().toLongLong();
  if (!DBOpenConnection() && !DBOpenConnection()) return false;
  const int width = SerialWidth();
  if (width < 0) return false;
  for (int r = 1; r <= rows; ++r) {
    const QString serial = GetCellText(fpSpread, 3, r);
    if (width > 0 && serial.size() > width) {
      DBCloseAll();
      MsgBox(QStringLiteral("시리얼번호 : %1번째 상품(%2)의 시리얼번호가 %3자를 넘습니다. 확인하여 주십시오.!!!")
                 .arg(r)
                 .arg(GetCellText(fpSpread, 2, r))
                 .arg(width),
             vbOKOnly + vbCritical, kUpdateOutEXCELTitle);
      fpSpread->SetActiveCell(3, r);
      return false;
    }
  }
  PLDataPB->show();
  PLDataPB->raise();
  LblPBCaption->setText(QStringLiteral("데이터 반영중......"));
  PB->setMaximum(rows);
  PB->setValue(0);
  BusyGuard busy(this);
  bool ok = true;
  QString differ;
  {
    DBTransaction trans;
    adodb::Recordset stored;
    ok = DBOpenRecordsetInto(stored, QStringLiteral("SELECT RSeq, GoodCd FROM RentOrderSub WHERE RentKey = ? ORDER BY RSeq"),
                             {key});
    QList<QPair<qint64, QString>> lines;
    for (; ok && !stored.Eof(); stored.MoveNext()) lines << qMakePair(stored.Value(0).toLongLong(), stored.Text(1).trimmed());
    if (ok) differ = UnsavedLines(lines);
    if (ok && differ.isEmpty()) {
      // Every serial in one statement, each line's by its number; a line
      // that another workstation removed meanwhile fails the whole write.
      QStringList whens;
      QVariantList serials, seqs;
      for (int r = 1; r <= rows; ++r)
        if (const QString serial = GetCellText(fpSpread, 3, r); !serial.isEmpty()) {
          whens << QStringLiteral("WHEN ? THEN ?");
          serials << lines[r - 1].first << serial;
          seqs << lines[r - 1].first;
        }
      int changed = 0;
      if (!seqs.isEmpty())
        ok = DBExecute(QStringLiteral("UPDATE RentOrderSub SET RSerialNo = CASE RSeq %1 END WHERE RentKey = ? AND RSeq IN (%2)")
                           .arg(whens.join(u' '), orders::Marks(seqs.size())),
                       serials + QVariantList{key} + seqs, &changed);
      if (ok && changed < seqs.size()) {
        DBErrorMessage(adodb::kErrProcedure, kNoRowChangedMessage);
        ok = false;
      }
      PB->setValue(rows);
    }
    if (ok && differ.isEmpty()) trans.Commit();
  }
  if (ok) DBCloseAll();
  busy.Release();
  PLDataPB->hide();
  if (!differ.isEmpty()) {
    MsgBox(QStringLiteral("저장확인 : 대여상품이 저장된 대여건의 상품과 다릅니다. 대여건을 먼저 저장하신후 사용하시길 "
                          "바랍니다.\r\n\r\n") +
               differ,
           vbOKOnly + vbCritical, kUpdateOutEXCELTitle);
    return false;
  }
  return ok;
}

// The paragraphs naming each grid row whose stored line is missing or holds
// other goods, and the counts when the order has more stored lines; empty
// when the grid's lines are the stored ones.
QString dlgUpdateOut_EXCEL::UnsavedLines(const QList<QPair<qint64, QString>>& stored) const {
  QString out;
  const int rows = fpSpread->MaxRows();
  for (int r = 1; r <= rows; ++r)
    if (r > stored.size() || stored[r - 1].second != GetCellText(fpSpread, 1, r))
      out += QStringLiteral("※ %1번째 상품 : %2\r\n").arg(r).arg(GetCellText(fpSpread, 2, r));
  if (stored.size() > rows)
    out += QStringLiteral("※ 저장된 대여상품 %1건, 화면의 대여상품 %2건\r\n").arg(stored.size()).arg(rows);
  return out;
}

// The order form shows the serial numbers now stored; its other unsaved
// edits stay as they are.
void dlgUpdateOut_EXCEL::ShowSerialsOnOrderForm() {
  dlgUpdateOrderStep2* order = forms::Existing<dlgUpdateOrderStep2>();
  if (!order) return;
  const int rows = qMin(fpSpread->MaxRows(), order->fpSpreadRent->MaxRows());
  for (int r = 1; r <= rows; ++r) {
    const QString serial = GetCellText(fpSpread, 3, r);
    if (!serial.isEmpty()) order->fpSpreadRent->SetText(3, r, serial);
  }
}

void dlgUpdateOut_EXCEL::fpSpread_KeyDown(int& keyCode) {
  Spread* s = fpSpread;
  const int col = s->ActiveCol(), row = s->ActiveRow(), last = s->MaxRows();
  if (col == 3 || col == 4) {
    if (row < last) {
      s->SetActiveCell(col, row + 1);
    } else if (col == 3) {
      s->SetActiveCell(4, 1);
    } else {
      BtnFunc(0)->setFocus();
      return;
    }
  }
  keyCode = 0;
}
