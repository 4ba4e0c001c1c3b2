-- GoodsVersion (0117) also numbers the changes to the goods, and GoodsChange
-- lists, for each change, the goods it wrote and the token it left (GoodCd 0
-- for a change to the codes or branches, whose names the goods show). A
-- program that read the goods at one number re-reads only the goods written
-- since, when the row of that number still holds the token it read them
-- under; else its copy is of other goods (a copied database gone its own
-- way, or changes pruned) and it reads them all again. Only the latest
-- changes are kept.
--
-- A statement that writes goods takes the next number once for all its
-- rows. It holds the GoodsVersion row until its transaction ends, so the
-- numbers are committed in their order and a reader that sees a number sees
-- every change up to it.
ALTER TABLE GoodsVersion ADD COLUMN Seq BIGINT NOT NULL DEFAULT 0;
CREATE TABLE GoodsChange (
  Seq BIGINT NOT NULL,
  GoodCd INTEGER NOT NULL,
  Token VARCHAR(36) NOT NULL,
  PRIMARY KEY (Seq, GoodCd)
);
INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;

DROP TRIGGER TR_Good_Sub_Version ON Good_Sub;
DROP TRIGGER TR_BasicCode_Version ON BasicCode;
DROP TRIGGER TR_Agent_Version ON Agent;
DROP FUNCTION goods_version_change();

-- The goods of a statement, in its transition table "changed" (and "gone"
-- for an update, in case it changed a key); a truncate, or a statement on
-- the codes or branches, is logged as a change of everything.
CREATE FUNCTION goods_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'TRUNCATE' OR TG_TABLE_NAME <> 'good_sub' THEN
    UPDATE GoodsVersion SET Seq = Seq + 1, Token = gen_random_uuid()::text;
    INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;
  ELSIF NOT EXISTS (SELECT 1 FROM changed) THEN
    RETURN NULL;
  ELSE
    UPDATE GoodsVersion SET Seq = Seq + 1, Token = gen_random_uuid()::text;
    IF TG_OP = 'UPDATE' THEN
      INSERT INTO GoodsChange (Seq, GoodCd, Token)
      SELECT V.Seq, K.GoodCd, V.Token FROM GoodsVersion V, (SELECT GoodCd FROM changed UNION SELECT GoodCd FROM gone) K;
    ELSE
      INSERT INTO GoodsChange (Seq, GoodCd, Token)
      SELECT DISTINCT V.Seq, C.GoodCd, V.Token FROM GoodsVersion V, changed C;
    END IF;
  END IF;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
  RETURN NULL;
END $$;

CREATE TRIGGER TR_Good_Sub_Change_Insert AFTER INSERT ON Good_Sub
  REFERENCING NEW TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION goods_change();
CREATE TRIGGER TR_Good_Sub_Change_Update AFTER UPDATE ON Good_Sub
  REFERENCING OLD TABLE AS gone NEW TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION goods_change();
CREATE TRIGGER TR_Good_Sub_Change_Delete AFTER DELETE ON Good_Sub
  REFERENCING OLD TABLE AS changed FOR EACH STATEMENT EXECUTE FUNCTION goods_change();
CREATE TRIGGER TR_Good_Sub_Change_Truncate AFTER TRUNCATE ON Good_Sub
  FOR EACH STATEMENT EXECUTE FUNCTION goods_change();
CREATE TRIGGER TR_BasicCode_Change AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON BasicCode
  FOR EACH STATEMENT EXECUTE FUNCTION goods_change();
CREATE TRIGGER TR_Agent_Change AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON Agent
  FOR EACH STATEMENT EXECUTE FUNCTION goods_change();
