-- Each sold line keeps the status its goods item had before the sale, so a
-- deleted sale or a removed line gives the item back as it was (an item in
-- repair or for sale comes back so, not as rentable).
ALTER TABLE Sale_Sub ADD COLUMN PriorStatus CHAR(1);
