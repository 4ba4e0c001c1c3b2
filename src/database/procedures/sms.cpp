// Procedures of the hosted SMS database: the licensee's account and the send queue.
#include "database/ProcedureHost.h"
#include "platform/clock/AppClock.h"

#include <QDate>
#include <QRegularExpression>

namespace {

constexpr int kSmsTextMax = 160;

// "YYYY-MM-DD HH:MM" of a real day, hours 00 to 23, as "YYYY-MM-DD HH:MM:00";
// empty when the text is no such time.
QString SmsSendTimeText(const QString& text) {
  static const QRegularExpression re(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2})$)"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return QString();
  const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!day.isValid() || m.captured(4).toInt() > 23 || m.captured(5).toInt() > 59) return QString();
  return text + QStringLiteral(":00");
}

}  // namespace

// The licensee's SMS account: at most one row, of exactly that OrgCode.
PROCEDURE(sGet_SetupStatus, "@OrgCode") {
  ctx.result = ctx.Query(
      QStringLiteral("SELECT CustNm, RepreNm, TelNo, FaxNo, SUnit FROM SMSSetup WHERE OrgCode = ?"),
      {ctx.Text(QStringLiteral("@OrgCode"))});
}

// Queues one message, status '1'. Without a send time it goes now; the queue
// time and "now" come from the program's clock. Dates are stored as
// "YYYY-MM-DD HH:MM:SS" so that the lists compare them as text.
PROCEDURE(sI_SMS, "@tran_id", "@SendNo", "@CallBackNo", "@SendMsg", "@SendTime", "@tran_etc1", "@tran_etc2",
          "@tran_etc3") {
  const QString owner = ctx.Text(QStringLiteral("@tran_id")).trimmed();
  const QString phone = ctx.Text(QStringLiteral("@SendNo")).trimmed();
  const QString text = ctx.Text(QStringLiteral("@SendMsg"));
  if (owner.isEmpty()) ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 사업자번호(@tran_id)가 없습니다."));
  if (phone.isEmpty()) ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 수신번호(@SendNo)가 없습니다."));
  if (text.size() > kSmsTextMax)
    ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 발송문구(@SendMsg)가 %1자로 160자를 넘습니다.").arg(text.size()));
  QString when;
  const QVariant sendTime = ctx.Arg(QStringLiteral("@SendTime"));
  const QString sendText = ctx.Text(QStringLiteral("@SendTime")).trimmed();
  if (sendText.isEmpty()) {
    when = appclock::NowText();
  } else if (sendTime.typeId() == QMetaType::QDateTime) {
    when = sendTime.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  } else {
    when = SmsSendTimeText(sendText);
    if (when.isEmpty())
      ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 발송시간(@SendTime) '%1'은(는) 올바른 일시(YYYY-MM-DD HH:MM)가 아닙니다.")
                     .arg(sendText));
  }
  auto textOrNull = [&](const char* name) {
    const QString v = ctx.Text(QString::fromLatin1(name)).trimmed();
    return v.isEmpty() ? QVariant() : QVariant(v);
  };
  ctx.Exec(QStringLiteral("INSERT INTO SMSTran (tran_id, tran_phone, tran_callback, tran_msg, tran_date, tran_status, "
                          "tran_etc1, tran_etc2, tran_etc3, tran_regdate) VALUES (?, ?, ?, ?, ?, '1', ?, ?, ?, ?)"),
           {owner, phone, textOrNull("@CallBackNo"), text, when, textOrNull("@tran_etc1"), textOrNull("@tran_etc2"),
            textOrNull("@tran_etc3"), appclock::NowText()});
}
