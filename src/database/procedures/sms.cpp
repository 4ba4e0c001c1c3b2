// Procedures of the hosted SMS database: the licensee's account and the send queue.
#include "database/ProcedureHost.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"

#include <QDate>
#include <QHash>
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

namespace {

// The owner as the queue keys it: the registration number without dashes.
QString SmsOwnerArg(database::ProcContext& ctx, const char* name) {
  return ctx.Text(QString::fromLatin1(name)).trimmed().remove(u'-');
}

// The carrier's reason for a result code; "0" is a delivery and has none.
QString SmsResultReason(const QString& code) {
  if (code.isEmpty() || code == QLatin1String("0")) return QString();
  static const QHash<QString, QString> reasons = {
      {QStringLiteral("1"), QStringLiteral("결번 또는 없는 번호")},
      {QStringLiteral("2"), QStringLiteral("단말기 전원꺼짐")},
      {QStringLiteral("3"), QStringLiteral("음영지역")},
      {QStringLiteral("4"), QStringLiteral("단말기 메시지 저장공간 부족")},
      {QStringLiteral("5"), QStringLiteral("수신거부")},
  };
  const auto it = reasons.constFind(code);
  return it != reasons.constEnd() ? *it : QStringLiteral("기타 전송오류 (코드 %1)").arg(code);
}

QString SmsStateName(const QString& status, const QString& result) {
  if (status == QLatin1String("1")) return QStringLiteral("예약중");
  if (status == QLatin1String("2")) return QStringLiteral("전송중");
  return result == QLatin1String("0") ? QStringLiteral("전송완료") : QStringLiteral("전송실패");
}

// A day of the period, "YYYYMMDD" (dashes allowed), as the queue's date text.
QString SmsPeriodDay(database::ProcContext& ctx, const char* name) {
  const QString text = ctx.Text(QString::fromLatin1(name)).trimmed().remove(u'-');
  const QDate day = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
  if (text.size() != 8 || !day.isValid())
    ctx.Refuse(QStringLiteral("문자메시지 전송내역 : 조회일(%1) '%2'은(는) 올바른 날짜(YYYYMMDD)가 아닙니다.")
                   .arg(QString::fromLatin1(name), text));
  return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The send times of a month "YYYYMM" (dashes allowed): its first day and the
// bound just past its last.
QVariantList SmsMonthRange(database::ProcContext& ctx) {
  const QString month = ctx.Text(QStringLiteral("@YearMonth")).trimmed().remove(u'-');
  const QString head = month.left(4) + u'-' + month.mid(4, 2);
  return {head + QStringLiteral("-01"), head + QStringLiteral("-32")};
}

}  // namespace

// A licensee's messages of a period, 14 columns by position: key, the
// cancel flag ("0" while a reservation can still be cancelled, else empty),
// state, status, result code, name, phone, send time, result, callback,
// text, the two spare fields, the failure reason.
PROCEDURE(sR_SendList, "@OrgCode", "@SendName", "@SendNo", "@SendMsg", "@Reserve", "@Result", "@FromDt", "@ToDt") {
  const adodb::Dialect& sql = ctx.Connection().SqlDialect();
  const QString from = SmsPeriodDay(ctx, "@FromDt");
  const QString to = SmsPeriodDay(ctx, "@ToDt");
  if (from > to) ctx.Refuse(QStringLiteral("문자메시지 전송내역 : 조회 시작일이 종료일보다 늦습니다."));
  QStringList conds{QStringLiteral("tran_id = ?"), QStringLiteral("tran_date >= ?"), QStringLiteral("tran_date <= ?")};
  QVariantList params{SmsOwnerArg(ctx, "@OrgCode"), from + QStringLiteral(" 00:00:00"), to + QStringLiteral(" 23:59:59")};
  const std::pair<const char*, const char*> searches[] = {
      {"@SendName", "tran_etc1"}, {"@SendNo", "tran_phone"}, {"@SendMsg", "tran_msg"}};
  for (const auto& [arg, column] : searches) {
    const QString text = ctx.Text(QString::fromLatin1(arg)).trimmed();
    if (text.isEmpty()) continue;
    conds << sql.Like(QString::fromLatin1(column));
    params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  if (ctx.Text(QStringLiteral("@Reserve")).trimmed() == QLatin1String("1")) conds << QStringLiteral("tran_status = '1'");
  const QString result = ctx.Text(QStringLiteral("@Result")).trimmed();
  if (result == QLatin1String("1")) conds << QStringLiteral("tran_status = '3' AND tran_rslt = '0'");
  if (result == QLatin1String("0")) conds << QStringLiteral("tran_status = '3' AND COALESCE(tran_rslt, '') <> '0'");
  // Read in the list's own order, the four worked-out texts left NULL and
  // filled in place: a busy licensee's month is thousands of rows.
  ctx.result = ctx.Query(QStringLiteral("SELECT tran_pr, NULL, NULL, tran_status, tran_rslt, tran_etc1, tran_phone, "
                                        "tran_date, NULL, tran_callback, tran_msg, tran_etc2, tran_etc3, NULL "
                                        "FROM SMSTran WHERE ") +
                             conds.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY tran_date, tran_pr"),
                         params);
  const QString now = appclock::NowText();
  ctx.result.columns = {QStringLiteral("tran_pr"),     QStringLiteral("tran_check"),  QStringLiteral("tran_statusNm"),
                        QStringLiteral("tran_status"), QStringLiteral("tran_rslt"),   QStringLiteral("tran_etc1"),
                        QStringLiteral("tran_phone"),  QStringLiteral("tran_date"),   QStringLiteral("tran_rsltYN"),
                        QStringLiteral("tran_callback"), QStringLiteral("tran_msg"),  QStringLiteral("tran_etc2"),
                        QStringLiteral("tran_etc3"),   QStringLiteral("tran_rsltNm")};
  const QString cancellable = QStringLiteral("0"), none, delivered = QStringLiteral("성공"), failed = QStringLiteral("실패");
  for (QVariantList& r : ctx.result.rows) {
    const QString status = r[3].toString().trimmed();
    const QString code = r[4].toString().trimmed();
    const bool done = status == QLatin1String("3");
    r[1] = status == QLatin1String("1") && r[7].toString() > now ? cancellable : none;
    r[2] = SmsStateName(status, code);
    r[8] = done ? (code == QLatin1String("0") ? delivered : failed) : none;
    r[13] = done ? SmsResultReason(code) : none;
  }
}

// One message of the licensee, by its key and the month of its send time.
PROCEDURE(sGet_SMS, "@tran_pr", "@YearMonth", "@OrgCode") {
  const QVariantList month = SmsMonthRange(ctx);
  const auto raw = ctx.Query(QStringLiteral("SELECT tran_pr, tran_status, tran_etc1, tran_phone, tran_date, tran_rslt, "
                                            "tran_msg FROM SMSTran WHERE tran_pr = ? AND tran_id = ? AND tran_date >= ? "
                                            "AND tran_date < ?"),
                             {ctx.Int(QStringLiteral("@tran_pr")), SmsOwnerArg(ctx, "@OrgCode"), month[0], month[1]});
  ctx.result.columns = {QStringLiteral("tran_pr"),   QStringLiteral("tran_statusNm"), QStringLiteral("tran_status"),
                        QStringLiteral("tran_etc1"), QStringLiteral("tran_phone"),    QStringLiteral("tran_date"),
                        QStringLiteral("tran_rslt"), QStringLiteral("tran_rsltNm"),   QStringLiteral("tran_msg")};
  for (const QVariantList& r : raw.rows) {
    const QString status = r[1].toString().trimmed();
    const QString code = r[5].toString().trimmed();
    ctx.result.rows.append({r[0], SmsStateName(status, code), status, r[2], r[3], r[4], r[5],
                            status == QLatin1String("3") ? SmsResultReason(code) : QString(), r[6]});
  }
}

// Cancels a reservation of the licensee that has not gone yet; one row
// "Cnt" with the number of messages cancelled (0 or 1).
PROCEDURE(sD_SMS, "@tran_pr", "@OrgCode") {
  const int n = ctx.Exec(QStringLiteral("DELETE FROM SMSTran WHERE tran_pr = ? AND tran_id = ? AND tran_status = '1' "
                                        "AND tran_date > ?"),
                         {ctx.Int(QStringLiteral("@tran_pr")), SmsOwnerArg(ctx, "@OrgCode"), appclock::NowText()});
  ctx.result.columns = {QStringLiteral("Cnt")};
  ctx.result.rows = {{n}};
}

// A month's counts of the licensee: every message, the delivered, the failed.
PROCEDURE(sR_SendSum, "@OrgCode", "@YearMonth") {
  const QVariantList month = SmsMonthRange(ctx);
  ctx.result = ctx.Query(
      QStringLiteral("SELECT COUNT(*) AS TCnt, "
                     "COALESCE(SUM(CASE WHEN tran_status = '3' AND tran_rslt = '0' THEN 1 ELSE 0 END), 0) AS YCnt, "
                     "COALESCE(SUM(CASE WHEN tran_status = '3' AND COALESCE(tran_rslt, '') <> '0' THEN 1 ELSE 0 END), 0) "
                     "AS NCnt FROM SMSTran WHERE tran_id = ? AND tran_date >= ? AND tran_date < ?"),
      {SmsOwnerArg(ctx, "@OrgCode"), month[0], month[1]});
}
