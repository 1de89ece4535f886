-- The program's own schema on a PostgreSQL server: the hospital's facts (its schema version and the
-- unit's role), the comparison without regard to case that every text column takes, and the
-- functions the program's statements call that the server lacks, each giving what the embedded
-- file's function of the same name gives. Nothing here needs an extension.
--
-- Date-times are text 'yyyy-MM-dd HH:mm:ss' on the server as on the file, so every statement compares
-- and orders them the same on both.
--
-- These are the functions of the baseline's version. A later step (postgres/NNNN_name.sql) that
-- changes one replaces it, at a new hospital as at an upgrade; the date functions read a stored
-- date by its places through the step 0041_dates_read_by_their_places.sql.

CREATE SCHEMA corvanta;

CREATE TABLE corvanta.hospital (
    schema_version integer NOT NULL,
    unit_role text NOT NULL,
    made timestamptz NOT NULL DEFAULT now()
);

-- Text compares and orders without regard to case, as NOCASE does on the file.
CREATE COLLATION corvanta.nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

-- LIKE without regard to case, as on the file (ASCII letters folded), on the columns of the
-- collation above too: the workstations' search path finds these operators before the server's.
-- A pattern longer than the file matches (50,000 bytes) is refused in the file's words; the check
-- keeps the functions inlined where a statement uses them. The refusal takes the pattern, so that the
-- server's planner, which computes a function of constants beforehand, computes it only where the
-- pattern is a constant too long.
CREATE FUNCTION corvanta.pattern_too_complex(pattern text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'LIKE or GLOB pattern too complex' USING ERRCODE = '54001';
END $$;
CREATE FUNCTION corvanta.nocase_like(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT CASE WHEN octet_length($2) > 50000 THEN corvanta.pattern_too_complex($2)
                  ELSE ($1 COLLATE "C") OPERATOR(pg_catalog.~~*) ($2 COLLATE "C") END $$;
CREATE FUNCTION corvanta.nocase_not_like(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT CASE WHEN octet_length($2) > 50000 THEN corvanta.pattern_too_complex($2)
                  ELSE ($1 COLLATE "C") OPERATOR(pg_catalog.!~~*) ($2 COLLATE "C") END $$;
CREATE OPERATOR corvanta.~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = corvanta.nocase_like);
CREATE OPERATOR corvanta.!~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = corvanta.nocase_not_like);

-- GLOB: the file's pattern match with * ? and [...] that minds case.
CREATE FUNCTION corvanta.glob_pattern(pattern text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    out text := '^';
    i integer := 1;
    c text;
    inClass boolean := false;
BEGIN
    WHILE i <= length(pattern) LOOP
        c := substr(pattern, i, 1);
        IF inClass THEN
            IF c = ']' THEN inClass := false; END IF;
            out := out || CASE WHEN c = '\' THEN '\\' ELSE c END;
        ELSIF c = '*' THEN out := out || '.*';
        ELSIF c = '?' THEN out := out || '.';
        ELSIF c = '[' THEN
            inClass := true;
            out := out || '[';
            IF substr(pattern, i + 1, 1) = '^' THEN out := out || '^'; i := i + 1; END IF;
        ELSE out := out || regexp_replace(c, '([.^$+(){}|\\\[\]])', '\\\1', 'g');
        END IF;
        i := i + 1;
    END LOOP;
    RETURN out || '$';
END $$;
CREATE FUNCTION corvanta.glob(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT ($1 COLLATE "C") ~ corvanta.glob_pattern($2) $$;
CREATE FUNCTION corvanta.not_glob(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT NOT (($1 COLLATE "C") ~ corvanta.glob_pattern($2)) $$;
CREATE OPERATOR corvanta.~# (LEFTARG = text, RIGHTARG = text, FUNCTION = corvanta.glob);
CREATE OPERATOR corvanta.!~# (LEFTARG = text, RIGHTARG = text, FUNCTION = corvanta.not_glob);

-- The file's round() of a double and its scalar arithmetic on texts that hold numbers.
CREATE FUNCTION corvanta.round(double precision, integer) RETURNS double precision LANGUAGE sql IMMUTABLE
PARALLEL SAFE AS $$ SELECT pg_catalog.round($1::numeric, $2)::double precision $$;

-- The server's clock, read once per statement: every workstation stamps the same clock. A whole
-- second is written without its milliseconds, as on the file. corvanta.now pins it (the tests).
CREATE FUNCTION corvanta.getdate() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT regexp_replace(COALESCE(NULLIF(current_setting('corvanta.now', true), ''),
                                   to_char(statement_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')), '\.000$', '')
$$;

-- Reads the date-time forms the program writes (as DateText does): the storage forms, month-first
-- dates with or without a time of day. NULL for anything else. The long way, by patterns, for every
-- form but the one parse_when reads by its places.
CREATE FUNCTION corvanta.parse_when_written(t text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    m text[];
    h integer;
BEGIN
    -- A text column's own comparison without regard to case cannot read a pattern: the forms
    -- read here are digits and separators, the same in every collation.
    t := btrim(t);
    IF t IS NULL OR t = '' THEN RETURN NULL; END IF;
    m := regexp_match(t COLLATE "C", '^(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$');
    -- The server's own reading takes 24:00:00 and a 60th second as the next day's or minute's
    -- start; the program's is a time of one day.
    IF m IS NOT NULL THEN
        IF COALESCE(m[4]::int, 0) > 23 OR COALESCE(m[6]::int, 0) > 59 THEN RETURN NULL; END IF;
        RETURN make_timestamp(m[1]::int, m[2]::int, m[3]::int, COALESCE(m[4]::int, 0), COALESCE(m[5]::int, 0),
                              COALESCE(m[6]::int, 0) + COALESCE(('0.' || m[7])::numeric, 0));
    END IF;
    m := regexp_match(t COLLATE "C", '^(\d{1,2})/(\d{1,2})/(\d{4})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?(?: ?([AaPp])[Mm])?)?$');
    IF m IS NOT NULL THEN
        h := COALESCE(m[4]::int, 0);
        IF h > 23 OR COALESCE(m[6]::int, 0) > 59 THEN RETURN NULL; END IF;
        IF m[7] IS NOT NULL THEN
            IF h < 1 OR h > 12 THEN RETURN NULL; END IF;
            h := h % 12 + CASE WHEN upper(m[7]) = 'P' THEN 12 ELSE 0 END;
        END IF;
        RETURN make_timestamp(m[3]::int, m[1]::int, m[2]::int, h, COALESCE(m[5]::int, 0), COALESCE(m[6]::int, 0));
    END IF;
    RETURN NULL;
EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format OR numeric_value_out_of_range THEN
    RETURN NULL;
END $$;

-- The same, the stored form "yyyy-MM-dd HH:mm:ss" (every date column's, so every list's dates)
-- read by its places: a pattern matched and an error trapped cost tens of microseconds a value, a
-- list of 500 registrations with three dates each tens of milliseconds. A day or an hour that no
-- calendar has is none, as the file reads it. Written as one expression, which the server puts in
-- place in the statement instead of calling a function for each value; its shape is tested first,
-- so no place is read as a number unless it holds digits.
CREATE FUNCTION corvanta.parse_when(t text) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN translate(t COLLATE "C", '123456789', '000000000') <> '0000-00-00 00:00:00' THEN corvanta.parse_when_written(t)
        WHEN substr(t, 1, 4)::int >= 1 AND substr(t, 6, 2)::int BETWEEN 1 AND 12 AND substr(t, 9, 2)::int >= 1
             AND substr(t, 12, 2)::int < 24 AND substr(t, 15, 2)::int < 60 AND substr(t, 18, 2)::int < 60
             AND extract(month FROM make_date(substr(t, 1, 4)::int, substr(t, 6, 2)::int, 1) + (substr(t, 9, 2)::int - 1))
                 = substr(t, 6, 2)::int
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int,
                            substr(t, 12, 2)::int, substr(t, 15, 2)::int, substr(t, 18, 2)::int)
    END
$$;

-- The server's conversion of a month-first text to a date-time, in the storage form.
-- VOLATILE: the server would otherwise read a constant text while it plans (or weighs) a statement,
-- and refuse one whose rows never reach it, which the file runs.
CREATE FUNCTION corvanta.todatetime(t text) RETURNS text LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
DECLARE
    at timestamp;
BEGIN
    IF t IS NULL THEN RETURN NULL; END IF;
    at := corvanta.parse_when(t);
    IF at IS NULL THEN
        RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.';
    END IF;
    RETURN to_char(at, 'YYYY-MM-DD HH24:MI:SS');
END $$;

-- Whether a stored date is set: the blank date 1900-01-01 is none. A condition, as the program
-- asks it ("NOT DATESET(DcrDate)").
CREATE FUNCTION corvanta.dateset(t text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT corvanta.parse_when(t) IS NOT NULL AND corvanta.parse_when(t)::date <> DATE '1900-01-01'
$$;

-- A patient's age on a day: whole years by the calendar from a set birth date on or before that
-- day (29 February falls after every 28 February); else the age stored beside it, as registered.
CREATE FUNCTION corvanta.ageon(born text, day text, stored text) RETURNS text LANGUAGE sql IMMUTABLE
PARALLEL SAFE AS $$
    SELECT CASE WHEN corvanta.dateset(born) AND corvanta.parse_when(day) IS NOT NULL
                     AND corvanta.parse_when(born)::date <= corvanta.parse_when(day)::date
                THEN (extract(year FROM corvanta.parse_when(day))::int - extract(year FROM corvanta.parse_when(born))::int
                      - CASE WHEN (extract(month FROM corvanta.parse_when(day)), extract(day FROM corvanta.parse_when(day)))
                                  < (extract(month FROM corvanta.parse_when(born)), extract(day FROM corvanta.parse_when(born)))
                             THEN 1 ELSE 0 END)::text
                ELSE stored END
$$;

-- The file's hint to its planner of how likely a condition is: the condition itself.
CREATE FUNCTION corvanta.likelihood(condition boolean, probability double precision) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT condition $$;

-- A date shown month first, and with its time of day. The stored form is cut and put together by
-- its places, in an expression the server puts in place in the statement; to_char reads the
-- session's settings, and a function that calls it is called once for each value (20 us, a list
-- of 500 rows with three dates 30 ms). Any other form the long way, through to_char.
CREATE FUNCTION corvanta.mdy_written(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT to_char(corvanta.parse_when(t), 'MM/DD/YYYY')
$$;

CREATE FUNCTION corvanta.mdytime_written(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT to_char(corvanta.parse_when(t), 'MM/DD/YYYY HH12:MI:SS AM')
$$;

CREATE FUNCTION corvanta.mdy(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN translate(t COLLATE "C", '123456789', '000000000') <> '0000-00-00 00:00:00' THEN corvanta.mdy_written(t)
        WHEN corvanta.parse_when(t) IS NOT NULL THEN substr(t, 6, 2) || '/' || substr(t, 9, 2) || '/' || substr(t, 1, 4)
    END
$$;

CREATE FUNCTION corvanta.mdytime(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN translate(t COLLATE "C", '123456789', '000000000') <> '0000-00-00 00:00:00' THEN corvanta.mdytime_written(t)
        WHEN corvanta.parse_when(t) IS NOT NULL
        THEN substr(t, 6, 2) || '/' || substr(t, 9, 2) || '/' || substr(t, 1, 4) || ' '
             || lpad(((substr(t, 12, 2)::int + 11) % 12 + 1)::text, 2, '0') || substr(t, 14, 6)
             || CASE WHEN substr(t, 12, 2)::int < 12 THEN ' AM' ELSE ' PM' END
    END
$$;

-- "Dec  4 2026  9:05:07:000AM": month name, day and hour padded with a blank, milliseconds.
CREATE FUNCTION corvanta.longdatetime(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT to_char(w, 'Mon') || ' ' || lpad(extract(day FROM w)::int::text, 2) || ' ' || to_char(w, 'YYYY')
           || ' ' || lpad(to_char(w, 'FMHH12'), 2) || to_char(w, ':MI:SS:MS') || to_char(w, 'AM')
    FROM (SELECT corvanta.parse_when(t) AS w) x WHERE w IS NOT NULL
$$;

-- The file's date and time functions: a time value ('now', a storage text) and its modifiers.
CREATE FUNCTION corvanta.moved(t text, modifiers text[]) RETURNS timestamp LANGUAGE plpgsql STABLE AS $$
DECLARE
    at timestamp;
    modifier text;
    m text[];
BEGIN
    IF t IS NULL THEN RETURN NULL; END IF;
    IF lower(btrim(t)) = 'now' THEN
        at := corvanta.parse_when(corvanta.getdate());
    ELSE
        at := corvanta.parse_when(t);
    END IF;
    IF at IS NULL THEN RETURN NULL; END IF;
    FOREACH modifier IN ARRAY COALESCE(modifiers, ARRAY[]::text[]) LOOP
        IF modifier IS NULL THEN RETURN NULL; END IF;
        modifier := lower(btrim(modifier));
        m := regexp_match(modifier, '^([+-]?\d+(?:\.\d+)?) (day|hour|minute|second|month|year)s?$');
        IF m IS NOT NULL THEN
            at := at + (m[1] || ' ' || m[2])::interval;
        ELSIF modifier = 'start of day' THEN at := date_trunc('day', at);
        ELSIF modifier = 'start of month' THEN at := date_trunc('month', at);
        ELSIF modifier = 'start of year' THEN at := date_trunc('year', at);
        ELSIF modifier ~ '^weekday [0-6]$' THEN
            at := at + ((substr(modifier, 9)::int - extract(dow FROM at)::int + 7) % 7) * interval '1 day';
        ELSIF modifier IN ('localtime', 'utc') THEN NULL;
        ELSE RETURN NULL;
        END IF;
    END LOOP;
    RETURN at;
END $$;

CREATE FUNCTION corvanta.datetime(t text, VARIADIC modifiers text[] DEFAULT ARRAY[]::text[]) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(corvanta.moved(t, modifiers), 'YYYY-MM-DD HH24:MI:SS') $$;

CREATE FUNCTION corvanta.date(t text, VARIADIC modifiers text[] DEFAULT ARRAY[]::text[]) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(corvanta.moved(t, modifiers), 'YYYY-MM-DD') $$;

CREATE FUNCTION corvanta.time(t text, VARIADIC modifiers text[] DEFAULT ARRAY[]::text[]) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(corvanta.moved(t, modifiers), 'HH24:MI:SS') $$;

CREATE FUNCTION corvanta.julianday(t text, VARIADIC modifiers text[] DEFAULT ARRAY[]::text[])
RETURNS double precision LANGUAGE sql STABLE AS $$
    SELECT extract(epoch FROM corvanta.moved(t, modifiers)) / 86400.0 + 2440587.5
$$;

CREATE FUNCTION corvanta.strftime(format text, t text, VARIADIC modifiers text[] DEFAULT ARRAY[]::text[])
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
    at timestamp := corvanta.moved(t, modifiers);
    out text := '';
    i integer := 1;
    c text;
BEGIN
    IF at IS NULL OR format IS NULL THEN RETURN NULL; END IF;
    WHILE i <= length(format) LOOP
        c := substr(format, i, 1);
        IF c = '%' AND i < length(format) THEN
            i := i + 1;
            c := substr(format, i, 1);
            out := out || CASE c
                WHEN 'Y' THEN to_char(at, 'YYYY') WHEN 'm' THEN to_char(at, 'MM') WHEN 'd' THEN to_char(at, 'DD')
                WHEN 'H' THEN to_char(at, 'HH24') WHEN 'M' THEN to_char(at, 'MI') WHEN 'S' THEN to_char(at, 'SS')
                WHEN 'w' THEN extract(dow FROM at)::int::text WHEN 'j' THEN to_char(at, 'DDD')
                WHEN 's' THEN extract(epoch FROM at)::bigint::text WHEN '%' THEN '%'
                ELSE '%' || c END;
        ELSE
            out := out || c;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN out;
END $$;

-- The file's printf of one value, in the forms the program writes: %.Nf, %0Nd, %Nd, %d and %s.
CREATE FUNCTION corvanta.printf(format text, value text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
    m text[];
    body text;
BEGIN
    m := regexp_match(format, '^(.*?)%(0?)(\d*)(?:\.(\d+))?([dfs])(.*)$');
    IF m IS NULL THEN RETURN format; END IF;
    IF value IS NULL THEN
        body := CASE m[5] WHEN 's' THEN '' WHEN 'f' THEN to_char(0, 'FM0.' || repeat('0', COALESCE(m[4], '6')::int))
                ELSE '0' END;
    ELSIF m[5] = 'f' THEN
        body := trim(to_char(round(value::numeric, COALESCE(m[4], '6')::int),
                             'FM999999999999999990' || CASE WHEN COALESCE(m[4], '6')::int > 0
                                                             THEN '.' || repeat('0', COALESCE(m[4], '6')::int) ELSE '' END));
    ELSIF m[5] = 'd' THEN
        body := trunc(value::numeric)::bigint::text;
    ELSE
        body := value;
    END IF;
    IF m[3] <> '' AND length(body) < m[3]::int THEN
        IF m[2] = '0' AND m[5] <> 's' THEN
            body := CASE WHEN left(body, 1) = '-' THEN '-' || lpad(substr(body, 2), m[3]::int - 1, '0')
                         ELSE lpad(body, m[3]::int, '0') END;
        ELSE
            body := lpad(body, m[3]::int);
        END IF;
    END IF;
    RETURN m[1] || body || m[6];
END $$;

CREATE FUNCTION corvanta.printf(format text, value numeric) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT corvanta.printf(format, value::text)
$$;
CREATE FUNCTION corvanta.printf(format text, value double precision) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT corvanta.printf(format, value::text)
$$;

CREATE FUNCTION corvanta.instr(haystack text, needle text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT strpos(haystack COLLATE "C", needle COLLATE "C")
$$;

-- The rows the statement before it changed (the file's changes()), told by the program.
CREATE FUNCTION corvanta.changes() RETURNS bigint LANGUAGE sql STABLE AS $$
    SELECT COALESCE(NULLIF(current_setting('corvanta.changes', true), ''), '0')::bigint
$$;

-- After rows were loaded with their own numbers (the demo, a test's rows): each counter of an
-- identity column goes on from the highest number its table holds.
CREATE FUNCTION corvanta.reset_identities() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    c record;
    highest bigint;
BEGIN
    FOR c IN SELECT n.nspname, t.relname, a.attname
             FROM pg_attribute a JOIN pg_class t ON t.oid = a.attrelid JOIN pg_namespace n ON n.oid = t.relnamespace
             WHERE a.attidentity <> '' AND NOT a.attisdropped AND n.nspname <> 'corvanta' LOOP
        EXECUTE format('SELECT MAX(%I) FROM %I.%I', c.attname, c.nspname, c.relname) INTO highest;
        PERFORM setval(pg_get_serial_sequence(format('%I.%I', c.nspname, c.relname), c.attname),
                       GREATEST(COALESCE(highest, 0), 1), highest IS NOT NULL);
    END LOOP;
END $$;
