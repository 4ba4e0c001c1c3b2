-- The lists' and statistics' statements are short and run often: the
-- server's estimate of a correlated sum over the orders passes the cost at
-- which it compiles a statement to machine code, and the compiling (some
-- hundreds of milliseconds) then costs more than the statement itself. New
-- sessions of this database do without it. A role that may not change the
-- database's settings leaves them as they are.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET jit = off', current_database());
EXCEPTION WHEN insufficient_privilege THEN
  NULL;
END $$;
