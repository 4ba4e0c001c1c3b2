// The checkpoints of SQLite files, run on a thread of their own.
//
// SQLite's automatic checkpoint copies the write-ahead log back into the file
// inside the committing call, once the log holds a thousand pages: a save
// that writes many (a month's bill run) waits for that copy and its flush to
// disk. A handle given here leaves it to a checkpoint thread instead: a
// commit that leaves a thousand pages or more in the log wakes the thread,
// which runs a passive checkpoint (it waits for no reader or writer, and
// copies what no reader still needs) while the committing call returns.
#pragma once

struct sqlite3;

namespace adodb {

// Replaces the automatic checkpoint of `handle`'s main file by the thread's.
void CheckpointInBackground(sqlite3* handle);

// Waits until every checkpoint asked for so far has run.
void WaitForCheckpoints();

// At the program's end, once its connections are closed: copies the whole
// log of every file given here back into the file and empties the log
// (a TRUNCATE checkpoint), so that the file alone holds every commit.
void CopyLogsBack();

// How many checkpoints the thread has run since the program started.
int CheckpointsRun();

}  // namespace adodb
