-- Each customer's two numbers without their dashes, the form the searches by
-- phone compare: kept here so a search reads one index, not every customer.
ALTER TABLE Customer ADD COLUMN HPhoneDigits VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE Customer ADD COLUMN TelDigits VARCHAR(15) NOT NULL DEFAULT '';
UPDATE Customer SET HPhoneDigits = REPLACE(COALESCE(HPhoneNo, ''), '-', ''),
                    TelDigits = REPLACE(COALESCE(TelNo, ''), '-', '');
CREATE INDEX IX_Customer_PhoneDigits ON Customer (HPhoneDigits, TelDigits, CustCd);

CREATE FUNCTION customer_phone_digits() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.HPhoneDigits := REPLACE(COALESCE(NEW.HPhoneNo, ''), '-', '');
  NEW.TelDigits := REPLACE(COALESCE(NEW.TelNo, ''), '-', '');
  RETURN NEW;
END $$;
CREATE TRIGGER TR_Customer_PhoneDigits BEFORE INSERT OR UPDATE ON Customer
  FOR EACH ROW EXECUTE FUNCTION customer_phone_digits();
