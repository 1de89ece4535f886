-- The server puts a function written in SQL in place in the statement that calls it, reading its
-- text again each time it plans the statement, and a statement run with other values is planned
-- again for each of its first five runs. A patient's age on the clock's day was the text of nine
-- functions, each date's shape matched three times over: 1.5 ms to plan the patient's record read
-- with it, and 0.3 ms more to run it (the day, from the clock, could not be put in place, and was
-- read by a function planned again at each run). What a statement reads for every row stays in
-- place; the rest is planned once for the connection.

-- A stored date-time's shape is matched by the server's own LIKE: its places are digits and
-- separators, the same with or without regard to case. The program's LIKE without regard to case,
-- which the workstations' search path finds first, is a function of its own put in place as well,
-- three times for every date a statement reads; a tenth of each value's reading.
CREATE OR REPLACE FUNCTION corvanta.plain_when(t text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT t COLLATE "C" OPERATOR(pg_catalog.~~) '____-__-__ __:__:__'
           AND t COLLATE "C" ~ '^[0-9]*-[0-9]*-[0-9]* [0-9]*:[0-9]*:[0-9]*$'
           AND t COLLATE "C" >= '0001'
           AND substr(t, 6, 2) COLLATE "C" BETWEEN '01' AND '12'
           AND substr(t, 9, 2) COLLATE "C" >= '01'
           AND (substr(t, 9, 2) COLLATE "C" <= '28'
                OR (substr(t, 9, 2) COLLATE "C" <= '30' AND substr(t, 6, 2) COLLATE "C" <> '02')
                OR substr(t, 6, 5) COLLATE "C" IN ('01-31', '03-31', '05-31', '07-31', '08-31', '10-31', '12-31'))
           AND substr(t, 12, 2) COLLATE "C" <= '23'
           AND substr(t, 15, 1) COLLATE "C" <= '5' AND substr(t, 18, 1) COLLATE "C" <= '5'
$$;

-- An age on a day: one call for each row, its dates read by the expression planned the first time
-- the connection asks for one. Put in place, it cost 1.5 ms to plan each time, the clock's day (which
-- cannot be put in place) was read by a function of SQL planned again at each run, 0.3 ms, and its
-- whole years by another run for each row: ages of 20,000 registrations read a fifth slower.
CREATE OR REPLACE FUNCTION corvanta.age_between(born timestamp, day timestamp, stored text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF born::date <> DATE '1900-01-01' AND born::date <= day::date THEN
        RETURN extract(year FROM age(date_trunc('day', day), date_trunc('day', born)))::int::text;
    END IF;
    RETURN stored;
END $$;

CREATE OR REPLACE FUNCTION corvanta.ageon(born text, day text, stored text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL UNSAFE AS $$
BEGIN
    RETURN corvanta.age_between(corvanta.parse_when(born), corvanta.parse_when(day), stored);
END $$;

-- A date shown month first in any form but the stored one (a day alone, a blank) is the long way,
-- which a statement never puts in place (it reads the session's settings): written in SQL, it was
-- read and refused each time the statement was planned, then run as a statement of its own for each
-- value, 24 us a birth date.
CREATE OR REPLACE FUNCTION corvanta.mdy_written(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL UNSAFE AS $$
BEGIN
    RETURN to_char(corvanta.parse_when(t), 'MM/DD/YYYY');
END $$;

CREATE OR REPLACE FUNCTION corvanta.mdytime_written(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL UNSAFE AS $$
BEGIN
    RETURN to_char(corvanta.parse_when(t), 'MM/DD/YYYY HH12:MI:SS AM');
END $$;

-- A day written month first ("12/04/2026", every list's and report's bound) is read by its places,
-- put in the stored form: the long way (two patterns and an error trapped) cost the connection's
-- first call 1.5 ms more, and every call a third.
CREATE OR REPLACE FUNCTION corvanta.todatetime(t text) RETURNS text LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE AS $$
DECLARE
    at timestamp;
BEGIN
    IF t IS NULL THEN RETURN NULL; END IF;
    IF length(t) = 10 AND translate(t, '0123456789', '') = '//' AND substr(t, 3, 1) = '/' AND substr(t, 6, 1) = '/' THEN
        at := corvanta.parse_when(substr(t, 7, 4) || '-' || substr(t, 1, 2) || '-' || substr(t, 4, 2) || ' 00:00:00');
    ELSE
        at := corvanta.parse_when(t);
    END IF;
    IF at IS NULL THEN
        RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.';
    END IF;
    RETURN to_char(at, 'YYYY-MM-DD HH24:MI:SS');
END $$;
