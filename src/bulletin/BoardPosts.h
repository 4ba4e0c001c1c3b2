// The posts of the two boards, apart from their screen (BoardWindow): the
// post numbers, the free board's threads, and the stored files that the
// rows name. Every write runs in one transaction under the board's row of
// BoardNoLock, so numbers are given once and a thread cannot go while a
// reply joins it. Failures are reported through DBErrorMessage.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace boardposts {

struct Board {
  QString table;      // Board_Notice, Board_Board1
  QString keyColumn;  // the post number: G_Id, G_Key
  int lockId;         // the board's row of BoardNoLock
  bool threads;       // the free board: G_Id, G_Step, G_Depth
};
const Board& NoticeBoard();
const Board& FreeBoard();

// The thread columns of a free-board post.
struct Thread {
  qint32 id = 0, step = 0, depth = 0;
  bool operator==(const Thread&) const = default;
};
// The thread columns of a new post numbered `key`, from the thread of the
// post on screen (threadId, threadStep; 0 and 0 start a thread of its own).
Thread NewThread(qint32 key, qint32 threadId, qint32 threadStep);

// What a save writes of a post: NULL for a blank value.
struct PostValues {
  QVariant agentCd, adminCd, email;
  QString subject, contents;
  QVariant fileNm, fileSize, ipAddr, serverFileNm;
};

enum class Saved { Done, Failed, ThreadGone };
// A new post with the next number. A reply (threadStep not 0) first finds a
// post of its thread, and without one writes nothing: ThreadGone.
Saved Insert(const Board& board, const PostValues& values, qint32 threadId, qint32 threadStep);
// A change of the stored post `key`: the writer and branch stay, the
// changing staff member (values.adminCd) is stamped with the time. A post
// gone meanwhile is a failure.
bool Update(const Board& board, qint32 key, const PostValues& values);
// Deletes the post `key`, on the free board a thread's first post with its
// whole thread, and gives the stored files that the deleted rows named.
// False when nothing was deleted.
bool Delete(const Board& board, qint32 key, QStringList& storedFiles);

}  // namespace boardposts
