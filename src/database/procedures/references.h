// The rows of other tables that name a master record (a goods item, a staff
// member, a branch). Each master keeps its own list beside its delete
// procedure; a table that comes to refer to a master joins that list.
#pragma once
#include "database/ProcedureHost.h"

#include <QList>
#include <QString>
#include <span>

namespace database {

struct Referrer {
  const char* what;     // the records, as the refusal names them ("대여주문")
  const char* unit;     // their counting word ("건", "명")
  const char* table;
  const char* columns;  // one or more columns holding the master's key, comma-separated
  const char* also = nullptr;  // a further condition on the table's rows, without values
};

struct ReferenceCount {
  QString what;
  QString unit;
  qint64 count = 0;
};

// The referrers that hold @p key, each with its number of rows, in the
// list's order; referrers without a row are left out.
QList<ReferenceCount> CountReferences(ProcContext& ctx, std::span<const Referrer> list, qint64 key);

// Whether any referrer holds @p key; stops at the first one found.
bool IsReferenced(ProcContext& ctx, std::span<const Referrer> list, qint64 key);

// "대여주문 2건, 수리 1건": the counts for a refusal message.
QString ReferenceText(const QList<ReferenceCount>& counts);

// @p text followed by the subject particle its last syllable takes ("이"
// after a final consonant, "가" after a vowel): "고객 1명이", "상품 2개가".
QString WithSubjectParticle(const QString& text);

}  // namespace database
