/*
 * Fills the sender's combos from the tenant database and the clock, and sets up its phone boxes.
 * Each filler blocks the combo's signals while it clears, refills and selects, so connected
 * handlers neither see a half-filled list nor hear of the first selection: a caller that depends
 * on it has to read it itself. The two database combos share one routine that takes key and name
 * from the first two columns of a query.
 */
#include "sms_sender/SenderCombos.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/clock/AppClock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Rows of (key, name): the one whose key is `first` goes to the top.
void FillKeyedCombo(QComboBox* combo, const QString& sql, const QString& first, bool withOthers) {
  const QSignalBlocker quiet(combo);
  combo->clear();
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, sql)) return;
  const QString wanted = first.trimmed();
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString key = rs.Text(0).trimmed();
    const QString name = rs.Text(1);
    if (!wanted.isEmpty() && key == wanted) combo->insertItem(0, name, key.toInt());
    else combo->addItem(name, key.toInt());
  }
  if (withOthers) combo->addItem(QStringLiteral("기타"), 0);
  // Needed after a match too: an item inserted at 0 of a filled combo pushes the current selection
  // down to index 1, so the asked row would be on top but not selected.
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

}  // namespace

void SetComboSMSGroup(QComboBox* combo, const QString& groupCd) {
  FillKeyedCombo(combo, QStringLiteral("SELECT GroupCd, GroupNm FROM SMSGroupMst ORDER BY GroupNm, GroupCd"), groupCd,
                 true);
}

void SetComboSMSTempL(QComboBox* combo, const QString& tempLCd) {
  const BusyGuard busy;
  FillKeyedCombo(combo, QStringLiteral("SELECT TempLCd, TempLNm FROM SMSTempLMst ORDER BY TempLCd"), tempLCd, false);
}

QDateTime SetComboTime(QComboBox* hourCombo, QComboBox* minuteCombo) {
  const QSignalBlocker quietHour(hourCombo);
  const QSignalBlocker quietMinute(minuteCombo);
  hourCombo->clear();
  minuteCombo->clear();
  for (int h = 0; h < 24; ++h) hourCombo->addItem(QStringLiteral("%1시").arg(h, 2, 10, QLatin1Char('0')));
  for (int m = 0; m < 60; m += 5) minuteCombo->addItem(QStringLiteral("%1분").arg(m, 2, 10, QLatin1Char('0')));
  // One reading of the clock, rounded up to the next five-minute step.
  const QDateTime earliest = appclock::Now().addSecs(kSmsReserveLeadMinutes * 60);
  const QTime t = earliest.time();
  const int past = (t.minute() % 5) * 60 + t.second();
  QDateTime at(earliest.date(), QTime(t.hour(), t.minute()));
  // At 14:50:01 the lead gives 15:00:01, so past is 1 and 15:00 moves on to 15:05; at 14:50:00.000
  // nothing is past and 15:00 stays. Adding to a full date and time carries 23:58 over to 00:10 of
  // the next day.
  if (past > 0 || t.msec() > 0) at = at.addSecs(5 * 60 - (t.minute() % 5) * 60);
  hourCombo->setCurrentIndex(at.time().hour());
  minuteCombo->setCurrentIndex(at.time().minute() / 5);
  return at;
}

void FillYearCombo(QComboBox* combo) {
  const QSignalBlocker quiet(combo);
  combo->clear();
  const int year = appclock::Today().year();
  for (int y = 2010; y <= year + 1; ++y) combo->addItem(QStringLiteral("%1년").arg(y));
  combo->setCurrentIndex(qMax(0, year - 2010));
}

void MaskPhoneNoSMS(QLineEdit* box) { MaskPhoneNumber(box, false); }

QString SmsPhoneMasked(const QString& typed) { return PhoneNumberMasked(typed, false); }

void InstallSmsPhoneBox(QLineEdit* box, int maxBytes) {
  InstallPhoneKeys(box);
  QObject::connect(box, &QLineEdit::textChanged, box, [box, maxBytes] {
    if (gBusy) return;  // a text the program writes while busy stays as written
    MaskPhoneNoSMS(box);
    // Comes after the mask because hyphens count as bytes too: 11 digits take 13.
    LimitBytes(box, maxBytes);
  });
}
