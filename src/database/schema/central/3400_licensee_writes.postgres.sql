-- A licensee's login takes nothing of the rule from its own session: the
-- licensee is looked up by the functions below, which run as the tables'
-- owner with a search path of their own (a temporary table or view of the
-- same name, put first by the session, is never found), and a licensee
-- writes only through them. With no write right on a table a login can
-- neither lock one above ACCESS SHARE nor truncate it, and writes only the
-- columns the program writes.

DO $$
BEGIN
  EXECUTE pg_catalog.format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', pg_catalog.current_database());
END
$$;
REVOKE CREATE ON SCHEMA {{schema}} FROM PUBLIC;

-- The licensee of the login (the session's role, which a licensee cannot
-- change; inside these functions the current role is their owner); NULL for
-- any other role.
CREATE OR REPLACE FUNCTION {{schema}}.own_licensee() RETURNS VARCHAR
  LANGUAGE sql STABLE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$ SELECT l.RegNo FROM {{schema}}.LicenseeLogin AS l WHERE l.RoleName = SESSION_USER $$;

-- Evaluated once a statement, not once a row.
DROP POLICY Blacklist_add ON {{schema}}.Blacklist;
DROP POLICY Blacklist_change ON {{schema}}.Blacklist;
DROP POLICY Blacklist_remove ON {{schema}}.Blacklist;
CREATE POLICY Blacklist_add ON {{schema}}.Blacklist FOR INSERT
  WITH CHECK (OwnRegNo = (SELECT {{schema}}.own_licensee()));
CREATE POLICY Blacklist_change ON {{schema}}.Blacklist FOR UPDATE USING (OwnRegNo = (SELECT {{schema}}.own_licensee()))
  WITH CHECK (OwnRegNo = (SELECT {{schema}}.own_licensee()));
CREATE POLICY Blacklist_remove ON {{schema}}.Blacklist FOR DELETE USING (OwnRegNo = (SELECT {{schema}}.own_licensee()));

-- The login's licensee, refused (insufficient privilege, as row security
-- refuses) when the login has none or the program names another.
CREATE FUNCTION {{schema}}.licensee_of(p_owner VARCHAR) RETURNS VARCHAR
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
DECLARE
  own VARCHAR := {{schema}}.own_licensee();
BEGIN
  IF own IS NULL OR pg_catalog.btrim(pg_catalog.replace(p_owner, '-', '')) IS DISTINCT FROM own THEN
    RAISE EXCEPTION 'not this login''s licensee' USING ERRCODE = '42501';
  END IF;
  RETURN own;
END
$$;

-- A new entry of the licensee; its key.
CREATE FUNCTION {{schema}}.blacklist_add(p_regtype VARCHAR, p_regdt VARCHAR, p_bname VARCHAR, p_bjuminno VARCHAR,
                                         p_btelno VARCHAR, p_regnm VARCHAR, p_remark VARCHAR, p_owner VARCHAR)
  RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
DECLARE
  own VARCHAR := {{schema}}.licensee_of(p_owner);
  new_key INTEGER;
BEGIN
  INSERT INTO {{schema}}.Blacklist (RegType, RegDt, Bname, BJuminNo, BTelNo, RegNm, Remark, OwnRegNo)
    VALUES (p_regtype, p_regdt, p_bname, p_bjuminno, p_btelno, p_regnm, p_remark, own)
    RETURNING BlackKey INTO new_key;
  RETURN new_key;
END
$$;

-- Changes the five texts of the licensee's own entry of that trade; the
-- number of entries changed (0 or 1).
CREATE FUNCTION {{schema}}.blacklist_change(p_key BIGINT, p_regtype VARCHAR, p_owner VARCHAR, p_bname VARCHAR,
                                            p_bjuminno VARCHAR, p_btelno VARCHAR, p_regnm VARCHAR, p_remark VARCHAR)
  RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
DECLARE
  -- Nothing of another licensee: no row when the program names one.
  own VARCHAR := {{schema}}.own_licensee();
  n INTEGER;
BEGIN
  UPDATE {{schema}}.Blacklist AS b
     SET Bname = p_bname, BJuminNo = p_bjuminno, BTelNo = p_btelno, RegNm = p_regnm, Remark = p_remark
   WHERE b.BlackKey = p_key AND b.RegType = p_regtype AND b.OwnRegNo = own
     AND own = pg_catalog.btrim(pg_catalog.replace(p_owner, '-', ''));
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

-- Removes the licensee's own entry of that trade; the number removed.
CREATE FUNCTION {{schema}}.blacklist_remove(p_key BIGINT, p_regtype VARCHAR, p_owner VARCHAR)
  RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
DECLARE
  -- Nothing of another licensee: no row when the program names one.
  own VARCHAR := {{schema}}.own_licensee();
  n INTEGER;
BEGIN
  DELETE FROM {{schema}}.Blacklist AS b WHERE b.BlackKey = p_key AND b.RegType = p_regtype AND b.OwnRegNo = own
     AND own = pg_catalog.btrim(pg_catalog.replace(p_owner, '-', ''));
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

REVOKE ALL ON FUNCTION {{schema}}.licensee_of(VARCHAR) FROM PUBLIC;
REVOKE ALL ON FUNCTION {{schema}}.blacklist_add(VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR)
  FROM PUBLIC;
REVOKE ALL ON FUNCTION {{schema}}.blacklist_change(BIGINT, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR)
  FROM PUBLIC;
REVOKE ALL ON FUNCTION {{schema}}.blacklist_remove(BIGINT, VARCHAR, VARCHAR) FROM PUBLIC;

-- What a licensee's role may do here, given by tenantdb licensee add (and
-- below to the logins made before): read the list and the notices, write
-- through the functions above. Run by the owner; no licensee may call it.
CREATE FUNCTION {{schema}}.grant_licensee(p_role NAME) RETURNS VOID
  LANGUAGE plpgsql VOLATILE SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
BEGIN
  EXECUTE pg_catalog.format('GRANT CONNECT ON DATABASE %I TO %I', pg_catalog.current_database(), p_role);
  EXECUTE pg_catalog.format('GRANT USAGE ON SCHEMA {{schema}} TO %I', p_role);
  EXECUTE pg_catalog.format('REVOKE ALL ON ALL TABLES IN SCHEMA {{schema}} FROM %I', p_role);
  EXECUTE pg_catalog.format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA {{schema}} FROM %I', p_role);
  EXECUTE pg_catalog.format('GRANT SELECT ON {{schema}}.Blacklist, {{schema}}.VendorNotice TO %I', p_role);
  EXECUTE pg_catalog.format('GRANT EXECUTE ON FUNCTION {{schema}}.blacklist_add(VARCHAR, VARCHAR, VARCHAR, VARCHAR, '
                            'VARCHAR, VARCHAR, VARCHAR, VARCHAR), {{schema}}.blacklist_change(BIGINT, VARCHAR, VARCHAR, '
                            'VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR), {{schema}}.blacklist_remove(BIGINT, VARCHAR, '
                            'VARCHAR) TO %I', p_role);
END
$$;
REVOKE ALL ON FUNCTION {{schema}}.grant_licensee(NAME) FROM PUBLIC;

SELECT {{schema}}.grant_licensee(l.RoleName) FROM {{schema}}.LicenseeLogin AS l
  JOIN pg_catalog.pg_roles AS r ON r.rolname = l.RoleName;
