-- The SQL functions of the tenant database on a server engine. The embedded
-- engine registers the same functions from C++ (SqlFunctions.cpp); both give
-- the same results, checked by one table of cases.

-- Now as "yyyy-MM-dd HH:mm:ss": the program's fixed clock when a session was
-- given one (marrowby.now), else the server's local time.
CREATE OR REPLACE FUNCTION getdate() RETURNS text LANGUAGE sql VOLATILE AS $$
  SELECT COALESCE(NULLIF(current_setting('marrowby.now', true), ''),
                  to_char(localtimestamp(0), 'YYYY-MM-DD HH24:MI:SS'))
$$;

CREATE OR REPLACE FUNCTION func_GetSysCodeName(grp text, code text) RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT CodeNm FROM SysCode WHERE CodeGroup = grp AND SysCode.Code = func_GetSysCodeName.code LIMIT 1);
END $$;
CREATE OR REPLACE FUNCTION func_GetSysCodeName(grp bigint, code bigint) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT func_GetSysCodeName(grp::text, code::text)
$$;
CREATE OR REPLACE FUNCTION func_GetSysCodeName(grp text, code bigint) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT func_GetSysCodeName(grp, code::text)
$$;
CREATE OR REPLACE FUNCTION func_GetSysCodeName(grp bigint, code text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT func_GetSysCodeName(grp::text, code)
$$;

CREATE OR REPLACE FUNCTION func_GetTaxCodeName(grp text, code text) RETURNS text LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT CodeNm FROM TaxCode WHERE CodeGroup = grp AND TaxCode.Code = func_GetTaxCodeName.code LIMIT 1);
END $$;
CREATE OR REPLACE FUNCTION func_GetTaxCodeName(grp bigint, code bigint) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT func_GetTaxCodeName(grp::text, code::text)
$$;
CREATE OR REPLACE FUNCTION func_GetTaxCodeName(grp text, code bigint) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT func_GetTaxCodeName(grp, code::text)
$$;
CREATE OR REPLACE FUNCTION func_GetTaxCodeName(grp bigint, code text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT func_GetTaxCodeName(grp::text, code)
$$;

-- The trailing digits raised by one, keeping the prefix and the width
-- ("C000000009" -> "C000000010"); no digits at all gets a "1".
CREATE OR REPLACE FUNCTION marrowby_next_code(code text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  digits text := substring(code from '[0-9]*$');
  prefix text := left(code, length(code) - length(digits));
  nxt text;
BEGIN
  IF digits = '' THEN
    RETURN prefix || '1';
  END IF;
  nxt := (digits::numeric + 1)::text;
  IF length(nxt) < length(digits) THEN
    nxt := lpad(nxt, length(digits), '0');
  END IF;
  RETURN prefix || nxt;
END $$;

-- A day series: a number of the given day raises its sequence by one, a
-- number of any other day restarts at the day with sequence 1. The pattern
-- is the classic one ("yyyymmdd": mm is the month).
CREATE OR REPLACE FUNCTION marrowby_next_daily_code(code text, stamp text, pattern text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  t timestamp;
  fmt text := lower(pattern);
  day text;
  width int;
  rest text;
  nxt text;
BEGIN
  BEGIN
    IF stamp ~ '^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}' THEN
      t := to_timestamp(left(stamp, 19), 'YYYY-MM-DD HH24:MI:SS')::timestamp;
    ELSIF stamp ~ '^\d{4}-\d{2}-\d{2}' THEN
      t := to_timestamp(left(stamp, 10), 'YYYY-MM-DD')::timestamp;
    END IF;
  EXCEPTION WHEN others THEN
    t := NULL;
  END;
  IF t IS NULL THEN
    t := getdate()::timestamp;
  END IF;
  fmt := replace(fmt, 'yyyy', 'YYYY');
  fmt := replace(fmt, 'yy', 'YY');
  fmt := replace(fmt, 'mm', 'MM');
  fmt := replace(fmt, 'dd', 'DD');
  day := to_char(t, fmt);
  width := length(code) - length(day);
  IF width <= 0 THEN
    RETURN day || '1';
  END IF;
  IF left(code, length(day)) = day THEN
    rest := substr(code, length(day) + 1);
    nxt := ((CASE WHEN rest ~ '^[0-9]+$' THEN rest::numeric ELSE 0 END) + 1)::text;
  ELSE
    nxt := '1';
  END IF;
  IF length(nxt) < width THEN
    nxt := lpad(nxt, width, '0');
  END IF;
  RETURN day || nxt;
END $$;

CREATE OR REPLACE FUNCTION func_GetNewCode(code text, mode bigint, stamp text, pattern text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE
    WHEN code IS NULL THEN NULL
    WHEN COALESCE(mode, 0) = 0 AND stamp IS NOT NULL
      THEN marrowby_next_daily_code(code, stamp, COALESCE(pattern, 'yyyymmdd'))
    ELSE marrowby_next_code(code)
  END
$$;
