// The fixture of the occupancy boards' tests: items, orders on them, and
// the bars a board's grid shows.
#pragma once
#include "core/DBConnect.h"
#include "occupancy/OccupancyBoard.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>

// A bar of a row as the grid shows it: first column, last column, text.
struct Drawn {
  // Both columns are inclusive, so a bar of one cell has first equal to last.
  int first, last;
  QString text;
  bool operator==(const Drawn&) const = default;
};
// GoogleTest finds this by its name and argument types, so a failed comparison prints a bar as
// "10-33 text" instead of raw bytes.
inline void PrintTo(const Drawn& d, std::ostream* os) { *os << d.first << "-" << d.last << " " << d.text.toStdString(); }

class OccupancyBoardTest : public MarrowbyTest {
 public:
  // An order as AddOrder writes it; a test sets just the fields it cares about. Start and end must
  // keep the form "yyyy-MM-dd HH:mm", because AddOrder cuts them by position.
  struct Order {
    const char* status = "0";
    const char* type = "0";
    const char* start = "2024-01-05 09:00";
    const char* end = "2024-01-06 18:00";
    QList<qint64> goods;
    QVariant outDt;
    QVariant renewOf;
    int count = 1;
    qint64 amount = 150000;
    const char* rentCd = "R-1";
  };
  // One order of a placement table and the bars its item's row shows.
  struct BoardCase {
    const char* what;
    Order order;
    QList<Drawn> bars;
  };

 protected:

  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-01-10 14:30"));
    // The Setup row is replaced before ReadSetup runs, so the settings it reads are these and not
    // ones left over.
    Exec("DELETE FROM Setup");
    Exec("INSERT INTO Setup (SetupNo, AmtUp, AutoOrderNo, StpType3, StpType8, StpType9, StpType10, RentAmtType) "
         "VALUES (1, 0, '0', '1', '0', '0', '0', '0')");
    ReadSetup();
    // Customer 21 is the one AddOrder puts on its orders.
    Exec("INSERT INTO Customer (CustCd, CustNm, TelNo, HPhoneNo) VALUES (21, '홍길동', '02-123-4567', '010-1111-2222')");
  }
  void TearDown() override {
    // The forms go before the base class tears down, and Find skips those the test did not open. A
    // status box that has entries is put back to its first one before its form unloads.
    for (const char* name : {"dlgUpdateOrderStep2", "frmCurOrder", "frmCurOrderTime", "frmCurOrderMonth"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) {
        if (auto* status = f->findChild<QComboBox*>(QStringLiteral("CbStatus")))
          if (status->count() > 0) status->setCurrentIndex(0);
        f->Unload();
      }
    MarrowbyTest::TearDown();
  }
  // A double-click on cell (col, row) of the board as a user makes it: the
  // cell becomes the active one, then the click.
  static void DoubleClick(OccupancyBoard& board, int col, int row) {
    board.fpSpread->SetActiveCell(col, row);
    emit board.fpSpread->DblClick(col, row);
  }
  qint64 AddGood(const QString& name, const QVariant& agent = {}, const QString& status = QStringLiteral("0"),
                 const QVariant& barCode = QStringLiteral("880123")) {
    Exec("INSERT INTO Good_Sub (GoodNm, GoodStatus, GoodAgentCd, BarCode, SerialNo) VALUES (?, ?, ?, ?, 'SN')",
         {name, status, agent, barCode});
    // The insert does not name a code, so the new item is read back as the highest one; this holds
    // as long as codes grow with each insert.
    return Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();
  }
  qint64 AddOrder(const Order& o) {
    // "2024-01-05 09:00" gives the date from its first 10 characters, the hour "09" from position
    // 11 and the minute "00" from position 14.
    const QString s = QString::fromLatin1(o.start), e = QString::fromLatin1(o.end);
    Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, "
         "RGoodCd, RentCnt, RentToTalAmt, RentAmt, OutDt, ReNewRentKey, RegDt) "
         "VALUES (?, ?, ?, '2024-01-01', ?, ?, ?, ?, ?, ?, 21, ?, ?, ?, ?, ?, ?, '2024-01-01 09:00:00')",
         {QString::fromLatin1(o.status), QString::fromLatin1(o.type), QString::fromLatin1(o.rentCd), s.left(10), s.mid(11, 2), s.mid(14, 2),
          e.left(10), e.mid(11, 2), e.mid(14, 2), o.goods.value(0), o.count, o.amount, o.amount, o.outDt, o.renewOf});
    const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    for (int i = 0; i < o.goods.size(); ++i)
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, ?, ?)", {key, i + 1, o.goods[i]});
    return key;
  }

  // Each case's order on an item of its own; the items in the cases' order.
  template <size_t N>
  QList<qint64> AddEach(const BoardCase (&cases)[N]) {
    QList<qint64> goods;
    for (const BoardCase& c : cases) {
      // The case is const, so a copy takes the new item, replacing whatever goods the case named.
      Order o = c.order;
      goods << AddGood(QString::fromUtf8(c.what));
      o.goods = {goods.back()};
      AddOrder(o);
    }
    return goods;
  }

  // TearDown unloads boards by name, so a board type opened here needs its form name in that list.
  template <class Board>
  Board& Open() {
    auto& w = forms::Get<Board>();
    w.Load();
    w.Activate();
    return w;
  }
  // Rows count from 1, which leaves 0 free to mean that no row shows the item.
  static int BoardRow(const OccupancyBoard& w, qint64 good) {
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      if (w.fpSpread->GetText(1, r).trimmed().toLongLong() == good) return r;
    return 0;
  }
  // A column belongs to a bar when its cell has a background colour set. A span that starts at
  // column 10 and covers 24 columns gives last = 33, and the scan goes on at 34; a coloured cell
  // that starts no span counts as a bar of its own.
  static QList<Drawn> Bars(const OccupancyBoard& w, int row) {
    QList<Drawn> out;
    for (int c = OccupancyBoard::kFirstTimeCol; c <= w.fpSpread->MaxCols(); ++c) {
      if (!w.fpSpread->BackColorAt(c, row).isValid()) continue;
      const SpreadSpan sp = w.fpSpread->SpanAt(c, row);
      const int last = sp.col == c ? c + sp.numCols - 1 : c;
      out.append({c, last, w.fpSpread->GetText(c, row)});
      c = last;
    }
    return out;
  }
  // Looks at row 1 only; a border of any colour but blue reports as "grey".
  static QString RightBorder(const OccupancyBoard& w, int col) {
    const SpreadBorderSide b = w.fpSpread->BorderAt(col, 1).right;
    if (b.style == 0) return QStringLiteral("none");
    return b.color == Spread::Rgb(0, 0, 255) ? QStringLiteral("blue") : QStringLiteral("grey");
  }
  static bool LeftBlue(const OccupancyBoard& w, int col) {
    const SpreadBorderSide b = w.fpSpread->BorderAt(col, 1).left;
    return b.style != 0 && b.color == Spread::Rgb(0, 0, 255);
  }
};

