-- A token that every change to the goods, the codes or the branches replaces
-- with a new random one: a program that read the goods under a token knows
-- them unchanged while the token stands (the free-goods search keeps them).
-- Two databases holding one token hold the same goods, so a copied database
-- shares its token only until either changes.
CREATE TABLE GoodsVersion (Token VARCHAR(36) NOT NULL);
INSERT INTO GoodsVersion (Token) VALUES (gen_random_uuid()::text);

CREATE OR REPLACE FUNCTION goods_version_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE GoodsVersion SET Token = gen_random_uuid()::text;
  RETURN NULL;
END $$;

CREATE TRIGGER TR_Good_Sub_Version AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON Good_Sub
  FOR EACH STATEMENT EXECUTE FUNCTION goods_version_change();
CREATE TRIGGER TR_BasicCode_Version AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON BasicCode
  FOR EACH STATEMENT EXECUTE FUNCTION goods_version_change();
CREATE TRIGGER TR_Agent_Version AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON Agent
  FOR EACH STATEMENT EXECUTE FUNCTION goods_version_change();
