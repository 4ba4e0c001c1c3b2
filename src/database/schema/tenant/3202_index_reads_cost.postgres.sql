-- A tenant's server reads its pages from memory or a solid-state disk,
-- where a page found through an index costs little more than the next page
-- of a table read through. Counted as a turning disk's seek (the server's
-- default), an index that holds rows in the order asked for looks dearer
-- than sorting them all: the boards then sort thousands of goods rows on
-- six keys each refresh, some ten times slower than walking their index.
-- New sessions of this database count with the lower cost. A role that may
-- not change the database's settings leaves them as they are.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET random_page_cost = 1.1', current_database());
EXCEPTION WHEN insufficient_privilege THEN
  NULL;
END $$;
