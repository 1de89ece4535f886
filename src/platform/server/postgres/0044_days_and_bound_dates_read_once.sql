-- A day alone, the form of every birth date, is read by its places too: it went the long way (a
-- pattern and an error trapped), and an age on a day reads the birth date five times: 0.4 ms a
-- patient, a census of six weeks at a large hospital five seconds.
CREATE OR REPLACE FUNCTION corvanta.parse_when(t text) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL UNSAFE AS $$
    SELECT CASE
        WHEN corvanta.plain_when(t)
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int,
                            substr(t, 12, 2)::int, substr(t, 15, 2)::int, substr(t, 18, 2)::int)
        WHEN length(t) = 10 AND corvanta.plain_when(t || ' 00:00:00')
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int, 0, 0, 0)
        WHEN length(t) = 23 AND corvanta.plain_when(left(t, 19)) AND substr(t, 20, 4) COLLATE "C" ~ '^\.[0-9]{3}$'
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int,
                            substr(t, 12, 2)::int, substr(t, 15, 2)::int,
                            substr(t, 18, 2)::int + ('0.' || substr(t, 21, 3))::numeric)
        WHEN t IS NOT NULL THEN corvanta.parse_when_written(t)
    END
$$;

-- The day of a stored date-time, and the date-time itself, asked with nothing to move them by, are
-- cut from it by their places, in an expression the server puts in place in the statement: the long
-- way calls a function of the server's procedural language for each row, 7 us, the census's day of
-- each of its ten thousand registrations 70 ms.
CREATE OR REPLACE FUNCTION corvanta.date(t text, VARIADIC modifiers text[] DEFAULT ARRAY[]::text[]) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN cardinality(modifiers) = 0 AND corvanta.plain_when(t) THEN substr(t, 1, 10)
                ELSE to_char(corvanta.moved(t, modifiers), 'YYYY-MM-DD') END
$$;

CREATE OR REPLACE FUNCTION corvanta.datetime(t text, VARIADIC modifiers text[] DEFAULT ARRAY[]::text[]) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN cardinality(modifiers) = 0 AND corvanta.plain_when(t) THEN t
                ELSE to_char(corvanta.moved(t, modifiers), 'YYYY-MM-DD HH24:MI:SS') END
$$;

-- An age on a day reads each of its two dates once, and its whole years are the calendar's
-- difference of the two days (a 29 February birthday falls after every 28 February): it read them
-- eleven times over, 20 us a row, a census of ten thousand registrations 200 ms.
CREATE OR REPLACE FUNCTION corvanta.age_between(born timestamp, day timestamp, stored text) RETURNS text LANGUAGE sql IMMUTABLE
PARALLEL SAFE AS $$
    SELECT CASE WHEN born::date <> DATE '1900-01-01' AND born::date <= day::date
                THEN extract(year FROM age(date_trunc('day', day), date_trunc('day', born)))::int::text
                ELSE stored END
$$;

CREATE OR REPLACE FUNCTION corvanta.ageon(born text, day text, stored text) RETURNS text LANGUAGE sql IMMUTABLE
PARALLEL UNSAFE AS $$
    SELECT corvanta.age_between(corvanta.parse_when(born), corvanta.parse_when(day), stored)
$$;
