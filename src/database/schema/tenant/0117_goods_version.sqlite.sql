-- A token that every change to the goods, the codes or the branches replaces
-- with a new random one: a program that read the goods under a token knows
-- them unchanged while the token stands (the free-goods search keeps them).
-- Two databases holding one token hold the same goods, so a copied file
-- shares its token only until either changes.
CREATE TABLE GoodsVersion (Token VARCHAR(32) NOT NULL);
INSERT INTO GoodsVersion (Token) VALUES (lower(hex(randomblob(16))));

CREATE TRIGGER TR_Good_Sub_Version_Insert AFTER INSERT ON Good_Sub BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_Good_Sub_Version_Update AFTER UPDATE ON Good_Sub BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_Good_Sub_Version_Delete AFTER DELETE ON Good_Sub BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_BasicCode_Version_Insert AFTER INSERT ON BasicCode BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_BasicCode_Version_Update AFTER UPDATE ON BasicCode BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_BasicCode_Version_Delete AFTER DELETE ON BasicCode BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_Agent_Version_Insert AFTER INSERT ON Agent BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_Agent_Version_Update AFTER UPDATE ON Agent BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
CREATE TRIGGER TR_Agent_Version_Delete AFTER DELETE ON Agent BEGIN
  UPDATE GoodsVersion SET Token = lower(hex(randomblob(16)));
END;
