// The fixture of the rental list tests: a fixed clock, seeded orders, the
// list windows opened as the menu opens them, and a spy on the procedure calls.
#pragma once
#include "core/DBConnect.h"
#include "database/ProcedureHost.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "rental_lists/RentalListFrame.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>

class RentalListTest : public MarrowbyTest {
 protected:
  struct Call {
    QString name;
    QVariantList args;
  };
  struct OrderRow {
    QString status = QStringLiteral("0");
    QString start = QStringLiteral("2024-05-12"), startTime = QStringLiteral("10"), startMin = QStringLiteral("00");
    QString end = QStringLiteral("2024-05-14"), endTime = QStringLiteral("10"), endMin = QStringLiteral("00");
    qint64 cust = 0;
    QVariant agent;  // RAgentCd and OutAgentCd
    QVariant inDt, outDt, cancelDt;
    qint64 total = 10000;
    QString type = QStringLiteral("0");
  };

  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-05-10 14:30"));
  }
  void TearDown() override {
    adodb::SetProcedureDispatcher(database::DispatchProcedure);
    FakeForm::Prepare(QStringLiteral("dlgUpdateOrderStep2"), {});
    for (const char* name : {"dlgUpdateOrderStep2", "dlgUpdateOrderCorlin", "dlgUpdateOrderView", "dlgUpdateSend",
                             "dlgBasicCode", "ModDocuments", "ModMessaging", "frmOrder", "frmRenter", "frmRent_Send"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) Close(f);
    // Every board, not only the default instance.
    for (Form* f : forms::LoadedForms())
      if (f->Name() == QLatin1String("frmRenterTypeSub")) f->Unload();
    MarrowbyTest::TearDown();
  }

  // Unloads a form; an order form is first put back on "예약", so that it does
  // not ask about an order out without goods lines.
  static void Close(Form* f) {
    if (auto* status = f->findChild<QComboBox*>(QStringLiteral("CbStatus")))
      if (status->count() > 0) status->setCurrentIndex(0);
    f->Unload();
  }

  qint64 AddCustomer(const QString& name, const QString& mobile = QStringLiteral("010-1234-5678"),
                     const QVariant& mail = {}) {
    Exec(QStringLiteral("INSERT INTO Customer (CustNm, HPhoneNo, MailAddr) VALUES (?, ?, ?)"), {name, mobile, mail});
    return Scalar(QStringLiteral("SELECT MAX(CustCd) FROM Customer")).toLongLong();
  }

  qint64 AddOrder(const OrderRow& r, int lines = 1) {
    const qint64 cust = r.cust ? r.cust : AddCustomer(QStringLiteral("홍길동"));
    Exec(QStringLiteral("INSERT INTO Good_Sub (GoodNm, SerialNo) VALUES (?, ?)"),
         {QStringLiteral("캠코더"), QStringLiteral("SN-1")});
    const qint64 good = Scalar(QStringLiteral("SELECT MAX(GoodCd) FROM Good_Sub")).toLongLong();
    Exec(QStringLiteral(
             "INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
             "CustCd, RGoodCd, RentCnt, RentToTalAmt, RentAmt, RAgentCd, OutAgentCd, InDt, OutDt, CancelDt, RegDt) "
             "VALUES (?, ?, 'R1', '2024-05-01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2024-05-01 09:00:00')"),
         {r.status, r.type, r.start, r.startTime, r.startMin, r.end.isEmpty() ? QVariant() : QVariant(r.end),
          r.endTime, r.endMin, cust, good, lines, r.total, r.total, r.agent, r.agent, r.inDt, r.outDt, r.cancelDt});
    const qint64 key = Scalar(QStringLiteral("SELECT MAX(RentKey) FROM RentOrder")).toLongLong();
    for (int i = 1; i <= lines; ++i)
      Exec(QStringLiteral("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, ?, ?)"), {key, i, good});
    return key;
  }

  // The real screen of that name is built: a test of its fake stands aside.
  static bool RealScreen(const QString& name) {
    if (!forms::HasFactory(name)) return false;
    return !qobject_cast<FakeForm*>(forms::GetByName(name));
  }

  template <class W>
  W& Open() {
    auto& w = forms::Get<W>();
    w.Load();
    w.Activate();
    return w;
  }

  // The keys of the grid's rows, top down; the texts of the first four counters.
  static QList<qint64> Keys(const RentalListFrame& w) {
    QList<qint64> keys;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) keys << w.fpSpread->GetText(1, r).toLongLong();
    return keys;
  }
  static QStringList Panels(const RentalListFrame& w) {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << w.PlMain(i)->text();
    return out;
  }

  static int RowOf(Spread* s, qint64 key) {
    for (int r = 1; r <= s->MaxRows(); ++r)
      if (s->GetText(1, r).trimmed().toLongLong() == key) return r;
    return 0;
  }

  // Every procedure call from here on is recorded, then run as usual.
  void Spy() {
    adodb::SetProcedureDispatcher([this](adodb::Connection& conn, const QString& name,
                                         QList<adodb::Parameter>& params, adodb::ResultData& out) {
      Call c{name, {}};
      for (const auto& p : params) c.args << p.value;
      calls_ << c;
      return database::DispatchProcedure(conn, name, params, out);
    });
  }
  // The last call of a procedure (empty name when none).
  Call LastCall(const QString& name) const {
    for (int i = int(calls_.size()) - 1; i >= 0; --i)
      if (calls_[i].name.compare(name, Qt::CaseInsensitive) == 0) return calls_[i];
    return {};
  }
  QList<Call> calls_;
};
