// The roads on a real window system (the xcb platform under Xvfb): no
// script stands in for the user. Real modal loops run, and a "person" waits
// for each window to come up and clicks and types into it with mouse and key
// events, answering each message box with Enter. One reservation goes from
// the toolbar to its payment and printed contract; a monthly rental goes
// through its month's bill, payment and cash book.
#include "DemoOnADisplay.h"
#include "billing/dlgUpdatePay_Target.h"
#include "billing/dlgUpdatePayment.h"
#include "billing/frmRenterCharge.h"
#include "billing/frmRenterDelay.h"
#include "cashbook/frmCashPayment.h"
#include "cashbook/frmCashPaymentReport.h"
#include "codes/dlgBasicCode.h"
#include "core/Globals.h"
#include "core/ModWebPage.h"
#include "core/ScreenValues.h"
#include "documents/PrintTestKit.h"
#include "customers/dlgSerchCustom.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "rental_lists/frmOrder.h"
#include "shell/FrmLogin.h"
#include "shell/MDIForm1.h"
#include "shell/PictureButton.h"
#include "shell/TagButton.h"
#include "tests/road/RoadKit.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace {

// Acts in order: each step waits until its window is the one in front, then
// runs from the event loop, so that a step that opens a modal window does not
// hold the next one back.
class Person : public QObject {
 public:
  struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  void Then(const char* what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({what, std::move(ready), std::move(act)});
  }
  // Runs the steps; false (with the step that never came) after the timeout.
  bool Go(int seconds, QString* stuck) {
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [this] { Tick(); });
    tick.start(30);
    QElapsedTimer clock;
    clock.start();
    while ((!steps_.empty() || busy_) && clock.elapsed() < seconds * 1000) QTest::qWait(20);
    tick.stop();
    if (!steps_.empty()) *stuck = QString::fromUtf8(steps_.front().what);
    return steps_.empty() && !busy_;
  }
  QStringList answered;  // the message boxes met, in order

 private:
  void Tick() {
    // A message box in front is read and answered as a person does.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (box->isVisible() && box != lastBox_) {
        lastBox_ = box;
        answered << box->text();
        QPointer<QMessageBox> b(box);
        QTimer::singleShot(0, [b] {
          if (b) QTest::keyClick(b.data(), Qt::Key_Return);
        });
      }
      return;
    }
    if (steps_.empty() || !steps_.front().ready()) return;
    Step s = steps_.front();
    steps_.pop_front();
    busy_ = true;
    QTimer::singleShot(0, [this, s] {
      s.act();
      busy_ = false;
    });
  }
  std::deque<Step> steps_;
  QPointer<QMessageBox> lastBox_;
  bool busy_ = false;
};

// The window in front: the modal one, else the active one.
QWidget* Front() {
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  return QApplication::activeWindow();
}
template <class W>
W* InFront(const char* name) {
  Form* f = forms::Find(QString::fromLatin1(name));
  return f && f->isVisible() && Front() == f->window() ? static_cast<W*>(f) : nullptr;
}

// A person clicks only what is on the screen and enabled.
void Click(QWidget* w) {
  EXPECT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString() << " cannot be clicked";
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}
// Empties a box as a person does (select all, delete), then types the text.
void Retype(QLineEdit* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  testsupport::TypeText(box, text);
}
// The centre of a grid cell, on the grid's viewport (the model's column 0
// is the row heading).
QPoint CellCentre(Spread* grid, int col, int row) {
  QTableView* v = grid->View();
  return v->visualRect(v->model()->index(row - 1, col)).center();
}

// Clicks a grid cell where it shows, scrolled into view first: on a frozen
// column that is the frozen part over the grid.
void ClickCell(Spread* grid, int col, int row) {
  QTableView* v = grid->View();
  v->scrollTo(v->model()->index(row - 1, col));
  QTest::qWait(20);  // as a person looks before clicking: the scroll and a refreshed list laid out
  const QPoint at = v->viewport()->mapToGlobal(CellCentre(grid, col, row));
  QWidget* under = QApplication::widgetAt(at);
  ASSERT_TRUE(under && grid->isAncestorOf(under)) << "the cell is not on the screen";
  QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(at));
}
// Is that screen loaded and shown.
bool Shown(const char* name) {
  Form* f = forms::Find(QString::fromLatin1(name));
  return f && f->isVisible();
}
// Shown with no modal window over it: a window a modal one left behind is
// not made active again without a window manager, so "in front" cannot tell.
bool ShownFree(const char* name) { return Shown(name) && !QApplication::activeModalWidget(); }

class RoadOnADisplayTest : public DemoOnADisplayTest {
 protected:
  void SetUp() override {
    DemoOnADisplayTest::SetUp();
    // From here on nothing answers for the user but the person below.
    testhooks::Uninstall();
  }
  // Walks the person's steps; false (reported) when one never came.
  bool Walk(Person& p) {
    QString stuck;
    const bool done = p.Go(90, &stuck);
    EXPECT_TRUE(done) << "waited in vain for " << stuck.toStdString() << "\n" << p.answered.join('\n').toStdString();
    roadkit::RealScreensOnly::CheckShown(p.answered);
    return done;
  }
  // The toolbar button of that tag, after its tab.
  void ClickTool(const QString& tag) {
    Click(frame_->ToolBarTab(tag.mid(3, 1).toInt() - 1));
    for (int i = 0; i <= 16; ++i)
      if (!frame_->ToolBar(i)->isHidden() && frame_->ToolBar(i)->Tag == tag) {
        Click(frame_->ToolBar(i));
        return;
      }
    ADD_FAILURE() << "no toolbar button " << tag.toStdString();
  }
  // The login as the administrator, then the toolbar button `tag`.
  void LogInThen(Person& p, const QString& tag) {
    for (const auto& l : logins_)
      if (l.role == QLatin1String("administrator")) admin_ = l.loginId, password_ = l.password;
    p.Then("the login window", [] { return InFront<FrmLogin>("FrmLogin") != nullptr || forms::Find("FrmLogin"); },
           [this] {
             auto* login = static_cast<FrmLogin*>(forms::Find("FrmLogin"));
             login->activateWindow();
             Retype(login->txtLoginID, admin_);
             Retype(login->txtLoginPasswd, password_);
             Click(login->BtnLogin);
           });
    p.Then("the frame after the login", [] { return !Shown("FrmLogin"); }, [this, tag] { ClickTool(tag); });
  }
  // From the toolbar to the saved order and the refreshed list; `chosen`
  // gets the goods picked.
  void TakeReservation(Person& p, QList<qint64>& chosen) {
    LogInThen(p, QStringLiteral("TAB1_0"));
    p.Then("the reservation list", [] { return Shown("frmOrder"); },
           [] { Click(static_cast<frmOrder*>(forms::Find("frmOrder"))->BtnFunc(0)); });
    p.Then("the new order", [] { return InFront<dlgUpdateOrderStep2>("dlgUpdateOrderStep2"); }, [] {
      auto* f = static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"));
      const QStringList six{"2027-01-10", "10", "00", "2027-01-11", "10", "00"};
      for (int i = 0; i < 3; ++i) {
        Retype(f->txtSDt(i), six[i]);
        Retype(f->txtEDt(i), six[i + 3]);
      }
      Click(f->BtnRentFunc(0));
    });
    p.Then("the goods selection", [] { return InFront<dlgUpdateOrderStep1>("dlgUpdateOrderStep1"); }, [&chosen] {
      auto* d = static_cast<dlgUpdateOrderStep1*>(forms::Find("dlgUpdateOrderStep1"));
      Click(d->BtnSerch);
      Spread* free = d->fpSpreadTarget;
      for (int r = 1; r <= free->MaxRows() && chosen.size() < 2; ++r) {
        if (free->IsRowHidden(r)) continue;
        chosen << free->GetText(1, r).toLongLong();
        free->View()->scrollTo(free->View()->model()->index(r - 1, 5));
        QTest::mouseDClick(free->View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(free, 5, r));
      }
      Click(d->BtnFunc(0));
    });
    p.Then("the order with its goods",
           [] {
             auto* f = InFront<dlgUpdateOrderStep2>("dlgUpdateOrderStep2");
             return f && !forms::Find("dlgUpdateOrderStep1");
           },
           [] {
             auto* f = static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"));
             Retype(f->txtUpdate(2), QStringLiteral("김민준"));
             Click(f->BtnSerchCustom);
           });
    p.Then("the customer search", [] { return InFront<dlgSerchCustom>("dlgSerchCustom"); }, [] {
      auto* s = static_cast<dlgSerchCustom*>(forms::Find("dlgSerchCustom"));
      Click(s->BtnSerch);
      ClickCell(s->fpSpread, 2, 1);
      Click(s->BtnFunc(0));
    });
    p.Then("the order with its customer",
           [] { return InFront<dlgUpdateOrderStep2>("dlgUpdateOrderStep2") && !forms::Find("dlgSerchCustom"); }, [] {
             auto* f = static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"));
             Retype(f->txtUpdate(4), QStringLiteral("900101-1234568"));
             Click(f->BtnBlacklist);
           });
    p.Then("the save", [] { return InFront<dlgUpdateOrderStep2>("dlgUpdateOrderStep2") != nullptr; }, [] {
      Click(static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"))->BtnFunc(0));
    });
    p.Then("the list again", [] { return !Shown("dlgUpdateOrderStep2"); }, [] {});
  }
  // In the payment editor in front: the means from the code picker, then
  // the save; `amount` gets the amount the editor offered.
  void PayByTransfer(Person& p, QString& amount) {
    p.Then("the payment editor", [] { return InFront<dlgUpdatePayment>("dlgUpdatePayment"); }, [&amount] {
      auto* d = static_cast<dlgUpdatePayment*>(forms::Find("dlgUpdatePayment"));
      amount = d->txtUpdate(2)->text();
      if (!d->OptType(0)->isChecked()) Click(d->OptType(0));
      Click(d->BtnSelect(0));
    });
    p.Then("the code picker", [] { return InFront<dlgBasicCode>("dlgBasicCode"); }, [] {
      auto* pick = static_cast<dlgBasicCode*>(forms::Find("dlgBasicCode"));
      const int row = roadkit::RowOfText(pick->fpSpread, 3, QString::fromUtf8(roadkit::kRoadMeansNm));
      ASSERT_GT(row, 0);
      ClickCell(pick->fpSpread, 3, row);
      Click(pick->BtnFunc(0));
    });
    p.Then("the payment with its means",
           [] { return InFront<dlgUpdatePayment>("dlgUpdatePayment") && !Shown("dlgBasicCode"); }, [] {
             auto* d = static_cast<dlgUpdatePayment*>(forms::Find("dlgUpdatePayment"));
             EXPECT_EQ(d->txtUpdate(1)->text(), QString::fromUtf8(roadkit::kRoadMeansNm));
             Click(d->BtnFunc(0));
           });
  }

  QString admin_, password_;
  roadkit::RealScreensOnly realScreens_;
};

}  // namespace

TEST_F(RoadOnADisplayTest, AReservationTakenWithTheMouseAndTheKeyboard) {
  const int ordersBefore = Scalar("SELECT COUNT(*) FROM RentOrder").toInt();
  QList<qint64> chosen;
  Person p;
  TakeReservation(p, chosen);
  ASSERT_TRUE(Walk(p));
  EXPECT_TRUE(p.answered.contains(QStringLiteral("정상인증 : 불량고객 명단에 해당 고객이 없습니다.")))
      << p.answered.join('\n').toStdString();
  EXPECT_TRUE(p.answered.contains(QStringLiteral("정상적으로 김민준님의 대여건을 접수 하였습니다.")))
      << p.answered.join('\n').toStdString();
  ASSERT_EQ(chosen.size(), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder").toInt(), ordersBefore + 1);
  const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  const auto lines = Query("SELECT GoodCd FROM RentOrderSub WHERE RentKey = ? ORDER BY RSeq", {key}).rows;
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0][0].toLongLong(), chosen[0]);
  EXPECT_EQ(lines[1][0].toLongLong(), chosen[1]);
  auto* list = static_cast<frmOrder*>(forms::Find("frmOrder"));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(roadkit::RowOfKey(list->fpSpread, key), 0);
}

// Then the saved order opened from the list, paid through the payment
// editor with its cash-book entry, and its contract printed.
TEST_F(RoadOnADisplayTest, TheReservationPaidAndItsContractPrintedWithTheMouse) {
  documents::OpenedCopies copies;
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Contract, "B"));
  QList<qint64> chosen;
  qint64 key = 0;
  QString offered;
  Person p;
  TakeReservation(p, chosen);
  p.Then("the saved order in the list", [] { return ShownFree("frmOrder") && !Shown("dlgUpdateOrderStep2"); },
         [this, &key] {
    auto* list = static_cast<frmOrder*>(forms::Find("frmOrder"));
    key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    const int row = roadkit::RowOfKey(list->fpSpread, key);
    ASSERT_GT(row, 0);
    ClickCell(list->fpSpread, 2, row);
    Click(list->BtnFunc(1));
  });
  p.Then("the order to pay",
         // Opened for an edit, the order form is a window of its own that blocks nothing.
         [&key] {
           auto* f = static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"));
           return ShownFree("dlgUpdateOrderStep2") && f->RentKeyTag() == QString::number(key);
         },
         [] { Click(static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"))->BtnPayFunc(0)); });
  PayByTransfer(p, offered);
  p.Then("the order after the payment",
         [] { return ShownFree("dlgUpdateOrderStep2") && !Shown("dlgUpdatePayment"); },
         [] { Click(static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"))->BtnFunc(3)); });
  p.Then("the printed contract", [&copies] { return !copies.paths.isEmpty(); },
         [] { Click(static_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"))->BtnFunc(1)); });
  p.Then("the list after the order", [] { return ShownFree("frmOrder") && !Shown("dlgUpdateOrderStep2"); }, [] {});
  ASSERT_TRUE(Walk(p));

  const qint64 total = Scalar("SELECT RentToTalAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong();
  ASSERT_GT(total, 0);
  EXPECT_EQ(offered, Won(total));
  EXPECT_TRUE(p.answered.contains(QStringLiteral("정상적으로 2026년 12월 17일 목요일에 처리된 내역을 등록 하였습니다.")))
      << p.answered.join('\n').toStdString();
  const auto pay = Query("SELECT PayStatus, PaidAmt, PaidType, CashCd FROM OrderPayment WHERE RentKey = ?", {key}).rows;
  ASSERT_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0][0].toString(), "0");
  EXPECT_EQ(pay[0][1].toLongLong(), total);
  EXPECT_EQ(pay[0][2].toString(), roadkit::kRoadMeansCd);
  EXPECT_EQ(Scalar("SELECT CashIAmt FROM CashPayment WHERE CashCd = ? AND RentKey = ?", {pay[0][3], key}).toLongLong(),
            total);
  EXPECT_EQ(Scalar("SELECT NetPaidAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong(), total);
  ASSERT_EQ(copies.paths.size(), 1);
  const QString sheet = documents::Shipped(documents::DocKind::Contract, "B").sheet;
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[0], sheet, "D10"), QStringLiteral("김민준"));
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[0], sheet, "L41"), Won(total));
}

// The demo's monthly rental through its month with the mouse: the bill
// generated, seen in the arrears list, paid, gone from the arrears list, and
// booked in the cash book and its report.
TEST_F(RoadOnADisplayTest, AMonthlyRentalThroughItsMonthWithTheMouse) {
  const qint64 key = Scalar(roadkit::kDemoMonthlyRentalSql).toLongLong();
  ASSERT_GT(key, 0);
  const qint64 rent = Scalar("SELECT RentAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong();
  qint64 incomeBefore = -1, incomeAfter = -1;
  bool owedWhileBilled = false, owedAfterPaid = true, booked = false;
  QString offered;
  Person p;
  LogInThen(p, QStringLiteral("TAB5_1"));
  p.Then("the cash report", [] { return Shown("frmCashPaymentReport"); }, [this, &incomeBefore] {
    incomeBefore = roadkit::PanelAmount(static_cast<frmCashPaymentReport*>(forms::Find("frmCashPaymentReport"))
                                            ->PlMain(2)->text());
    ClickTool(QStringLiteral("TAB1_9"));
  });
  p.Then("the billing list", [] { return Shown("frmRenterCharge"); },
         [] { Click(static_cast<frmRenterCharge*>(forms::Find("frmRenterCharge"))->BtnFunc(1)); });
  p.Then("the bill generation", [] { return InFront<dlgUpdatePay_Target>("dlgUpdatePay_Target"); }, [] {
    auto* d = static_cast<dlgUpdatePay_Target*>(forms::Find("dlgUpdatePay_Target"));
    Click(d->BtnSerch);
    Click(d->BtnFunc(0));
  });
  p.Then("the billing list again", [] { return ShownFree("frmRenterCharge") && !Shown("dlgUpdatePay_Target"); },
         [this] { ClickTool(QStringLiteral("TAB1_11")); });
  p.Then("the arrears list", [] { return Shown("frmRenterDelay"); }, [this, key, &owedWhileBilled] {
    owedWhileBilled = roadkit::RowOfKey(static_cast<frmRenterDelay*>(forms::Find("frmRenterDelay"))->fpSpread, key) > 0;
    ClickTool(QStringLiteral("TAB1_9"));
  });
  p.Then("the bill in the billing list", [] { return Shown("frmRenterCharge"); }, [key] {
    auto* bills = static_cast<frmRenterCharge*>(forms::Find("frmRenterCharge"));
    const int row = roadkit::RowOfKey(bills->fpSpread, key);
    ASSERT_GT(row, 0);
    ClickCell(bills->fpSpread, 2, row);
    Click(bills->BtnFunc(6));
  });
  PayByTransfer(p, offered);
  p.Then("the billing list after the payment", [] { return ShownFree("frmRenterCharge") && !Shown("dlgUpdatePayment"); },
         [this] { ClickTool(QStringLiteral("TAB1_11")); });
  p.Then("the arrears list again", [] { return Shown("frmRenterDelay"); }, [this, key, &owedAfterPaid] {
    auto* arrears = static_cast<frmRenterDelay*>(forms::Find("frmRenterDelay"));
    Click(arrears->BtnSerch);
    owedAfterPaid = roadkit::RowOfKey(arrears->fpSpread, key) > 0;
    ClickTool(QStringLiteral("TAB5_0"));
  });
  p.Then("the cash book", [] { return Shown("frmCashPayment"); }, [this, key, &booked] {
    auto* book = static_cast<frmCashPayment*>(forms::Find("frmCashPayment"));
    Click(book->BtnSerch);
    const qint64 cashCd =
        Scalar("SELECT CashCd FROM OrderPayment WHERE RentKey = ? AND ReqMonth = '202612'", {key}).toLongLong();
    booked = cashCd > 0 && roadkit::RowOfKey(book->fpSpread, cashCd) > 0;
    ClickTool(QStringLiteral("TAB5_1"));
  });
  p.Then("the cash report again", [] { return Shown("frmCashPaymentReport"); }, [&incomeAfter] {
    auto* report = static_cast<frmCashPaymentReport*>(forms::Find("frmCashPaymentReport"));
    Click(report->BtnSerch);
    incomeAfter = roadkit::PanelAmount(report->PlMain(2)->text());
  });
  ASSERT_TRUE(Walk(p));

  EXPECT_TRUE(p.answered.contains(QStringLiteral("정상적으로 청구내역이 생성되었습니다. 청구관리에서 확인하시길 바랍니다.!!!")))
      << p.answered.join('\n').toStdString();
  EXPECT_EQ(offered, Won(rent));
  const auto bill = Query("SELECT PayStatus, PaidAmt FROM OrderPayment WHERE RentKey = ? AND ReqMonth = '202612'",
                          {key}).rows;
  ASSERT_EQ(bill.size(), 1);
  EXPECT_EQ(bill[0][0].toString(), "0");
  EXPECT_EQ(bill[0][1].toLongLong(), rent);
  EXPECT_TRUE(owedWhileBilled);
  EXPECT_FALSE(owedAfterPaid);
  EXPECT_TRUE(booked);
  EXPECT_EQ(incomeAfter, incomeBefore + rent);
}
