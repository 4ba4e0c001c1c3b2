-- On a server every licensee logs in with a role of its own. The server, not
-- the program, knows whose role it is: LicenseeLogin maps each role to its
-- licensee's business registration number (digits only), and no licensee's
-- role may write it. Row security then lets a licensee read and write only
-- its own queue and history (SMSTran) and account (SMSSetup). FORCE holds the
-- tables' owner to the same rules, so a shared login of old sees nothing; the
-- vendor makes accounts as a role that bypasses row security.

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

ALTER TABLE SMSTran ENABLE ROW LEVEL SECURITY;
ALTER TABLE SMSTran FORCE ROW LEVEL SECURITY;
CREATE POLICY SMSTran_own ON SMSTran USING (tran_id = own_licensee()) WITH CHECK (tran_id = own_licensee());

ALTER TABLE SMSSetup ENABLE ROW LEVEL SECURITY;
ALTER TABLE SMSSetup FORCE ROW LEVEL SECURITY;
CREATE POLICY SMSSetup_own ON SMSSetup USING (OrgCode = own_licensee()) WITH CHECK (OrgCode = own_licensee());
