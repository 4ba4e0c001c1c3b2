#include "ProcedureHost.h"

#include "platform/clock/AppClock.h"

#include "SqlFunctions.h"

#include <QHash>

namespace database {
namespace {

struct Entry {
  QString name;
  QStringList params;
  Procedure body;
  bool readsOnly = false;
};

QHash<QString, Entry>& Registry() {
  static QHash<QString, Entry> r;
  return r;
}

// A parameter's name without blanks and its '@'; names compare without case.
// A procedure reads its arguments by name many times: no copies are made.
QStringView Bare(QStringView name) {
  name = name.trimmed();
  if (name.startsWith(u'@')) name = name.mid(1);
  return name;
}

}  // namespace

bool DispatchProcedure(adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                       adodb::ResultData& out) {
  auto it = Registry().constFind(name.toLower());
  if (it == Registry().constEnd()) return false;
  const Entry& e = it.value();
  // Positional arguments take the registered names in order.
  for (int i = 0; i < params.size(); ++i)
    if (params[i].name.isEmpty() && i < e.params.size()) params[i].name = e.params[i];
  for (const auto& p : params)
    if (p.name.isEmpty())
      throw adodb::DbError(adodb::kErrCommand,
                           QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(e.name));
  if (conn.AllOrNothing() && !e.readsOnly) {
    // The caller rolls everything back if this fails.
    ProcContext ctx(conn, params, e.readsOnly);
    e.body(ctx);
    out = std::move(ctx.result);
    return true;
  }
  // A call outside any transaction that a stale kept statement failed
  // (another workstation changed a table's columns) runs once more from its
  // start, on its arguments as they came.
  const bool outermost = !conn.InTransaction();
  const QList<adodb::Parameter> given = outermost ? params : QList<adodb::Parameter>();
  for (int attempt = 0;; ++attempt) {
    ProcContext ctx(conn, params, e.readsOnly);
    // A procedure that only reads runs in a level that refuses writes; on
    // the server it sends nothing of its own while its statements surely
    // read, as any waiting transaction.
    if (e.readsOnly) conn.BeginReadOnlyTrans();
    else conn.BeginTrans();
    try {
      e.body(ctx);
    } catch (const adodb::DbError& err) {
      conn.RollbackTrans();
      if (outermost && attempt == 0 && adodb::StaleStatement(err) && !conn.InTransaction()) {
        params = given;
        continue;
      }
      throw;
    } catch (...) {
      conn.RollbackTrans();
      throw;
    }
    // Ends the level whether it keeps it or, refused, rolls it back.
    conn.CommitTrans();
    out = std::move(ctx.result);
    return true;
  }
}

adodb::Parameter* ProcContext::Find(const QString& name) const {
  // Callers mostly spell a name as it was registered, and read the
  // arguments in their order, often one twice: the search starts at the
  // argument found last.
  const qsizetype n = params_.size();
  for (qsizetype k = 0; k < n; ++k) {
    const qsizetype i = (lastFound_ + k) % n;
    if (params_[i].name == name) {
      lastFound_ = i;
      return &params_[i];
    }
  }
  const QStringView key = Bare(name);
  for (auto& p : params_) {
    const QStringView bare = Bare(p.name);
    if (bare.size() == key.size() && bare.compare(key, Qt::CaseInsensitive) == 0) return &p;
  }
  return nullptr;
}

QVariant ProcContext::Arg(const QString& name) const {
  const adodb::Parameter* p = Find(name);
  return p ? p->value : QVariant();
}

QString ProcContext::Text(const QString& name) const {
  const QVariant v = Arg(name);
  return v.isNull() ? QString() : v.toString();
}

qint64 ProcContext::Int(const QString& name) const {
  bool ok = false;
  const double d = Arg(name).toDouble(&ok);
  return ok ? qint64(d) : 0;
}

bool ProcContext::IsNull(const QString& name) const {
  const QVariant v = Arg(name);
  return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

void ProcContext::SetOutput(const QString& name, const QVariant& value) {
  if (adodb::Parameter* p = Find(name)) p->value = value;
  else params_.append(adodb::Parameter{name.startsWith(u'@') ? name : u'@' + name, adodb::adVarChar,
                                       adodb::adParamOutput, 0, value});
}

// A statement that fails inside a procedure reaches the caller as the
// procedure's internal error, on every engine; a refusal (50000) and a lost
// server keep their own numbers.
template <class F>
static auto Statement(F&& f) {
  try {
    return f();
  } catch (const adodb::DbError& e) {
    if (e.Number() == adodb::kErrProcedure || e.Number() == adodb::kErrUnreachable ||
        e.Number() == adodb::kErrIntegrity)
      throw;
    throw adodb::DbError(adodb::kErrIntegrity, e.Description());
  }
}

adodb::ResultData ProcContext::Query(const QString& sql, const QVariantList& params) {
  return Statement([&] { return conn_.Query(sql, params); });
}
int ProcContext::Exec(const QString& sql, const QVariantList& params) {
  if (readsOnly_) throw adodb::ReadingOnlyError();
  return Statement([&] { return conn_.Execute(sql, params); });
}
qint64 ProcContext::LastId() const { return conn_.LastIdentity().toLongLong(); }

QVariant ProcContext::Scalar(const QString& sql, const QVariantList& params) {
  const adodb::ResultData d = Query(sql, params);
  if (d.rows.isEmpty() || d.rows.first().isEmpty()) return QVariant();
  return d.rows.first().first();
}

void ProcContext::Refuse(const QString& message) const { throw adodb::ProcedureError(message); }

void RegisterProcedure(const QString& name, const QStringList& paramNames, Procedure body) {
  // Two bodies under one name are a fault of the program: stop at start-up.
  if (Registry().contains(name.toLower())) qFatal("procedure %s registered twice", qPrintable(name));
  Registry().insert(name.toLower(), Entry{name, paramNames, std::move(body)});
}

void RegisterReadingProcedure(const QString& name, const QStringList& paramNames, Procedure body) {
  RegisterProcedure(name, paramNames, std::move(body));
  Registry()[name.toLower()].readsOnly = true;
}

bool HasProcedure(const QString& name) { return Registry().contains(name.toLower()); }

QStringList PositionalParams(int count, const QStringList& tail) {
  QStringList names;
  for (int i = 1; i <= count; ++i) names << QStringLiteral("@P%1").arg(i);
  return names + tail;
}

QStringList ProcedureNames() {
  QStringList out;
  for (const Entry& e : std::as_const(Registry())) out << e.name;
  out.sort();
  return out;
}

void Install() {
  static bool done = false;
  if (done) return;
  done = true;
  adodb::SetProcedureDispatcher(DispatchProcedure);
  adodb::SetConnectionInitializer(RegisterSqlFunctions);
  // Server engines evaluate getdate() themselves: each session gets the
  // program's fixed clock ("" while it runs free).
  adodb::SetSessionClock([] { return appclock::FixedText(); });
}

}  // namespace database
