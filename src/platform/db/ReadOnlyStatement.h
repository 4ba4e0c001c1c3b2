// Whether a statement surely only reads, told from its text: on the server a
// transaction starts at its first statement that may write, so the reads
// before it (a list procedure's, all of them) cost no BEGIN and COMMIT.
#pragma once
#include <QSet>
#include <QString>
#include <QStringView>

namespace adodb {

// True only for a SELECT that can neither change a row, lock one nor depend
// on a transaction of its own: no writing or locking word (INSERT ... INTO,
// FOR UPDATE / SHARE, LOCK ...), no call but of the functions known to only
// read, no second statement, no comment, no text of another form than '...'
// (E'...', U&'...', $$...$$), and nothing read but `tables` (lower case):
// a view, or a table made since the list was read, may call anything.
// Anything it cannot tell is a write, which costs one BEGIN.
bool OnlyReads(QStringView sql, const QSet<QString>& tables);

}  // namespace adodb
