/*
 * Builds and runs the SQL that adds, changes and deletes posts on either board, with a Board value
 * naming the table, its number column and whether it has threads. Insert, Update and Delete each
 * open a transaction, lock the board's row and commit last, so an early return leaves nothing
 * committed. Insert asks NewThread for the thread columns once it knows the new number.
 */
#include "bulletin/BoardPosts.h"

#include "core/DBConnect.h"

namespace boardposts {

const Board& NoticeBoard() {
  static const Board b{QStringLiteral("Board_Notice"), QStringLiteral("G_Id"), 1, false};
  return b;
}

const Board& FreeBoard() {
  static const Board b{QStringLiteral("Board_Board1"), QStringLiteral("G_Key"), 2, true};
  return b;
}

// Starting a thread, key 57 with 0 and 0 gives id 57, step 1, depth 0. A reply to that post gives
// id 57, step 2, depth 1; a reply to the reply gets step 3 but still depth 1.
Thread NewThread(qint32 key, qint32 threadId, qint32 threadStep) {
  Thread t;
  t.id = threadId == 0 ? key : threadId;
  t.step = threadStep == 0 ? 1 : threadStep + 1;
  t.depth = threadStep == 0 ? 0 : 1;
  return t;
}

namespace {

// The board's lock row, taken first by every write of its posts.
void LockBoard(const Board& board) {
  gAdoConn->LockRows(QStringLiteral("BoardNoLock"), QStringLiteral("LockId"), {board.lockId});
}

}  // namespace

Saved Insert(const Board& board, const PostValues& v, qint32 threadId, qint32 threadStep) {
  DBTransaction trans;
  LockBoard(board);
  adodb::Recordset rs;
  if (board.threads && threadStep != 0) {
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT COUNT(*) AS Cnt FROM Board_Board1 WHERE G_Id = ?"), {threadId}))
      return Saved::Failed;
    if (rs.Value("Cnt").toLongLong() == 0) return Saved::ThreadGone;
  }
  // Reading the highest number is sound only under the lock taken above. An empty table gives 1.
  if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT COALESCE(MAX(") + board.keyColumn +
                                   QStringLiteral("), 0) + 1 AS NextNo FROM ") + board.table))
    return Saved::Failed;
  const qint32 next = rs.Value("NextNo").toInt();
  QString columns = board.keyColumn;
  QVariantList values = {next};
  if (board.threads) {
    const Thread t = NewThread(next, threadId, threadStep);
    columns += QStringLiteral(", G_Id, G_Step, G_Depth");
    values << t.id << t.step << t.depth;
  }
  // Same order as the column list below; RegDt has no mark because the server's clock fills it.
  values << v.agentCd << v.adminCd << v.email << v.subject << v.contents << v.fileNm << v.fileSize << v.ipAddr
         << v.serverFileNm;
  QStringList marks;
  for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  if (!DBExecute(QStringLiteral("INSERT INTO ") + board.table + u'(' + columns +
                     QStringLiteral(", AgentCd, AdminCd, Email, Subject, Contents, FileNm, FileSize, IP_Addr, ServerFileNm, "
                                    "RegDt) VALUES (") +
                     marks.join(QStringLiteral(", ")) + QStringLiteral(", getdate())"),
                 values))
    return Saved::Failed;
  trans.Commit();
  return Saved::Done;
}

bool Update(const Board& board, qint32 key, const PostValues& v) {
  DBTransaction trans;
  LockBoard(board);
  // The editor goes to EditAdminCd, leaving AdminCd as the writer. The key comes last, for the
  // mark in WHERE.
  if (!DBExecuteChanged(
          QStringLiteral("UPDATE ") + board.table +
              QStringLiteral(" SET EditAdminCd = ?, Email = ?, Subject = ?, Contents = ?, FileNm = ?, FileSize = ?, "
                             "IP_Addr = ?, ServerFileNm = ?, ReadCnt = ReadCnt + 1, EditDt = getdate() WHERE ") +
              board.keyColumn + QStringLiteral(" = ?"),
          {v.adminCd, v.email, v.subject, v.contents, v.fileNm, v.fileSize, v.ipAddr, v.serverFileNm, key}))
    return false;
  trans.Commit();
  return true;
}

bool Delete(const Board& board, qint32 key, QStringList& storedFiles) {
  storedFiles.clear();
  DBTransaction trans;
  LockBoard(board);
  QString where = board.keyColumn + QStringLiteral(" = ?");
  QVariant value = key;
  adodb::Recordset rs;
  if (board.threads) {
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT G_Id, G_Depth FROM Board_Board1 WHERE G_Key = ?"), {key}))
      return false;
    // Depth 0 is a thread's first post, so the condition widens from one number to the whole G_Id.
    if (!rs.Eof() && rs.Value("G_Depth").toInt() == 0) {
      where = QStringLiteral("G_Id = ?");
      value = rs.Value("G_Id");
    }
  }
  // File names are read before the rows go, with the same condition as the delete.
  if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT ServerFileNm FROM ") + board.table + QStringLiteral(" WHERE ") + where,
                           {value}))
    return false;
  QStringList files;
  for (; !rs.Eof(); rs.MoveNext())
    if (!rs.Text("ServerFileNm").trimmed().isEmpty()) files << rs.Text("ServerFileNm").trimmed();
  if (!DBExecuteChanged(QStringLiteral("DELETE FROM ") + board.table + QStringLiteral(" WHERE ") + where, {value}))
    return false;
  trans.Commit();
  // Handed out only after the commit, so a failed delete gives the caller no files to remove.
  storedFiles = files;
  return true;
}

}  // namespace boardposts
