// The catalog of the free-goods search (goods_catalog.h).
#include "database/procedures/goods_catalog.h"

#include "platform/db/SqliteStatement.h"

#include <QCoreApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSet>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <numeric>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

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

bool ComesBefore(const Catalog& a, qsizetype i, const Catalog& b, qsizetype j) {
  const int c = CompareCodePoints(a.Text(i, 0), b.Text(j, 0));
  return c != 0 ? c < 0 : a.keys[size_t(i)] < b.keys[size_t(j)];
}

// The names of the codes and branches, read once: a few hundred rows, where
// a join would look one up for every item.
void ReadCatalogNames(adodb::Connection& conn, Catalog& c) {
  c.names = {QVariant(QMetaType::fromType<QString>()), QVariant(QStringLiteral("본사"))};
  const struct {
    const char* sql;
    CatalogNameIndex* into;
  } lists[] = {{"SELECT BasicCd, Value1 FROM BasicCode", &c.codeNames},
               {"SELECT AgentCd, AgentNm FROM Agent", &c.agentNames}};
  for (const auto& l : lists) {
    const adodb::ResultData d = conn.Query(QString::fromLatin1(l.sql));
    for (const QVariantList& r : d.rows) {
      l.into->Insert(r.value(0).toLongLong(), qint32(c.names.size()));
      c.names.append(r.value(1));
    }
  }
}

// A goods row of the embedded engine, each of its first `fields` columns
// looked up once.
struct CatalogEngineRow {
  CatalogEngineRow(const adodb::SqliteRow& r, int fields) {
    for (int i = 0; i < fields; ++i) cells[i] = r.At(i);
  }
  QVariant Value(int col) const { return cells[col].Value(); }
  bool IsNull(int col) const { return cells[col].IsNull(); }
  qint64 Int(int col) const { return cells[col].Int(); }
  QByteArrayView Utf8(int col) const { return cells[col].Utf8(); }
  adodb::SqliteRow::Cell cells[kCatMst3 + 1];
};

// A row of a server's result, read as the embedded engine's row is.
struct CatalogResultRow {
  const QVariantList& cells;
  QVariant Value(int col) const { return cells[col]; }
  bool IsNull(int col) const { return cells[col].isNull(); }
  qint64 Int(int col) const { return cells[col].toLongLong(); }
};

// The index of a category text of `level` in `c`, added when new.
qint32 CatalogCategoryId(Catalog& c, int level, const QString& text) {
  qint32 id = c.categoryIds[level].value(text, -1);
  if (id < 0) {
    id = qint32(c.categories[level].size());
    c.categories[level].append(text);
    c.categoryIds[level].insert(text, id);
    c.byCategory[level].append(QList<qint32>());
  }
  return id;
}

// What a goods row gives the catalog, read as the engine steps: the values
// made; the names and the texts are made where the item is kept.
struct CatalogCells {
  qint64 key = 0;
  std::array<qint64, 4> codes{};  // GoodType, GoodEtc1, GoodEtc2, GoodAgentCd
  qint64 unit = 0;                // GoodUnit
  quint8 has = 0;                 // bit i: codes[i] is set; bit 4: the unit
  QVariant keyValue, amtT12, amtD1;
  QVariant texts[4];  // GoodMNo, GoodNm, SerialNo, BarCode
};
// The UTF-8 texts of CatalogCells, by their rank there.
constexpr int kCatalogTextFields[4] = {kCatGoodMNo, kCatGoodNm, kCatSerialNo, kCatBarCode};

// Keeps the items of a query in a catalog, in the order given, each
// category's text made once; `rowsOnly` keeps their rows alone.
class CatalogKeeper {
 public:
  explicit CatalogKeeper(Catalog& c, bool rowsOnly = false) : c_(c), rowsOnly_(rowsOnly) {}

  // `utf8` the four texts' bytes (no bytes for NULL), or null where `cells`
  // holds its texts made; `mst` the three category keys.
  void Keep(CatalogCells&& cells, const QByteArrayView* utf8, const QByteArrayView (&mst)[3]) {
    const qint32 item = qint32(c_.Size());
    if (!rowsOnly_) {
      c_.keys.push_back(cells.key);
      c_.codes.push_back(cells.codes);
      c_.hasCode.push_back(cells.has);
    }
    if (utf8)
      for (int i = 0; i < 4; ++i) cells.texts[i] = texts_.Append(utf8[i], utf8[i].data() == nullptr);
    // The names by their place in Catalog::names (0 none, 1 the head office).
    const auto name = [&](const CatalogNameIndex& index, int code) -> const QVariant& {
      return c_.names[cells.has >> code & 1 ? index.Value(cells.codes[size_t(code)], 0) : 0];
    };
    const QVariant& unit = c_.names[cells.has & 16 ? c_.codeNames.Value(cells.unit, 0) : 0];
    const QVariant& branch = cells.has & 8 ? name(c_.agentNames, 3) : c_.names[1];
    // Sized once and filled by moving.
    QVariantList row;
    row.reserve(16);
    row << std::move(cells.keyValue) << empty_ << empty_ << std::move(cells.texts[0]) << std::move(cells.texts[1])
        << name(c_.codeNames, 0) << empty_ << unit << name(c_.codeNames, 1) << name(c_.codeNames, 2)
        << std::move(cells.texts[2]) << std::move(cells.texts[3]) << branch << std::move(cells.amtT12)
        << std::move(cells.amtD1) << c_.statusValue;
    c_.rows.append(std::move(row));
    if (rowsOnly_) return;
    std::array<qint32, 3> ids{};
    for (int i = 0; i < 3; ++i) ids[size_t(i)] = Category(i, mst[i], item);
    c_.mst.push_back(ids);
  }

 private:
  qint32 Category(int level, QByteArrayView utf8, qint32 item) {
    const std::string_view key(utf8.data(), size_t(utf8.size()));
    auto& ids = ids_[level];
    auto found = ids.find(key);
    if (found == ids.end())
      found = ids.emplace(std::string(key), CatalogCategoryId(c_, level, QString::fromUtf8(utf8))).first;
    c_.byCategory[level][found->second].append(item);
    return found->second;
  }

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  Catalog& c_;
  const bool rowsOnly_;
  CatalogTexts texts_;
  const QVariant empty_{QStringLiteral("")};
  std::unordered_map<std::string, qint32, Hash, std::equal_to<>> ids_[3];
};

// Whether this process may run on two processors at once: the items of a
// first search are then kept on a second thread while the first steps.
bool TwoProcessors() {
#ifdef Q_OS_LINUX
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) >= 2;
#endif
  return QThread::idealThreadCount() >= 2;
}

// Keeps the items handed to it on a thread of its own, in the order handed,
// their texts copied with them. Meanwhile the thread alone writes the
// catalog but its names and status, which it reads.
class CatalogKeeperThread {
 public:
  CatalogKeeperThread(Catalog& c, bool rowsOnly) : keeper_(c, rowsOnly), thread_([this] { Run(); }) {
    Refill(batch_);
  }
  ~CatalogKeeperThread() { Finish(); }

  // The next item's cells, to fill in place; its texts follow by AddTexts.
  CatalogCells& Next() { return batch_.cells.emplace_back(); }
  // `utf8` the four texts' bytes, then the three category keys', valid only
  // until the call returns.
  void AddTexts(const QByteArrayView (&utf8)[7]) {
    for (const QByteArrayView& text : utf8) {
      batch_.texts.push_back({text.data() ? qsizetype(batch_.bytes.size()) : -1, text.size()});
      batch_.bytes.insert(batch_.bytes.end(), text.data(), text.data() + text.size());
    }
    if (batch_.cells.size() == kBatch) Hand();
  }
  // Hands on what is left and waits until every item is kept.
  void Finish() {
    if (!thread_.joinable()) return;
    Hand();
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ready_.notify_one();
    thread_.join();
  }

 private:
  static constexpr size_t kBatch = 256;
  struct Batch {
    std::vector<CatalogCells> cells;
    std::vector<std::pair<qsizetype, qsizetype>> texts;  // start in `bytes` (-1 for NULL) and size
    std::vector<char> bytes;
  };
  // A batch to fill: one the keeping thread is done with, emptied with its
  // room kept, else a new one sized for a batch of goods.
  void Refill(Batch& b) {
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        b = std::move(spare_.back());
        spare_.pop_back();
        return;
      }
    }
    b.cells.reserve(kBatch);
    b.texts.reserve(kBatch * 7);
    b.bytes.reserve(kBatch * 128);
  }
  void Hand() {
    if (batch_.cells.empty()) return;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(batch_));
    }
    ready_.notify_one();
    batch_ = Batch();
    Refill(batch_);
  }
  void Run() {
    for (;;) {
      Batch batch;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return done_ || !queue_.empty(); });
        if (queue_.empty()) return;
        batch = std::move(queue_.front());
        queue_.pop_front();
      }
      const auto* at = batch.texts.data();
      const char* bytes = batch.bytes.empty() ? "" : batch.bytes.data();
      for (CatalogCells& cells : batch.cells) {
        QByteArrayView utf8[7];
        for (QByteArrayView& text : utf8) {
          if (at->first >= 0) text = QByteArrayView(bytes + at->first, at->second);
          ++at;
        }
        keeper_.Keep(std::move(cells), utf8, {utf8[4], utf8[5], utf8[6]});
      }
      batch.cells.clear();
      batch.texts.clear();
      batch.bytes.clear();
      std::lock_guard lock(mutex_);
      spare_.push_back(std::move(batch));
    }
  }

  CatalogKeeper keeper_;
  Batch batch_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Batch> queue_;
  std::vector<Batch> spare_;
  bool done_ = false;
  std::thread thread_;
};

// Reads the goods of a query into a catalog, in the order read: kept here,
// or handed to a CatalogKeeperThread.
class CatalogBuilder {
 public:
  explicit CatalogBuilder(Catalog& c, CatalogKeeperThread* thread = nullptr, bool rowsOnly = false)
      : keeper_(c, rowsOnly), thread_(thread) {}

  template <typename Row>
  void Add(const Row& r, QByteArrayView mst1, QByteArrayView mst2, QByteArrayView mst3) {
    // Filled in place in the keeping thread's batch, else here.
    CatalogCells local;
    CatalogCells& cells = thread_ ? thread_->Next() : local;
    cells.key = r.Int(kCatGoodCd);
    const int codeFields[4] = {kCatGoodType, kCatGoodEtc1, kCatGoodEtc2, kCatAgentCd};
    for (int i = 0; i < 4; ++i)
      if (!r.IsNull(codeFields[i])) {
        cells.codes[size_t(i)] = r.Int(codeFields[i]);
        cells.has |= quint8(1u << i);
      }
    if (!r.IsNull(kCatGoodUnit)) {
      cells.unit = r.Int(kCatGoodUnit);
      cells.has |= 16;
    }
    cells.keyValue = r.Value(kCatGoodCd);
    cells.amtT12 = r.Value(kCatAmtT12);
    cells.amtD1 = r.Value(kCatAmtD1);
    Keep(r, cells, {mst1, mst2, mst3});
  }

 private:
  // The engine gives no bytes for NULL alone: its type is not asked apart.
  void Keep(const CatalogEngineRow& r, CatalogCells& cells, const QByteArrayView (&mst)[3]) {
    QByteArrayView utf8[7];
    for (int i = 0; i < 4; ++i) utf8[i] = r.Utf8(kCatalogTextFields[i]);
    if (!thread_) return keeper_.Keep(std::move(cells), utf8, mst);
    std::copy(std::begin(mst), std::end(mst), utf8 + 4);
    thread_->AddTexts(utf8);
  }
  void Keep(const CatalogResultRow& r, CatalogCells& cells, const QByteArrayView (&mst)[3]) {
    for (int i = 0; i < 4; ++i) cells.texts[i] = texts_.Append(r.cells[kCatalogTextFields[i]]);
    keeper_.Keep(std::move(cells), nullptr, mst);
  }

  CatalogKeeper keeper_;
  CatalogTexts texts_;  // a server's texts
  CatalogKeeperThread* thread_;
};

// The goods that a first search's reading on this thread leaves out, for
// goods_skipped().
thread_local const GoodsKeySet* tSkippedGoods = nullptr;

void GoodsSkipped(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const GoodsKeySet* skip = tSkippedGoods;
  sqlite3_result_int(ctx, skip && sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
                              skip->Contains(sqlite3_value_int64(argv[0])));
}

// What a reading on a worker thread hands down: the flag that stops it and
// the tests' pause at its first goods row.
struct CatalogReadStop {
  const std::atomic<bool>& flag;
  const std::function<void(const std::atomic<bool>&)>& pause;
};
// Thrown out of a reading that was asked to stop.
struct CatalogReadStopped {};

// Reads the goods of the catalog's status, all of them or those of `keys`,
// in the search's order, into `c`, leaving out those of `skip` and keeping
// what `fields` asks; throws CatalogReadStopped once `stop` says so.
void ReadCatalogItems(adodb::Connection& conn, Catalog& c, const QList<qint64>* keys,
                      const GoodsKeySet* skip = nullptr, const CatalogReadStop* stop = nullptr,
                      FreeFields fields = FreeFields::kAll) {
  const bool categories = fields == FreeFields::kAll, rowsOnly = fields == FreeFields::kRowsOnly;
  QString sql = QString::fromLatin1(kCatalogSelect);
  // Without them every item stands in the empty category.
  if (!categories) sql.replace(QLatin1String(", G.MstCd_1, G.MstCd_2, G.MstCd_3"), QString());
  const QByteArrayView none("");
  QVariantList args{c.status};
  if (keys) {
    QStringList marks;
    for (qint64 k : *keys) {
      marks << QStringLiteral("?");
      args << k;
    }
    sql += QStringLiteral(" AND G.GoodCd IN (%1)").arg(marks.join(u','));
  }
  // The embedded engine leaves the goods of `skip` out itself, without
  // making their cells.
  const bool engineSkips = skip && !conn.SqlDialect().IsServer();
  if (engineSkips) sql += QStringLiteral(" AND NOT goods_skipped(G.GoodCd)");
  sql += QLatin1String(kCatalogOrder);
  const GoodsKeySet* const skippedBefore = tSkippedGoods;
  if (engineSkips) tSkippedGoods = skip;
  const auto restore = qScopeGuard([&] { tSkippedGoods = skippedBefore; });
  // A first search keeps its goods on a second thread where the process has
  // two processors; a reading that may be stopped keeps them itself.
  std::optional<CatalogKeeperThread> thread;
  if (skip && !stop && !conn.SqlDialect().IsServer() && TwoProcessors()) {
    try {
      thread.emplace(c, rowsOnly);
    } catch (const std::system_error&) {
      // no thread to spare: kept here
    }
  }
  CatalogBuilder builder(c, thread ? &*thread : nullptr, rowsOnly);
  // The embedded engine's rows are read in place, each value made once.
  bool first = true;
  const auto stopped = [&] {
    if (!stop) return;
    if (first && stop->pause) stop->pause(stop->flag);
    first = false;
    if (stop->flag.load(std::memory_order_relaxed)) throw CatalogReadStopped();
  };
  const bool read = conn.ForEachRow(sql, args, [&](const adodb::SqliteRow& r) {
    stopped();
    if (skip && !engineSkips && skip->Contains(r.Int(kCatGoodCd))) return;
    const CatalogEngineRow row(r, categories ? kCatMst3 + 1 : kCatMst1);
    if (categories) builder.Add(row, row.Utf8(kCatMst1), row.Utf8(kCatMst2), row.Utf8(kCatMst3));
    else builder.Add(row, none, none, none);
  });
  if (thread) thread->Finish();
  if (!read)
    for (const QVariantList& cells : conn.Query(sql, args).rows)
      if (stopped(), !skip || !skip->Contains(cells[kCatGoodCd].toLongLong())) {
        if (categories)
          builder.Add(CatalogResultRow{cells}, cells[kCatMst1].toString().toUtf8(),
                      cells[kCatMst2].toString().toUtf8(), cells[kCatMst3].toString().toUtf8());
        else
          builder.Add(CatalogResultRow{cells}, none, none, none);
      }
}

// An empty catalog of `status` at `seq`.
std::shared_ptr<Catalog> NewCatalog(const QString& status, qint64 seq, const QString& token) {
  auto c = std::make_shared<Catalog>();
  c->seq = seq;
  c->token = token;
  c->status = status;
  c->statusValue = QVariant(status);
  c->columns = CatalogColumns();
  return c;
}

std::shared_ptr<const Catalog> LoadCatalog(adodb::Connection& conn, const QString& status, qint64 seq,
                                           const QString& token, const CatalogReadStop* stop = nullptr) {
  std::shared_ptr<Catalog> c = NewCatalog(status, seq, token);
  ReadCatalogNames(conn, *c);
  ReadCatalogItems(conn, *c, nullptr, nullptr, stop);
  return c;
}

// GoodsVersion's number and token as `conn` sees them; an empty token where
// the table has no row.
std::pair<qint64, QString> GoodsVersionOf(adodb::Connection& conn) {
  const adodb::ResultData v = conn.Query(QStringLiteral("SELECT Seq, Token FROM GoodsVersion"));
  if (v.rows.isEmpty()) return {0, QString()};
  return {v.rows.first().value(0).toLongLong(), v.rows.first().value(1).toString()};
}

// Appends item `i` of `from` to `to`, which has the same names and
// categories.
void AppendCatalogItem(Catalog& to, const Catalog& from, qsizetype i) {
  const size_t at = size_t(i);
  const qint32 item = qint32(to.Size());
  to.keys.push_back(from.keys[at]);
  to.rows.append(from.rows[i]);
  to.codes.push_back(from.codes[at]);
  to.hasCode.push_back(from.hasCode[at]);
  to.mst.push_back(from.mst[at]);
  for (int level = 0; level < 3; ++level) to.byCategory[level][from.mst[at][size_t(level)]].append(item);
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
  // Catalogs with the names and the categories of `like`, holding no goods:
  // the items of both keep their categories' indexes.
  const auto emptyLike = [&](const Catalog& like) {
    std::shared_ptr<Catalog> c = NewCatalog(old.status, seq, token);
    c->names = like.names;
    c->codeNames = like.codeNames;
    c->agentNames = like.agentNames;
    for (int level = 0; level < 3; ++level) {
      c->categories[level] = like.categories[level];
      c->categoryIds[level] = like.categoryIds[level];
      c->byCategory[level] = QList<QList<qint32>>(like.categories[level].size());
    }
    return c;
  };
  std::shared_ptr<Catalog> fresh = emptyLike(old);
  const QList<qint64> keys(changed.cbegin(), changed.cend());
  ReadCatalogItems(conn, *fresh, &keys);
  std::vector<qsizetype> order(size_t(fresh->Size()));
  std::iota(order.begin(), order.end(), qsizetype(0));
  std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return ComesBefore(*fresh, a, *fresh, b); });
  // The goods in their order, the changed ones taken out and read again.
  std::shared_ptr<Catalog> c = emptyLike(*fresh);
  auto next = order.cbegin();
  for (qsizetype i = 0; i < old.Size(); ++i) {
    if (changed.contains(old.keys[size_t(i)])) continue;
    while (next != order.cend() && ComesBefore(*fresh, *next, old, i)) AppendCatalogItem(*c, *fresh, *next++);
    AppendCatalogItem(*c, old, i);
  }
  while (next != order.cend()) AppendCatalogItem(*c, *fresh, *next++);
  return c;
}

}  // namespace

QVariant CatalogTexts::Append(QByteArrayView utf8, bool null) {
  if (null) return QVariant(QMetaType::fromType<QString>());
  const qsizetype size = utf8.size();
  if (size == 0) return QVariant(QStringLiteral(""));
  // UTF-8 never takes fewer bytes than UTF-16 units.
  char16_t* out = Room(size);
  const char* in = utf8.data();
  // Goods numbers, serials and bar codes are mostly ASCII: widened byte by byte.
  unsigned char high = 0;
  for (qsizetype i = 0; i < size; ++i) high |= static_cast<unsigned char>(in[i]);
  qsizetype n = size;
  if (high < 0x80)
    for (qsizetype i = 0; i < size; ++i) out[i] = char16_t(static_cast<unsigned char>(in[i]));
  else
    n = reinterpret_cast<char16_t*>(decode_.appendToBuffer(reinterpret_cast<QChar*>(out), utf8)) - out;
  out[n] = u'\0';
  const qsizetype start = used_;
  used_ += n + 1;
  return n == 0 ? QVariant(QStringLiteral("")) : Part(start, n);
}

QVariant CatalogTexts::Append(const QVariant& value) {
  if (value.isNull()) return QVariant(QMetaType::fromType<QString>());
  const QString text = value.toString();
  if (text.isEmpty()) return QVariant(QStringLiteral(""));
  char16_t* out = Room(text.size());
  std::copy(text.cbegin(), text.cend(), reinterpret_cast<QChar*>(out));
  out[text.size()] = u'\0';
  const qsizetype start = used_;
  used_ += text.size() + 1;
  return Part(start, text.size());
}

// Room for `units` and their NUL after what is written, in a new block when
// the current one is full. Blocks double from a small one, so that the few
// goods a change re-reads hold little.
char16_t* CatalogTexts::Room(qsizetype units) {
  if (!out_ || used_ + units + 1 > block_.size()) {
    const qsizetype next = std::min<qsizetype>(qsizetype(64) * 1024, out_ ? 2 * block_.size() : 256);
    block_ = QString(std::max(next, units + 1), Qt::Uninitialized);
    out_ = reinterpret_cast<char16_t*>(block_.data());
    used_ = 0;
  }
  return out_ + used_;
}

// A text over `n` units of the block from `start`.
QVariant CatalogTexts::Part(qsizetype start, qsizetype n) const {
  QString::DataPointer part(block_.data_ptr());
  part.setBegin(part.data() + start);
  part.size = n;
  return QVariant(QString(std::move(part)));
}

QStringView Catalog::Text(qsizetype item, int slot) const {
  static constexpr int kColumns[4] = {4, 3, 10, 11};
  const QVariant& v = rows[item][kColumns[slot]];
  return v.metaType() == QMetaType::fromType<QString>() ? QStringView(*static_cast<const QString*>(v.constData()))
                                                        : QStringView();
}

const QList<qint32>* Catalog::GoodsOf(int level, const QString& key) const {
  const qint32 id = categoryIds[level].value(key, -1);
  return id < 0 ? nullptr : &byCategory[level][id];
}

namespace {

QMutex& CatalogMutex() {
  static QMutex mutex;
  return mutex;
}
QHash<QString, std::shared_ptr<const Catalog>>& KeptCatalogs() {
  static QHash<QString, std::shared_ptr<const Catalog>> kept;
  return kept;
}
// The statuses searched since the catalogs were last forgotten.
QSet<QString>& SearchedCatalogs() {
  static QSet<QString> searched;
  return searched;
}

// The catalogs read on worker threads after a first search. The list, the
// pending statuses and the threads belong to the main thread; a worker
// touches only its own connection, the kept catalogs (under their mutex) and
// `handles` (under `mutex`). Never destroyed: a thread still running at exit
// is stopped by StopCatalogReading, never by a destructor.
struct CatalogReads {
  struct Reading {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  std::list<std::unique_ptr<Reading>> readings;
  QHash<QString, std::pair<QString, QString>> pending;  // status -> engine, connection string
  std::atomic<bool> stopping{false};
  bool hooked = false;  // StopCatalogReading runs when the program closes
  std::function<void(const std::atomic<bool>&)> pause;

  QMutex mutex;
  QSet<sqlite3*> handles;  // the readings' embedded connections, to interrupt
};
CatalogReads& CatalogReadState() {
  static CatalogReads* b = new CatalogReads;
  return *b;
}

// Keeps `c` as the catalog of `status` unless one is kept already: a search
// that read it meanwhile on its own connection holds the same goods or newer.
void KeepCatalogUnlessKept(const QString& status, const std::shared_ptr<const Catalog>& c) {
  QMutexLocker lock(&CatalogMutex());
  if (!KeptCatalogs().contains(status)) KeptCatalogs().insert(status, c);
}

// A worker thread's reading of the whole catalog of `status`, on a connection
// of its own. The number and the goods are read in one snapshot; a change
// written after it has a later number, which the next search reads in. A
// database gone or busy meanwhile leaves the reading to the next search.
void ReadCatalogInBackground(const QString& status, const QString& engine, const QString& where,
                             CatalogReads::Reading* self) {
  CatalogReads& b = CatalogReadState();
  try {
    adodb::Connection own;
    own.Engine = engine;
    own.ConnectionString = where;
    own.Pooled = false;
    own.Open();
    sqlite3* handle = nullptr;
    if (!own.SqlDialect().IsServer()) {
      const QVariant h = own.Database().driver()->handle();
      if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) handle = *static_cast<sqlite3* const*>(h.constData());
    }
    if (handle) {
      QMutexLocker lock(&b.mutex);
      b.handles.insert(handle);
    }
    const auto forget = qScopeGuard([&] {
      if (!handle) return;
      QMutexLocker lock(&b.mutex);
      b.handles.remove(handle);
    });
    if (!b.stopping.load()) {
      own.BeginReadTrans();
      const auto [seq, token] = GoodsVersionOf(own);
      const CatalogReadStop stop{b.stopping, b.pause};
      std::shared_ptr<const Catalog> c = LoadCatalog(own, status, seq, token, &stop);
      own.CommitTrans();
      if (!token.isEmpty() && !b.stopping.load()) KeepCatalogUnlessKept(status, c);
    }
  } catch (...) {
  }
  self->done.store(true);
}

// Joins the readings that have ended.
void JoinEndedCatalogReads() {
  auto& readings = CatalogReadState().readings;
  for (auto it = readings.begin(); it != readings.end();)
    if ((*it)->done.load()) {
      (*it)->thread.join();
      it = readings.erase(it);
    } else {
      ++it;
    }
}

}  // namespace

bool CatalogKept(const QString& status) {
  QMutexLocker lock(&CatalogMutex());
  return KeptCatalogs().contains(status);
}

bool FirstSearchOf(const QString& status) {
  QMutexLocker lock(&CatalogMutex());
  if (KeptCatalogs().contains(status) || SearchedCatalogs().contains(status)) return false;
  SearchedCatalogs().insert(status);
  return true;
}

void ForgetCatalogs() {
  StopCatalogReading();
  CatalogReadState().pending.clear();
  QMutexLocker lock(&CatalogMutex());
  KeptCatalogs().clear();
  SearchedCatalogs().clear();
}

std::shared_ptr<Catalog> FreeCatalogOf(adodb::Connection& conn, const QString& status, const GoodsKeySet& busy,
                                       FreeFields fields) {
  std::shared_ptr<Catalog> c = NewCatalog(status, 0, QString());
  ReadCatalogNames(conn, *c);
  ReadCatalogItems(conn, *c, nullptr, &busy, nullptr, fields);
  return c;
}

void RegisterCatalogFunctions(sqlite3* handle) {
  sqlite3_create_function_v2(handle, "goods_skipped", 1, SQLITE_UTF8, nullptr, GoodsSkipped, nullptr, nullptr,
                             nullptr);
}

void CatalogNameIndex::Insert(qint64 key, qint32 at) {
  if (key < 0 || key >= kDense) {
    others_.insert(key, at);
    return;
  }
  if (size_t(key) >= places_.size()) places_.resize(size_t(key) + 1, -1);
  places_[size_t(key)] = at;
}

void GoodsKeySet::Insert(qint64 key) {
  if (key < 0 || key >= kDense) {
    others_.insert(key);
    return;
  }
  const size_t word = size_t(key) >> 6;
  if (word >= bits_.size()) bits_.resize(std::max(word + 1, 2 * bits_.size()));
  bits_[word] |= quint64(1) << (key & 63);
}

void ReadCatalogLater(const adodb::Connection& conn, const QString& status) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return;
  // One reading per status, of the database the latest search asked.
  auto& pending = CatalogReadState().pending;
  const bool scheduled = pending.contains(status);
  pending.insert(status, {conn.Engine, conn.ConnectionString});
  if (scheduled) return;
  // Started once the program is idle, so that the search's own work and the
  // showing of its rows go first.
  QTimer::singleShot(0, app, [status] {
    CatalogReads& b = CatalogReadState();
    if (!b.pending.contains(status)) return;  // forgotten meanwhile
    const auto [engine, where] = b.pending.take(status);
    if (CatalogKept(status)) return;
    JoinEndedCatalogReads();
    if (!b.hooked) {
      // Post routines run as the application object goes, before the
      // statics of Qt SQL; atexit covers a program that leaves without it.
      qAddPostRoutine(StopCatalogReading);
      std::atexit(StopCatalogReading);
      b.hooked = true;
    }
    auto reading = std::make_unique<CatalogReads::Reading>();
    CatalogReads::Reading* self = reading.get();
    try {
      reading->thread = std::thread(ReadCatalogInBackground, status, engine, where, self);
    } catch (const std::system_error&) {
      return;  // no thread to spare: the next search reads it
    }
    b.readings.push_back(std::move(reading));
  });
}

void WaitForCatalogReading() {
  for (auto& r : CatalogReadState().readings) r->thread.join();
  CatalogReadState().readings.clear();
}

void StopCatalogReading() {
  CatalogReads& b = CatalogReadState();
  if (b.readings.empty()) return;
  b.stopping.store(true);
  b.stopping.notify_all();
  {
    QMutexLocker lock(&b.mutex);
    for (sqlite3* handle : std::as_const(b.handles)) sqlite3_interrupt(handle);
  }
  WaitForCatalogReading();
  b.stopping.store(false);
}

void SetCatalogReadPause(std::function<void(const std::atomic<bool>& stopping)> pause) {
  CatalogReadState().pause = std::move(pause);
}

std::shared_ptr<const Catalog> CatalogOf(adodb::Connection& conn, const QString& status) {
  QMutex& mutex = CatalogMutex();
  QHash<QString, std::shared_ptr<const Catalog>>& kept = KeptCatalogs();
  // The number is read before the goods: a change between the two leaves the
  // catalog newer than its number, and the next search reads those goods again.
  const auto [seq, token] = GoodsVersionOf(conn);
  std::shared_ptr<const Catalog> c;
  {
    QMutexLocker lock(&mutex);
    c = kept.value(status);
  }
  if (c && !token.isEmpty() && c->seq == seq && c->token == token) return c;
  std::shared_ptr<const Catalog> next;
  if (c && !token.isEmpty() && c->seq < seq) next = UpdateCatalog(conn, *c, seq, token);
  if (!next) next = LoadCatalog(conn, status, seq, token);
  QMutexLocker lock(&mutex);
  if (!token.isEmpty()) kept.insert(status, next);
  return next;
}

}  // namespace availability
