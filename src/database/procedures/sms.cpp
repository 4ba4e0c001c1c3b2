// Procedures of the hosted SMS database: the licensee's account and the send queue.
#include "database/ProcedureHost.h"
#include "database/procedures/sms.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"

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
  database::sms::QueueSms(ctx,
                          {ctx.Text(QStringLiteral("@tran_id")), ctx.Text(QStringLiteral("@SendNo")),
                           ctx.Text(QStringLiteral("@CallBackNo")), ctx.Text(QStringLiteral("@SendMsg")),
                           ctx.Arg(QStringLiteral("@SendTime")), ctx.Text(QStringLiteral("@tran_etc1")),
                           ctx.Text(QStringLiteral("@tran_etc2")), ctx.Text(QStringLiteral("@tran_etc3"))},
                          appclock::NowText());
}

namespace database::sms {

void QueueSms(ProcContext& ctx, const QueuedSms& m, const QString& now) {
  const QString owner = m.owner.trimmed();
  const QString phone = m.phone.trimmed();
  if (owner.isEmpty()) ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 사업자번호(@tran_id)가 없습니다."));
  if (phone.isEmpty()) ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 수신번호(@SendNo)가 없습니다."));
  if (m.text.size() > kSmsTextMax)
    ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 발송문구(@SendMsg)가 %1자로 160자를 넘습니다.").arg(m.text.size()));
  QString when;
  const QString sendText = m.sendTime.isNull() ? QString() : m.sendTime.toString().trimmed();
  if (sendText.isEmpty()) {
    when = now;
  } else if (m.sendTime.typeId() == QMetaType::QDateTime) {
    when = m.sendTime.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  } else {
    when = SmsSendTimeText(sendText);
    if (when.isEmpty())
      ctx.Refuse(QStringLiteral("문자메시지 등록 실패 : 발송시간(@SendTime) '%1'은(는) 올바른 일시(YYYY-MM-DD HH:MM)가 아닙니다.")
                     .arg(sendText));
  }
  auto textOrNull = [](const QString& text) {
    const QString v = text.trimmed();
    return v.isEmpty() ? QVariant() : QVariant(v);
  };
  // On a server a licensee writes the queue only through its function, which
  // takes the owner and the unit value from the login's own account.
  if (ctx.Connection().SqlDialect().IsServer()) {
    ctx.Scalar(QStringLiteral("SELECT sms_queue(?, ?, ?, ?, ?, ?, ?, ?)"),
               {owner, phone, textOrNull(m.callback), m.text, when, textOrNull(m.name), textOrNull(m.etc2), now});
    return;
  }
  ctx.Exec(QStringLiteral("INSERT INTO SMSTran (tran_id, tran_phone, tran_callback, tran_msg, tran_date, tran_status, "
                          "tran_etc1, tran_etc2, tran_etc3, tran_regdate) VALUES (?, ?, ?, ?, ?, '1', ?, ?, ?, ?)"),
           {owner, phone, textOrNull(m.callback), m.text, when, textOrNull(m.name), textOrNull(m.etc2),
            textOrNull(m.unit), now});
}

SmsQueueWriter::SmsQueueWriter(adodb::Connection& conn) : conn_(conn), now_(appclock::NowText()) {}

void SmsQueueWriter::Add(const QueuedSms& m) {
  ProcContext ctx(conn_, noArgs_);
  QueueSms(ctx, m, now_);
}

}  // namespace database::sms

namespace {

// The owner as the queue keys it: the registration number without dashes.
QString SmsOwnerArg(database::ProcContext& ctx, const char* name) {
  return ctx.Text(QString::fromLatin1(name)).trimmed().remove(u'-');
}

// The carrier's reason for a result code; "0" is a delivery and has none.
// The named ones are the literals themselves: a list of thousands of rows
// makes no text for them.
QString SmsResultReason(QStringView code) {
  if (code.isEmpty() || code == u"0") return QString();
  if (code.size() == 1) {
    switch (code[0].unicode()) {
      case u'1': return QStringLiteral("결번 또는 없는 번호");
      case u'2': return QStringLiteral("단말기 전원꺼짐");
      case u'3': return QStringLiteral("음영지역");
      case u'4': return QStringLiteral("단말기 메시지 저장공간 부족");
      case u'5': return QStringLiteral("수신거부");
      default: break;
    }
  }
  return QStringLiteral("기타 전송오류 (코드 %1)").arg(code);
}

QString SmsStateName(QStringView status, QStringView result) {
  if (status == u"1") return QStringLiteral("예약중");
  if (status == u"2") return QStringLiteral("전송중");
  return result == u"0" ? QStringLiteral("전송완료") : QStringLiteral("전송실패");
}

// A day of the period, "YYYYMMDD" (dashes allowed), as the queue's date text;
// empty, with the refusal in `refusal`, when it is no such day.
QString SmsPeriodDay(const QVariant& arg, const char* name, QString* refusal) {
  const QString text = (arg.isNull() ? QString() : arg.toString()).trimmed().remove(u'-');
  const QDate day = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
  if (text.size() != 8 || !day.isValid()) {
    *refusal = QStringLiteral("문자메시지 전송내역 : 조회일(%1) '%2'은(는) 올바른 날짜(YYYYMMDD)가 아닙니다.")
                   .arg(QString::fromLatin1(name), text);
    return QString();
  }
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

namespace database::sms {

SendListStatement SendListSql(const adodb::Dialect& sql, const QVariantList& args) {
  SendListStatement st;
  auto text = [&](int i) { return args.value(i).isNull() ? QString() : args.value(i).toString().trimmed(); };
  const QString from = SmsPeriodDay(args.value(6), "@FromDt", &st.refusal);
  if (!st.refusal.isEmpty()) return st;
  const QString to = SmsPeriodDay(args.value(7), "@ToDt", &st.refusal);
  if (!st.refusal.isEmpty()) return st;
  if (from > to) {
    st.refusal = QStringLiteral("문자메시지 전송내역 : 조회 시작일이 종료일보다 늦습니다.");
    return st;
  }
  QStringList conds{QStringLiteral("tran_id = ?"), QStringLiteral("tran_date >= ?"), QStringLiteral("tran_date <= ?")};
  st.params = {text(0).remove(u'-'), from + QStringLiteral(" 00:00:00"), to + QStringLiteral(" 23:59:59")};
  const char* const searches[] = {"tran_etc1", "tran_phone", "tran_msg"};
  for (int i = 0; i < 3; ++i) {
    const QString t = text(1 + i);
    if (t.isEmpty()) continue;
    conds << sql.Like(QString::fromLatin1(searches[i]));
    st.params << u'%' + adodb::Dialect::LikeEscaped(t) + u'%';
  }
  if (text(4) == QLatin1String("1")) conds << QStringLiteral("tran_status = '1'");
  const QString result = text(5);
  if (result == QLatin1String("1")) conds << QStringLiteral("tran_status = '3' AND tran_rslt = '0'");
  if (result == QLatin1String("0")) conds << QStringLiteral("tran_status = '3' AND COALESCE(tran_rslt, '') <> '0'");
  // Read in the list's own order, the four made texts left empty.
  st.sql = QStringLiteral("SELECT tran_pr, '' AS tran_check, '' AS tran_statusNm, tran_status, tran_rslt, tran_etc1, "
                          "tran_phone, tran_date, '' AS tran_rsltYN, tran_callback, tran_msg, tran_etc2, tran_etc3, "
                          "'' AS tran_rsltNm FROM SMSTran WHERE ") +
           conds.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY tran_date, tran_pr");
  return st;
}

SendListTexts MakeSendListTexts(QStringView status, QStringView code, QStringView sendTime, const QString& now) {
  status = status.trimmed();
  code = code.trimmed();
  SendListTexts t;
  if (status == u"1" && sendTime > QStringView(now)) t.flag = QStringLiteral("0");
  t.state = SmsStateName(status, code);
  if (status == u"3") {
    t.result = code == u"0" ? QStringLiteral("성공") : QStringLiteral("실패");
    t.reason = SmsResultReason(code);
  }
  return t;
}

}  // namespace database::sms

// A licensee's messages of a period, 14 columns by position: key, the
// cancel flag ("0" while a reservation can still be cancelled, else empty),
// state, status, result code, name, phone, send time, result, callback,
// text, the two spare fields, the failure reason.
PROCEDURE(sR_SendList, "@OrgCode", "@SendName", "@SendNo", "@SendMsg", "@Reserve", "@Result", "@FromDt", "@ToDt") {
  using namespace database::sms;
  QVariantList args;
  for (const char* name : {"@OrgCode", "@SendName", "@SendNo", "@SendMsg", "@Reserve", "@Result", "@FromDt", "@ToDt"})
    args << ctx.Arg(QString::fromLatin1(name));
  const SendListStatement st = SendListSql(ctx.Connection().SqlDialect(), args);
  if (!st.refusal.isEmpty()) ctx.Refuse(st.refusal);
  ctx.result = ctx.Query(st.sql, st.params);
  const QString now = appclock::NowText();
  for (QVariantList& r : ctx.result.rows) {
    SendListTexts t = MakeSendListTexts(r[kSendListStatusColumn].toString(), r[kSendListCodeColumn].toString(),
                                        r[kSendListTimeColumn].toString(), now);
    r[kSendListFlagColumn] = std::move(t.flag);
    r[kSendListStateColumn] = std::move(t.state);
    r[kSendListResultColumn] = std::move(t.result);
    r[kSendListReasonColumn] = std::move(t.reason);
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
  const QVariantList args{ctx.Int(QStringLiteral("@tran_pr")), SmsOwnerArg(ctx, "@OrgCode"), appclock::NowText()};
  // On a server through the queue's own function (the login's messages only).
  const int n = ctx.Connection().SqlDialect().IsServer()
                    ? ctx.Scalar(QStringLiteral("SELECT sms_cancel(?, ?, ?)"), args).toInt()
                    : ctx.Exec(QStringLiteral("DELETE FROM SMSTran WHERE tran_pr = ? AND tran_id = ? AND "
                                              "tran_status = '1' AND tran_date > ?"),
                               args);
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
