// Deleting the masters that other rows name (goods, staff, branches): for
// every table that refers to one, the delete is refused or retires the
// master, so that nothing is left naming a row that is gone; a master that
// nothing names is deleted.
#include "database/procedures/ProcedureTest.h"

#include <QStringList>

namespace {

// One referring row: the statements that write it, with every "?" bound to
// the master's key, and the words the refusal names it with.
struct ReferringRow {
  // Held as UTF-8 bytes, hence the fromUtf8 where the messages are built. The goods rows give the
  // bare name and their test adds " 1건"; the staff rows include the count, and the branch rows
  // also the particle after it, as in "상품 1개가".
  const char* what;
  QStringList sql;
};

class MasterDeleteTest : public ProcedureTest {
 protected:
  // Binds the same key to each mark of a statement. With key 101, "(RentKey, RSeq, GoodCd) VALUES
  // (?, 1, ?)" stores order 101 with a line for item 101, so a parent row and its line find each
  // other without a second key. A question mark inside a quoted text would be counted as well, so
  // the statements must not hold one.
  void Write(const ReferringRow& r, qint64 key) {
    for (const QString& sql : r.sql) {
      QVariantList args;
      for (qsizetype i = 0; i < sql.count(u'?'); ++i) args << key;
      Exec(sql, args);
    }
  }
  int Count(const QString& sql, qint64 key) { return Scalar(sql, {key}).toInt(); }
};

// Every table that names a goods item, the lines of settled and cancelled
// orders among them.
const ReferringRow kGoodsReferringRows[] = {
    {"대여내역", {"INSERT INTO RentOrder (RentKey, RStatus) VALUES (?, '3')",
                 "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, 1, ?)"}},
    {"대여내역", {"INSERT INTO RentOrder (RentKey, RStatus) VALUES (?, '4')",
                 "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, 1, ?)"}},
    {"대여주문", {"INSERT INTO RentOrder (RentKey, RStatus, RGoodCd) VALUES (?, '3', ?)"}},
    {"수리내역", {"INSERT INTO Good_AS (ASNo, RegDt, GoodCd) VALUES (CAST(? AS VARCHAR(20)), '2026-01-01', ?)"}},
    {"소모품 교환내역", {"INSERT INTO Good_Service (GoodCd, RpSDt) VALUES (?, '2026-01-01')"}},
    {"할부계약", {"INSERT INTO Good_HarMst (GoodCd) VALUES (?)"}},
    {"견적서", {"INSERT INTO QuotationSub (QuoCd, QuoSeq, GoodCd) VALUES (?, 1, ?)"}},
    {"판매", {"INSERT INTO Sale_Mst (SGoodCd) VALUES (?)"}},
    {"판매내역", {"INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd) VALUES (?, 1, ?)"}},
};

TEST_F(MasterDeleteTest, GoodsWithHistoryAreRefusedOneByOneAndRetiredInTheBatch) {
  // Keys go up through the loop and are not used twice, because the rows of earlier cases stay in
  // the tables. The first case takes 101 and 102, the next 103 and 104. The items deleted at the
  // end use 1 and 2, below this range.
  qint64 key = 100;
  for (const ReferringRow& r : kGoodsReferringRows) {
    SCOPED_TRACE(r.sql.join("; ").toStdString());
    // Two items with the same history: one for the single delete, which must refuse, and one for
    // the batch delete, which must retire. Sharing one item would let the first call affect what
    // the second finds.
    const qint64 one = ++key, batch = ++key;
    for (qint64 k : {one, batch}) {
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (?, 'A7 IV', '0')", {k});
      Write(r, k);
    }
    const auto [number, text] = Refusal("EXEC sD_GoodS ?", {one});
    EXPECT_EQ(number, adodb::kErrProcedure);
    // The count in the text is exactly 1, so it also shows that rows left by earlier cases, which
    // name other keys, are not counted in.
    EXPECT_EQ(text, QString("상품삭제 : 해당 상품은 %1 1건에 기록되어 있습니다. 삭제 하실수 없습니다. "
                            "비사용시 상품상태를 '제외'로 수정하시길 바랍니다.")
                        .arg(QString::fromUtf8(r.what)));
    // A refusal must leave the status alone; only the batch delete changes it.
    EXPECT_EQ(Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = ?", {one}).toString(), "0");

    const auto result = gAdoConn->Query("EXEC sD_BatchGoodS ?, ?", {batch, QVariant()});
    // The batch delete answers with what it did: "4" when the item was retired, the same value it
    // stores in GoodStatus, and "1" further down when the row was removed.
    EXPECT_EQ(result.rows.value(0).value(0).toString(), "4");
    EXPECT_EQ(Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = ?", {batch}).toString(), "4");
  }
  // Nothing names these two: both deletes remove them.
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, 'A'), (2, 'B')");
  // A number of 0 from Refusal means the procedure ran without refusing.
  EXPECT_EQ(Refusal("EXEC sD_GoodS ?", {1}).first, 0);
  EXPECT_EQ(gAdoConn->Query("EXEC sD_BatchGoodS ?, ?", {2, 7}).rows.value(0).value(0).toString(), "1");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd IN (1, 2)").toInt(), 0);
}

TEST_F(MasterDeleteTest, StaffThatRecordsNameAreRefusedWithTheCounts) {
  // Column by column for the orders, whose six staff columns each name one.
  const ReferringRow rows[] = {
      {"대여주문 1건", {"INSERT INTO RentOrder (AdminCd) VALUES (?)"}},
      {"대여주문 1건", {"INSERT INTO RentOrder (InAdminCd) VALUES (?)"}},
      {"대여주문 1건", {"INSERT INTO RentOrder (OutAdminCd) VALUES (?)"}},
      {"대여주문 1건", {"INSERT INTO RentOrder (CancelAdminCd) VALUES (?)"}},
      {"대여주문 1건", {"INSERT INTO RentOrder (UpdateAdminCd) VALUES (?)"}},
      {"대여주문 1건", {"INSERT INTO RentOrder (RefuseAdminCd) VALUES (?)"}},
      {"대여내역 1건", {"INSERT INTO RentOrderSub (RentKey, RSeq, AdminCd) VALUES (?, 1, ?)"}},
      {"입금 1건", {"INSERT INTO OrderPayment (UpdateAdminCd) VALUES (?)"}},
      {"입출금 1건", {"INSERT INTO CashPayment (AdminCd) VALUES (?)"}},
      {"상품 1개", {"INSERT INTO Good_Sub (GoodAdminCd) VALUES (?)"}},
      {"상품 1개", {"INSERT INTO Good_Sub (AdminCd) VALUES (?)"}},
      {"고객 1명", {"INSERT INTO Customer (CustNm, AdminCd) VALUES ('김민수', ?)"}},
      {"상담 1건", {"INSERT INTO Counsel (CounAdminCd) VALUES (?)"}},
      {"세금계산서 1건", {"INSERT INTO TaxMst (TMakeType, IndexNo, AdminCd) VALUES ('0', '1', ?)"}},
      {"세금계산서 품목 1건", {"INSERT INTO TaxSub (TaxCd, TaxSortIndex, AdminCd) VALUES (?, 1, ?)"}},
      {"거래명세서 1건", {"INSERT INTO EstimateMst (AdminCd) VALUES (?)"}},
      {"견적서 1건", {"INSERT INTO QuotationMst (QCustNm, AdminCd) VALUES ('김민수', ?)"}},
      {"거래처 1곳", {"INSERT INTO Company (CorpNm, AdminCd) VALUES ('대한상사', ?)"}},
      {"거래내역 1건", {"INSERT INTO CompanyTrade (CorpCd, AdminCd) VALUES (1, ?)"}},
      {"상품판매 1건", {"INSERT INTO Sale_Mst (AdminCd) VALUES (?)"}},
      {"수리 1건", {"INSERT INTO Good_AS (ASNo, RegDt, AdminCd) VALUES (CAST(? AS VARCHAR(20)), '2026-01-01', ?)"}},
      {"소모품 교환 1건", {"INSERT INTO Good_Service (GoodCd, RpSDt, AdminCd) VALUES (1, '2026-01-01', ?)"}},
      {"소모품 1개", {"INSERT INTO Good_Supply (SpNm, AdminCd) VALUES ('필터', ?)"}},
      {"소모품 입출고 1건", {"INSERT INTO Good_Stock (InOut, AdminCd) VALUES ('0', ?)"}},
      {"할부계약 1건", {"INSERT INTO Good_HarMst (AdminCd) VALUES (?)"}},
      {"할부납입 1건", {"INSERT INTO Good_HarSub (HarMstCd, AdminCd) VALUES (1, ?)"}},
      {"차량이동 1건", {"INSERT INTO CarRepair4 (MoveDt, AdminCd) VALUES ('2026-01-01', ?)"}},
      {"공지사항 1건", {"INSERT INTO Board_Notice (G_Id, Subject, RegDt, AdminCd) VALUES (?, '공지', '2026-01-01', ?)"}},
      {"게시글 1건",
       {"INSERT INTO Board_Board1 (G_Key, G_Id, Subject, RegDt, AdminCd) VALUES (?, 1, '글', '2026-01-01', ?)"}},
      {"고객등급 요금 1건", {"INSERT INTO RentCharge_CustLevel (CustLevel, AdminCd) VALUES (1, ?)"}},
      {"할인 요금 1건",
       {"INSERT INTO RentCharge_Discount (DisSDt, DisEDt, AdminCd) VALUES ('2026-01-01', '2026-01-31', ?)"}},
      {"일정 1건", {"INSERT INTO DaysMonth (MonthDt, AdminCd) VALUES ('2026-01-01', ?)"}},
      {"접속기록 1건", {"INSERT INTO LoginHistory (LType, AdminCd) VALUES ('IN', ?)"}},
  };
  // One new staff member per case, from 101 up. Each refusal must name a single count, and a
  // reused key would gather the rows of earlier cases into the same message.
  qint64 key = 100;
  for (const ReferringRow& r : rows) {
    SCOPED_TRACE(r.sql.join("; ").toStdString());
    ++key;
    // The login is built from the key, "kim101" for 101, so that the staff members stored by the
    // loop do not share one.
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (?, '김직원', ?)", {key, QString("kim%1").arg(key)});
    // A rights row names the staff member too but belongs to them: it must not appear in the
    // refusal, and it must go when the delete succeeds.
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd) VALUES (?, 'G0001')", {key});
    Write(r, key);
    const auto [number, text] = Refusal("EXEC sD_Admin ?", {key});
    EXPECT_EQ(number, adodb::kErrProcedure);
    // The whole text is compared, so a table counted by mistake fails the case just as a missing
    // one does.
    EXPECT_EQ(text, QString("직원 삭제 : 해당 직원이 %1에 기록되어 있습니다. 삭제 하실수 없습니다. "
                            "퇴사한 직원은 '퇴사'로 수정하시길 바랍니다.")
                        .arg(QString::fromUtf8(r.what)));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Admin WHERE AdminCd = ?", key), 1);
    // Guards against a delete that removes the rights first and refuses afterwards, which would
    // leave a staff member without them.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AdminView WHERE AdminCd = ?", key), 1);
  }
  // Nothing names this one: it goes, with its rights rows.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (1, '이사원', 'lee')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd) VALUES (1, 'G0001')");
  EXPECT_EQ(Refusal("EXEC sD_Admin ?", {1}).first, 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Admin WHERE AdminCd = ?", 1), 0);
  // Rights left behind would pass to whoever was later stored under the same key.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AdminView WHERE AdminCd = ?", 1), 0);
}

TEST_F(MasterDeleteTest, BranchesThatRecordsNameAreRefusedWithTheCounts) {
  // The other end of the one-way charges below, which name two branches each. With branch 1 fixed
  // at one end, the case tests the start column and the end column separately.
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '본점')");
  // Orders are counted in two groups by RStatus: the '1' case reads as running, the '3' and '4'
  // cases as finished or cancelled. These three cases also use a different branch column each, so
  // a column dropped from the check shows up as a delete that is not refused.
  const ReferringRow rows[] = {
      {"직원 1명이", {"INSERT INTO Admin (AdminNm, AgentCd) VALUES ('김직원', ?)"}},
      {"상품 1개가", {"INSERT INTO Good_Sub (GoodAgentCd) VALUES (?)"}},
      {"승인할 예약 상품 1건이", {"INSERT INTO RentOrderSub (RentKey, RSeq, ApproveAgentCd) VALUES (1, 1, ?)"}},
      {"고객 1명이", {"INSERT INTO Customer (CustNm, AgentCd) VALUES ('김민수', ?)"}},
      {"진행중인 주문 1건이", {"INSERT INTO RentOrder (RStatus, InAgentCd) VALUES ('1', ?)"}},
      {"완료 또는 취소된 주문 1건이", {"INSERT INTO RentOrder (RStatus, RAgentCd) VALUES ('3', ?)"}},
      {"완료 또는 취소된 주문 1건이", {"INSERT INTO RentOrder (RStatus, OutAgentCd) VALUES ('4', ?)"}},
      {"입출금 1건이", {"INSERT INTO CashPayment (AgentCd) VALUES (?)"}},
      {"세금계산서 1건이", {"INSERT INTO TaxMst (TMakeType, IndexNo, AgentCd) VALUES ('0', '1', ?)"}},
      {"거래명세서 1건이", {"INSERT INTO EstimateMst (AgentCd) VALUES (?)"}},
      {"견적서 1건이", {"INSERT INTO QuotationMst (QCustNm, AgentCd) VALUES ('김민수', ?)"}},
      {"상담 1건이", {"INSERT INTO Counsel (AgentCd) VALUES (?)"}},
      {"수리 1건이", {"INSERT INTO Good_AS (ASNo, RegDt, S_AgentCd) VALUES (CAST(? AS VARCHAR(20)), '2026-01-01', ?)"}},
      {"수리 1건이", {"INSERT INTO Good_AS (ASNo, RegDt, E_AgentCd) VALUES (CAST(? AS VARCHAR(20)), '2026-01-01', ?)"}},
      {"편도요금 1건이", {"INSERT INTO RentCharge_Oneway (SAgentCd, EAgentCd) VALUES (?, 1)"}},
      {"편도요금 1건이", {"INSERT INTO RentCharge_Oneway (SAgentCd, EAgentCd) VALUES (1, ?)"}},
      {"공지사항 1건이", {"INSERT INTO Board_Notice (G_Id, Subject, RegDt, AgentCd) VALUES (?, '공지', '2026-01-01', ?)"}},
      {"게시글 1건이",
       {"INSERT INTO Board_Board1 (G_Key, G_Id, Subject, RegDt, AgentCd) VALUES (?, 1, '글', '2026-01-01', ?)"}},
      {"거래처 1곳이", {"INSERT INTO Company (CorpNm, AgentCd) VALUES ('대한상사', ?)"}},
      {"거래내역 1건이", {"INSERT INTO CompanyTrade (CorpCd, AgentCd) VALUES (1, ?)"}},
      {"상품판매 1건이", {"INSERT INTO Sale_Mst (AgentCd) VALUES (?)"}},
      {"소모품 1개가", {"INSERT INTO Good_Supply (SpNm, AgentCd) VALUES ('필터', ?)"}},
      {"소모품 입출고 1건이", {"INSERT INTO Good_Stock (InOut, AgentCd) VALUES ('0', ?)"}},
      {"할부계약 1건이", {"INSERT INTO Good_HarMst (AgentCd) VALUES (?)"}},
      {"차량 1대가", {"INSERT INTO Car (AgentCd) VALUES (?)"}},
      {"차량이동 1건이", {"INSERT INTO CarRepair4 (MoveDt, AgentCd) VALUES ('2026-01-01', ?)"}},
  };
  // Counts up as in the staff test, so that each branch is named by the rows of its own case
  // alone. It stays clear of branches 1, 2 and 3, which are stored outside the loop.
  qint64 key = 100;
  for (const ReferringRow& r : rows) {
    SCOPED_TRACE(r.sql.join("; ").toStdString());
    ++key;
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (?, '부산지점')", {key});
    Write(r, key);
    const auto [number, text] = Refusal("EXEC sD_Agent ?", {key});
    EXPECT_EQ(number, adodb::kErrProcedure);
    // The label brings its own particle, 이 or 가, because it depends on the counter before it:
    // "1명이" but "1대가".
    EXPECT_EQ(text, QString("영업소 삭제 : 해당 영업소에 %1 등록되어 있습니다. 삭제 하실수 없습니다. "
                            "비사용시 '영업중단'으로 수정하시길 바랍니다.")
                        .arg(QString::fromUtf8(r.what)));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Agent WHERE AgentCd = ?", key), 1);
  }
  // Several at once are each counted.
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (2, '대구지점')");
  // Two rows in one statement, to tell a real count from a mere yes or no: the message must say
  // "상품 2개".
  Exec("INSERT INTO Good_Sub (GoodAgentCd) VALUES (2), (2)");
  Exec("INSERT INTO Car (AgentCd) VALUES (2)");
  // Counts are joined by commas and only the last carries the particle: "상품 2개" stands bare and
  // "차량 1대가" closes the list.
  EXPECT_EQ(Refusal("EXEC sD_Agent ?", {2}).second,
            "영업소 삭제 : 해당 영업소에 상품 2개, 차량 1대가 등록되어 있습니다. 삭제 하실수 없습니다. "
            "비사용시 '영업중단'으로 수정하시길 바랍니다.");
  // Nothing names this one.
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '광주지점')");
  // Branch 3 appears in none of the rows above, so the delete must run through and remove it.
  EXPECT_EQ(Refusal("EXEC sD_Agent ?", {3}).first, 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Agent WHERE AgentCd = ?", 3), 0);
}

}  // namespace
