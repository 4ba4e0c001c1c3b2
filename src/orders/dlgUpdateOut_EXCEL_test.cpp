// The dispatch list (serial numbers into the order's lines) and the return
// list check, with workbooks made here.
#include "orders/dlgUpdateOut_EXCEL.h"
#include "orders/dlgUpdateOut_EXCEL_IN.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/UserAdminView.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookWriter.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace vb;

namespace {

using Sheet = QList<QStringList>;

// Gives each test a stored order 100 with three lines and drives the two list dialogs as a user
// would: a file answer is queued, the buttons are clicked, and the messages, the grids and the
// stored rows are compared. Dispatch goes through the order form, while the return list is opened
// directly.
class ExcelListTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // The clock stands at the start of the order inserted below.
    FixClock("2031-03-05 10:00");
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType) VALUES (21, '홍길동', '0')");
    // The goods names matter to the tests, since the dialog's messages quote them.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, AmtD1) VALUES "
         "(1, 'C01', '카메라', '0', 10000), (2, 'C02', '조명', '0', 20000)");
    Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, "
         "RentToTalAmt, RegDt) VALUES (100, '1', '0', '2031-03-05', '10', '00', '2031-03-07', '10', '00', 21, 0, "
         "'2031-03-05 09:00:00')");
    // Two lines of one goods and one of another, each with its stored serial.
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, RBarCode) VALUES "
         "(100, 1, 1, 'OLD-1', 'B-1'), (100, 2, 1, 'OLD-2', 'B-2'), (100, 3, 2, 'OLD-3', 'B-3')");
  }
  // Forms outlive the test that opened them, and several tests leave a dialog loaded on purpose.
  // The dialogs go first, then the order form, and the base class last.
  void TearDown() override {
    gBusy = 0;
    for (const char* n : {"dlgUpdateOut_EXCEL", "dlgUpdateOut_EXCEL_IN"})
      if (Form* d = forms::Find(QString::fromLatin1(n))) d->Unload();
    if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) {
      f->fpSpreadRent->SetMaxRows(1);
      f->Unload();
    }
    MarrowbyTest::TearDown();
  }
  // A workbook made here; row 1 is the heading.
  QString Workbook(const Sheet& rows, const QStringList& more = {}) {
    // Data row 0 lands in sheet row 2, below the heading. Empty strings are skipped, so their
    // cells stay unwritten, and names in `more` add sheets without content.
    workbook::WorkbookWriter w;
    const int s = w.AddSheet(QStringLiteral("출고"));
    w.SetText(s, 1, 1, QStringLiteral("시리얼"));
    w.SetText(s, 1, 2, QStringLiteral("바코드"));
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].isEmpty()) w.SetText(s, r + 2, c + 1, rows[r][c]);
    for (const QString& name : more) w.AddSheet(name);
    // The counter gives each workbook of a test its own path, list1.xlsx and then list2.xlsx, so
    // none overwrites an earlier one.
    const QString path = Home() + QStringLiteral("/list%1.xlsx").arg(++files_);
    // An EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(w.Save(path)) << w.ErrorText().toStdString();
    return path;
  }
  // Loads order 100 from the database as an existing order. Each call loads it again, so edits to
  // the grid must come after it.
  dlgUpdateOrderStep2& OrderForm() {
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    f.pboolAdd = false;
    f.pFrm = "frmOrder";
    f.Sp_GetOrder(100);
    return f;
  }
  // The dispatch list opened from the order form, driven by `drive`.
  void Dispatch(const std::function<void(dlgUpdateOut_EXCEL&)>& drive) {
    auto& f = OrderForm();
    bool shown = false;
    // The hook must be in place before the click, because the dialog runs modally inside
    // BtnFunc_Click. The flag shows that the dialog really opened; otherwise a test whose checks
    // all sit in `drive` could pass without running them.
    OnModal("dlgUpdateOut_EXCEL", [&](::Form& form) {
      shown = true;
      drive(static_cast<dlgUpdateOut_EXCEL&>(form));
    });
    f.BtnFunc_Click(6);
    EXPECT_TRUE(shown);
  }
  static void Read(ExcelListDialog& d, const QString& path) {
    // The answer has to be queued first, as the click is what asks for the file.
    testhooks::QueueFileAnswer(path);
    d.BtnSerch_Click();
  }
  // Reads the sheet, then starts with no message left from the read.
  void ReadAndStart(ExcelListDialog& d, const QString& path) {
    // Reading reports its own outcome. Clearing that message lets the tests expect exactly one
    // message from the start button.
    Read(d, path);
    ClearMessages();
    d.BtnFunc_Click(0);
  }
  // The stored serials in line order: entry 0 is RSeq 1. A null serial shows as an empty string.
  QStringList Serials() {
    QStringList out;
    for (const auto& r : Query("SELECT RSerialNo FROM RentOrderSub WHERE RentKey = 100 ORDER BY RSeq").rows)
      out << r.value(0).toString();
    return out;
  }
  static QStringList Column(Spread* s, int col) {
    QStringList out;
    for (int r = 1; r <= s->MaxRows(); ++r) out << s->GetText(col, r);
    return out;
  }
  int files_ = 0;
};

// The full path from sheet to database and back to the order form. The quote in the third serial
// checks that it arrives as a bound value and does not break the statement; the second sheet is
// there only for the sheet count.
TEST_F(ExcelListTest, TheDispatchListWritesEachLineItsOwnSerial) {
  const QString path = Workbook({{"NEW-1", "X-1"}, {"NEW-2", "X-2"}, {"NEW-3 '7", "X-3"}}, {"둘째"});
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    // Before any read the grid shows the serials handed over from the order form.
    EXPECT_EQ(Column(d.fpSpread, 3), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
    Read(d, path);
    EXPECT_EQ(LastMessage().text, "정상적으로 출고대장을 가지고 왔습니다.!");
    EXPECT_EQ(LastMessage().title, "엑셀 추출완료!!!");
    EXPECT_EQ(d.CbExcelSheet->count(), 2);
    EXPECT_EQ(d.lblCnt->text(), "총 3개의 데이터를 가지고 왔습니다.");
    EXPECT_EQ(Column(d.fpSpread, 4), (QStringList{"X-1", "X-2", "X-3"}));
    // Enter walks down the serial column, then the bar-code column.
    d.fpSpread->SetActiveCell(3, 2);
    // The handler takes the key by reference and sets it to 0 once it has moved the cell.
    int key = 13;
    d.fpSpread_KeyDown(key);
    EXPECT_EQ(d.fpSpread->ActiveRow(), 3);
    d.fpSpread_KeyDown(key);
    // Column and row are checked as one number: 41 is column 4, row 1. Row 3 is the last, so the
    // second Enter leaves column 3 for the top of column 4.
    EXPECT_EQ(d.fpSpread->ActiveCol() * 10 + d.fpSpread->ActiveRow(), 41);
    EXPECT_EQ(key, 0);
    d.BtnFunc_Click(0);
  });
  EXPECT_EQ(LastMessage().text, "처리완료 : 정상적으로 출고데이터를 반영 하였습니다.!!!");
  EXPECT_EQ(LastMessage().title, "출고반영");
  EXPECT_EQ(Serials(), (QStringList{"NEW-1", "NEW-2", "NEW-3 '7"}));
  // The bar codes are shown, never stored; the order form shows the new serials.
  EXPECT_EQ(Scalar("SELECT RBarCode FROM RentOrderSub WHERE RentKey = 100 AND RSeq = 1").toString(), "B-1");
  // The open order form was updated in place, without loading the order again.
  EXPECT_EQ(Column(forms::Get<dlgUpdateOrderStep2>().fpSpreadRent, 3), Serials());
  EXPECT_EQ(forms::Find("dlgUpdateOut_EXCEL"), nullptr);
  EXPECT_TRUE(QFile::exists(Home() + "/log.txt"));
}

TEST_F(ExcelListTest, AShortSheetWarnsAndKeepsTheStoredSerials) {
  const QString path = Workbook({{"NEW-1", "X-1"}, {"NEW-2"}});
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    Read(d, path);
    EXPECT_EQ(LastMessage().title, "출고수량");
    EXPECT_EQ(LastMessage().text,
              "출고수량 상이 : 엑셀의 출고자료 2건과 대여상품 3건의 수량이 다릅니다. 시리얼번호가 없는 상품은 기존 "
              "시리얼번호가 유지됩니다. 확인하여 주십시오.!!!");
    EXPECT_EQ(Column(d.fpSpread, 3), (QStringList{"NEW-1", "NEW-2", ""}));
    d.BtnFunc_Click(0);
  });
  EXPECT_EQ(Serials(), (QStringList{"NEW-1", "NEW-2", "OLD-3"}));
}

// The serial has 51 characters, one more than the column's 50. All rows are measured before the
// transaction begins, so even the valid first row is not written.
TEST_F(ExcelListTest, ASerialWiderThanTheColumnWritesNothing) {
  const QString wide(51, u'X');
  const QString path = Workbook({{"NEW-1"}, {wide}, {"NEW-3"}});
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    ReadAndStart(d, path);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().text, "시리얼번호 : 2번째 상품(카메라)의 시리얼번호가 50자를 넘습니다. 확인하여 주십시오.!!!");
    // The dialog stays open, since Start returns before it unloads.
    EXPECT_TRUE(d.IsLoaded());
  });
  EXPECT_EQ(Serials(), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
}

TEST_F(ExcelListTest, AnUnreadableFileIsReportedAndTheGridStays) {
  const QString bad = Home() + "/bad.xlsx";
  {
    // The inner block closes the file, so its content is on disk before the dialog reads it.
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no workbook");
  }
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    ClearMessages();
    Read(d, bad);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(LastMessage().text.contains("엑셀파일 : 엑셀파일을 읽을 수 없습니다.")) << LastMessage().text.toStdString();
    // A failed read must not clear the serials that came from the order.
    EXPECT_EQ(Column(d.fpSpread, 3), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
    EXPECT_EQ(d.lblCnt->text(), "총 0건의 출고자료가 검색되었습니다.");
  });
  EXPECT_EQ(Serials(), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
}

TEST_F(ExcelListTest, TheImportNeedsTheRentalModulesUpdateRight) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  // Reading and inserting are allowed, so the refusal can only come from the missing update right.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsUpdate) VALUES (7, 'A0001', '1', '1', '0')");
  LoginAs(7, "1");
  // The rights are loaded over an open connection, which is closed again before the dialog opens
  // its own.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  const QString path = Workbook({{"NEW-1"}, {"NEW-2"}, {"NEW-3"}});
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    // Reading the sheet needs no right; the check comes in Start, before anything is saved.
    ReadAndStart(d, path);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(LastMessage().text.startsWith("※ 해당 메뉴에 대한 사용권한이 없습니다."));
  });
  EXPECT_EQ(Serials(), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
}

// The dialog is opened without an order form. The total of 1 agrees with its single goods row, so
// Start passes the quantity check and stops at the empty order key.
TEST_F(ExcelListTest, AnOrderNotSavedIsRefusedAtOnce) {
  auto& d = forms::Get<dlgUpdateOut_EXCEL>();
  d.lblRentKey->setProperty("Tag", "");
  d.LblTotalCnt->setProperty("Tag", "1");
  d.Load();
  d.Activate();
  d.fpSpread->SetText(1, 1, "1");
  d.fpSpread->SetText(3, 1, "NEW-1");
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "저장확인 : 대여건을 먼저 저장하신후 사용하시길 바랍니다.");
  EXPECT_EQ(Serials(), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
}

// The order form's lines must be the stored ones, row by row: an unsaved
// change of goods, or a line added and not saved, is named and nothing is
// written.
TEST_F(ExcelListTest, LinesThatDifferFromTheStoredOnesAreNamedAndNothingIsWritten) {
  // `edit` changes the order form after loading, and `named` is the paragraph expected below the
  // fixed message.
  struct Case {
    const char* what;
    std::function<void(dlgUpdateOrderStep2&)> edit;
    const char* named;
  };
  // UnsavedLines compares goods codes and prints names, so the edits set columns 1 and 2 together.
  // Goods 2 on row 2 differs from the stored 1, and row 4 has no stored line. After a removal the
  // two remaining rows still match, so only the counts, 3 against 2, reveal it.
  const Case cases[] = {
      {"another goods on row 2",
       [](dlgUpdateOrderStep2& f) {
         f.fpSpreadRent->SetText(1, 2, "2");
         f.fpSpreadRent->SetText(2, 2, "조명");
       },
       "※ 2번째 상품 : 조명\r\n"},
      {"a line added",
       [](dlgUpdateOrderStep2& f) {
         f.fpSpreadRent->SetMaxRows(4);
         f.fpSpreadRent->SetText(1, 4, "2");
         f.fpSpreadRent->SetText(2, 4, "조명");
       },
       "※ 4번째 상품 : 조명\r\n"},
      {"a line removed", [](dlgUpdateOrderStep2& f) { f.fpSpreadRent->SetMaxRows(2); },
       "※ 저장된 대여상품 3건, 화면의 대여상품 2건\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dispatch is not used here: it would load the order again and lose the edit made before the
    // click.
    auto& f = OrderForm();
    c.edit(f);
    const int rows = f.fpSpreadRent->MaxRows();
    Sheet sheet;
    // One serial for each grid row, so neither the quantity nor an empty cell can be what holds
    // the write back.
    for (int r = 1; r <= rows; ++r) sheet << QStringList{QStringLiteral("NEW-%1").arg(r)};
    const QString path = Workbook(sheet);
    bool shown = false;
    OnModal("dlgUpdateOut_EXCEL", [&](::Form& form) {
      shown = true;
      auto& d = static_cast<dlgUpdateOut_EXCEL&>(form);
      ReadAndStart(d, path);
      ASSERT_EQ(Messages().size(), 1);
      EXPECT_EQ(LastMessage().title, "출고반영");
      EXPECT_EQ(LastMessage().text, QStringLiteral("저장확인 : 대여상품이 저장된 대여건의 상품과 다릅니다. 대여건을 "
                                                   "먼저 저장하신후 사용하시길 바랍니다.\r\n\r\n") +
                                        QString::fromUtf8(c.named));
      EXPECT_TRUE(d.IsLoaded());
    });
    f.BtnFunc_Click(6);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Serials(), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
    // The form keeps the user's unsaved lines.
    EXPECT_EQ(f.fpSpreadRent->MaxRows(), rows);
    // The refused dialog is still loaded and must go before the next case opens its own.
    if (Form* d = forms::Find("dlgUpdateOut_EXCEL")) d->Unload();
    f.fpSpreadRent->SetMaxRows(1);
    f.Unload();
  }
}

// Four data rows meet three lines. The fill runs over the grid's rows, so the fourth serial is
// left unread.
TEST_F(ExcelListTest, ALongerSheetWarnsAndFillsEveryLine) {
  const QString path = Workbook({{"NEW-1"}, {"NEW-2"}, {"NEW-3"}, {"NEW-4"}});
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    Read(d, path);
    EXPECT_EQ(LastMessage().title, "출고수량");
    EXPECT_TRUE(LastMessage().text.startsWith("출고수량 상이 : 엑셀의 출고자료 4건과 대여상품 3건의 수량이 다릅니다."));
    // The warning does not block the start: Start compares the total handed over with the grid's
    // rows, not with the sheet.
    d.BtnFunc_Click(0);
  });
  EXPECT_EQ(LastMessage().text, "처리완료 : 정상적으로 출고데이터를 반영 하였습니다.!!!");
  EXPECT_EQ(Serials(), (QStringList{"NEW-1", "NEW-2", "NEW-3"}));
}

TEST_F(ExcelListTest, ADatabaseFailurePartWayWritesNoSerialAtAll) {
  // The same trigger in two dialects: PostgreSQL needs a function to raise the error, the other
  // raises it in the trigger body.
  if (TestOnPostgres()) {
    Exec("CREATE FUNCTION no_third() RETURNS trigger AS $$ BEGIN IF NEW.RSeq = 3 THEN "
         "RAISE EXCEPTION '잠김'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    Exec("CREATE TRIGGER NoThird BEFORE UPDATE ON RentOrderSub FOR EACH ROW EXECUTE FUNCTION no_third()");
  } else {
    Exec("CREATE TRIGGER NoThird BEFORE UPDATE ON RentOrderSub FOR EACH ROW WHEN NEW.RSeq = 3 "
         "BEGIN SELECT RAISE(ABORT, '잠김'); END");
  }
  const QString path = Workbook({{"NEW-1"}, {"NEW-2"}, {"NEW-3"}});
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    ReadAndStart(d, path);
    ASSERT_EQ(Messages().size(), 1);
    // The database's own text has to reach the user.
    EXPECT_TRUE(LastMessage().text.contains("잠김")) << LastMessage().text.toStdString();
    EXPECT_TRUE(d.IsLoaded());
  });
  EXPECT_EQ(Serials(), (QStringList{"OLD-1", "OLD-2", "OLD-3"}));
  // The order form is updated only after a successful save, so it too still shows the old serials.
  EXPECT_EQ(Column(forms::Get<dlgUpdateOrderStep2>().fpSpreadRent, 3), Serials());
}

// The loading note and the progress panel stand in the middle of the dialog.
TEST_F(ExcelListTest, TheProgressPanelsAreCentredOverTheDialog) {
  Dispatch([&](dlgUpdateOut_EXCEL& d) {
    d.resize(900, 640);
    // Pending events are handled first, so the panels have their new places before they are
    // measured.
    QApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(d.DataLoading), static_cast<QWidget*>(d.PLDataPB)}) {
      // Centres are whole pixels: a width of 900 spans 0 to 899 and has its centre at 449. One
      // pixel of difference is therefore allowed.
      EXPECT_LE(qAbs(w->geometry().center().x() - d.rect().center().x()), 1) << w->metaObject()->className();
      EXPECT_LE(qAbs(w->geometry().center().y() - d.rect().center().y()), 1) << w->metaObject()->className();
    }
  });
}

// Each case fills the rented columns by hand, reads a sheet and starts the check. Matching accepts
// either the serial or the bar code, whereas the final check looks at the bar code alone.
TEST_F(ExcelListTest, TheReturnCheckComparesEachLineWithItsOwnBarCode) {
  struct Case {
    const char* what;
    QList<QStringList> rented;  // serial, bar code per line
    Sheet sheet;                // name, serial, bar code per row
    bool agree;
    QStringList returned;       // columns 5 and 6 of each line after the read
  };
  const Case cases[] = {
      {"all back, rows in another order", {{"S1", "B1"}, {"S2", "B2"}}, {{"a", "S2", "B2"}, {"b", "S1", "B1"}}, true,
       {"S1|B1", "S2|B2"}},
      {"matched by serial, another bar code", {{"S1", "B1"}}, {{"a", "S1", "BX"}}, false, {"S1|BX"}},
      {"bar codes crossed", {{"S1", "B1"}, {"S2", "B2"}}, {{"a", "S2", "B1"}, {"b", "S1", "B2"}}, false,
       {"S1|B2", "S1|B2"}},
      {"empty bar codes", {{"S1", ""}}, {{"a", "S1", ""}}, false, {"S1|"}},
      {"two lines, empty bar codes", {{"S1", ""}, {"S2", ""}}, {{"a", "S1", ""}, {"b", "S2", ""}}, false,
       {"S1|", "S2|"}},
      {"nothing matches", {{"S1", "B1"}}, {{"a", "S9", "B9"}}, false, {"|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& d = forms::Get<dlgUpdateOut_EXCEL_IN>();
    // The tag must be set before loading, because the number of grid rows follows from it.
    d.LblTotalCnt->setProperty("Tag", QString::number(c.rented.size()));
    d.Load();
    d.Activate();
    ASSERT_EQ(d.fpSpread->MaxRows(), c.rented.size());
    for (int r = 1; r <= c.rented.size(); ++r) {
      d.fpSpread->SetText(1, r, QString::number(r));
      d.fpSpread->SetText(3, r, c.rented[r - 1][0]);
      d.fpSpread->SetText(4, r, c.rented[r - 1][1]);
    }
    // The workbook's headings name two columns while these rows have three; this does no harm, as
    // matching starts at sheet row 2.
    Read(d, Workbook(c.sheet));
    EXPECT_EQ(LastMessage().text, "정상적으로 입고대장을 가지고 왔습니다.!");
    QStringList returned;
    for (int r = 1; r <= d.fpSpread->MaxRows(); ++r)
      returned << d.fpSpread->GetText(5, r) + u'|' + d.fpSpread->GetText(6, r);
    EXPECT_EQ(returned, c.returned);
    ClearMessages();
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, c.agree ? "입고완료!!" : "입고상품 확인요망!!!");
    // The dialog closes whether or not the goods agree, so each case starts with a new one.
    EXPECT_EQ(forms::Find("dlgUpdateOut_EXCEL_IN"), nullptr);
  }
  // The check needs goods lines.
  auto& d = forms::Get<dlgUpdateOut_EXCEL_IN>();
  d.LblTotalCnt->setProperty("Tag", "0");
  d.Load();
  d.Activate();
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "입고내역 없음 : 입고를 반영하실 데이터가 없습니다. 확인하여 주십시오.!!!");
  // With no lines the dialog stays open, which shows that Start did not run, since it ends by
  // unloading.
  EXPECT_TRUE(d.IsLoaded());
}

}  // namespace
