#include "sms_sender/SmsSend.h"

#include "core/DecimalText.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/Globals.h"
#include "database/procedures/sms.h"
#include "platform/grid/Spread.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/SenderCombos.h"
#include "sms_sender/SmsExcelRows.h"

#include <QHash>


namespace {

// The tags of a recipient's name, and of the group grid's columns 6 to 16.
const char* const kSmsNameTags[] = {"[받는사람]", "[고객성명]", "[회원성명]", "[예약자]", "[대여자]", "[고객명]", "[회원명]"};
const struct {
  const char* tag;
  int field;  // index into SmsRecipient::fields (column - 6)
} kSmsFieldTags[] = {
    {"[주민번호]", 0},   {"[주민등록번호]", 0}, {"[사업자번호]", 0}, {"[사업자등록번호]", 0}, {"[월출금일]", 1},
    {"[출금금액]", 2},   {"[계좌번호]", 3},     {"[은행명]", 4},     {"[계약시작일]", 5},     {"[계약종료일]", 6},
    {"[연체건수]", 7},   {"[연체금액]", 8},     {"[아이디]", 9},     {"[비밀번호]", 10},
};
const char* const kSmsPersonPrefixes[] = {"010", "011", "016", "017", "018", "019"};
// What the queue's phone column holds.
constexpr int kSmsQueuePhoneChars = 15;

// The failure of a queued message; the send reports it once, after the rollback.
struct SmsSendFailure {
  long number = 0;
  QString text;
  bool failed = false;
} gSmsSendFailure;

bool IsSmsMobile(const QString& phone, bool group) {
  const QString prefix = phone.left(3);
  if (group && prefix == QLatin1String("013")) return true;
  for (const char* p : kSmsPersonPrefixes)
    if (prefix == QLatin1String(p)) return true;
  return false;
}

// Queues one message of a send; false after its failure was kept.
bool Queue(database::sms::SmsQueueWriter& queue, const database::sms::QueuedSms& m) {
  try {
    queue.Add(m);
    return true;
  } catch (const adodb::DbError& e) {
    gSmsSendFailure = {e.Number(), e.Description(), true};
  } catch (const std::exception& e) {
    gSmsSendFailure = {adodb::kErrTypeMismatch, QString::fromUtf8(e.what()), true};
  }
  return false;
}

// Per row: false when the row is no target at all (not processed).
using SmsRowReader = std::function<bool(int row, SmsRecipient& out)>;

SmsSendOutcome WalkSmsRows(adodb::Connection& conn, int rows, bool group, const QString& message,
                           const QString& callback, const QString& sendTime, const SmsRowReader& read,
                           const SmsSendProgress& progress) {
  SmsSendOutcome out;
  const QString unit = QString::number(GetSMSUnit());
  gSmsSendFailure = {};
  try {
    conn.BeginTrans();
  } catch (const adodb::DbError& e) {
    out.stopped = true;
    out.errorNumber = e.Number();
    out.errorText = e.Description();
    return out;
  }
  {
    adodb::AllOrNothing whole(conn);
    // sI_SMS's rule for each message, the send's moment taken once.
    database::sms::SmsQueueWriter queue(conn);
    const QString owner = gOwnRegNo.trimmed();
    SmsRecipient r;
    for (int row = 1; row <= rows; ++row) {
      if (!read(row, r)) continue;
      if (IsSmsMobile(r.phone, group) && r.phone.size() >= 10) {
        const QString phone = SmsQueuePhone(r.phone, group);
        const QString text = phone.isEmpty() ? QString() : MergeSmsText(message, r, group);
        if (phone.isEmpty()) {
          ++out.failure;
          out.unsent << r.name + u' ' + r.phone + QStringLiteral(" (잘못된 번호)");
        } else if (CrLfByteCount(text) > kSmsMaxBytes) {
          ++out.failure;
          out.unsent << r.name + u' ' + r.phone + QStringLiteral(" (80 Bytes 초과)");
        } else if (SmsNameChars(r.name) > kSmsQueueNameChars) {
          // The server would refuse it and with it the whole send; the file
          // would keep it whole. Alike on both: the row is left out.
          ++out.failure;
          out.unsent << CutSmsName(r.name) + QStringLiteral("… ") + r.phone +
                            QStringLiteral(" (이름 %1자 초과)").arg(kSmsQueueNameChars);
        } else if (Queue(queue, {owner, phone, callback, text.trimmed(), sendTime, r.name, QString(), unit})) {
          ++out.success;
        } else {
          out.stopped = true;
          break;
        }
      }
      ++out.processed;
      if (progress) progress(out);
    }
  }
  try {
    if (out.stopped) conn.RollbackTrans();
    else conn.CommitTrans();
  } catch (const adodb::DbError& e) {
    if (!out.stopped) gSmsSendFailure = {e.Number(), e.Description(), true};
    out.stopped = true;
    try {
      if (conn.InTransaction()) conn.RollbackTrans();
    } catch (const adodb::DbError&) {
    }
  }
  if (out.stopped) {
    out.success = 0;
    out.errorNumber = gSmsSendFailure.number;
    out.errorText = gSmsSendFailure.text;
  }
  return out;
}

QString SmsSendCell(Spread* grid, int col, int row) { return GetCellText2(grid, col, row).trimmed(); }

}  // namespace

QString MergeSmsText(const QString& text, const SmsRecipient& r, bool group) {
  // Tag → what replaces it: 0..3 the account's values, 4 the name, 5 + k field k.
  static const QHash<QString, int> tags = [] {
    QHash<QString, int> out;
    const char* const account[] = {"[보내는사람]", "[회신명칭]", "[회신번호]", "[회신팩스]"};
    for (int i = 0; i < 4; ++i) out.insert(QString::fromUtf8(account[i]), i);
    for (const char* tag : kSmsNameTags) out.insert(QString::fromUtf8(tag), 4);
    for (const auto& t : kSmsFieldTags) out.insert(QString::fromUtf8(t.tag), 5 + t.field);
    return out;
  }();
  // One pass over the text: a value put in is never read again as a tag.
  QString out;
  out.reserve(text.size() + 16);
  qsizetype at = 0;
  while (at < text.size()) {
    const qsizetype open = text.indexOf(u'[', at);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
    if (close < 0) {
      out += QStringView(text).mid(at);
      break;
    }
    const auto found = tags.constFind(text.mid(open, close - open + 1));
    const int code = found == tags.cend() ? -1 : *found;
    if (code < 0 || (code >= 5 && !group)) {
      out += QStringView(text).mid(at, open + 1 - at);  // not a tag: the "[" stays, the search goes on after it
      at = open + 1;
      continue;
    }
    out += QStringView(text).mid(at, open - at);
    switch (code) {
      case 0:
      case 1: out += GetSMSCustNm().trimmed(); break;
      case 2: out += GetSMSTelNo().trimmed(); break;
      case 3: out += GetSMSFaxNo().trimmed(); break;
      case 4: out += r.name; break;
      default: out += r.fields.value(code - 5); break;
    }
    at = close + 1;
  }
  // Every line break, typed or pasted in whatever form, goes as CR LF.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(u'\r', u'\n');
  out.replace(u'\n', QStringLiteral("\r\n"));
  return out;
}

QString SmsQueuePhone(const QString& phone, bool group) {
  const auto digitsAndDashes = [](const QString& t) {
    for (QChar c : t)
      if (c != u'-' && (c < u'0' || c > u'9')) return false;
    return true;
  };
  const QString masked = SmsPhoneMasked(phone);
  if (!digitsAndDashes(masked) || masked.size() < 10 || masked.size() > kSmsQueuePhoneChars ||
      !IsSmsMobile(masked, group))
    return QString();
  return digitsAndDashes(phone) && phone.size() <= kSmsQueuePhoneChars ? phone : masked;
}

SmsSendOutcome SendPerSendGrid(adodb::Connection& conn, Spread* grid, const QString& message, const QString& callback,
                               const QString& sendTime, const SmsSendProgress& progress) {
  return WalkSmsRows(
      conn, grid->MaxRows(), false, message, callback, sendTime,
      [grid](int row, SmsRecipient& r) {
        if (grid->IsRowHidden(row)) return false;
        r.phone = SmsSendCell(grid, 3, row);
        if (r.phone.isEmpty()) return false;
        r.name = SmsSendCell(grid, 2, row);
        return true;
      },
      progress);
}

SmsSendOutcome SendGroupGrid(adodb::Connection& conn, Spread* grid, const QString& message, const QString& sendTime,
                             const SmsSendProgress& progress) {
  // Only the columns whose tags the message holds are read; the others stay
  // empty, as no tag puts them in.
  bool used[11] = {};
  for (const auto& t : kSmsFieldTags)
    if (message.contains(QString::fromUtf8(t.tag))) used[t.field] = true;
  return WalkSmsRows(
      conn, grid->MaxRows(), true, message, GetSMSTelNo(), sendTime,
      [grid, &used](int row, SmsRecipient& r) {
        if (SmsSendCell(grid, 1, row) != QLatin1String("1")) return false;
        r.name = SmsSendCell(grid, 4, row);
        r.phone = SmsSendCell(grid, 5, row);
        r.fields.resize(11);
        for (int k = 0; k < 11; ++k)
          if (used[k]) r.fields[k] = SmsSendCell(grid, 6 + k, row);
        return true;
      },
      progress);
}

QString SmsUnsentList(const QString& mark, const QStringList& entries) {
  constexpr int kListed = 10;
  if (entries.isEmpty()) return QString();
  QString text = QStringLiteral("\r\n");
  for (int i = 0; i < entries.size() && i < kListed; ++i) text += QStringLiteral("\r\n") + mark + entries[i];
  if (entries.size() > kListed)
    text += QStringLiteral("\r\n※ 외 ") + decimal::Decimal::FromInt(int(entries.size()) - kListed).ToGrouped(true) +
            QStringLiteral("건");
  return text;
}
