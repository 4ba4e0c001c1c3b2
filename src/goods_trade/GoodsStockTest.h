// Fixture of the consumables stock tests: branches, consumable categories (one
// retired), three consumables (one retired), a partner and the head-office
// master login at a fixed time.
#pragma once
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>

// The fixed codes (branches 1 and 2, items 11 to 13, partner 5) are what derived tests pass to
// AddStock, so changing one here changes their expectations.
class GoodsStockTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2024-03-05 10:00");
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '강남점', '1'), (2, '부산점', '1')");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey) VALUES "
         "(70, '20', '필터류', '1', 1), (71, '20', '램프류', '1', 2)");
    Exec("INSERT INTO Good_Supply (SupplyID, SpStatus, SpCategory, SpNm, RegDt) VALUES "
         "(11, '1', 70, '에어필터', '2024-01-01 09:00:00'), (12, '0', 70, '구형필터', '2024-01-01 09:00:00'), "
         "(13, '1', 71, '램프', '2024-01-01 09:00:00')");
    Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (5, '필터상사')");
  }
  // Adds one movement with no unit price, registered at 09:00 on its own day. An omitted VAT,
  // branch or partner is stored as NULL, which the list shows as a head-office row when the branch
  // is the one left out.
  qint64 AddStock(const QString& inOut, const QString& day, int supply, const QVariant& cnt, const QVariant& amt,
                  const QString& vatType = "0", const QVariant& vat = QVariant(), const QVariant& agent = QVariant(),
                  const QVariant& partner = QVariant()) {
    Exec("INSERT INTO Good_Stock (InOut, StockDt, StockCd, S_CustCd, SUnit, SCnt, SAmt, VatType, SVat, AgentCd, RegDt) "
         "VALUES (?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?)",
         {inOut, day, supply, partner, cnt, amt, vatType, vat, agent, day + QStringLiteral(" 09:00:00")});
    // The highest key is the new row's as long as keys are handed out in rising order.
    return Scalar("SELECT MAX(SKey) FROM Good_Stock").toLongLong();
  }
  // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so it
  // is emitted by hand. A text that is not found fails the test and leaves this helper before the
  // index is touched.
  static void Choose(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  }
};
