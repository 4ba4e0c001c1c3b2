-- GoodsVersion (0117) also numbers the changes to the goods, and GoodsChange
-- lists, for each change, the goods it wrote and the token it left (GoodCd 0
-- for a change to the codes or branches, whose names the goods show). A
-- program that read the goods at one number re-reads only the goods written
-- since, when the row of that number still holds the token it read them
-- under; else its copy is of other goods (a copied database gone its own
-- way, or changes pruned) and it reads them all again. Only the latest
-- changes are kept.
ALTER TABLE GoodsVersion ADD COLUMN Seq BIGINT NOT NULL DEFAULT 0;
CREATE TABLE GoodsChange (
  Seq BIGINT NOT NULL,
  GoodCd INTEGER NOT NULL,
  Token VARCHAR(32) NOT NULL,
  PRIMARY KEY (Seq, GoodCd)
);
INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;

DROP TRIGGER TR_Good_Sub_Version_Insert;
DROP TRIGGER TR_Good_Sub_Version_Update;
DROP TRIGGER TR_Good_Sub_Version_Delete;
DROP TRIGGER TR_BasicCode_Version_Insert;
DROP TRIGGER TR_BasicCode_Version_Update;
DROP TRIGGER TR_BasicCode_Version_Delete;
DROP TRIGGER TR_Agent_Version_Insert;
DROP TRIGGER TR_Agent_Version_Update;
DROP TRIGGER TR_Agent_Version_Delete;

CREATE TRIGGER TR_Good_Sub_Change_Insert AFTER INSERT ON Good_Sub BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, NEW.GoodCd, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_Good_Sub_Change_Update AFTER UPDATE ON Good_Sub BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, NEW.GoodCd, Token FROM GoodsVersion;
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, OLD.GoodCd, Token FROM GoodsVersion
  WHERE OLD.GoodCd <> NEW.GoodCd;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_Good_Sub_Change_Delete AFTER DELETE ON Good_Sub BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, OLD.GoodCd, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_BasicCode_Change_Insert AFTER INSERT ON BasicCode BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_BasicCode_Change_Update AFTER UPDATE ON BasicCode BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_BasicCode_Change_Delete AFTER DELETE ON BasicCode BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_Agent_Change_Insert AFTER INSERT ON Agent BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_Agent_Change_Update AFTER UPDATE ON Agent BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
CREATE TRIGGER TR_Agent_Change_Delete AFTER DELETE ON Agent BEGIN
  UPDATE GoodsVersion SET Seq = Seq + 1, Token = lower(hex(randomblob(16)));
  INSERT INTO GoodsChange (Seq, GoodCd, Token) SELECT Seq, 0, Token FROM GoodsVersion;
  DELETE FROM GoodsChange WHERE Seq < (SELECT Seq FROM GoodsVersion) - 10000;
END;
