// The road of one reservation on a real window system (the xcb platform
// under Xvfb): no script stands in for the user. Real modal loops run, and a
// "person" waits for each window to come up and clicks and types into it
// with mouse and key events, answering each message box with Enter.
#include "DemoOnADisplay.h"
#include "core/Globals.h"
#include "core/ModWebPage.h"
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
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
// Empties a box as a person does (select all, delete), then types the text.
void Retype(QLineEdit* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  testsupport::TypeText(box, text);
}
// The centre of a grid cell, on the grid's viewport.
QPoint CellCentre(Spread* grid, int col, int row) {
  QTableView* v = grid->View();
  return v->visualRect(v->model()->index(row - 1, col - 1)).center();
}

class RoadOnADisplayTest : public DemoOnADisplayTest {
 protected:
  void SetUp() override {
    DemoOnADisplayTest::SetUp();
    // From here on nothing answers for the user but the person below.
    testhooks::Uninstall();
  }
};

}  // namespace

TEST_F(RoadOnADisplayTest, AReservationTakenWithTheMouseAndTheKeyboard) {
  QString admin, password;
  for (const auto& l : logins_)
    if (l.role == QLatin1String("administrator")) admin = l.loginId, password = l.password;
  const int ordersBefore = Scalar("SELECT COUNT(*) FROM RentOrder").toInt();
  QList<qint64> chosen;
  Person p;

  p.Then("the login window", [] { return InFront<FrmLogin>("FrmLogin") != nullptr || forms::Find("FrmLogin"); },
         [&] {
           auto* login = static_cast<FrmLogin*>(forms::Find("FrmLogin"));
           login->activateWindow();
           Retype(login->txtLoginID, admin);
           Retype(login->txtLoginPasswd, password);
           Click(login->BtnLogin);
         });
  p.Then("the frame after the login", [] { return !forms::Find("FrmLogin") || !forms::Find("FrmLogin")->isVisible(); },
         [&] {
           Click(frame_->ToolBarTab(0));
           for (int i = 0; i <= 16; ++i)
             if (!frame_->ToolBar(i)->isHidden() && frame_->ToolBar(i)->Tag == QLatin1String("TAB1_0"))
               Click(frame_->ToolBar(i));
         });
  p.Then("the reservation list", [] { return forms::Find("frmOrder") && forms::Find("frmOrder")->isVisible(); },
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
  p.Then("the goods selection", [] { return InFront<dlgUpdateOrderStep1>("dlgUpdateOrderStep1"); }, [&] {
    auto* d = static_cast<dlgUpdateOrderStep1*>(forms::Find("dlgUpdateOrderStep1"));
    Click(d->BtnSerch);
    Spread* free = d->fpSpreadTarget;
    for (int r = 1; r <= free->MaxRows() && chosen.size() < 2; ++r) {
      if (free->IsRowHidden(r)) continue;
      chosen << free->GetText(1, r).toLongLong();
      free->View()->scrollTo(free->View()->model()->index(r - 1, 4));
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
    QTest::mouseClick(s->fpSpread->View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(s->fpSpread, 2, 1));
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
  p.Then("the list again", [] { return !forms::Find("dlgUpdateOrderStep2") || !forms::Find("dlgUpdateOrderStep2")->isVisible(); },
         [] {});

  QString stuck;
  ASSERT_TRUE(p.Go(90, &stuck)) << "waited in vain for " << stuck.toStdString() << "\n"
                                << p.answered.join('\n').toStdString();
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
  bool listed = false;
  for (int r = 1; r <= list->fpSpread->MaxRows(); ++r) listed = listed || list->fpSpread->GetText(1, r).toLongLong() == key;
  EXPECT_TRUE(listed);
}
