/*
 * Keeps one writer for each pair of picker kind and caller key, and runs it when a picker hands
 * back its row. The header's typed templates wrap writer and row in std::any and pass the row
 * type's name, which is compared here before the writer unpacks the value.
 */
#include "HandBack.h"

#include <QHash>
#include <QPair>
#include <QtGlobal>

namespace handback {
namespace {

struct Entry {
  AnyWriter writer;
  // Row type name as typeid gives it. RegisterNothing passes nullptr, which leaves this empty and
  // makes HandBackAny accept a row of any type.
  QByteArray type;
};

QHash<QPair<QString, QString>, Entry>& Table() {
  // Created on first use, so editors in other source files can register during static
  // initialisation.
  static QHash<QPair<QString, QString>, Entry> table;
  return table;
}

}  // namespace

void RegisterAny(const QString& kind, const QString& callerKey, AnyWriter writer, const char* typeName) {
  const auto key = qMakePair(kind, callerKey);
  if (Table().contains(key))
    qFatal("picker hand-back: %s key \"%s\" registered twice", qPrintable(kind), qPrintable(callerKey));
  Table().insert(key, Entry{std::move(writer), QByteArray(typeName)});
}

void RegisterNothing(const QString& kind, const QString& callerKey) {
  RegisterAny(kind, callerKey, [](const std::any&) {}, nullptr);
}

bool Has(const QString& kind, const QString& callerKey) { return Table().contains(qMakePair(kind, callerKey)); }

QStringList Keys(const QString& kind) {
  QStringList out;
  for (auto it = Table().cbegin(); it != Table().cend(); ++it)
    if (it.key().first == kind) out << it.key().second;
  // QHash has no fixed order; sorting gives callers a stable list.
  out.sort();
  return out;
}

bool HandBackAny(const QString& kind, const QString& callerKey, const std::any& picked) {
  auto it = Table().constFind(qMakePair(kind, callerKey));
  if (it == Table().constEnd()) return false;
  // A writer of another row type is a fault of the program, not of the user.
  if (!it->type.isEmpty() && it->type != picked.type().name())
    qFatal("picker hand-back: %s key \"%s\" was registered for another row type", qPrintable(kind),
           qPrintable(callerKey));
  const AnyWriter writer = it->writer;  // a writer may register or drop keys
  writer(picked);
  return true;
}

void Unregister(const QString& kind, const QString& callerKey) { Table().remove(qMakePair(kind, callerKey)); }

}  // namespace handback
