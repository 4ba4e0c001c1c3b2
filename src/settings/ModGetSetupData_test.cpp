/*
 * Tests the settings cache against a database, writing rows, running the loaders and comparing
 * what the getters return. The cache lives as long as the process and is not cleared between
 * tests, so a test sets or loads what it relies on. Several tests load twice on purpose, to show
 * which values a second load replaces and which it keeps. Reported errors are checked through the
 * messages that the base fixture collects.
 */
#include "ModGetSetupData.h"
#include "SetupSecrets.h"

#include "core/InstallSettings.h"
#include "core/UserAdminView.h"
#include "platform/db/DbError.h"
#include "tests/support/MarrowbyTest.h"

namespace {

// Starts each test without a Setup row, so that the row a test inserts is the only one the loaders
// can find.
class SetupCacheTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    Exec("DELETE FROM Setup");
  }

  // `columns` must name as many columns as `values` has entries, in the same order. SetupNo is
  // fixed at 1, so three values give "VALUES (1, ?, ?, ?)"; a second row is not meant to be added
  // this way.
  void InsertSetup(const QString& columns, const QVariantList& values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << "?";
    Exec("INSERT INTO Setup (SetupNo, " + columns + ") VALUES (1, " + marks.join(", ") + ")", values);
  }

  // Both loaders are needed, because GetSetupData does not read the SMS columns.
  void Load() {
    GetSetupData();
    GetSetupSMS();
  }
};

// A typed but null value, bound as SQL NULL; an empty string would be a different case for the
// IsNull test in the loader.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

}  // namespace

// The first load puts recognisable values into the cache; the second finds no row, so whatever
// differs afterwards was set by ApplyFixedValues.
TEST_F(SetupCacheTest, EmptyTableGivesTheFixedValuesAndKeepsTheOthers) {
  InsertSetup("CompanyNm, StpType0, AutoOrderNo, AmtUp, CouponRental, RentAmt, GoodEtc1, GoodEtc3, OrderView",
              {"노르보렌탈", "2", "0", "3", "쿠폰대여", "10000000000000000000", "색상", "보증인", 1});
  Load();
  EXPECT_EQ(GetStpType0(), "2");
  EXPECT_EQ(GetGoodEtc1(), "색상");

  Exec("DELETE FROM Setup");
  Load();
  EXPECT_EQ(GetStpType0(), "0");
  EXPECT_EQ(GetStpType3(), "0");
  EXPECT_EQ(GetAutoOrderNo(), "1");
  EXPECT_EQ(GetAmtUp(), "1");
  EXPECT_EQ(GetProgramType(), "0");
  EXPECT_EQ(GetRentAmtType(), "0");
  EXPECT_EQ(GetCouponRentalNm(), "쿠폰");  // the fixed value, not the blank fallback
  EXPECT_EQ(GetGoodEtc1(), "");
  EXPECT_EQ(GetOrderView(), 0);
  // Not reset: the company, the rate flags and the guarantor caption.
  EXPECT_EQ(GetCompanyNm(), "노르보렌탈");
  EXPECT_EQ(GetRentAmtFlags(), "10000000000000000000");
  EXPECT_EQ(GetGoodEtc3(), "보증인");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SetupCacheTest, GettersReturnTheHeldTextOrTheirFallback) {
  // Mixes the kinds of empty input: blanks only, an empty string and NULL. All must end in the
  // same fallback, while a text with blanks around it must come back unchanged.
  InsertSetup("CompanyNm, StpType0, GoodEtc3, GoodEtc4, GoodEtc11, GoodEtc12, GoodEtc5, CouponRental, RentAmt, "
              "RFTP_PORT, OrderView, TopBarcode, RentAmtType",
              {" 노르보 ", "   ", " 보증 ", "  ", " ", "", "  ", "   ", kNull, kNull, kNull, "1", kNull});
  Load();
  EXPECT_EQ(GetCompanyNm(), " 노르보 ");  // blanks kept
  EXPECT_EQ(GetStpType0(), "");          // only blanks: empty
  EXPECT_EQ(GetGoodEtc3(), " 보증 ");
  EXPECT_EQ(GetGoodEtc4(), "전화번호(보)");
  EXPECT_EQ(GetGoodEtc11(), "주민번호");
  EXPECT_EQ(GetGoodEtc12(), "휴대번호(보)");
  EXPECT_EQ(GetGoodEtc5(), "");
  EXPECT_EQ(GetCouponRentalNm(), "쿠폰렌탈");
  EXPECT_EQ(GetRentAmtFlags(), "11111111111111111111");
  EXPECT_EQ(GetFtpPort(), "0");
  EXPECT_EQ(GetOrderView(), 0);
  EXPECT_EQ(GetTopBarcode(), 1);
  EXPECT_EQ(GetRentAmtType(), "");

  // The same row now gets real values, and GoodEtc3 goes from a text to blanks, so its default
  // caption must replace the text held before.
  Exec("UPDATE Setup SET RFTP_PORT = '21', RentAmt = '11110000000000000000', OrderView = 2, GoodEtc3 = '   '");
  Load();
  EXPECT_EQ(GetFtpPort(), "21");
  EXPECT_EQ(GetRentAmtFlags(), "11110000000000000000");
  EXPECT_EQ(GetOrderView(), 2);
  EXPECT_EQ(GetGoodEtc3(), "보 증 인");
}

TEST_F(SetupCacheTest, CredentialsAreReadInClearWhetherSealedOrNot) {
  const QString sealed = ProtectSetupSecret("ftp-secret");
  EXPECT_TRUE(IsProtectedSetupSecret(sealed));
  EXPECT_FALSE(sealed.contains("ftp-secret"));
  InsertSetup("RFTP_PASS, T_PWD, T_KEY", {sealed, "old-plain", ProtectSetupSecret("link-key")});
  Load();
  EXPECT_EQ(GetFtpPass(), "ftp-secret");
  EXPECT_EQ(GetETaxKey(), "link-key");

  // Another installation's key opens nothing.
  SetInstallSetting("SetupSecretKey", QByteArray(32, 'k').toBase64());
  // The secrets are opened during the load, so without this second load the getter would still
  // return the password cached under the former key.
  Load();
  EXPECT_EQ(GetFtpPass(), "");
  EXPECT_EQ(ProtectSetupSecret(""), "");
}

// Only the exact text "1" switches on; "2", "Y" and NULL each stand for a value that must not.
TEST_F(SetupCacheTest, SmsSwitchesAreOnlyForOne) {
  InsertSetup("SMS_Auto1, SMS_Auto2, SMS_Auto3, SMS_Auto4, SMS_Msg3, SMS_Msg8",
              {"1", "2", "Y", kNull, "[받는사람]님 예약", kNull});
  Load();
  EXPECT_TRUE(GetSMSAuto1());
  EXPECT_FALSE(GetSMSAuto2());
  EXPECT_FALSE(GetSMSAuto3());
  EXPECT_FALSE(GetSMSAuto4());
  EXPECT_EQ(GetSMSMsg3(), "[받는사람]님 예약");
  EXPECT_EQ(GetSMSMsg8(), "");

  // Without a row the switches keep what the last load gave.
  Exec("DELETE FROM Setup");
  // Called alone, since only the SMS loader is under test here; it finds no row and must leave the
  // cache as it is.
  GetSetupSMS();
  EXPECT_TRUE(GetSMSAuto1());
}

TEST_F(SetupCacheTest, OtherFeesFillSlotsInFeeTypeOrder) {
  Exec("UPDATE BasicPayCode SET PayTypeNm = '수리비', PayAmt = 15000 WHERE PayType = 3");
  // The amount 700 must not show up: a NULL name makes the loader store "0" along with the made-up
  // name.
  Exec("UPDATE BasicPayCode SET PayTypeNm = NULL, PayAmt = 700 WHERE PayType = 4");
  // The opposite case: an empty name is not NULL, so name and amount are copied as they are, and
  // the NULL amount reads as an empty text.
  Exec("UPDATE BasicPayCode SET PayTypeNm = '', PayAmt = NULL WHERE PayType = 5");
  Exec("UPDATE BasicPayCode SET PayTypeNm = '배송비', PayAmt = 3000 WHERE PayType = 8");
  Load();
  EXPECT_EQ(GetEtcPayNm(0), "");
  EXPECT_EQ(GetEtcPayNm(1), "수리비");
  EXPECT_EQ(GetEtcPayAmt(1), "15000");
  EXPECT_EQ(GetEtcPayNm(2), "기타요금3");
  EXPECT_EQ(GetEtcPayAmt(2), "0");
  EXPECT_EQ(GetEtcPayNm(3), "");
  EXPECT_EQ(GetEtcPayAmt(3), "");
  EXPECT_EQ(GetEtcPayNm(6), "배송비");
  // 7 and -1 are the nearest values outside the accepted range on either side.
  EXPECT_THROW(GetEtcPayNm(7), adodb::DbError);
  EXPECT_THROW(GetEtcPayAmt(-1), adodb::DbError);

  // With fee types 3 and 5 only, slots 3 to 6 keep what they held.
  Exec("DELETE FROM BasicPayCode WHERE PayType IN (4, 6, 7, 8)");
  Exec("UPDATE BasicPayCode SET PayTypeNm = '소모품비' WHERE PayType = 5");
  Load();
  EXPECT_EQ(GetEtcPayNm(1), "수리비");
  // Type 5 filled slot 3 before and moves up to slot 2, because type 4 is gone and slots count
  // rows.
  EXPECT_EQ(GetEtcPayNm(2), "소모품비");
  EXPECT_EQ(GetEtcPayNm(6), "배송비");
}

TEST_F(SetupCacheTest, ETaxCheckNamesTheFirstMissingField) {
  // T_Domain and T_PWD are both unusable, yet a single message is expected, naming the domain,
  // which is checked first.
  InsertSetup("T_Domain, T_ID, T_PWD, T_KEY, T_man, T_Tel, T_Email",
              {"  ", "rental", kNull, "key", "홍길동", "02-123-4567", "tax@example.com"});
  Load();
  EXPECT_FALSE(CheckETaxSetup());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, kProgramTitle);
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(LastMessage().text,
            "전자세금계산서 : 하이웍스빌(전자세금계산서)에 가입하지 않았거나 \r\n\r\n"
            "가입하신 도메인정보가 프로그램에 반영 되지 않았습니다.\r\n\r\n"
            "[환경설정]-[전자세금계산서]에 기재하여 주십시오.!");

  // Fills both gaps; the password is stored sealed, so the check passes only if the load opens it
  // to a text that is not blank.
  Exec("UPDATE Setup SET T_Domain = 'rental.example', T_PWD = ?", {ProtectSetupSecret("pw")});
  Load();
  ClearMessages();
  EXPECT_TRUE(CheckETaxSetup());
  EXPECT_TRUE(Messages().isEmpty());
}

// User 7 has a rights row for module A0000 and user 8 has none, so a right still granted after the
// second login could only be a leftover of user 7.
TEST_F(SetupCacheTest, RightsFollowTheUserWhateverTheSettingsRead) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김', 'kim', '1', '0'), "
       "(8, '이', 'lee', '1', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint, "
       "IsEtcService) VALUES (7, 'A0000', '1', '1', '1', '1', '1', '1', '1')");
  InsertSetup("CompanyNm, T_Email", {"노르보", "a@example.com"});
  LoginAs(7, "1");
  Load();
  EXPECT_TRUE(CheckRightRead("A0000"));

  // A Setup row that cannot be read to its end: the next user still gets his own rights.
  Exec("ALTER TABLE Setup DROP COLUMN T_Email");
  // Serves as a marker: the new name would appear in slot 1 if the fees were read despite the
  // failed copy.
  Exec("UPDATE BasicPayCode SET PayTypeNm = '교체비' WHERE PayType = 3");
  LoginAs(8, "1");
  GetSetupData();
  EXPECT_FALSE(Messages().isEmpty());  // the read error was reported
  ClearMessages();
  EXPECT_FALSE(CheckRightRead("A0000"));
  EXPECT_TRUE(Messages().isEmpty());    // no row for the module: refused silently
  EXPECT_NE(GetEtcPayNm(1), "교체비");  // the other fees are not read by that call
  // The company name is copied before T_Email, the last column, so the read error does not take it
  // away.
  EXPECT_EQ(GetCompanyNm(), "노르보");
}
