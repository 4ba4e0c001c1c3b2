-- On a server every licensee logs in with a role of its own. The server, not
-- the program, knows whose role it is: LicenseeLogin maps each role to its
-- licensee's business registration number (digits only), and no licensee's
-- role may write it. Row security then lets every licensee read the whole
-- bad-customer list but add, change and delete only its own rows. FORCE holds
-- the tables' owner to the same rules, so a shared login of old can change
-- nothing; the vendor corrects rows as a role that bypasses row security.

CREATE TABLE LicenseeLogin (
  RoleName VARCHAR(63) NOT NULL PRIMARY KEY,
  RegNo VARCHAR(10) NOT NULL
);
ALTER TABLE LicenseeLogin ENABLE ROW LEVEL SECURITY;
-- A licensee sees its own row only; the owner, who adds and removes them, all.
CREATE POLICY LicenseeLogin_own ON LicenseeLogin FOR SELECT USING (RoleName = current_user);

-- The licensee of the role running the statement; NULL for any other role.
CREATE FUNCTION own_licensee() RETURNS VARCHAR LANGUAGE sql STABLE
  AS $$ SELECT RegNo FROM LicenseeLogin WHERE RoleName = current_user $$;

ALTER TABLE Blacklist ENABLE ROW LEVEL SECURITY;
ALTER TABLE Blacklist FORCE ROW LEVEL SECURITY;
CREATE POLICY Blacklist_read ON Blacklist FOR SELECT USING (true);
CREATE POLICY Blacklist_add ON Blacklist FOR INSERT WITH CHECK (OwnRegNo = own_licensee());
CREATE POLICY Blacklist_change ON Blacklist FOR UPDATE USING (OwnRegNo = own_licensee())
  WITH CHECK (OwnRegNo = own_licensee());
CREATE POLICY Blacklist_remove ON Blacklist FOR DELETE USING (OwnRegNo = own_licensee());
