/*
 * Keeps one in-memory copy of the settings, which the loaders fill from the tenant database and
 * the getters read without a query. GetSetupData copies the Setup row or applies fixed values,
 * then loads the user's rights and the fees, closes the connection and tells the listener.
 * GetSetupSMS is a separate load with its own connection, so the SMS values are current only after
 * it has run too. Several paths leave fields untouched, so a value from an earlier load can
 * outlive a later one. Blank handling sits in the getters, while the copy keeps texts as they were
 * read.
 */
#include "ModGetSetupData.h"

#include "SetupSecrets.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/UserAdminView.h"
#include "platform/forms/MsgBox.h"

#include <array>

namespace {

// Texts are held as read, surrounding blanks included, except the three secrets, which are held
// opened. The arrays have one element more than is used, so that an index equals the number in the
// column name: GoodEtc12 is GoodEtc[12].
struct SetupCache {
  QString CompanyNm;
  QString StpType0, StpType1, StpType2, StpType3, StpType7, StpType8, StpType9, StpType10;
  QString AutoOrderNo, OverRate, AmtUp, ProgramType, RentAmtType, RentAmt;
  qint16 OrderView = 0, TopBarcode = 0;
  QString CouponRental;
  std::array<QString, 13> GoodEtc;  // 1 to 12
  QString RFTP_HOST, RFTP_USER, RFTP_PASS, RFTP_PASSIVE;
  qint32 RFTP_PORT = 0;
  QString T_Domain, T_ID, T_PWD, T_KEY, T_man, T_Tel, T_Email;
  std::array<bool, 9> SMS_Auto{};  // 1 to 8
  QString SMS_Msg3, SMS_Msg4, SMS_Msg7, SMS_Msg8;
  // Slots 1 to 6 are filled by GetSetupEtcPay; slot 0 is never written and stays empty.
  std::array<QString, 7> EtcPayNm, EtcPayAmt;
};

// Built on the first call and alive until the program ends, so getters may run before any load;
// they then see empty texts, zeros and false.
SetupCache& Cache() {
  static SetupCache cache;
  return cache;
}

constexpr long kErrSubscript = 9;

// Blank: empty or nothing but blanks.
bool IsBlank(const QString& s) {
  // Only the plain space counts as blank, so a lone tab is text. An empty string skips the loop
  // and is blank.
  for (QChar c : s)
    if (c != u' ') return false;
  return true;
}

// The blank test decides only which text is returned; nothing is trimmed. " a " comes back with
// its blanks, while "   " gives the fallback.
QString OrDefault(const QString& held, const QString& fallback) { return IsBlank(held) ? fallback : held; }
QString AsHeld(const QString& held) { return IsBlank(held) ? QString() : held; }

// The pointer is tested first, because State() may only be asked of an existing connection.
bool TenantOpen() { return gAdoConn && gAdoConn->State() == adodb::adStateOpen; }

// Column by column, in the order of the cache: a read error stops the copy
// there and the fields after it keep their values.
void CopySetupRow(const adodb::Recordset& rs) {
  SetupCache& c = Cache();
  auto text = [&](const char* column) { return rs.Text(QString::fromLatin1(column)); };
  c.CompanyNm = text("CompanyNm");
  c.StpType0 = text("StpType0");
  c.StpType1 = text("StpType1");
  c.StpType2 = text("StpType2");
  c.StpType3 = text("StpType3");
  c.StpType7 = text("StpType7");
  c.StpType8 = text("StpType8");
  c.StpType9 = text("StpType9");
  c.StpType10 = text("StpType10");
  c.AutoOrderNo = text("AutoOrderNo");
  c.OverRate = text("OverRate");
  c.AmtUp = text("AmtUp");
  c.ProgramType = text("ProgramType");
  c.RentAmtType = text("RentAmtType");
  c.RentAmt = text("RentAmt");
  c.OrderView = qint16(rs.Int(QStringLiteral("OrderView")));
  c.TopBarcode = qint16(rs.Int(QStringLiteral("TopBarcode")));
  c.CouponRental = text("CouponRental");
  for (int i = 1; i <= 12; ++i) c.GoodEtc[size_t(i)] = rs.Text(QStringLiteral("GoodEtc%1").arg(i));
  c.RFTP_HOST = text("RFTP_HOST");
  c.RFTP_PORT = qint32(rs.Int(QStringLiteral("RFTP_PORT")));
  c.RFTP_USER = text("RFTP_USER");
  // Secrets are opened once per load, so a changed installation key takes effect only at the next
  // GetSetupData.
  c.RFTP_PASS = UnprotectSetupSecret(text("RFTP_PASS"));
  c.RFTP_PASSIVE = text("RFTP_PASSIVE");
  c.T_Domain = text("T_Domain");
  c.T_ID = text("T_ID");
  c.T_PWD = UnprotectSetupSecret(text("T_PWD"));
  c.T_KEY = UnprotectSetupSecret(text("T_KEY"));
  c.T_man = text("T_man");
  c.T_Tel = text("T_Tel");
  c.T_Email = text("T_Email");
}

// Without a row (or without an answer) the switches fall back to fixed values.
void ApplyFixedValues() {
  // Fields not named here, such as the company name, OverRate, RentAmt and the FTP and e-tax
  // values, keep what an earlier load gave them.
  SetupCache& c = Cache();
  const QString zero = QStringLiteral("0");
  for (QString* f : {&c.StpType0, &c.StpType1, &c.StpType2, &c.StpType3, &c.StpType7, &c.StpType8, &c.StpType9,
                     &c.StpType10})
    *f = zero;
  c.AutoOrderNo = QStringLiteral("1");
  c.AmtUp = QStringLiteral("1");
  c.ProgramType = zero;
  c.RentAmtType = zero;
  // 3, 4, 11 and 12 are left out and keep their held captions; these are the four whose getters
  // have a default text.
  for (int i : {1, 2, 5, 6, 7, 8, 9, 10}) c.GoodEtc[size_t(i)].clear();
  c.CouponRental = QStringLiteral("쿠폰");
  c.OrderView = 0;
  c.TopBarcode = 0;
}

// Must run before each use of a slot as an index, since operator[] of std::array checks nothing.
// The upper limit 6 belongs to the seven elements of EtcPayNm and EtcPayAmt and has to change with
// them.
void CheckSlot(qint16 slot) {
  if (slot < 0 || slot > 6) throw adodb::DbError(kErrSubscript, QStringLiteral("Subscript out of range"));
}

}  // namespace

namespace {
std::function<void()>& SetupReadListener() {
  static std::function<void()> listener;
  return listener;
}
}  // namespace

// There is one listener: a new one replaces the old, and an empty function switches the notice
// off.
void SetSetupReadListener(std::function<void()> listener) { SetupReadListener() = std::move(listener); }

// Works in two separately trapped steps, so that an error in the first cannot skip the second.
// `copied` carries the result across: it becomes true only as the last statement of the first
// step, and without it neither the fees are read nor the listener called.
void GetSetupData() {
  bool copied = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    bool haveRow = false;
    if (DBOpenRecordset(QStringLiteral("SELECT * FROM Setup")) && gAdoRs->RecordCount() > 0 && !gAdoRs->Eof())
      haveRow = true;
    if (haveRow) CopySetupRow(*gAdoRs);
    else ApplyFixedValues();
    copied = true;
  });
  // The rights of the user logging in are loaded whatever happened above, so
  // an earlier user's rights never stay in force.
  Trap([&] {
    // Reconnects only when the first step ended without an open connection.
    if (!TenantOpen()) DBOpenConnectionWithRetry();
    LoadUserRights();
    if (copied) GetSetupEtcPay();
  });
  DBCloseAll();
  // Runs after the connection is closed and outside Trap: the listener can use the getters, but
  // has no open connection to rely on, and an exception from it reaches the caller.
  if (copied && SetupReadListener()) SetupReadListener()();
}

// Slots follow the position of a row in PayType order, not the type itself: with types 3 and 5
// only, type 5 lands in slot 2. Slots beyond the last row keep their earlier contents.
void GetSetupEtcPay() {
  if (!DBOpenRecordset(QStringLiteral("SELECT PayTypeNm, PayAmt FROM BasicPayCode WHERE PayType IN (3, 4, 5, 6, 7, 8) "
                                      "ORDER BY PayType")))
    return;
  adodb::Recordset& rs = *gAdoRs;
  SetupCache& c = Cache();
  for (int k = 1; !rs.Eof(); ++k) {
    // A seventh row throws here, after the first six have been stored.
    CheckSlot(qint16(k));
    if (rs.IsNull(QStringLiteral("PayTypeNm"))) {
      // The number is the slot plus one, so slot 2 becomes "기타요금3". The amount is "0" whatever
      // PayAmt holds. An empty but non-NULL name takes the other branch.
      c.EtcPayNm[size_t(k)] = QStringLiteral("기타요금") + QString::number(k + 1);
      c.EtcPayAmt[size_t(k)] = QStringLiteral("0");
    } else {
      c.EtcPayNm[size_t(k)] = rs.Text(QStringLiteral("PayTypeNm"));
      c.EtcPayAmt[size_t(k)] = rs.Text(QStringLiteral("PayAmt"));
    }
    // Without this step the same row would fill every slot until CheckSlot throws at 7.
    rs.MoveNext();
  }
}

// Unlike GetSetupData, a missing row changes nothing here: switches and templates keep their last
// values.
void GetSetupSMS() {
  Trap([] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("SELECT SMS_Auto1, SMS_Auto2, SMS_Auto3, SMS_Auto4, SMS_Auto5, SMS_Auto6, "
                                       "SMS_Auto7, SMS_Auto8, SMS_Msg3, SMS_Msg4, SMS_Msg7, SMS_Msg8 FROM Setup")) &&
        gAdoRs->RecordCount() > 0 && !gAdoRs->Eof()) {
      const adodb::Recordset& rs = *gAdoRs;
      SetupCache& c = Cache();
      for (int i = 1; i <= 8; ++i)
        c.SMS_Auto[size_t(i)] = rs.Text(QStringLiteral("SMS_Auto%1").arg(i)) == QLatin1String("1");
      c.SMS_Msg3 = rs.Text(QStringLiteral("SMS_Msg3"));
      c.SMS_Msg4 = rs.Text(QStringLiteral("SMS_Msg4"));
      c.SMS_Msg7 = rs.Text(QStringLiteral("SMS_Msg7"));
      c.SMS_Msg8 = rs.Text(QStringLiteral("SMS_Msg8"));
    }
  });
  DBCloseAll();
}

QString GetCompanyNm() { return AsHeld(Cache().CompanyNm); }
QString GetStpType0() { return AsHeld(Cache().StpType0); }
QString GetStpType1() { return AsHeld(Cache().StpType1); }
QString GetStpType2() { return AsHeld(Cache().StpType2); }
QString GetStpType3() { return AsHeld(Cache().StpType3); }
QString GetStpType7() { return AsHeld(Cache().StpType7); }
QString GetStpType8() { return AsHeld(Cache().StpType8); }
QString GetStpType9() { return AsHeld(Cache().StpType9); }
QString GetStpType10() { return AsHeld(Cache().StpType10); }
QString GetAutoOrderNo() { return AsHeld(Cache().AutoOrderNo); }
QString GetOverRate() { return AsHeld(Cache().OverRate); }
QString GetAmtUp() { return AsHeld(Cache().AmtUp); }
QString GetRentAmtType() { return AsHeld(Cache().RentAmtType); }
qint16 GetOrderView() { return Cache().OrderView; }
qint16 GetTopBarcode() { return Cache().TopBarcode; }
QString GetRentAmtFlags() { return OrDefault(Cache().RentAmt, QStringLiteral("11111111111111111111")); }
QString GetProgramType() { return AsHeld(Cache().ProgramType); }
QString GetCouponRentalNm() { return OrDefault(Cache().CouponRental, QStringLiteral("쿠폰렌탈")); }

QString GetGoodEtc1() { return AsHeld(Cache().GoodEtc[1]); }
QString GetGoodEtc2() { return AsHeld(Cache().GoodEtc[2]); }
QString GetGoodEtc3() { return OrDefault(Cache().GoodEtc[3], QStringLiteral("보 증 인")); }
QString GetGoodEtc4() { return OrDefault(Cache().GoodEtc[4], QStringLiteral("전화번호(보)")); }
QString GetGoodEtc5() { return AsHeld(Cache().GoodEtc[5]); }
QString GetGoodEtc6() { return AsHeld(Cache().GoodEtc[6]); }
QString GetGoodEtc7() { return AsHeld(Cache().GoodEtc[7]); }
QString GetGoodEtc8() { return AsHeld(Cache().GoodEtc[8]); }
QString GetGoodEtc9() { return AsHeld(Cache().GoodEtc[9]); }
QString GetGoodEtc10() { return AsHeld(Cache().GoodEtc[10]); }
QString GetGoodEtc11() { return OrDefault(Cache().GoodEtc[11], QStringLiteral("주민번호")); }
QString GetGoodEtc12() { return OrDefault(Cache().GoodEtc[12], QStringLiteral("휴대번호(보)")); }

QString GetFtpHost() { return AsHeld(Cache().RFTP_HOST); }
// The port is held as a number, so this text is never blank and AsHeld is not needed.
QString GetFtpPort() { return QString::number(Cache().RFTP_PORT); }
QString GetFtpUser() { return AsHeld(Cache().RFTP_USER); }
QString GetFtpPass() { return AsHeld(Cache().RFTP_PASS); }
QString GetFtpPassive() { return AsHeld(Cache().RFTP_PASSIVE); }

QString GetETaxDomain() { return AsHeld(Cache().T_Domain); }
QString GetETaxId() { return AsHeld(Cache().T_ID); }
QString GetETaxKey() { return AsHeld(Cache().T_KEY); }
QString GetShopEmail() { return AsHeld(Cache().T_Email); }

// `path` must bring its own leading slash. All slashes at the end of the setting are cut first, so
// a base ending in "//" joined with "/reg/bill" still has a single slash between them.
QString GetETaxServicePage(const QString& path) {
  QString base = InstallSetting(QStringLiteral("ETaxServiceUrl")).trimmed();
  if (base.isEmpty()) base = QStringLiteral("https://www.hiworks.com");
  while (base.endsWith(u'/')) base.chop(1);
  return base + path;
}

bool GetSMSAuto1() { return Cache().SMS_Auto[1]; }
bool GetSMSAuto2() { return Cache().SMS_Auto[2]; }
bool GetSMSAuto3() { return Cache().SMS_Auto[3]; }
bool GetSMSAuto4() { return Cache().SMS_Auto[4]; }
bool GetSMSAuto5() { return Cache().SMS_Auto[5]; }
bool GetSMSAuto6() { return Cache().SMS_Auto[6]; }
bool GetSMSAuto7() { return Cache().SMS_Auto[7]; }
bool GetSMSAuto8() { return Cache().SMS_Auto[8]; }
QString GetSMSMsg3() { return AsHeld(Cache().SMS_Msg3); }
QString GetSMSMsg4() { return AsHeld(Cache().SMS_Msg4); }
QString GetSMSMsg7() { return AsHeld(Cache().SMS_Msg7); }
QString GetSMSMsg8() { return AsHeld(Cache().SMS_Msg8); }

// Returns the slot as held, without the blank handling of the other getters; slot 0 is accepted
// and gives an empty text.
QString GetEtcPayNm(qint16 slot) {
  CheckSlot(slot);
  return Cache().EtcPayNm[size_t(slot)];
}

QString GetEtcPayAmt(qint16 slot) {
  CheckSlot(slot);
  return Cache().EtcPayAmt[size_t(slot)];
}

// Tests the cached values, not the table, so a saved change counts only after the next
// GetSetupData. The order of the list decides which field is named when several are blank.
bool CheckETaxSetup() {
  const SetupCache& c = Cache();
  const struct {
    const QString* field;
    const char* sentence;
  } checks[] = {
      {&c.T_Domain, "가입하신 도메인정보가 프로그램에 반영 되지 않았습니다."},
      {&c.T_ID, "가입하신 아이디 정보가 프로그램에 반영 되지 않았습니다."},
      {&c.T_PWD, "가입하신 비밀번호 정보가 프로그램에 반영 되지 않았습니다."},
      {&c.T_KEY, "가입하신 연동키 정보가 프로그램에 반영 되지 않았습니다."},
      {&c.T_man, "가입하신 담당자 정보가 프로그램에 반영 되지 않았습니다."},
      {&c.T_Tel, "가입하신 담당자 전화번호가 프로그램에 반영 되지 않았습니다."},
      {&c.T_Email, "가입하신 담당자 이메일주소가 프로그램에 반영 되지 않았습니다."},
  };
  for (const auto& check : checks) {
    if (!IsBlank(*check.field)) continue;
    const QString crlf = QStringLiteral("\r\n");
    MsgBox(QStringLiteral("전자세금계산서 : 하이웍스빌(전자세금계산서)에 가입하지 않았거나 ") + crlf + crlf +
               QString::fromUtf8(check.sentence) + crlf + crlf +
               QStringLiteral("[환경설정]-[전자세금계산서]에 기재하여 주십시오.!"),
           vb::vbOKOnly + vb::vbCritical, kProgramTitle);
    return false;
  }
  return true;
}
