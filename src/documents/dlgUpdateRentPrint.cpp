/*
 * Supplies the statement-specific half of an editor whose load, save and print flow is driven by
 * DocumentEditor. The line grid is the working copy: lines come from a stored statement, from
 * SetTarget or from typing, SetTotalAmt sums them into boxes 6 to 9, and WriteMaster stores what
 * those boxes show. The customer counts as chosen while box 2 carries a key in its Tag, which
 * CheckInput demands before a save. Grid column numbers are shared by the layout, the queries, the
 * totals and the line values, so they have to change together.
 */
#include "documents/dlgUpdateRentPrint.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "customers/dlgSerchCustom.h"
#include "documents/Prints.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(dlgUpdateRentPrint);

namespace {

const QString kStatementName = QStringLiteral("dlgUpdateRentPrint");
const QString kStatementCaption = QStringLiteral("거래명세서");
constexpr int kStatementCols = 11;

// The customer search writes the key into the name's Tag, the name, the
// business name and the registration number.
const bool kStatementPickerRows = [] {
  // Runs during static initialisation, so the row is registered before an editor is built. It has
  // to stay below kStatementName, because initialisers within one source file run from top to
  // bottom. 2 is the name box, and each pair begins with the box it fills.
  dlgUpdateRentPrint::RegisterCustomerRow(kStatementName, 2, {{3, 4}, {4, 3}});
  return true;
}();

QString StatementWon(const QString& value) {
  // Blank stays blank instead of turning into a number; 1234567 becomes 1,234,567.
  return value.trimmed().isEmpty() ? QString() : FormatAmount(value.trimmed(), QStringLiteral("#,###,###"));
}

// Key 0 stands for no key and is bound as NULL, so the column does not store a 0 that matches no
// record.
QVariant StatementKeyOrNull(int key) { return key == 0 ? QVariant() : QVariant(qint64(key)); }

}  // namespace

// Hands the base class the table names, key columns and captions of a statement. The closing
// numbers 5 to 9 line up with the quantity, unit price, supply, VAT and total columns of
// InitLineGrid, so a column moved there has to be moved here too.
dlgUpdateRentPrint::dlgUpdateRentPrint()
    : DocumentEditor(kStatementName, DocumentTraits{kStatementCaption,
                                                  QStringLiteral("명세서"),
                                                  QStringLiteral("거래명세서 출력"),
                                                  {QStringLiteral("EstimateMst"), QStringLiteral("EstNo"),
                                                   QStringLiteral("EstDt"), 7},
                                                  QStringLiteral("EstCd"),
                                                  QStringLiteral("EstimateSub"),
                                                  QStringLiteral("sD_Estimate"),
                                                  QStringLiteral("D0003"),
                                                  kStatementCols,
                                                  2,
                                                  5,
                                                  6,
                                                  7,
                                                  8,
                                                  9}) {
  // The position in this list is the txtUpdate index, which place() uses for both the label and
  // the box.
  const char* labels[] = {"발행번호", "계산서번호", "발행대상", "사업자명", "주민(사업)번호",
                          "비고사항", "총 수량",    "공급가액", "부가세",   "총 합계"};
  QGridLayout* g = Fields();
  g->addWidget(LblKey, 0, 0);
  g->addWidget(DTPicker, 0, 1);
  // The boxes have to exist before place() puts their frames into the layout.
  for (int i = 0; i <= 9; ++i) AddField(i);
  // The label takes one cell and the box starts in the next one. place(5, 2, 0, 5) puts the
  // remark's label in column 0 and stretches its box over columns 1 to 5.
  auto place = [&](int i, int row, int col, int span = 1) {
    g->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), row, col);
    g->addWidget(PLtxtBack(i), row, col + 1, 1, span);
  };
  place(0, 0, 2);
  place(1, 0, 4);
  place(2, 1, 0);
  g->addWidget(BtnSelect, 1, 2);
  place(3, 1, 3);
  place(4, 1, 5);
  place(5, 2, 0, 5);
  // Each total takes two columns: box 8 gets its label in column 4 and its frame in column 5.
  for (int i = 6; i <= 9; ++i) place(i, 3, (i - 6) * 2);
  QFont bold = txtUpdate(9)->font();
  bold.setBold(true);
  txtUpdate(9)->setFont(bold);
  BtnGoodSelect(0)->setText(QStringLiteral("발행대상"));
  BtnFunc(2)->setText(QStringLiteral("명세서 출력"));

  txtUpdate(0)->setText(QStringLiteral("자동생성"));
  QPalette grey = txtUpdate(0)->palette();
  grey.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
  txtUpdate(0)->setPalette(grey);
  // Boxes 3 and 4 follow the picked customer and 6 to 9 follow the grid, so none of them is typed.
  // Box 0 is grey but not read-only; on a new statement WriteMaster ignores its text and takes the
  // number it is given.
  for (int i : {3, 4, 6, 7, 8, 9}) txtUpdate(i)->setReadOnly(true);
  InstallByteLimit(txtUpdate(0), 20);  // the width of EstNo
  InstallByteLimit(txtUpdate(1), 20);
  InstallByteLimit(txtUpdate(2), 20);
  for (int i : {0, 1, 2}) KeepBoxWideFor(txtUpdate(i), 20);
  InstallByteLimit(txtUpdate(5), 250);
  for (int i : {1, 2, 5}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  SetInputMode(txtUpdate(2), InputMode::Korean);
  SetInputMode(txtUpdate(5), InputMode::Korean);
  for (int i = 0; i <= 9; ++i) txtUpdate(i)->installEventFilter(this);
  // A name typed over the picked one is no longer that customer.
  connect(txtUpdate(2), &QLineEdit::textEdited, this, [this] {
    // textEdited fires for typing and not for setText, so loading a stored statement does not come
    // through here and keeps its Tag. Without a Tag there are no picked details left to clear.
    if (TagOf(txtUpdate(2)).isEmpty()) return;
    SetTagOf(txtUpdate(2), QString());
    txtUpdate(3)->clear();
    txtUpdate(4)->clear();
  });
  connect(BtnSelect, &QPushButton::clicked, this, [this] { BtnSelect_Click(); });
  setTabOrder(txtUpdate(2), txtUpdate(5));
  txtUpdate(2)->setFocus();
}

void dlgUpdateRentPrint::InitLineGrid() {
  // The numbers are the 1-based columns that the rest of the class uses: PriceLine writes 7,
  // SetTotalAmt sums 5, 7, 8 and 9, and LineValues saves 2 to 10.
  LayLineGrid({{1, "순번", 4, -1, true, Spread::Rgb(0xEA, 0xE9, 0xBF)},
               {2, "월/일", 7, 5, true, Spread::Rgb(0xE4, 0xEA, 0xF4)},
               {3, "품명", 23.7, 100, false, Spread::Rgb(0xE4, 0xEA, 0xF4)},
               {4, "단위", 8, 50, true, 0},
               {5, "수량", 7, 0, false, 0},
               {6, "단가", 8, 0, false, 0},
               {7, "공급가액", 9, 0, false, 0},
               {8, "부가세", 8, 0, false, 0},
               {9, "총합계", 10, 0, false, 0},
               {10, "비고사항", 10.2, 50, false, 0}},
              {kStatementCols});
}

void dlgUpdateRentPrint::Sp_GetRentPrint(int nEstCd) {
  // The callback fills the boxes from the master row, and the closing list gives the grid column
  // for each field of the line query, in the order selected. The outer joins keep a statement
  // loadable when it has no customer or its administrator is gone. Customer details are read from
  // Customer and not from the statement, so a later change to the customer shows up in old
  // statements as well.
  LoadStoredDocument(
      nEstCd,
      QStringLiteral("SELECT A.EstCd, A.EstDt, A.EstNo, A.EstTaxNo, A.CustCd, B.CustNm, B.CorpNm, B.JuminNo, "
                     "A.EstCnt, A.EstAmt, A.EstVat, A.EstToTalAmt, A.Remark, R.AdminNm AS RegAdminNm, A.RegDt, "
                     "U.AdminNm AS UpdateAdminNm, A.EditDt FROM EstimateMst A "
                     "LEFT JOIN Customer B ON B.CustCd = A.CustCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
                     "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd WHERE A.EstCd = ?"),
      [this](const StoredText& t) {
        txtUpdate(0)->setText(t("EstNo"));
        txtUpdate(1)->setText(t("EstTaxNo"));
        txtUpdate(2)->setText(t("CustNm"));
        SetTagOf(txtUpdate(2), t("CustCd"));
        txtUpdate(3)->setText(t("CorpNm"));
        txtUpdate(4)->setText(t("JuminNo"));
        txtUpdate(5)->setText(t("Remark"));
        const char* totals[] = {"EstCnt", "EstAmt", "EstVat", "EstToTalAmt"};
        // The totals are shown as stored, in boxes 6 to 9, in the order of the names above.
        for (int i = 0; i < 4; ++i) txtUpdate(6 + i)->setText(StatementWon(t(totals[i])));
      },
      QStringLiteral("SELECT EstSeq, EstDt, GoodNm, GoodUnit, OCnt, OUnit, OAmt, OVat, OTAmt, Remark "
                     "FROM EstimateSub WHERE EstCd = ? ORDER BY EstSeq"),
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

// Runs the query picked by nType and appends one grid row per result, leaving the lines already
// there. A rental counts its rows per goods name, a sale adds up its quantities per goods name,
// and a repair case gives one line with quantity 1 and no VAT.
void dlgUpdateRentPrint::SetTarget(int nType, int nKey) {
  // nType indexes the three queries below, so anything outside 0 to 2 has to be turned away here.
  if (gBusy != 0 || nType < 0 || nType > 2) return;
  // An opener may bring lines in before it shows the editor.
  Load();
  Trap([&] {
    // Leaves just the lambda; the closing of the connection and the new totals after the trap
    // still run.
    if (!DBOpenConnectionWithRetry()) return;
    // Unit prices are whole won, the amount divided by the quantity; a sale
    // whose quantities add up to 0 has none.
    const QString sql[] = {
        QStringLiteral("SELECT G.GoodNm, COUNT(*) AS Cnt, SUM(COALESCE(S.GoodAmt, 0)) AS Amt, "
                       "SUM(COALESCE(S.GoodVat, 0)) AS Vat FROM RentOrderSub S INNER JOIN Good_Sub G "
                       "ON G.GoodCd = S.GoodCd WHERE S.RentKey = ? GROUP BY G.GoodNm ORDER BY G.GoodNm"),
        QStringLiteral("SELECT G.GoodNm, SUM(COALESCE(S.SCnt, 0)) AS Cnt, SUM(COALESCE(S.SAmt, 0)) AS Amt, "
                       "SUM(COALESCE(S.SVat, 0)) AS Vat FROM Sale_Sub S INNER JOIN Good_Sub G "
                       "ON G.GoodCd = S.SaleCd WHERE S.SaleID = ? GROUP BY G.GoodNm ORDER BY G.GoodNm"),
        QStringLiteral("SELECT G.GoodNm, 1 AS Cnt, COALESCE(A.ResultAmt, 0) AS Amt, 0 AS Vat FROM Good_AS A "
                       "INNER JOIN Good_Sub G ON G.GoodCd = A.GoodCd WHERE A.ASKey = ?")};
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, sql[nType], {nKey})) return;
    const QString remark = txtUpdate(5)->text().trimmed();
    // Cuts the month and day out of the date text in the remark box. A text of the form yy-MM-dd
    // cut at 3 and one of the form yyyy-MM-dd cut at 5 both give MM-dd; a text that ends before
    // the cut gives an empty cell.
    const QString day = remark.isEmpty() ? QString() : remark.mid(nType == 0 ? 3 : 5, 5);
    // The first rental that brings lines in is the one kept. A rental without lines does not claim
    // the statement, and later rentals add their lines without replacing the key.
    if (nType == 0 && !rs.Eof() && rentKey_ == 0) rentKey_ = nKey;
    // j numbers the lines of this call and starts at 1 again on the next one, while the row goes
    // on from the end of the grid. The number is for display: LineValues does not read column 1.
    for (int j = 1; !rs.Eof(); ++j, rs.MoveNext()) {
      const qint64 cnt = rs.Int(QStringLiteral("Cnt"));
      const qint64 amt = rs.Int(QStringLiteral("Amt"));
      const qint64 vat = rs.Int(QStringLiteral("Vat"));
      // Integer division drops the remainder: 10000 for 3 pieces gives a unit price of 3333. The
      // amount cell keeps 10000, so quantity times unit price may fall short of it.
      const qint64 unit = cnt == 0 ? 0 : amt / cnt;
      const int row = fpSpread->MaxRows() + 1;
      fpSpread->SetMaxRows(row);
      const QStringList cells{QString::number(j), day, rs.Text(QStringLiteral("GoodNm")).trimmed(),
                              QStringLiteral("EA"), QString::number(cnt), QString::number(unit),
                              QString::number(amt), QString::number(vat), QString::number(amt + vat)};
      // Columns count from 1 and the list from 0. The nine texts fill columns 1 to 9 and leave the
      // remark in column 10 empty.
      for (int col = 1; col <= cells.size(); ++col) fpSpread->SetText(col, row, cells[col - 1]);
    }
  });
  // Stands after the trap, when the recordset has gone out of scope, and is reached from the early
  // returns too.
  DBCloseAll();
  SetTotalAmt();
}

// Supply is quantity times unit price; the VAT stays as typed or brought in.
void dlgUpdateRentPrint::PriceLine(int row, qint64 amount) { fpSpread->SetText(7, row, QString::number(amount)); }

// Adds up each amount column on its own, with empty cells counting as nothing and an empty grid
// giving 0. Column 9 is summed as it stands and not worked out as supply plus VAT, so the grand
// total is right as long as each line's own total is.
void dlgUpdateRentPrint::SetTotalAmt() {
  Trap([this] {
    const int cols[] = {5, 7, 8, 9};
    for (int i = 0; i < 4; ++i) {
      qint64 sum = 0;
      for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
        const QString t = fpSpread->GetText(cols[i], r).trimmed();
        if (!t.isEmpty()) sum += ReadWon(t);
      }
      txtUpdate(6 + i)->setText(Won(sum));
    }
  });
}

void dlgUpdateRentPrint::BtnSelect_Click() {
  SearchCustomer(2, 5, QStringLiteral("거래명세서를 발급하실 고객성명을 입력하신후 발생내역을 등록하여 주십시오.!!!"));
}

// Opens the rental history picker, which is reached by name and so needs no header here. The
// editor's name and the customer's name are handed over before ShowModal, since the modal call
// does not return until the picker closes. The chosen lines come back through SetTarget.
void dlgUpdateRentPrint::PickLines() {
  Form* picker = forms::GetByName(QStringLiteral("dlgSerchRentList"));
  if (!picker) return;
  forms::SetMember(picker, "pFrmNm", kStatementName);
  const QString name = txtUpdate(2)->text();
  forms::SetControlText(picker, QStringLiteral("TxtSerch"), name);
  // A blank name leaves the picker without a search of its own, so it does not start with an
  // unfiltered one.
  if (!name.trimmed().isEmpty()) forms::Call(picker, "BtnSerch_Click");
  picker->ShowModal();
}

// Stops at the first rule that fails: a name, then a picked customer, then at least one line. The
// last check counts rows and does not look at what is in them.
bool dlgUpdateRentPrint::CheckInput() {
  if (!CheckRequired(txtUpdate(2), QStringLiteral("발행대상"))) return false;
  // Only a customer picked through the search is stored; a typed name alone
  // would be lost with the save.
  if (TagOf(txtUpdate(2)).trimmed().isEmpty()) {
    MsgBox(QStringLiteral("발행대상 : 찾기로 발행대상 고객을 선택하여 주십시오. 입력하신 고객성명만으로는 저장되지 않습니다.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("발행대상"));
    txtUpdate(2)->setFocus();
    return false;
  }
  if (fpSpread->MaxRows() == 0) {
    MsgBox(QStringLiteral("거래명세서 발행내역이 없습니다. 발행하실 내역을 추가 하신후 저장하여 주십시오.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("발행내역"));
    return false;
  }
  return true;
}

// Builds one value list for both statements, so its order has to match the placeholders of each:
// date, number, tax invoice number, remark, customer, four totals, branch, administrator, rental.
// The administrator goes to AdminCd on insert and to UpdateAdminCd on update. The update has one
// placeholder more, EstCd, which is not in the list and comes from key.
qint64 dlgUpdateRentPrint::WriteMaster(qint64 key, const QString& number) {
  const QString cust = TagOf(txtUpdate(2)).trimmed();
  QVariantList values{DTPicker->Date().toString(QStringLiteral("yyyy-MM-dd")),
                      pboolAdd ? QVariant(number) : TextOrNull(txtUpdate(0)->text()),
                      TextOrNull(txtUpdate(1)->text()),
                      TextOrNull(txtUpdate(5)->text()),
                      cust.isEmpty() ? QVariant() : QVariant(cust.toLongLong())};
  for (int i = 6; i <= 9; ++i) values << AmountOrNull(txtUpdate(i)->text().trimmed());
  // With no rental the value is a null that keeps its integer type. On update COALESCE then leaves
  // the stored RentKey alone, so editing a reopened statement does not cut its tie to the rental.
  values << StatementKeyOrNull(gAgentCd) << qint64(gAdminCd)
         << (rentKey_ == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(rentKey_));
  return WriteMasterRow(
      key,
      QStringLiteral("INSERT INTO EstimateMst (EstDt, EstNo, EstTaxNo, Remark, CustCd, EstCnt, EstAmt, EstVat, "
                     "EstToTalAmt, AgentCd, AdminCd, RentKey, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
      QStringLiteral("UPDATE EstimateMst SET EstDt = ?, EstNo = ?, EstTaxNo = ?, Remark = ?, CustCd = ?, EstCnt = ?, "
                     "EstAmt = ?, EstVat = ?, EstToTalAmt = ?, AgentCd = ?, UpdateAdminCd = ?, "
                     "RentKey = COALESCE(?, RentKey), EditDt = getdate() WHERE EstCd = ?"),
      values);
}

// Has eleven placeholders, of which LineValues supplies the last nine; the statement key and the
// line number have to be put in front of them.
QString dlgUpdateRentPrint::LineInsertSql() const {
  return QStringLiteral("INSERT INTO EstimateSub (EstCd, EstSeq, EstDt, GoodNm, GoodUnit, OCnt, OUnit, OAmt, OVat, "
                        "OTAmt, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QVariantList dlgUpdateRentPrint::LineValues(int row) const {
  QVariantList v{CellTextOrNull(2, row), CellTextOrNull(3, row), CellTextOrNull(4, row)};
  // Quantity, unit price, supply, VAT and line total, in the order of OCnt to OTAmt.
  for (int col = 5; col <= 9; ++col) v << CellAmountOrNull(col, row);
  v << CellTextOrNull(10, row);
  return v;
}

bool dlgUpdateRentPrint::PrintDocument(const QString& key) { return !documents::PrintStatement(key).isEmpty(); }

QString dlgUpdateRentPrint::SavedText() const {
  return QStringLiteral("정상적으로 ") + DTPicker->Date().toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral("일자의 거래명세서를 ") + (pboolAdd ? QStringLiteral("발행") : QStringLiteral("수정")) +
         QStringLiteral(" 하였습니다.");
}

// Turns Enter into a walk through the boxes: it moves to the next one, starts the customer search
// from box 2 and presses the first function button from box 9. An index below 0 means the event is
// not such a key press and goes to the base class.
bool dlgUpdateRentPrint::eventFilter(QObject* watched, QEvent* e) {
  const int i = EnterInField(watched, e);
  if (i < 0) return DocumentEditor::eventFilter(watched, e);
  // Enter is swallowed while work is running, so a second press cannot start another search or
  // save. In box 0 it does nothing.
  if (gBusy != 0 || i == 0) return true;
  if (i == 2) BtnSelect_Click();
  else if (i == 9) BtnFunc_Click(0);
  else FocusField(i + 1);
  return true;
}
