// The catalog of the free-goods search (goods_catalog.h).
#include "database/procedures/goods_catalog.h"

#include "platform/db/SqliteStatement.h"

#include <QMutex>
#include <QSet>
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace availability {
namespace {

// The columns of the search as its callers name them.
const QStringList& CatalogColumns() {
  static const QStringList columns{
      QStringLiteral("GoodCd"),     QStringLiteral("SelectFlag"), QStringLiteral("SelectPic"),
      QStringLiteral("GoodMNo"),    QStringLiteral("GoodNm"),     QStringLiteral("GoodTypeNm"),
      QStringLiteral("Blank"),      QStringLiteral("GoodUnitNm"), QStringLiteral("GoodEtc1Nm"),
      QStringLiteral("GoodEtc2Nm"), QStringLiteral("SerialNo"),   QStringLiteral("BarCode"),
      QStringLiteral("AgentNm"),    QStringLiteral("AmtT12"),     QStringLiteral("AmtD1"),
      QStringLiteral("GoodStatus")};
  return columns;
}

// What the catalog reads of a goods row, in this order.
enum CatalogField {
  kCatGoodCd, kCatGoodMNo, kCatGoodNm, kCatGoodType, kCatGoodUnit, kCatGoodEtc1, kCatGoodEtc2, kCatSerialNo,
  kCatBarCode, kCatAgentCd, kCatAmtT12, kCatAmtD1, kCatMst1, kCatMst2, kCatMst3
};
constexpr char kCatalogSelect[] =
    "SELECT G.GoodCd, G.GoodMNo, G.GoodNm, G.GoodType, G.GoodUnit, G.GoodEtc1, G.GoodEtc2, G.SerialNo, G.BarCode, "
    "G.GoodAgentCd, G.AmtT12, G.AmtD1, G.MstCd_1, G.MstCd_2, G.MstCd_3 FROM Good_Sub G WHERE G.GoodStatus = ?";
// The search's order, which the covering index IX_Good_Sub_Free_Name (0114)
// reads without sorting.
constexpr char kCatalogOrder[] = " ORDER BY COALESCE(G.GoodNm, ''), G.GoodCd";

// More changed goods than this are read with all the others.
constexpr int kCatalogMaxChanges = 1000;

// Texts compared as the engines compare them, by code point (the bytes of
// UTF-8; a tenant database on the server has the C collation): a UTF-16
// surrogate sorts after the units up to U+FFFF.
int CompareCodePoints(QStringView a, QStringView b) {
  const auto rank = [](char16_t c) { return c < 0xD800 ? int(c) : c < 0xE000 ? int(c) + 0x2000 : int(c) - 0x800; };
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i)
    if (a[i] != b[i]) return rank(a[i].unicode()) < rank(b[i].unicode()) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The name a row shows, in place; empty for none.
QStringView NameOf(const CatalogItem& it) {
  const QVariant& v = it.row[4];
  if (v.metaType() == QMetaType::fromType<QString>()) return *static_cast<const QString*>(v.constData());
  return {};
}

bool ComesBefore(const CatalogItem& a, const CatalogItem& b) {
  const int c = CompareCodePoints(NameOf(a), NameOf(b));
  return c != 0 ? c < 0 : a.key < b.key;
}

QHash<qint64, QVariant> CatalogNames(adodb::Connection& conn, const QString& sql) {
  const adodb::ResultData d = conn.Query(sql);
  QHash<qint64, QVariant> names;
  names.reserve(d.rows.size());
  for (const QVariantList& r : d.rows) names.insert(r.value(0).toLongLong(), r.value(1));
  return names;
}

// A row of a server's result, read as the embedded engine's row is.
struct CatalogResultRow {
  const QVariantList& cells;
  QVariant Value(int col) const { return cells[col]; }
  bool IsNull(int col) const { return cells[col].isNull(); }
  qint64 Int(int col) const { return cells[col].toLongLong(); }
};

// The categories of one level as the goods are read: each key's text made
// once, and its goods in the order read.
class CatalogCategoryLevel {
 public:
  const QString& Add(QByteArrayView utf8, const CatalogItem* item) {
    const std::string_view key(utf8.data(), size_t(utf8.size()));
    auto found = ids_.find(key);
    if (found == ids_.end()) {
      found = ids_.emplace(std::string(key), int(texts_.size())).first;
      texts_.append(QString::fromUtf8(utf8));
      goods_.append(QList<const CatalogItem*>());
    }
    goods_[found->second].append(item);
    return texts_[found->second];
  }
  // Appends each category's goods to its list in `index`.
  void MoveInto(QHash<QString, QList<const CatalogItem*>>& index) {
    index.reserve(index.size() + texts_.size());
    for (int i = 0; i < int(texts_.size()); ++i) {
      QList<const CatalogItem*>& goods = index[texts_[i]];
      if (goods.isEmpty()) goods = std::move(goods_[i]);
      else goods.append(std::move(goods_[i]));
    }
  }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> ids_;
  QList<QString> texts_;
  QList<QList<const CatalogItem*>> goods_;
};

// Texts of their own in place of shared ones: the rows of two builders on
// two threads then count their references to a name apart, not all on one.
QHash<qint64, QVariant> CatalogNamesCopy(const QHash<qint64, QVariant>& names) {
  QHash<qint64, QVariant> copy;
  copy.reserve(names.size());
  for (auto it = names.cbegin(); it != names.cend(); ++it) {
    const QVariant& v = it.value();
    const QString* text = v.metaType() == QMetaType::fromType<QString>() ? static_cast<const QString*>(v.constData())
                                                                         : nullptr;
    copy.insert(it.key(), text && !text->isNull() ? QVariant(QString(text->constData(), text->size())) : v);
  }
  return copy;
}

// Builds the items of a goods query, in the order read; with `levels` it
// lists each category's goods too.
class CatalogBuilder {
 public:
  CatalogBuilder(const Catalog& c, CatalogCategoryLevel* levels)
      : levels_(levels), codeNames_(CatalogNamesCopy(c.codeNames)), agentNames_(CatalogNamesCopy(c.agentNames)),
        status_(QString(c.status.constData(), c.status.size())) {}

  template <typename Row>
  void Add(const Row& r, QByteArrayView mst1, QByteArrayView mst2, QByteArrayView mst3) {
    auto item = std::make_shared<CatalogItem>();
    CatalogItem& it = *item;
    const int codeFields[4] = {kCatGoodType, kCatGoodEtc1, kCatGoodEtc2, kCatAgentCd};
    for (int i = 0; i < 4; ++i)
      if (!r.IsNull(codeFields[i])) {
        it.codes[i] = r.Int(codeFields[i]);
        it.hasCode |= quint8(1u << i);
      }
    const QByteArrayView mst[3] = {mst1, mst2, mst3};
    for (int i = 0; i < 3; ++i) it.mst[i] = levels_ ? levels_[i].Add(mst[i], item.get()) : QString::fromUtf8(mst[i]);
    // Sized once and filled by moving: a list built from braces would copy
    // every value.
    it.row.reserve(16);
    it.row.append(r.Value(kCatGoodCd));
    it.row.append(empty_);
    it.row.append(empty_);
    it.row.append(r.Value(kCatGoodMNo));
    it.row.append(r.Value(kCatGoodNm));
    it.row.append(Name(codeNames_, it, 0));
    it.row.append(empty_);
    it.row.append(r.IsNull(kCatGoodUnit) ? none_ : codeNames_.value(r.Int(kCatGoodUnit), none_));
    it.row.append(Name(codeNames_, it, 1));
    it.row.append(Name(codeNames_, it, 2));
    it.row.append(r.Value(kCatSerialNo));
    it.row.append(r.Value(kCatBarCode));
    it.row.append(it.hasCode & 8 ? Name(agentNames_, it, 3) : headOffice_);
    it.row.append(r.Value(kCatAmtT12));
    it.row.append(r.Value(kCatAmtD1));
    it.row.append(status_);
    it.key = it.row[0].toLongLong();
    items.append(std::move(item));
  }
  QList<std::shared_ptr<const CatalogItem>> items;

 private:
  QVariant Name(const QHash<qint64, QVariant>& names, const CatalogItem& it, int code) const {
    return it.hasCode >> code & 1 ? names.value(it.codes[code], none_) : none_;
  }
  CatalogCategoryLevel* levels_;
  const QHash<qint64, QVariant> codeNames_, agentNames_;
  const QVariant none_{QMetaType::fromType<QString>()};
  const QVariant empty_{QStringLiteral("")};
  const QVariant headOffice_{QStringLiteral("본사")};
  const QVariant status_;
};

// Reads the goods of the catalog's status, all of them, those of `keys` or
// `count` of them from the `first` in the search's order, in that order.
QList<std::shared_ptr<const CatalogItem>> ReadCatalogItems(adodb::Connection& conn, const Catalog& c,
                                                           CatalogCategoryLevel* levels, const QList<qint64>* keys,
                                                           qint64 first = 0, qint64 count = -1) {
  QString sql = QString::fromLatin1(kCatalogSelect);
  QVariantList args{c.status};
  if (keys) {
    QStringList marks;
    for (qint64 k : *keys) {
      marks << QStringLiteral("?");
      args << k;
    }
    sql += QStringLiteral(" AND G.GoodCd IN (%1)").arg(marks.join(u','));
  }
  sql += QLatin1String(kCatalogOrder);
  if (count >= 0) {
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    args << count << first;
  }
  CatalogBuilder builder(c, levels);
  // The embedded engine's rows are read in place, each value made once.
  const bool read = conn.ForEachRow(sql, args, [&](const adodb::SqliteRow& r) {
    builder.Add(r, r.Utf8(kCatMst1), r.Utf8(kCatMst2), r.Utf8(kCatMst3));
  });
  if (!read)
    for (const QVariantList& cells : conn.Query(sql, args).rows)
      builder.Add(CatalogResultRow{cells}, cells[kCatMst1].toString().toUtf8(), cells[kCatMst2].toString().toUtf8(),
                  cells[kCatMst3].toString().toUtf8());
  return std::move(builder.items);
}

// A status with at least this many goods is read in parallel, in this many
// parts of the search's order: more parts cost more in connections than
// they save.
constexpr qint64 kCatalogParallelFrom = 4096;
constexpr int kCatalogParts = 6;

// One part of the goods, read on a connection of its own in one snapshot,
// with the change number that snapshot holds.
struct CatalogPart {
  qint64 first = 0, count = 0;
  bool read = false;
  qint64 seq = 0;
  QString token;
  QList<std::shared_ptr<const CatalogItem>> items;
  CatalogCategoryLevel levels[3];
};

// Runs on a worker thread: it touches only its own connection, its part and
// the names of `c`, which nobody changes until the workers are done.
void ReadCatalogPart(const QString& engine, const QString& connectionString, const Catalog& c,
                     CatalogPart& part) noexcept {
  try {
    adodb::Connection own;
    own.Pooled = false;
    own.Engine = engine;
    own.ConnectionString = connectionString;
    own.Open();
    own.BeginReadTrans();
    const adodb::ResultData v = own.Query(QStringLiteral("SELECT Seq, Token FROM GoodsVersion"));
    if (v.rows.isEmpty()) return;
    part.seq = v.rows.first().value(0).toLongLong();
    part.token = v.rows.first().value(1).toString();
    part.items = ReadCatalogItems(own, c, part.levels, nullptr, part.first, part.count);
    own.CommitTrans();
    part.read = true;
  } catch (...) {
    part.read = false;  // the caller reads the goods itself
  }
}

// Reads the items of `c` in parts on worker threads; false, with `c`
// untouched, for a few goods or when a part did not see the goods at the
// catalog's number: another connection changed them meanwhile, or `conn` has
// changed them in a transaction not yet committed. Every part seeing that
// number saw one and the same state of the goods (each change of them sets a
// new number and token), so the parts join into the order of one query.
bool ReadCatalogInParts(adodb::Connection& conn, Catalog& c, const std::function<void()>& meanwhile) {
  if (c.token.isEmpty()) return false;
  const adodb::ResultData n =
      conn.Query(QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE GoodStatus = ?"), {c.status});
  const qint64 total = n.rows.isEmpty() ? 0 : n.rows.first().value(0).toLongLong();
  if (total < kCatalogParallelFrom) return false;
  CatalogPart parts[kCatalogParts];
  const qint64 size = (total + kCatalogParts - 1) / kCatalogParts;
  for (int i = 0; i < kCatalogParts; ++i) {
    parts[i].first = i * size;
    // The last part reads to the end, whatever the count missed.
    parts[i].count = i + 1 < kCatalogParts ? size : std::numeric_limits<qint64>::max();
  }
  {
    std::vector<std::jthread> workers;  // joined on every way out of this block
    try {
      for (CatalogPart& part : parts)
        workers.emplace_back(ReadCatalogPart, conn.Engine, conn.ConnectionString, std::cref(c), std::ref(part));
    } catch (const std::system_error&) {
      return false;  // no thread to spare
    }
    if (meanwhile) meanwhile();
  }
  for (const CatalogPart& part : parts)
    if (!part.read || part.seq != c.seq || part.token != c.token) return false;
  qsizetype items = 0;
  for (const CatalogPart& part : parts) items += part.items.size();
  c.items.reserve(items);
  for (CatalogPart& part : parts) {
    c.items.append(std::move(part.items));
    for (int i = 0; i < 3; ++i) part.levels[i].MoveInto(c.byCategory[i]);
  }
  return true;
}

std::shared_ptr<const Catalog> LoadCatalog(adodb::Connection& conn, const QString& status, qint64 seq,
                                           const QString& token, const std::function<void()>& meanwhile) {
  auto c = std::make_shared<Catalog>();
  c->seq = seq;
  c->token = token;
  c->status = status;
  c->columns = CatalogColumns();
  // The names of the codes and branches, read once: a few hundred rows,
  // where a join would look one up for every item.
  c->codeNames = CatalogNames(conn, QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode"));
  c->agentNames = CatalogNames(conn, QStringLiteral("SELECT AgentCd, AgentNm FROM Agent"));
  if (ReadCatalogInParts(conn, *c, meanwhile)) return c;
  CatalogCategoryLevel levels[3];
  c->items = ReadCatalogItems(conn, *c, levels, nullptr);
  for (int i = 0; i < 3; ++i) levels[i].MoveInto(c->byCategory[i]);
  return c;
}

// `old` brought to `seq`: the goods changed since re-read and merged in; null
// when they must all be read again.
std::shared_ptr<const Catalog> UpdateCatalog(adodb::Connection& conn, const Catalog& old, qint64 seq,
                                             const QString& token) {
  const adodb::ResultData log = conn.Query(
      QStringLiteral("SELECT Seq, GoodCd, Token FROM GoodsChange WHERE Seq >= ? AND Seq <= ? ORDER BY Seq"),
      {old.seq, seq});
  // The change the catalog was read at must still be there with its token,
  // and the latest must be the one just read.
  if (log.rows.isEmpty() || log.rows.first().value(0).toLongLong() != old.seq ||
      log.rows.first().value(2).toString() != old.token || log.rows.last().value(0).toLongLong() != seq ||
      log.rows.last().value(2).toString() != token)
    return nullptr;
  QSet<qint64> changed;
  for (const QVariantList& r : log.rows) {
    if (r.value(0).toLongLong() == old.seq) continue;
    const qint64 key = r.value(1).toLongLong();
    if (key == 0) return nullptr;  // the codes or branches: the names of many goods
    changed.insert(key);
    if (changed.size() > kCatalogMaxChanges) return nullptr;
  }
  auto c = std::make_shared<Catalog>();
  c->seq = seq;
  c->token = token;
  c->status = old.status;
  c->columns = old.columns;
  c->codeNames = old.codeNames;
  c->agentNames = old.agentNames;
  const QList<qint64> keys(changed.cbegin(), changed.cend());
  auto fresh = ReadCatalogItems(conn, *c, nullptr, &keys);
  const auto before = [](const std::shared_ptr<const CatalogItem>& a, const std::shared_ptr<const CatalogItem>& b) {
    return ComesBefore(*a, *b);
  };
  std::sort(fresh.begin(), fresh.end(), before);
  // The goods in their order, the changed ones taken out and read again.
  c->items.reserve(old.items.size() + fresh.size());
  QList<const CatalogItem*> gone;
  auto next = fresh.cbegin();
  for (const auto& it : old.items) {
    if (changed.contains(it->key)) {
      gone.append(it.get());
      continue;
    }
    while (next != fresh.cend() && ComesBefore(**next, *it)) c->items.append(*next++);
    c->items.append(it);
  }
  while (next != fresh.cend()) c->items.append(*next++);
  // The categories' lists likewise; those of other categories stay shared.
  for (int level = 0; level < 3; ++level) {
    auto& index = c->byCategory[level];
    index = old.byCategory[level];
    for (const CatalogItem* it : gone) {
      QList<const CatalogItem*>& goods = index[it->mst[level]];
      goods.removeOne(it);
      if (goods.isEmpty()) index.remove(it->mst[level]);
    }
    for (const auto& it : fresh) {
      QList<const CatalogItem*>& goods = index[it->mst[level]];
      goods.insert(std::lower_bound(goods.cbegin(), goods.cend(), it.get(),
                                    [](const CatalogItem* a, const CatalogItem* b) { return ComesBefore(*a, *b); }),
                   it.get());
    }
  }
  return c;
}

}  // namespace

QString CatalogItem::Text(int slot) const {
  static constexpr int kColumns[4] = {4, 3, 10, 11};
  return row[kColumns[slot]].toString();
}

std::shared_ptr<const Catalog> CatalogOf(adodb::Connection& conn, const QString& status,
                                         const std::function<void()>& meanwhile) {
  static QMutex mutex;
  static QHash<QString, std::shared_ptr<const Catalog>> kept;
  // The number is read before the goods: a change between the two leaves the
  // catalog newer than its number, and the next search reads those goods again.
  const adodb::ResultData v = conn.Query(QStringLiteral("SELECT Seq, Token FROM GoodsVersion"));
  const qint64 seq = v.rows.isEmpty() ? 0 : v.rows.first().value(0).toLongLong();
  const QString token = v.rows.isEmpty() ? QString() : v.rows.first().value(1).toString();
  std::shared_ptr<const Catalog> c;
  {
    QMutexLocker lock(&mutex);
    c = kept.value(status);
  }
  if (c && !token.isEmpty() && c->seq == seq && c->token == token) return c;
  std::shared_ptr<const Catalog> next;
  if (c && !token.isEmpty() && c->seq < seq) next = UpdateCatalog(conn, *c, seq, token);
  if (!next) next = LoadCatalog(conn, status, seq, token, meanwhile);
  QMutexLocker lock(&mutex);
  if (!token.isEmpty()) kept.insert(status, next);
  return next;
}

}  // namespace availability
