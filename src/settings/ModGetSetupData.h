// The settings cache: the licensee's Setup row and the six other fees, copied
// into memory after each login (and after each save of the settings dialog)
// and read by every screen through the getters below. Getters never reach the
// database.
#pragma once
#include <functional>
#include <QString>

// --- loaders ------------------------------------------------------------------

// Setup row, then the logged-in user's rights and the other fees. Opens and
// closes the tenant connection itself; errors go to DBErrorMessage.
void GetSetupData();
// Called after each reading of the settings by GetSetupData (a login, a save
// of the settings window): what shows a setting outside the windows that read
// it (the main window's 상호명) follows it.
void SetSetupReadListener(std::function<void()> listener);
// The automatic-SMS switches and templates of the Setup row.
void GetSetupSMS();
// The other fees (BasicPayCode types 3 to 8) on the connection GetSetupData opened.
void GetSetupEtcPay();

// --- getters --------------------------------------------------------------------

QString GetCompanyNm();
QString GetStpType0();  // start screen: "0" main screen ... "4" work schedule
QString GetStpType1();
QString GetStpType2();
QString GetStpType3();
QString GetStpType7();
QString GetStpType8();
QString GetStpType9();
QString GetStpType10();
QString GetAutoOrderNo();
QString GetOverRate();
QString GetAmtUp();
QString GetRentAmtType();
qint16 GetOrderView();
qint16 GetTopBarcode();
QString GetRentAmtFlags();   // twenty "1" when blank
QString GetProgramType();
QString GetCouponRentalNm(); // "쿠폰렌탈" when blank

// Captions of the renameable fields; 3, 4, 11 and 12 have a default text.
QString GetGoodEtc1();
QString GetGoodEtc2();
QString GetGoodEtc3();   // "보 증 인"
QString GetGoodEtc4();   // "전화번호(보)"
QString GetGoodEtc5();
QString GetGoodEtc6();
QString GetGoodEtc7();
QString GetGoodEtc8();
QString GetGoodEtc9();
QString GetGoodEtc10();
QString GetGoodEtc11();  // "주민번호"
QString GetGoodEtc12();  // "휴대번호(보)"

QString GetFtpHost();
QString GetFtpPort();    // decimal digits, "0" when not set
QString GetFtpUser();
QString GetFtpPass();    // in clear; never show or log it
QString GetFtpPassive();

QString GetETaxDomain();
QString GetETaxId();
QString GetETaxKey();    // in clear; never show or log it
QString GetShopEmail();  // the shop's own e-mail address (the e-tax contact's)
// A page of the e-tax service's web host ("/reg/bill"): the installation
// setting ETaxServiceUrl, the service's own host when it is empty.
QString GetETaxServicePage(const QString& path);

bool GetSMSAuto1();
bool GetSMSAuto2();
bool GetSMSAuto3();
bool GetSMSAuto4();
bool GetSMSAuto5();
bool GetSMSAuto6();
bool GetSMSAuto7();
bool GetSMSAuto8();
QString GetSMSMsg3();
QString GetSMSMsg4();
QString GetSMSMsg7();
QString GetSMSMsg8();

// Other fees by slot 1 to 6 (slot 0 stays empty). A slot outside 0 to 6
// throws the subscript error (9).
QString GetEtcPayNm(qint16 slot);
QString GetEtcPayAmt(qint16 slot);

// True when the seven e-tax fields are filled; otherwise names the first
// missing one in a message and returns false.
bool CheckETaxSetup();
