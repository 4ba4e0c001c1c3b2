-- A licensee's login takes nothing of the rule from its own session: the
-- licensee is looked up by the functions below, which run as the tables'
-- owner with a search path of their own (a temporary table or view of the
-- same name, put first by the session, is never found), and a licensee
-- writes only through them. With no write right on a table a login can
-- neither lock one above ACCESS SHARE nor truncate it, writes only the
-- columns the program writes (a message goes in waiting, with its account's
-- unit value), and takes its messages' keys from the queue, not from the
-- sequence.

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
DROP POLICY SMSTran_own ON {{schema}}.SMSTran;
CREATE POLICY SMSTran_own ON {{schema}}.SMSTran USING (tran_id = (SELECT {{schema}}.own_licensee()))
  WITH CHECK (tran_id = (SELECT {{schema}}.own_licensee()));
DROP POLICY SMSSetup_own ON {{schema}}.SMSSetup;
CREATE POLICY SMSSetup_own ON {{schema}}.SMSSetup USING (OrgCode = (SELECT {{schema}}.own_licensee()))
  WITH CHECK (OrgCode = (SELECT {{schema}}.own_licensee()));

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

-- A moment as the queue keeps it, "YYYY-MM-DD HH:MM:SS".
CREATE FUNCTION {{schema}}.sms_moment(p_text VARCHAR) RETURNS VARCHAR
  LANGUAGE plpgsql IMMUTABLE SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
BEGIN
  IF p_text IS NULL OR p_text !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' THEN
    RAISE EXCEPTION 'invalid moment "%"', p_text USING ERRCODE = '22007';
  END IF;
  RETURN p_text;
END
$$;

-- Queues one message of the licensee, waiting, at `p_date`; `p_now` is the
-- program's moment of queueing. Its key.
CREATE FUNCTION {{schema}}.sms_queue(p_owner VARCHAR, p_phone VARCHAR, p_callback VARCHAR, p_msg VARCHAR,
                                     p_date VARCHAR, p_etc1 VARCHAR, p_etc2 VARCHAR, p_now VARCHAR)
  RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
DECLARE
  own VARCHAR := {{schema}}.licensee_of(p_owner);
  unit VARCHAR;
  new_key INTEGER;
BEGIN
  SELECT CAST(s.SUnit AS VARCHAR) INTO unit FROM {{schema}}.SMSSetup AS s WHERE s.OrgCode = own;
  INSERT INTO {{schema}}.SMSTran (tran_id, tran_phone, tran_callback, tran_msg, tran_date, tran_status, tran_etc1,
                                  tran_etc2, tran_etc3, tran_regdate)
    VALUES (own, p_phone, p_callback, p_msg, {{schema}}.sms_moment(p_date), '1', p_etc1, p_etc2,
            COALESCE(unit, '0'), {{schema}}.sms_moment(p_now))
    RETURNING tran_pr INTO new_key;
  RETURN new_key;
END
$$;

-- Cancels a reserved message of the licensee that is still waiting and not
-- due at `p_now`; the number cancelled (0 or 1).
CREATE FUNCTION {{schema}}.sms_cancel(p_key BIGINT, p_owner VARCHAR, p_now VARCHAR)
  RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
DECLARE
  -- Nothing of another licensee: no row when the program names one.
  own VARCHAR := {{schema}}.own_licensee();
  n INTEGER;
BEGIN
  DELETE FROM {{schema}}.SMSTran AS t
   WHERE t.tran_pr = p_key AND t.tran_id = own
     AND own = pg_catalog.btrim(pg_catalog.replace(p_owner, '-', ''))
     AND t.tran_status = '1' AND t.tran_date > {{schema}}.sms_moment(p_now);
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

-- The sender name, callback and fax numbers of the licensee's account; the
-- number of accounts changed (0 or 1).
CREATE FUNCTION {{schema}}.sms_account_change(p_owner VARCHAR, p_custnm VARCHAR, p_telno VARCHAR, p_faxno VARCHAR)
  RETURNS INTEGER LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
DECLARE
  -- Nothing of another licensee: no row when the program names one.
  own VARCHAR := {{schema}}.own_licensee();
  n INTEGER;
BEGIN
  UPDATE {{schema}}.SMSSetup AS s SET CustNm = p_custnm, TelNo = p_telno, FaxNo = p_faxno WHERE s.OrgCode = own
     AND own = pg_catalog.btrim(pg_catalog.replace(p_owner, '-', ''));
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

REVOKE ALL ON FUNCTION {{schema}}.licensee_of(VARCHAR) FROM PUBLIC;
REVOKE ALL ON FUNCTION {{schema}}.sms_queue(VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR)
  FROM PUBLIC;
REVOKE ALL ON FUNCTION {{schema}}.sms_cancel(BIGINT, VARCHAR, VARCHAR) FROM PUBLIC;
REVOKE ALL ON FUNCTION {{schema}}.sms_account_change(VARCHAR, VARCHAR, VARCHAR, VARCHAR) FROM PUBLIC;

-- What a licensee's role may do here, given by tenantdb licensee add (and
-- below to the logins made before): read its queue, history and account,
-- write through the functions above. Run by the owner; no licensee may call it.
CREATE FUNCTION {{schema}}.grant_licensee(p_role NAME) RETURNS VOID
  LANGUAGE plpgsql VOLATILE SET search_path = {{schema}}, pg_catalog, pg_temp
  AS $$
BEGIN
  EXECUTE pg_catalog.format('GRANT CONNECT ON DATABASE %I TO %I', pg_catalog.current_database(), p_role);
  EXECUTE pg_catalog.format('GRANT USAGE ON SCHEMA {{schema}} TO %I', p_role);
  EXECUTE pg_catalog.format('REVOKE ALL ON ALL TABLES IN SCHEMA {{schema}} FROM %I', p_role);
  EXECUTE pg_catalog.format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA {{schema}} FROM %I', p_role);
  EXECUTE pg_catalog.format('GRANT SELECT ON {{schema}}.SMSTran, {{schema}}.SMSSetup TO %I', p_role);
  EXECUTE pg_catalog.format('GRANT EXECUTE ON FUNCTION {{schema}}.sms_queue(VARCHAR, VARCHAR, VARCHAR, VARCHAR, VARCHAR, '
                            'VARCHAR, VARCHAR, VARCHAR), {{schema}}.sms_cancel(BIGINT, VARCHAR, VARCHAR), '
                            '{{schema}}.sms_account_change(VARCHAR, VARCHAR, VARCHAR, VARCHAR) TO %I', p_role);
END
$$;
REVOKE ALL ON FUNCTION {{schema}}.grant_licensee(NAME) FROM PUBLIC;

SELECT {{schema}}.grant_licensee(l.RoleName) FROM {{schema}}.LicenseeLogin AS l
  JOIN pg_catalog.pg_roles AS r ON r.rolname = l.RoleName;
