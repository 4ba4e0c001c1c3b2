// Hostile text in the statement and quotation screens' search and edit
// fields: nothing is written that should not be, wildcards match literally,
// nothing crashes.
#include "documents/dlgUpdateRentPrint.h"
#include "documents/dlgUpdateRentPrintTwo.h"
#include "documents/frmRentPrint.h"
#include "documents/frmRentPrintTwo.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// For each of the two names: a customer, a statement for them with that
// remark and a quotation to that name with that remark, all of today.
class DocumentsHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0, "0", 0, QStringLiteral("홍길동"));
    FixClock(QStringLiteral("2024-05-10 14:30"));
    for (const QString& name : {kWildName, kPlainName}) {
      // Every searched column holds the name.
      Exec("INSERT INTO Customer (CustNm, JuminNo, CustType) VALUES (?, ?, '0')", {name, name});
      cust_ = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
      Exec("INSERT INTO EstimateMst (EstDt, EstNo, EstTaxNo, Remark, CustCd, EstCnt, EstAmt, EstVat, EstToTalAmt, "
           "AdminCd, RegDt) VALUES ('2024-05-10', ?, ?, ?, ?, 1, 1000, 0, 1000, 0, '2024-05-10 09:00:00')",
           {name, name, name, cust_});
      Exec("INSERT INTO QuotationMst (QuoDt, QuoNo, QuoStatus, QCustNm, QTelNo, MakeDt, MakeArea, YuKoDt, PayNm, Remark, "
           "QuoToTalAmt, AdminCd, RegDt) VALUES ('2024-05-10', ?, '0', ?, ?, ?, ?, ?, ?, ?, 1100, 0, '2024-05-10 09:00:00')",
           {name, name, name, name, name, name, name, name});
    }
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdateRentPrint", "dlgUpdateRentPrintTwo", "frmRentPrint", "frmRentPrintTwo"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
  // A new document D, `prepare`d for a save, with one line named in column
  // `nameCol`: each typed cell of the line, through the grid's own cell
  // editor, stored in the line table (one line to a document's key).
  template <class D>
  void LineCellsEach(const std::function<void(D&)>& prepare, int nameCol, const char* table, const char* key,
                     std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [col, column] : cells) {
      SCOPED_TRACE(QStringLiteral("%1.%2").arg(QLatin1String(table), QLatin1String(column)).toStdString());
      const int c = col;
      SaveEach({[&prepare, c, nameCol]() -> QWidget* {
                  auto& d = forms::Get<D>();
                  d.pboolAdd = true;
                  d.pFrm = QStringLiteral("none");
                  d.Load();
                  prepare(d);
                  d.BtnGoodSelect_Click(1);
                  if (c != nameCol) d.fpSpread->SetText(nameCol, d.fpSpread->MaxRows(), QStringLiteral("캠코더"));
                  return testsupport::EditCell(d.fpSpread, c, d.fpSpread->MaxRows());
                },
                [] {
                  auto& d = forms::Get<D>();
                  testsupport::CommitCell(d.fpSpread);
                  d.BtnFunc_Click(0);
                },
                [] {
                  if (auto* d = forms::Existing<D>()) d->Unload();
                },
                QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(key)});
    }
  }
  qint64 cust_ = 0;  // the plain customer
};

TEST_F(DocumentsHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmRentPrint>({0, 1, 2, 3, 4});
  SearchEachField<frmRentPrintTwo>({0, 1, 2, 3, 4, 5, 6, 7});
}

// A new statement for the picked customer with one line, so that only the
// field under test can refuse.
TEST_F(DocumentsHostileInputTest, TheStatementEditorStoresItsTextsAsItsFieldsHoldThem) {
  const qint64 cust = cust_;
  for (const auto& [field, column] : {std::pair{1, "EstTaxNo"}, std::pair{5, "Remark"}}) {
    SCOPED_TRACE(column);
    const int i = field;
    SaveEach({[cust, i] {
                auto& d = forms::Get<dlgUpdateRentPrint>();
                d.pboolAdd = true;
                d.pFrm = QStringLiteral("none");
                d.Load();
                d.txtUpdate(2)->setText(kPlainName);
                d.txtUpdate(2)->setProperty("Tag", QString::number(cust));
                d.BtnGoodSelect_Click(1);
                d.fpSpread->SetText(3, d.fpSpread->MaxRows(), QStringLiteral("캠코더"));
                return d.txtUpdate(i);
              },
              [] { forms::Get<dlgUpdateRentPrint>().BtnFunc_Click(0); },
              [] {
                if (Form* f = forms::Find("dlgUpdateRentPrint")) f->Unload();
              },
              "EstimateMst", QString::fromLatin1(column), "EstCd"});
  }
}

// The typed cells of a new statement's line and of a new quotation's line,
// through the grid's own cell editor.
TEST_F(DocumentsHostileInputTest, TheLineCellsStoreTheirTextsAsTheCellEditorHoldsThem) {
  const qint64 cust = cust_;
  LineCellsEach<dlgUpdateRentPrint>(
      [cust](dlgUpdateRentPrint& d) {
        d.txtUpdate(2)->setText(kPlainName);
        d.txtUpdate(2)->setProperty("Tag", QString::number(cust));
      },
      3, "EstimateSub", "EstCd", {{3, "GoodNm"}, {4, "GoodUnit"}, {10, "Remark"}});
  LineCellsEach<dlgUpdateRentPrintTwo>([](dlgUpdateRentPrintTwo& d) { d.txtUpdate(1)->setText(QStringLiteral("김하늘")); },
                                       4, "QuotationSub", "QuoCd",
                                       {{4, "GoodNm"}, {5, "GoodSize"}, {6, "GoodUnit"}, {11, "Remark"}});
}

// A new quotation to a typed name with one line; every typed field in turn.
TEST_F(DocumentsHostileInputTest, TheQuotationEditorStoresItsTextsAsItsFieldsHoldThem) {
  const std::pair<int, const char*> fields[] = {{1, "QCustNm"}, {2, "QOfficeNm"}, {3, "QTelNo"}, {4, "Remark"},
                                                {5, "MakeDt"},  {6, "MakeArea"},  {8, "YuKoDt"}, {9, "PayNm"}};
  for (const auto& [field, column] : fields) {
    SCOPED_TRACE(column);
    const int i = field;
    SaveEach({[i] {
                auto& d = forms::Get<dlgUpdateRentPrintTwo>();
                d.pboolAdd = true;
                d.pFrm = QStringLiteral("none");
                d.Load();
                d.txtUpdate(1)->setText(QStringLiteral("김하늘"));
                d.BtnGoodSelect_Click(1);
                d.fpSpread->SetText(4, d.fpSpread->MaxRows(), QStringLiteral("캠코더"));
                return d.txtUpdate(i);
              },
              [] { forms::Get<dlgUpdateRentPrintTwo>().BtnFunc_Click(0); },
              [] {
                if (Form* f = forms::Find("dlgUpdateRentPrintTwo")) f->Unload();
              },
              "QuotationMst", QString::fromLatin1(column), "QuoCd"});
  }
}

}  // namespace
