-- Rows that a board save locks while it gives out the next post number, so
-- that two workstations never take the same one: 1 the notice board, 2 the
-- free board.
CREATE TABLE BoardNoLock (
  LockId INTEGER NOT NULL PRIMARY KEY
);

INSERT INTO BoardNoLock (LockId) VALUES (1);
INSERT INTO BoardNoLock (LockId) VALUES (2);

-- A change keeps the post's writer and branch; the staff member who last
-- changed it is kept apart (NULL for the master login or a post never changed).
ALTER TABLE Board_Notice ADD COLUMN EditAdminCd INTEGER;
ALTER TABLE Board_Board1 ADD COLUMN EditAdminCd INTEGER;
