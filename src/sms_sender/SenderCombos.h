// Combo fillers and the phone box of the sender's windows.
#pragma once
#include <QDateTime>
#include <QString>

class QComboBox;
class QLineEdit;

// A reservation is proposed this far ahead, for both senders.
inline constexpr int kSmsReserveLeadMinutes = 10;

// The address-book groups by name, the group `groupCd` first when it is
// there, then "기타" (the members without a group, item data 0); the first
// item selected. The caller has the tenant database open. A failed read is
// reported and leaves the combo empty.
void SetComboSMSGroup(QComboBox* combo, const QString& groupCd);
// The template categories by key, the category `tempLCd` first when it is
// there; the first selected. Item data is TempLCd.
void SetComboSMSTempL(QComboBox* combo, const QString& tempLCd);
// Fills "00시".."23시" and "00분".."55분" anew (index = hour, minute / 5) and
// selects the first five-minute step at least kSmsReserveLeadMinutes after
// one reading of the clock, which it returns with its date (the next day
// near midnight).
QDateTime SetComboTime(QComboBox* hourCombo, QComboBox* minuteCombo);
// The years 2010 to the current year + 1 as "YYYY년", the current year selected.
void FillYearCombo(QComboBox* combo);

// The sender's phone boxes: digits and "-" only, hyphenated as they are
// typed (MaskPhoneNoSMS) within `maxBytes` bytes.
void InstallSmsPhoneBox(QLineEdit* box, int maxBytes);
// Hyphens by digit count; unlike the main client's boxes an 11-digit number
// beginning "0505" is grouped as any other 11-digit number.
void MaskPhoneNoSMS(QLineEdit* box);
// The text MaskPhoneNoSMS leaves for `typed`.
QString SmsPhoneMasked(const QString& typed);
