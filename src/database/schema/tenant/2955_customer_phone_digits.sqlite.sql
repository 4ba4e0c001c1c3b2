-- Each customer's two numbers without their dashes, the form the searches by
-- phone compare: kept here so a search reads one index, not every customer.
ALTER TABLE Customer ADD COLUMN HPhoneDigits VARCHAR(15) NOT NULL DEFAULT '';
ALTER TABLE Customer ADD COLUMN TelDigits VARCHAR(15) NOT NULL DEFAULT '';
UPDATE Customer SET HPhoneDigits = REPLACE(COALESCE(HPhoneNo, ''), '-', ''),
                    TelDigits = REPLACE(COALESCE(TelNo, ''), '-', '');
CREATE INDEX IX_Customer_PhoneDigits ON Customer (HPhoneDigits, TelDigits, CustCd);

CREATE TRIGGER TR_Customer_PhoneDigits_Insert AFTER INSERT ON Customer BEGIN
  UPDATE Customer SET HPhoneDigits = REPLACE(COALESCE(NEW.HPhoneNo, ''), '-', ''),
                      TelDigits = REPLACE(COALESCE(NEW.TelNo, ''), '-', '')
  WHERE CustCd = NEW.CustCd;
END;
CREATE TRIGGER TR_Customer_PhoneDigits_Update AFTER UPDATE OF HPhoneNo, TelNo ON Customer BEGIN
  UPDATE Customer SET HPhoneDigits = REPLACE(COALESCE(NEW.HPhoneNo, ''), '-', ''),
                      TelDigits = REPLACE(COALESCE(NEW.TelNo, ''), '-', '')
  WHERE CustCd = NEW.CustCd;
END;
