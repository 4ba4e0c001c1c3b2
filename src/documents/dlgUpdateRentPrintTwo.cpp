/*
 * Supplies the quotation-specific half of an editor driven by DocumentEditor, from the boxes and
 * line grid to the queries and save values. Goods arrive through a handler registered at start-up,
 * which appends the picked rows and looks up their units. PriceLine splits a line's amount by the
 * chosen VAT option, SetTotalAmt sums the grid into the PlCnt labels, and WriteMaster reads the
 * totals back from those labels. The addressee is stored as text with an optional customer key, so
 * a quotation can go to someone who is not a registered customer.
 */
#include "documents/dlgUpdateRentPrintTwo.h"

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
#include "goods/dlgGoodSelect.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vb;

FORM_FACTORY(dlgUpdateRentPrintTwo);

namespace {

const QString kQuotationName = QStringLiteral("dlgUpdateRentPrintTwo");
const QString kQuotationCaption = QStringLiteral("견적서");
constexpr int kQuotationCols = 11;

// The name of the unit that item `goodCd` is counted in; empty when none.
QString GoodsUnitName(const QString& goodCd) {
  // Looks the unit up in the database on each call. Text that is not a number converts to 0 and is
  // searched for as code 0.
  adodb::Recordset rs;
  // The order matters: Eof() is asked only once the connection and the query have succeeded. A
  // failure at any of the three steps gives the same empty name.
  if (!DBOpenConnectionWithRetry() ||
      !DBOpenRecordsetInto(rs,
                           QStringLiteral("SELECT U.Value1 FROM Good_Sub S INNER JOIN BasicCode U ON U.BasicCd = "
                                          "S.GoodUnit WHERE S.GoodCd = ?"),
                           {goodCd.trimmed().toLongLong()}) ||
      rs.Eof())
    return {};
  return rs.Text(0).trimmed();
}

// The goods picker appends one line per picked item; the unit column takes
// the goods' unit, which the picker's rows do not carry.
const bool kQuotationPickedGoods = [] {
  // The handler is filed under the editor's name, the same one PickLines gives the picker as nFrm;
  // if the two differ, picked goods do not arrive here. Like the row below, it has to stay after
  // kQuotationName, which has to be initialised first.
  handback::Register<goodspicker::PickedGoods>(
      handback::kGoods, kQuotationName, [](const goodspicker::PickedGoods& picked) {
        auto* f = forms::Existing<dlgUpdateRentPrintTwo>();
        // With no editor open there is no grid to append to, and the picked item is dropped.
        if (!f) return;
        const int first = f->fpSpread->MaxRows() + 1;
        goodspicker::AppendQuotationLine(f->fpSpread, picked);
        for (int row = first; row <= f->fpSpread->MaxRows(); ++row)
          f->fpSpread->SetText(6, row, GoodsUnitName(f->fpSpread->GetText(2, row)));
      });
  return true;
}();

// The customer search writes the key into the addressee's Tag, the name,
// the business name and the mobile number.
const bool kQuotationPickerRows = [] {
  // 1 is the addressee box; the pairs begin with the boxes for the business name and the mobile
  // number.
  dlgUpdateRentPrintTwo::RegisterCustomerRow(kQuotationName, 1, {{2, 4}, {3, 5}});
  return true;
}();

QString QuotationWon(const QString& value) {
  // A missing total stays blank instead of being formatted as a number.
  return value.trimmed().isEmpty() ? QString() : FormatAmount(value.trimmed(), QStringLiteral("#,###,###"));
}

}  // namespace

// Hands the base class the quotation's tables, keys and captions. The closing numbers 7 to 10 line
// up with the quantity, unit price, supply and VAT columns of InitLineGrid. The list is one
// shorter than the statement's because a quotation line has no total column of its own.
dlgUpdateRentPrintTwo::dlgUpdateRentPrintTwo()
    : DocumentEditor(kQuotationName, DocumentTraits{kQuotationCaption,
                                                  QStringLiteral("견적서"),
                                                  QStringLiteral("견적서"),
                                                  {QStringLiteral("QuotationMst"), QStringLiteral("QuoNo"),
                                                   QStringLiteral("QuoDt"), 4},
                                                  QStringLiteral("QuoCd"),
                                                  QStringLiteral("QuotationSub"),
                                                  QStringLiteral("sD_Quotation"),
                                                  QStringLiteral("D0003"),
                                                  kQuotationCols,
                                                  4,
                                                  7,
                                                  8,
                                                  9,
                                                  10}) {
  const char* labels[] = {"견적번호", "견적대상", "사업자명", "휴대번호", "비고사항", "납기일시",
                          "납품장소", "영 업 소", "유효일시", "결제방법", "작 성 자"};
  // Runs parallel to the labels, one byte limit per txtUpdate index: the remark, box 4, takes 250
  // and the mobile number, box 3, takes 15. A box added in the middle shifts both lists.
  const int limits[] = {20, 50, 50, 15, 250, 30, 30, 30, 30, 30, 30};
  QGridLayout* g = Fields();
  // place() needs the frames of these boxes, so they are made first.
  for (int i = 0; i <= 10; ++i) AddField(i);
  auto place = [&](int i, int row, int col, int span = 1) {
    g->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), row, col);
    g->addWidget(PLtxtBack(i), row, col + 1, 1, span);
  };
  g->addWidget(LblKey, 0, 0);
  g->addWidget(DTPicker, 0, 1);
  place(0, 0, 2);
  CbStatus = new QComboBox(this);
  CbStatus->setObjectName(QStringLiteral("CbStatus"));
  g->addWidget(new QLabel(QStringLiteral("진행상태"), this), 0, 4);
  g->addWidget(CbStatus, 0, 5);
  place(1, 1, 0);
  g->addWidget(BtnSelect, 1, 2);
  place(2, 1, 3);
  place(3, 1, 5);
  place(4, 2, 0, 5);

  // The lines band: the VAT choice and the four totals.
  auto* band = new QHBoxLayout;
  band->addWidget(new QLabel(QStringLiteral("부가세 : "), this));
  const char* vat[] = {" 없음", " 포함", " 별도"};
  // The index carries the meaning that PriceLine tests: 0 no VAT, 1 VAT included in the price, 2
  // VAT added on top.
  for (int i = 0; i < 3; ++i) {
    Option1.Set(i, new QRadioButton(QString::fromUtf8(vat[i]), this));
    Option1(i)->setObjectName(forms::ControlName("Option1", i));
    band->addWidget(Option1(i));
  }
  // The buttons share a parent, so Qt unchecks the others whenever one is checked, and a choice is
  // in force from the start.
  Option1(2)->setChecked(true);
  const char* totals[] = {"총 수량", "공급가액", "부가세", "총 합계"};
  for (int i = 0; i < 4; ++i) {
    band->addWidget(new QLabel(QString::fromUtf8(totals[i]), this));
    // These labels are more than display: WriteMaster saves the totals from their text.
    PlCnt.Set(i, new QLabel(this));
    PlCnt(i)->setObjectName(forms::ControlName("PlCnt", i));
    PlCnt(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlCnt(i)->setMinimumWidth(80);
    band->addWidget(PlCnt(i));
  }
  g->addLayout(band, 3, 0, 1, 6);
  // Lays boxes 5 to 10 out three to a row, two columns each. Box 7 lands in row 4, column 4, and
  // box 8 starts row 5 at column 0.
  for (int i = 5; i <= 10; ++i) place(i, 4 + (i - 5) / 3, ((i - 5) % 3) * 2);

  BtnGoodSelect(0)->setText(QStringLiteral("상품선택"));
  BtnFunc(2)->setText(QStringLiteral("견적서 출력"));
  txtUpdate(0)->setText(QStringLiteral("자동생성"));
  // Default terms for a new quotation; loading a stored one overwrites them.
  txtUpdate(6)->setText(QStringLiteral("지정장소"));
  txtUpdate(8)->setText(QStringLiteral("견적일로부터 2주"));
  txtUpdate(9)->setText(QStringLiteral("현금결제"));
  // The branch and the author are names looked up through joins. WriteMaster does not save these
  // boxes but the codes of the current login, so typing here would have no effect.
  for (int i : {7, 10}) {
    txtUpdate(i)->setReadOnly(true);
    GreyField(txtUpdate(i));
  }
  for (int i = 0; i <= 10; ++i) {
    InstallByteLimit(txtUpdate(i), limits[i]);
    if (i != 7 && i != 10) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
    txtUpdate(i)->installEventFilter(this);
  }
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9}) SetInputMode(txtUpdate(i), InputMode::Korean);
  KeepBoxWideFor(txtUpdate(0), 20);
  connect(txtUpdate(3), &QLineEdit::textEdited, this, [this] {
    if (gBusy == 0) MaskPhoneNo(txtUpdate(3));
  });
  // A name typed over the picked one is no longer that customer.
  connect(txtUpdate(1), &QLineEdit::textEdited, this, [this] { SetTagOf(txtUpdate(1), QString()); });
  // The status box is not one of the txtUpdate fields and needs the filter installed separately
  // for Enter to move on from it.
  CbStatus->installEventFilter(this);
  connect(BtnSelect, &QPushButton::clicked, this, [this] { BtnSelect_Click(); });
  txtUpdate(1)->setFocus();
}

// Fills the status list after the base class has loaded. Clearing first keeps a repeated load from
// doubling the entries. Each entry carries its code as text, "0" to "3", which is the form that
// findData looks for when a stored quotation is shown.
void dlgUpdateRentPrintTwo::Form_Load() {
  DocumentEditor::Form_Load();
  CbStatus->clear();
  const char* states[] = {"진행", "완료", "보류", "취소"};
  for (int i = 0; i < 4; ++i) CbStatus->addItem(QString::fromUtf8(states[i]), QString::number(i));
  CbStatus->setCurrentIndex(0);
}

void dlgUpdateRentPrintTwo::InitLineGrid() {
  // Column 2 holds the goods code under an empty heading; the unit lookup and the save both read
  // it. Column 3 is neither saved by LineValues nor filled by the stored line query.
  LayLineGrid({{1, "순번", 4, -1, true, Spread::Rgb(234, 233, 191)},
               {2, "", 4, -1, false, 0},
               {3, "상품번호", 8, -1, true, Spread::Rgb(228, 234, 244)},
               {4, "상품명칭", 24, 25, false, Spread::Rgb(228, 234, 244)},
               {5, "규격", 9, 25, true, 0},
               {6, "단위", 9, 25, true, 0},
               {7, "수량", 8, 0, false, 0},
               {8, "단가", 9, 0, false, 0},
               {9, "공급가액", 10, 0, false, 0},
               {10, "세액", 9, 0, false, 0},
               {11, "비고사항", 11.2, 50, false, 0}},
              {2, 3});
}

void dlgUpdateRentPrintTwo::Sp_GetRentPrintTwo(int nQuoCd) {
  // Name, business name and phone number are read from the quotation's own columns and not from
  // Customer, so a stored quotation keeps the addressee as it was written. The closing list maps
  // the line fields to grid columns and skips 3, for which nothing is selected.
  LoadStoredDocument(
      nQuoCd,
      QStringLiteral("SELECT A.QuoCd, A.QuoDt, A.QuoStatus, A.QuoNo, A.CustCd, A.QCustNm, A.QOfficeNm, A.QTelNo, "
                     "A.Remark, A.QuoCnt, A.QuoAmt, A.QuoVat, A.QuoToTalAmt, A.MakeDt, A.MakeArea, A.YuKoDt, "
                     "A.PayNm, G.AgentNm, R.AdminNm AS RegAdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, "
                     "A.EditDt FROM QuotationMst A LEFT JOIN Agent G ON G.AgentCd = A.AgentCd "
                     "LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
                     "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd WHERE A.QuoCd = ?"),
      [this](const StoredText& t) {
        const char* fields[] = {"QuoNo",    "QCustNm", "QOfficeNm", "QTelNo", "Remark",    "MakeDt",
                                "MakeArea", "AgentNm", "YuKoDt",    "PayNm",  "RegAdminNm"};
        // The field names stand in the order of the box indexes, so AgentNm goes to box 7 and
        // RegAdminNm to box 10.
        for (int i = 0; i <= 10; ++i) txtUpdate(i)->setText(t(fields[i]));
        SetTagOf(txtUpdate(1), t("CustCd"));
        const char* totals[] = {"QuoCnt", "QuoAmt", "QuoVat", "QuoToTalAmt"};
        for (int i = 0; i < 4; ++i) PlCnt(i)->setText(QuotationWon(t(totals[i])));
        // findData gives -1 for an empty or unknown code, and the first status is shown in that
        // case.
        const int status = CbStatus->findData(t("QuoStatus"));
        CbStatus->setCurrentIndex(status < 0 ? 0 : status);
      },
      QStringLiteral("SELECT QuoSeq, GoodCd, GoodNm, GoodSize, GoodUnit, OCnt, OUnit, OAmt, OVat, Remark "
                     "FROM QuotationSub WHERE QuoCd = ? ORDER BY QuoSeq"),
      {1, 2, 4, 5, 6, 7, 8, 9, 10, 11});
}

// A changed quantity or unit price prices its line by the VAT choice (halves
// up); the choice itself reprices nothing.
void dlgUpdateRentPrintTwo::PriceLine(int row, qint64 amount) {
  // Starts from the case without VAT: the whole amount is supply and the tax is 0. The included
  // case splits the amount into both parts, while the case on top keeps the supply and only works
  // out the tax.
  qint64 supply = amount, vat = 0;
  if (Option1(0)->isChecked()) {
    // no VAT
  } else if (Option1(1)->isChecked()) {
    SplitVatIncluded(amount, supply, vat);
  } else {
    vat = VatOnTop(amount);
  }
  fpSpread->SetText(9, row, QString::number(supply));
  fpSpread->SetText(10, row, QString::number(vat));
}

// Sums quantity, supply and VAT over the grid, and an empty grid gives zeros. Lines have no total
// column, so the grand total is derived: a supply of 30000 and a VAT of 3000 show 33000.
void dlgUpdateRentPrintTwo::SetTotalAmt() {
  Trap([this] {
    qint64 sums[3] = {0, 0, 0};
    const int cols[] = {7, 9, 10};
    for (int r = 1; r <= fpSpread->MaxRows(); ++r)
      for (int i = 0; i < 3; ++i) sums[i] += ReadWon(fpSpread->GetText(cols[i], r));
    PlCnt(0)->setText(Won(sums[0]));
    PlCnt(1)->setText(Won(sums[1]));
    PlCnt(2)->setText(Won(sums[2]));
    PlCnt(3)->setText(Won(sums[1] + sums[2]));
  });
}

void dlgUpdateRentPrintTwo::BtnSelect_Click() {
  SearchCustomer(1, 2, QStringLiteral("견적서 : 견적서를 발급하실 고객성명을 입력하신후 검색하여 주십시오.!!!"));
}

// Prepares the shared goods picker and shows it. No result is read back here: the picked items
// reach the grid through the handler registered above, which is why nFrm has to be set before
// ShowModal.
void dlgUpdateRentPrintTwo::PickLines() {
  auto& picker = forms::Get<dlgGoodSelect>();
  picker.nType = 0;
  picker.nFrm = kQuotationName;
  picker.BtnFunc(2)->hide();
  picker.ShowModal();
}

// Asks for a name and at least one line. Unlike the statement it accepts a name that was typed and
// not picked, because the name itself is stored in QCustNm; CustCd is then NULL.
bool dlgUpdateRentPrintTwo::CheckInput() {
  if (!CheckRequired(txtUpdate(1), QStringLiteral("발행대상"))) return false;
  if (fpSpread->MaxRows() == 0) {
    MsgBox(QStringLiteral("견적서 : 발행내역이 없습니다. 발행하실 내역을 추가 하신후 저장하여 주십시오.!!!"),
           vbOKOnly + vbCritical, kQuotationCaption);
    return false;
  }
  return true;
}

// Builds one value list for both statements, eighteen values in the order of their placeholders.
// The administrator is written to AdminCd on insert and to UpdateAdminCd on update. The update's
// nineteenth placeholder, QuoCd, comes from key.
qint64 dlgUpdateRentPrintTwo::WriteMaster(qint64 key, const QString& number) {
  const QString cust = TagOf(txtUpdate(1)).trimmed();
  // An unset status is saved as "0", the code of the first entry. The number is the one passed in
  // for a new quotation and the text of box 0 for an existing one.
  QVariantList values{DTPicker->Date().toString(QStringLiteral("yyyy-MM-dd")),
                      CbStatus->currentData().toString().isEmpty() ? QStringLiteral("0")
                                                                   : CbStatus->currentData().toString(),
                      pboolAdd ? QVariant(number) : TextOrNull(txtUpdate(0)->text()),
                      cust.isEmpty() ? QVariant() : QVariant(cust.toLongLong())};
  for (int i = 1; i <= 4; ++i) values << TextOrNull(txtUpdate(i)->text());
  for (int i = 0; i < 4; ++i) values << AmountOrNull(PlCnt(i)->text().trimmed());
  // Leaves out 7, the branch name, which is stored as AgentCd below.
  for (int i : {5, 6, 8, 9}) values << TextOrNull(txtUpdate(i)->text());
  // Branch 0 means none and is bound as a null of integer type.
  values << (gAgentCd == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(qint64(gAgentCd)))
         << qint64(gAdminCd);
  return WriteMasterRow(
      key,
      QStringLiteral("INSERT INTO QuotationMst (QuoDt, QuoStatus, QuoNo, CustCd, QCustNm, QOfficeNm, QTelNo, Remark, "
                     "QuoCnt, QuoAmt, QuoVat, QuoToTalAmt, MakeDt, MakeArea, YuKoDt, PayNm, AgentCd, AdminCd, RegDt) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
      QStringLiteral("UPDATE QuotationMst SET QuoDt = ?, QuoStatus = ?, QuoNo = ?, CustCd = ?, QCustNm = ?, "
                     "QOfficeNm = ?, QTelNo = ?, Remark = ?, QuoCnt = ?, QuoAmt = ?, QuoVat = ?, QuoToTalAmt = ?, "
                     "MakeDt = ?, MakeArea = ?, YuKoDt = ?, PayNm = ?, AgentCd = ?, UpdateAdminCd = ?, "
                     "EditDt = getdate() WHERE QuoCd = ?"),
      values);
}

// The first two placeholders, QuoCd and QuoSeq, are not part of LineValues, which supplies the
// remaining nine.
QString dlgUpdateRentPrintTwo::LineInsertSql() const {
  return QStringLiteral("INSERT INTO QuotationSub (QuoCd, QuoSeq, GoodCd, GoodNm, GoodSize, GoodUnit, OCnt, OUnit, "
                        "OAmt, OVat, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QVariantList dlgUpdateRentPrintTwo::LineValues(int row) const {
  // The goods code is read as a number, the name, size and unit as text. Column 3 is passed over
  // because QuotationSub is given no value for it.
  QVariantList v{CellAmountOrNull(2, row), CellTextOrNull(4, row), CellTextOrNull(5, row), CellTextOrNull(6, row)};
  for (int col = 7; col <= 10; ++col) v << CellAmountOrNull(col, row);
  v << CellTextOrNull(11, row);
  return v;
}

// Empty text from the print means that it failed.
bool dlgUpdateRentPrintTwo::PrintDocument(const QString& key) { return !documents::PrintQuotation(key).isEmpty(); }

// The verb follows pboolAdd, issued or changed, so the text has to be built while the flag still
// describes the save just made.
QString dlgUpdateRentPrintTwo::SavedText() const {
  return QStringLiteral("정상적으로 견적서를 ") + (pboolAdd ? QStringLiteral("발행") : QStringLiteral("수정")) +
         QStringLiteral(" 하였습니다.");
}

// Enter walks from the number to the status box, on to the addressee, and from there starts the
// customer search; the remaining boxes pass it on in order until box 10 presses the first function
// button. The status box is tested first because EnterInField deals with the numbered fields.
bool dlgUpdateRentPrintTwo::eventFilter(QObject* watched, QEvent* e) {
  if (watched == CbStatus && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // While work is running the focus stays put, but the key is still consumed.
      if (gBusy == 0) txtUpdate(1)->setFocus();
      return true;
    }
  }
  const int i = EnterInField(watched, e);
  if (i < 0) return DocumentEditor::eventFilter(watched, e);
  if (gBusy != 0) return true;
  if (i == 0) CbStatus->setFocus();
  else if (i == 1) BtnSelect_Click();
  else if (i == 10) BtnFunc_Click(0);
  else FocusField(i + 1);
  return true;
}
