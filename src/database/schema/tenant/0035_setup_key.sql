-- The check of the tenant's key that seals the service credentials of Setup.
-- tenantdb init writes it with the key; a workstation whose key gives another
-- check (or that has none) reads the credentials as missing and seals nothing.
CREATE TABLE SetupKeyCheck (
  KeyCheck VARCHAR(64) NOT NULL
);
