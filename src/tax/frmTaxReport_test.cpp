/*
 * Drives the invoice list as a user would, with rows put straight into the database, buttons
 * pressed by their BtnFunc index and answers queued for the message boxes, then checks the grid,
 * the messages and the stored rows. The e-tax service is replaced by a recording client or, in the
 * last test, by a loopback service. Answers and replies must be queued before the click that uses
 * them. Grid columns are addressed by number, so a change in the list's column table has to be
 * followed here.
 */
#include "tax/frmTaxReport.h"

#include "core/DBConnect.h"
#include "core/ListQuery.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "orders/OrderFormTestKit.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tax/dlgUpdateTax.h"
#include "platform/etax/testing/ETaxStandIn.h"
#include "tax/ETaxTestKit.h"
#include "tests/support/BrowserCatcher.h"
#include "tests/support/FakeForm.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

namespace {

// Shares one supplier, one way to open the list and a few readers of grid and table among the
// tests. The recording `service` comes with the base fixture.
class TaxListTest : public taxtest::ETaxFixture {
 protected:
  void SetUp() override {
    SetUpSupplier();
  }
  void TearDown() override {
    // Reset so that a test that stopped while busy does not leave the next one busy. The editor is
    // unloaded before the list because it may hold a callback into it. Existing finds a form
    // without creating one, so tests that opened neither form are left alone.
    gBusy = 0;
    if (auto* e = forms::Existing<dlgUpdateTax>()) e->Unload();
    if (auto* f = forms::Existing<frmTaxReport>()) f->Unload();
    taxtest::ETaxFixture::TearDown();
  }
  // Loads the form and searches by the button, not by activation, so the read right's activation
  // path is left to its own test. The filters are the form's defaults: the sale tab, issue date,
  // from the first of the month.
  frmTaxReport& Open() {
    auto& f = forms::Get<frmTaxReport>();
    f.Load();
    f.BtnSerch_Click();
    return f;
  }
  // Sales invoices of March: partner, day, document number, stored status.
  void StoreIssued(const QList<QStringList>& rows) {
    // Each row gets the next serial, starting at 000021, which keeps clear of the serials the
    // tests write by hand. Empty document numbers and statuses are stored as NULL. The pattern
    // gives six digits while the serial has two.
    for (const QStringList& r : rows)
      Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TPutType, Tar_CorpNm, PutAmt, PutVatAmt, PutTAmt, "
           "ETaxNo, E_Tax_Status, RegDt) VALUES ('1', '20300003', ?, ?, '0', ?, 1000, 100, 1100, ?, ?, "
           "'2030-03-01 09:00:00')",
           {QStringLiteral("0000%1").arg(++issuedSerial_), r.at(1), r.at(0), TextOrNull(r.at(2)), TextOrNull(r.at(3))});
  }
  int issuedSerial_ = 20;
  // A new sales invoice for order `rentKey`, its buyer's number given.
  dlgUpdateTax& OrderInvoice(const QString& rentKey) {
    // The mode, the order and the kind are set before Load. The invoice is not saved here; the
    // caller fills in the lines and presses the button.
    auto& d = forms::Get<dlgUpdateTax>();
    d.pboolAdd = true;
    d.pFrm = rentKey;
    d.SetShowTaxType("OUT");
    d.Load();
    d.LblOutPutTax(0)->setText("1234567890");
    return d;
  }
  // Makes the row of the partner the current one.
  void Choose(frmTaxReport& f, const QString& partner) {
    // Column 5 is the partner's name. A name that is not listed leaves the current row unchanged,
    // and of two equal names the lower row wins.
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r)
      if (GetCellText(f.fpSpread, 5, r) == partner) f.fpSpread->SetActiveCell(1, r);
  }
  // A dash stands for NULL, so an unset status can be told from an empty one.
  QString Status(const QString& partner) {
    return Scalar("SELECT COALESCE(E_Tax_Status, '-') FROM TaxMst WHERE Tar_CorpNm = ?", {partner}).toString();
  }
  // The partners in grid order, joined by commas; an empty list gives an empty string. One
  // comparison thus checks both which rows are shown and how they are sorted.
  QString Names(frmTaxReport& f) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << GetCellText(f.fpSpread, 5, r);
    return out.join(u',');
  }
};

// The kind tab, the period on the chosen date column, the code filters and
// the text search, each narrowing the same invoices.
TEST_F(TaxListTest, FiltersNarrowTheList) {
  // Each invoice differs in something a filter looks at. 대한렌탈 is issued in March but registered on
  // 27 February, 늦은상사 is issued in February and has no book number, and 매입처 is the only purchase.
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TTaxType, TVatType, TPutType, Tar_CorpNm, Tar_Email, "
       "PutAmt, PutVatAmt, PutTAmt, RegDt) VALUES "
       "('1', '20300003', '000012', '2030-03-10', '0', '1', '0', '한빛상사', 'a@x.kr', 10000, 1000, 11000, "
       "'2030-03-10 09:00:00'), "
       "('1', '20300003', '000013', '2030-03-01', '1', '0', '1', '대한렌탈', 'b@y.kr', 20000, 0, 20000, "
       "'2030-02-27 10:00:00'), "
       "('1', NULL, '000014', '2030-02-28', '0', '0', '1', '늦은상사', NULL, 1, 0, 1, '2030-02-28 10:00:00'), "
       "('0', '20300003', '000015', '2030-03-05', '0', '0', '1', '매입처', NULL, 5, 0, 5, '2030-03-05 10:00:00')");
  // Only 000012 gets a line, whose name must appear in the item column.
  Exec("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDtNm) SELECT TaxCd, 1, '카메라' FROM TaxMst WHERE IndexNo = "
       "'000012'");
  frmTaxReport& f = Open();
  // The default filters leave out the February invoice and the purchase.
  EXPECT_EQ(Names(f), "한빛상사,대한렌탈");
  // '20300003' and '000012' become 2030-3-12; TPutType '0' reads 청구, and an invoice without a
  // branch reads 본사.
  EXPECT_EQ(QStringList({GetCellText(f.fpSpread, 1, 1), GetCellText(f.fpSpread, 9, 1), GetCellText(f.fpSpread, 13, 1),
                         GetCellText(f.fpSpread, 15, 1)}),
            QStringList({"2030-3-12", "카메라", "청구", "본사"}));
  // Sums of the two listed rows only: 10,000 + 20,000, 1,000 + 0 and 11,000 + 20,000.
  EXPECT_EQ(QStringList({f.PlMain(0)->text(), f.PlMain(1)->text(), f.PlMain(2)->text(), f.PlMain(3)->text()}),
            QStringList({"발행건수 : 2건", "공급가액 : 30,000원", "부 가 세 : 1,000원", "합계금액 : 31,000원"}));
  // `field` is the index in the search field box, where 3 is the email. `codes` are box indexes,
  // one above the stored code: {2, 0, 0} asks for TTaxType '1'. `days` picks the date column: 0 no
  // period, 1 issue date, 2 registration date. With 2, 대한렌탈 drops out because it was registered in
  // February. A text of blanks does not narrow the list, and a lone % finds nothing because it is
  // searched for as a character and not as a wildcard.
  const struct {
    int tab, field;
    const char* text;
    int codes[3];
    int days;
    const char *from, *to, *names;
  } cases[] = {
      {0, 0, "", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "매입처"},
      {1, 0, "", {0, 0, 0}, 0, "2030-03-01", "2030-03-10", "한빛상사,대한렌탈,늦은상사"},
      {1, 0, "", {0, 0, 0}, 2, "2030-03-01", "2030-03-10", "한빛상사"},
      {1, 0, "", {0, 0, 0}, 1, "2030-03-01", "2030-03-01", "대한렌탈"},
      {1, 0, "", {2, 0, 0}, 1, "2030-03-01", "2030-03-10", "대한렌탈"},
      {1, 0, "", {0, 1, 0}, 1, "2030-03-01", "2030-03-10", "대한렌탈"},
      {1, 0, "", {0, 0, 1}, 1, "2030-03-01", "2030-03-10", "한빛상사"},
      {1, 0, "   ", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "한빛상사,대한렌탈"},
      {1, 0, "대한", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "대한렌탈"},
      {1, 3, "a@x", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "한빛상사"},
      {1, 0, "%", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", ""},
  };
  // Every case sets every control, so no filter is carried over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    f.TabControl->SetTab(c.tab);
    f.CbSerch->setCurrentIndex(c.field);
    f.TxtSerch->setText(QString::fromUtf8(c.text));
    for (int i = 0; i < 3; ++i) f.CbType(i)->setCurrentIndex(c.codes[i]);
    f.CbDays->setCurrentIndex(c.days);
    f.DtpDt(0)->SetDate(QDate::fromString(c.from, Qt::ISODate));
    f.DtpDt(1)->SetDate(QDate::fromString(c.to, Qt::ISODate));
    f.BtnSerch_Click();
    EXPECT_EQ(Names(f), QString::fromUtf8(c.names));
  }
  // An invoice without a book number is not deleted from the list.
  f.TabControl->SetTab(1);
  f.TxtSerch->setText("늦은");
  // The period is switched off because this invoice is dated 28 February.
  f.CbDays->setCurrentIndex(0);
  f.BtnSerch_Click();
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  // Button 2 is delete. The refusal comes before any question, so no answer is queued.
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제 : 삭제하실 대상을 선택하여 주십시오.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst").toInt(), 4);
}

// The list's query runs without a window: each value, as the database gives
// it, under its caption; the tab, a code and the text narrow the rows, the
// newest issue first.
TEST_F(TaxListTest, TheQueryReadsWithoutAWindow) {
  // The two sales are issued on different days so that the order is fixed, and the later one has
  // the higher serial.
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TPutType, Tar_CorpNm, PutAmt, PutVatAmt, PutTAmt, "
       "RegDt) VALUES "
       "('1', '20300003', '000012', '2030-03-10', '0', '한빛상사', 10000, 1000, 11000, '2030-03-10 09:00:00'), "
       "('1', '20300003', '000013', '2030-03-11', '1', '대한렌탈', 20000, 0, 20000, '2030-03-11 10:00:00'), "
       "('0', '20300003', '000015', '2030-03-05', '1', '매입처', 5, 0, 5, '2030-03-05 10:00:00')");
  const listcolumns::Columns& table = frmTaxReport::Columns();
  // Picks five fields by name. ColumnOf counts from 1 as the grid does, while the list of cells
  // counts from 0, hence the subtraction.
  auto read = [&](const frmTaxReport::Filter& filter) {
    QList<QStringList> out;
    for (const QStringList& cells : listquery::Rows(frmTaxReport::Query(filter), table)) {
      QStringList picked;
      for (const char* field : {"BookIndexNo", "Tar_CorpNm", "PutTAmt", "PutTypeNm", "TaxCd"})
        picked << cells.value(listcolumns::ColumnOf(table, field) - 1);
      out << picked;
    }
    return out;
  };
  // No form opens the connection here, so the test opens it for the query and closes it at the
  // end.
  ASSERT_TRUE(DBOpenConnection());
  // TaxCd is given by the database, so the keys are looked up by serial.
  const QString first = Scalar("SELECT TaxCd FROM TaxMst WHERE IndexNo = '000012'").toString();
  const QString second = Scalar("SELECT TaxCd FROM TaxMst WHERE IndexNo = '000013'").toString();
  const QString bought = Scalar("SELECT TaxCd FROM TaxMst WHERE IndexNo = '000015'").toString();
  // An empty filter still means sales, since kind starts at 1. Amounts come as plain digits: the
  // grouping seen on screen is not part of the query.
  EXPECT_EQ(read({}), (QList<QStringList>{{"2030-3-13", "대한렌탈", "20000", "영수", second},
                                          {"2030-3-12", "한빛상사", "11000", "청구", first}}));
  EXPECT_EQ(read({.kind = 0}), (QList<QStringList>{{"2030-3-15", "매입처", "5", "영수", bought}}));
  // Box index 1 stands for the stored code '0', 청구.
  EXPECT_EQ(read({.codes = {0, 0, 1}}), (QList<QStringList>{{"2030-3-12", "한빛상사", "11000", "청구", first}}));
  EXPECT_EQ(read({.search = {0, QStringLiteral("대한")}}),
            (QList<QStringList>{{"2030-3-13", "대한렌탈", "20000", "영수", second}}));
  DBCloseAll();
}

// An invoice made for an order from a payment: No keeps it; Yes removes the
// header and its lines, clears the order's number and frees the payment.
TEST_F(TaxListTest, TheKindColumnShowsItsPictureAndNoZero) {
  // One sale is enough: its kind is '1', while the query itself returns 0 in the TaxKind field.
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TPutType, Tar_CorpNm, PutAmt, PutVatAmt, PutTAmt, "
       "RegDt) VALUES ('1', '20300003', '000033', '2030-03-10', '1', '한빛상사', 100, 10, 110, '2030-03-10 09:00:00')");
  frmTaxReport& f = Open();
  ASSERT_EQ(Names(f), "한빛상사");
  // Column 3 must have become a picture cell and also hold a picture; the type alone would pass
  // with an empty one.
  EXPECT_EQ(f.fpSpread->CellTypeAt(3, 1), Spread::CellTypePicture);
  EXPECT_FALSE(f.fpSpread->PictureAt(3, 1).isNull());
}

TEST_F(TaxListTest, APersonsResidentNumberShowsMasked) {
  // One buyer is a person with a resident number, the other a company with a business number. The
  // dates fix which row comes first.
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TPutType, Tar_CorpNm, Tar_OwnRegNo, PutAmt, PutVatAmt, "
       "PutTAmt, RegDt) VALUES ('1', '20300003', '000031', '2030-03-10', '0', '김개인', '900101-1234567', 100, 10, 110, "
       "'2030-03-10 09:00:00'), ('1', '20300003', '000032', '2030-03-09', '0', '한빛상사', '123-45-67890', 100, 10, "
       "110, '2030-03-09 09:00:00')");
  frmTaxReport& f = Open();
  ASSERT_EQ(Names(f), "김개인,한빛상사");
  // The birth date and the first digit after the hyphen stay and the last six digits are hidden.
  // The business number, with its two hyphens, is shown whole.
  EXPECT_EQ(GetCellText(f.fpSpread, 6, 1), "900101-1******");
  EXPECT_EQ(GetCellText(f.fpSpread, 6, 2), "123-45-67890");
}

TEST_F(TaxListTest, DeleteRemovesTheInvoiceAndFreesItsSources) {
  // Order 80 gets the invoice. Order 81 carries another number and must come through the delete
  // unchanged.
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (31, '홍길동')");
  Exec("INSERT INTO RentOrder (RentKey, RStatus, CustCd) VALUES (80, '0', 31), (81, '0', 31)");
  Exec("UPDATE RentOrder SET RTaxNo = '다른 계산서' WHERE RentKey = 81");
  Exec("INSERT INTO OrderPayment (OrderPayID, RentKey, CustCd, PayStatus, PaidDt, PaidAmt, TaxStatus) "
       "VALUES (501, 80, 31, '0', '2030-03-05', 11000, '0')");
  // The invoice is made through the editor and not by INSERT, so that the order and the payment
  // are marked the way a real save marks them.
  dlgUpdateTax& d = OrderInvoice("80");
  d.LblOutPutTax(1)->setText("홍길동");
  SetTagOf(d.BtnItemSelect(1), "31");
  SetTagOf(d.lblCustCorp, "CUST");
  // A line takes seven boxes, so the second starts at box 7: its date goes into box 7, its text
  // into 8 and the two numbers into 10 and 11.
  for (int line = 0; line < 2; ++line) {
    testsupport::TypeText(d.TxtTax1(7 * line), "0305");
    d.TxtTax1(7 * line + 1)->setText("대여료");
    testsupport::TypeText(d.TxtTax1(7 * line + 3), "1");
    testsupport::TypeText(d.TxtTax1(7 * line + 4), "10000");
  }
  // Ties payment 501 to a line, so the save marks it as invoiced.
  d.SetLinePayment(1, 501);
  d.BtnTax_Click();
  // These hold before the delete: two lines, a marked payment and a numbered order. Without them
  // the checks after the delete would prove nothing.
  ASSERT_EQ(Scalar("SELECT COUNT(*) FROM TaxSub").toInt(), 2);
  ASSERT_EQ(Scalar("SELECT TaxStatus FROM OrderPayment").toString(), "1");
  ASSERT_FALSE(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").isNull());

  frmTaxReport& f = Open();
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  // The edit opens the stored invoice.
  OnModal("dlgUpdateTax", [](Form& e) {
    // Runs when the click below opens the editor. It unloads the editor itself, so the stored
    // invoice is not changed.
    auto& editor = static_cast<dlgUpdateTax&>(e);
    EXPECT_FALSE(editor.pboolAdd);
    EXPECT_EQ(editor.LblOutPutTax(1)->text(), "홍길동");
    editor.Unload();
  });
  f.BtnFunc_Click(1);
  // The same delete is asked twice. No must leave the invoice, and the reload it causes must leave
  // a row to delete with Yes.
  Answer(vbNo);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 홍길동에 대한 2030-03-10일에 발행된 세금계산서를 삭제하시겠습니까.?");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst").toInt(), 1);
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxSub").toInt(), 0);
  // Order 80 loses its number and 81 keeps its own, so the procedure clears by invoice and not
  // across the table.
  EXPECT_TRUE(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").isNull());
  EXPECT_EQ(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 81").toString(), "다른 계산서");
  // "0-" is status '0' followed by a NULL TaxCd: the payment can be invoiced again.
  EXPECT_EQ(Scalar("SELECT TaxStatus || COALESCE(CAST(TaxCd AS VARCHAR(10)), '-') FROM OrderPayment").toString(), "0-");
  // The list was reloaded after the delete, and its counter fell to zero with it.
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_EQ(f.PlMain(0)->text(), "발행건수 : 0건");
}

// A refused read right loads nothing, and every activation asks again
// until it is granted; the list then loads once.
TEST_F(TaxListTest, TheReadRightIsAskedAtEachActivationUntilGranted) {
  StoreIssued({{"대한렌탈", "2030-03-05", "", ""}});
  // Staff member 7 starts with the read right of the list's module, D0001, set to '0'.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead) VALUES (7, 'D0001', '0')");
  LoginAs(7, "1", 0, "김직원");
  // Rights are loaded into memory, so this must run again after AdminView changes; the UPDATE
  // alone would not reach the form.
  auto rights = [] {
    ASSERT_TRUE(DBOpenConnection());
    LoadUserRights();
    DBCloseAll();
  };
  rights();
  // Open() is not used because its search click would fill the grid without asking the right.
  auto& f = forms::Get<frmTaxReport>();
  f.Load();
  // Another form is activated in between, so that each f.Activate() is a real change of window.
  FakeForm& other = FakeForm::Use("frmOther");
  // Twice, because a refusal must not count as the one activation that loads.
  for (int i = 0; i < 2; ++i) {
    ClearMessages();
    f.Activate();
    EXPECT_TRUE(LastMessage().text.startsWith("※ 해당 메뉴에 대한 사용권한이 없습니다.")) << i;
    EXPECT_EQ(f.fpSpread->MaxRows(), 0);
    other.Activate();
  }
  Exec("UPDATE AdminView SET IsRead = '1' WHERE AdminCd = 7");
  rights();
  ClearMessages();
  f.Activate();
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);
  // With the table emptied, a second load would show no rows. The row still in the grid proves
  // that nothing was read.
  Exec("DELETE FROM TaxMst");
  other.Activate();
  f.Activate();
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);  // later activations load nothing
}

// An order carries one invoice: an invoice another workstation saved for it
// meanwhile refuses this one's save; of two invoices an order has from
// before, deleting the one its number does not name keeps that number.
TEST_F(TaxListTest, AnOrderCarriesOneInvoice) {
  Exec("INSERT INTO RentOrder (RentKey, RStatus) VALUES (80, '0')");
  // The editor is opened while the order has no invoice yet. The rows written next play the part
  // of the other workstation, so only a check made at the save can notice them.
  dlgUpdateTax& d = OrderInvoice("80");
  d.SetLine(1, "2030-03-05", "대여요금", "1", "11,000", false, 0, 0);
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, RentKey) VALUES ('1', '20300003', '000007', "
       "'2030-03-05', 80)");
  // The order's number names serial 000007, and the refusal repeats it.
  Exec("UPDATE RentOrder SET RTaxNo = '2030권-0003호-000007' WHERE RentKey = 80");
  ClearMessages();
  d.BtnTax_Click();
  EXPECT_EQ(LastMessage().text, "☞ : 세금계산서 : 이미 세금계산서가 발행된 대여건입니다. (2030권-0003호-000007)");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst").toInt(), 1);
  // A refused save leaves the editor open with what was typed.
  EXPECT_TRUE(d.IsLoaded());
  d.Unload();

  // A second invoice for the same order, which the editor would refuse, is stored directly. The
  // order's number still names the first.
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, RentKey) VALUES ('1', '20300003', '000008', "
       "'2030-03-06', 80)");
  // The lower key belongs to the invoice stored first, which is the one the order names.
  const qint64 named = Scalar("SELECT MIN(TaxCd) FROM TaxMst").toLongLong();
  const qint64 other = Scalar("SELECT MAX(TaxCd) FROM TaxMst").toLongLong();
  ASSERT_TRUE(DBOpenConnection());
  // The unnamed invoice goes first and the number stays. Only deleting the named one clears it.
  ASSERT_TRUE(DBExecute(QStringLiteral("EXEC sD_TAX ?"), {other})) << LastMessage().text.toStdString();
  EXPECT_EQ(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").toString(), "2030권-0003호-000007");
  ASSERT_TRUE(DBExecute(QStringLiteral("EXEC sD_TAX ?"), {named}));
  DBCloseAll();
  EXPECT_TRUE(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").isNull());
}

// An issued invoice is cancelled at the service before its delete, and the
// cancel is stored on it first: a delete that fails then does not cancel
// again, nor does one of a document cancelled already. A refusal stops it.
TEST_F(TaxListTest, TheDeleteCancelsAnIssuedDocumentFirst) {
  UseETaxAccount();
  // One invoice for each path: E-1 is cancelled and deleted, E-2 is refused by the service, E-3
  // has the cancelled status already, E-4 is cancelled but its delete fails, and the last has no
  // document at all.
  StoreIssued({{"가상사", "2030-03-09", "E-1", "3"},
               {"나상사", "2030-03-08", "E-2", "3"},
               {"다상사", "2030-03-07", "E-3", "9"},
               {"라상사", "2030-03-06", "E-4", "1"},
               {"마상사", "2030-03-05", "", ""}});
  // Makes the database refuse the delete of E-4 only, after the service has cancelled it.
  FailWhen("TaxDeleteFail", "DELETE", "TaxMst", "OLD.ETaxNo = 'E-4'");
  frmTaxReport& f = Open();
  // A null `text` leaves the wording of the database's own error unchecked; its title is enough
  // there. For 라상사 the status ends as "9" although the delete failed, since the cancel is stored
  // before the delete is tried.
  const struct {
    const char* partner;
    const char* cancelled;  // the document the service was asked to cancel, or ""
    const char* title;
    const char* text;
    const char* status;  // stored afterwards; "" when the invoice is gone
  } cases[] = {
      {"가상사", "E-1", "삭제완료", "삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다.", ""},
      {"나상사", "E-2", "전자세금계산서 - 오류!!!", "전송실패 : 오류번호(4500),  오류메시지 : 요청하신 문서가 존재하지 않습니다.",
       "3"},
      {"다상사", "", "삭제완료", "삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다.", ""},
      {"라상사", "E-4", "Norvo렌탈관리 - 오류!!!", nullptr, "9"},
      {"마상사", "", "삭제완료", "삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partner);
    // Cleared for each case, so the calls counted below belong to this delete alone.
    service.Clear();
    // Only E-2 gets a queued error code; the other cancels take the client's usual reply.
    if (QString(c.cancelled) == "E-2") service.QueueReply(taxtest::rec::kCancelBill, "4500");
    // Chosen again each time, because a reload moves the rows.
    Choose(f, QString::fromUtf8(c.partner));
    Answer(vbYes);
    ClearMessages();
    f.BtnFunc_Click(2);
    const auto calls = service.CallsOf(taxtest::rec::kCancelBill);
    if (*c.cancelled) {
      ASSERT_EQ(calls.size(), 1);
      // In order: domain, link key, user, partner, document number. All are strings, so a swap
      // would compile and only this check would show it.
      EXPECT_EQ(calls.at(0).Args, (QStringList{"rent.example", "link-key", "norvo", "A1234", c.cancelled}));
    } else {
      EXPECT_TRUE(calls.isEmpty());
    }
    EXPECT_EQ(LastMessage().title, c.title);
    if (c.text) EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst WHERE Tar_CorpNm = ?", {c.partner}).toInt(), *c.status ? 1 : 0);
    if (*c.status) EXPECT_EQ(Status(QString::fromUtf8(c.partner)), c.status);
  }
  // The failed delete went through once the database takes it, without a second cancel.
  DropFailure("TaxDeleteFail", "TaxMst");
  // The invoice now holds "9", so CancelETaxDocument returns before it asks the service.
  service.Clear();
  Choose(f, "라상사");
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_TRUE(service.CallsOf(taxtest::rec::kCancelBill).isEmpty());
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다.");
  // Only the invoice whose cancel was refused is left.
  EXPECT_EQ(Names(f), "나상사");
}

// A status service that notes what the list showed while it was asked.
class WatchedStatusService : public taxtest::rec::RecordingETaxClient {
 public:
  // Must be set before the sync starts, because each status request reads the list through it.
  frmTaxReport* list = nullptr;
  QStringList progress;
  QString GetBillStatus(const QString& p, const QString& u, const QString& k, const QString& d, const QString& n,
                        qint16 kind) override {
    // Taken in the middle of the sync, the only time the label is visible. " hidden" or a missing
    // " busy" in the text would show a wrong state.
    progress << list->LblETaxStatus->text() + (list->LblETaxStatus->isHidden() ? " hidden" : "") +
                    (gBusy != 0 ? " busy" : "");
    // The base client still records the call and gives the queued reply.
    return RecordingETaxClient::GetBillStatus(p, u, k, d, n, kind);
  }
};

// The statuses of the listed documents come in through one client: the first
// character of each status, on every invoice of that number; a reply that
// names no stored invoice or has no status changes nothing.
TEST_F(TaxListTest, TheStatusSyncStoresEachDocumentsStatus) {
  UseETaxAccount();
  StoreIssued({{"가상사", "2030-03-09", "", ""}, {"나상사", "2030-03-08", "", ""}});
  WatchedStatusService watched;
  taxtest::rec::ScopedETaxClient use(watched);
  frmTaxReport& f = Open();
  watched.list = &f;
  // No document numbers: no call, no message, no reload.
  StoreIssued({{"다상사", "2030-03-07", "", ""}});
  // 다상사 was stored after the search. The grid must stay at two rows, which shows that a sync with
  // nothing to ask does not reload.
  Answer(vbYes);
  ClearMessages();
  f.BtnFunc_Click(9);
  EXPECT_TRUE(watched.Calls().isEmpty());
  EXPECT_EQ(MessageTexts(), QStringList{"전자세금계산서 결과반영 : 현재 검색된 내역에 대해서 국세청 전송결과를 반영 하시겠습니까?"});
  EXPECT_EQ(f.fpSpread->MaxRows(), 2);
  Exec("DELETE FROM TaxMst");

  StoreIssued({{"가상사", "2030-03-09", "E-1", ""},
               {"나상사", "2030-03-08", "", ""},
               {"라상사", "2030-03-06", "E-5", "1"},
               {"아상사", "2030-03-05", "E-6", "1"},
               {"바상사", "2030-03-05", "E-1", ""}});
  // A purchase invoice of the same number, not listed here.
  Exec("UPDATE TaxMst SET TMakeType = '0' WHERE Tar_CorpNm = '바상사'");
  // The search now lists four sales. 바상사 shares document E-1 but is a purchase, so it is in the
  // table and not in the grid.
  f.BtnSerch_Click();
  ASSERT_EQ(Names(f), "가상사,나상사,라상사,아상사");
  // Stored after the search, so it can appear only if the sync reloads the list.
  StoreIssued({{"사상사", "2030-03-04", "", ""}});
  // Three kinds of reply, used in row order. The first has blanks around both parts: trimmed, they
  // give E-1 and a status whose first character is 3. The second names a document that no invoice
  // has. The third has no separator and is dropped before anything is written.
  watched.QueueReply(taxtest::rec::kGetBillStatus, " E-1 || 3 국세청 전송완료");
  watched.QueueReply(taxtest::rec::kGetBillStatus, "E-9||4");
  watched.QueueReply(taxtest::rec::kGetBillStatus, "1000");
  // No must end the command before the service is asked.
  Answer(vbNo);
  f.BtnFunc_Click(9);
  EXPECT_TRUE(watched.Calls().isEmpty());
  Answer(vbYes);
  ClearMessages();
  f.BtnFunc_Click(9);
  // Four rows but three calls, since 나상사 has no document number.
  EXPECT_EQ(watched.Operations(), (QStringList{"GetBillStatus", "GetBillStatus", "GetBillStatus"}));
  EXPECT_EQ(watched.Calls().at(0).Args, (QStringList{"A1234", "norvo", "link-key", "rent.example", "E-1", "1"}));
  EXPECT_EQ(watched.Calls().at(1).Args.at(4), "E-5");
  EXPECT_EQ(watched.Calls().at(2).Args.at(4), "E-6");
  // The client is made at the first document found and then kept for the rest.
  EXPECT_EQ(watched.ClientsMade(), 1);
  // The count follows the grid row and not the call, so it goes from 1 to 3 past the row without a
  // document.
  EXPECT_EQ(watched.progress,
            (QStringList{"국세청 전송결과 확인중 .....1 / 4 busy", "국세청 전송결과 확인중 .....3 / 4 busy",
                         "국세청 전송결과 확인중 .....4 / 4 busy"}));
  EXPECT_EQ(LastMessage().title, "결과반영");
  EXPECT_EQ(LastMessage().text, "국세청 전송결과 : 시스템에 국세청 전송결과를 성공적으로 반영 하였습니다.!");
  EXPECT_EQ(Status("가상사"), "3");
  // The update goes by document number alone and so reaches the purchase that is not listed.
  EXPECT_EQ(Status("바상사"), "3");
  // Asked about E-5, the service answered for E-9, so this status stays as it was.
  EXPECT_EQ(Status("라상사"), "1");
  EXPECT_EQ(Status("아상사"), "1");
  EXPECT_TRUE(f.LblETaxStatus->isHidden());
  EXPECT_EQ(gBusy, 0);
  // Reloaded: the new invoice is listed, the status shown by its name.
  EXPECT_EQ(Names(f), "가상사,나상사,라상사,아상사,사상사");
  EXPECT_EQ(GetCellText(f.fpSpread, 2, 1), "전송완료");
}

// A status that cannot be written is counted, the others are written, and no
// success is claimed; a service that does not answer stops the sync.
TEST_F(TaxListTest, TheStatusSyncSaysWhatItCouldNotWrite) {
  UseETaxAccount();
  StoreIssued({{"가상사", "2030-03-09", "E-1", "1"}, {"나상사", "2030-03-08", "E-2", "1"}});
  // Only the write for E-1 fails; the one for E-2 comes after it and must still be made.
  FailWhen("TaxStatusFail", "UPDATE", "TaxMst", "NEW.ETaxNo = 'E-1'");
  frmTaxReport& f = Open();
  service.QueueReply(taxtest::rec::kGetBillStatus, "E-1||3");
  service.QueueReply(taxtest::rec::kGetBillStatus, "E-2||3");
  Answer(vbYes);
  ClearMessages();
  f.BtnFunc_Click(9);
  // The question, the database's error and the result, in that order.
  ASSERT_EQ(Messages().size(), 3);
  EXPECT_EQ(Messages().at(1).title, "Norvo렌탈관리 - 오류!!!");
  EXPECT_EQ(LastMessage().title, "결과반영");
  EXPECT_EQ(LastMessage().text,
            "국세청 전송결과 : 국세청 전송결과 중 1건을 시스템에 반영하지 못하였습니다. 다시 [(전자)TAX 결과]를 실행하여 "
            "주십시오.!");
  // The failed invoice keeps its old status, so running the command again can still bring it in.
  EXPECT_EQ(Status("가상사"), "1");
  EXPECT_EQ(Status("나상사"), "3");

  service.Clear();
  // The error is raised inside the request and leaves the loop over the rows, so E-2 is not asked.
  service.QueueError(taxtest::rec::kGetBillStatus, "전자세금계산서 서비스가 응답하지 않습니다.");
  Answer(vbYes);
  ClearMessages();
  f.BtnFunc_Click(9);
  // The question and the service's error only: a sync that broke off gives no result message.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(LastMessage().text, "☞ : 전자세금계산서 서비스가 응답하지 않습니다.");
  EXPECT_EQ(service.CallsOf(taxtest::rec::kGetBillStatus).size(), 1);
  // The progress label, the loading sign and the busy count must all be back to rest after the
  // error too.
  EXPECT_TRUE(f.LblETaxStatus->isHidden());
  EXPECT_TRUE(f.DataLoading->isHidden());
  EXPECT_EQ(gBusy, 0);
}

// The site button (and F7): the account's page through the service, or the
// registration page once the settings have named what is missing.
TEST_F(TaxListTest, TheSiteButtonOpensTheAccountOrTheRegistrationPage) {
  // Catches the pages that would open in a browser, so the test can read which ones were asked
  // for.
  BrowserCatcher browser;
  frmTaxReport& f = Open();
  ClearMessages();
  f.BtnFunc_Click(4);
  // The one message names the missing setting. The registration page then opens without a call to
  // the service.
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(browser.opened, QStringList{"https://www.hiworks.com/reg/bill"});
  EXPECT_TRUE(service.Calls().isEmpty());
  UseETaxAccount();
  // The shortcut must reach the same command as button 4.
  f.Form_KeyDown(Qt::Key_F7, Qt::NoModifier);
  EXPECT_EQ(service.Operations(), QStringList{"OpenBillPage"});
  EXPECT_EQ(service.Calls().at(0).Args, (QStringList{"link-key", "norvo", "rent.example"}));
  // Still one page, the earlier one: with an account, opening the page is left to the service
  // client.
  EXPECT_EQ(browser.opened.size(), 1);
}

// Against the loopback service: an invoice issued from the editor, its
// status brought into the list, then cancelled and deleted.
TEST_F(TaxListTest, IssueSyncAndCancelAgainstTheService) {
  taxtest::rec::ETaxStandIn standIn;
  ASSERT_TRUE(standIn.Start()) << standIn.Error().toStdString();
  // For the rest of this test, clients come from the loopback service's factory and send it real
  // requests.
  taxtest::rec::ScopedClientFactory use(standIn.Factory());
  const auto& a = standIn.AccountOf();
  // The account is the one the service knows, so its requests are accepted.
  UseETaxAccount(a.Domain, a.UserId, a.LinkKey, a.PartnerId);

  auto& d = forms::Get<dlgUpdateTax>();
  d.pboolAdd = true;
  d.SetShowTaxType("OUT");
  d.LblOutPutTax(0)->setText("1234567890");
  // The name and the item below carry characters that have a meaning in XML, to see that they
  // arrive escaped.
  d.LblOutPutTax(1)->setText("한빛 & 상사");
  d.LblEmail->setText("buyer@example.com");
  testsupport::TypeText(d.TxtTax1(0), "0305");
  d.TxtTax1(1)->setText("카메라 <대여>");
  testsupport::TypeText(d.TxtTax1(3), "1");
  testsupport::TypeText(d.TxtTax1(4), "10000");
  d.BtnETax_Click();
  EXPECT_EQ(LastMessage().title, "세금계산서 등록");
  // The number the service gave is stored on the invoice. The sync and the cancel below find the
  // document by it.
  EXPECT_EQ(Scalar("SELECT ETaxNo FROM TaxMst").toString(), "ET0000000001");
  const auto documents = standIn.Documents();
  ASSERT_EQ(documents.size(), 1);
  // The ampersand travels in a CDATA section, the angle brackets in the item as entities.
  EXPECT_TRUE(documents.first().Text.contains("<r_name>한빛  <![CDATA[&]]> 상사</r_name>"));
  EXPECT_TRUE(documents.first().Text.contains("<subject>카메라 &lt;대여&gt;</subject>"));

  frmTaxReport& f = Open();
  // Set at the service only. The list learns of it through the sync, which keeps the leading 3 and
  // shows its name.
  standIn.SetStatus("ET0000000001", "3 국세청 전송완료");
  Answer(vbYes);
  f.BtnFunc_Click(9);
  EXPECT_EQ(LastMessage().text, "국세청 전송결과 : 시스템에 국세청 전송결과를 성공적으로 반영 하였습니다.!");
  EXPECT_EQ(GetCellText(f.fpSpread, 2, 1), "전송완료");

  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다.");
  // The document is marked cancelled at the service as well as deleted here.
  EXPECT_TRUE(standIn.Documents().value("ET0000000001").Cancelled);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);

  // A refused account: the service's message, nothing sent on.
  UseETaxAccount(a.Domain, a.UserId, "another-key", a.PartnerId);
  // This invoice has a document number and no status, so the delete has to ask for a cancel, now
  // with a key the service does not accept.
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, Tar_CorpNm, ETaxNo) VALUES "
       "('1', '20300003', '000009', '2030-03-09', '가상사', 'ET0000000002')");
  f.BtnSerch_Click();
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "전송실패 : 오류번호(4007),  오류메시지 : 인증이 실패하였습니다.");
  // The failed cancel stops the delete, and the invoice stays in the list.
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);
}

}  // namespace
