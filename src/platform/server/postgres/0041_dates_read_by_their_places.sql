-- A stored date-time "yyyy-MM-dd HH:mm:ss" that is plainly a day and a time of the calendar is told by
-- comparing its places as texts: one pattern of few states for its digits and separators, then each
-- place against its bounds. The test the functions below used first (translate over the whole text,
-- six numbers read, a date made and its month read back) cost 5 us a value, much of a list's time on
-- the server (1,500 dates in the hemodialysis list: 5 ms of 12); this costs half that. A day 29 to 31 is
-- plain where every year has it; 29 February, and anything else, goes the long way (a pattern and an
-- error trapped), so every value reads as it did.
CREATE OR REPLACE FUNCTION corvanta.plain_when(t text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT t COLLATE "C" LIKE '____-__-__ __:__:__'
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

-- The long way traps an error, which no process of a statement run in parallel may (a worker or the
-- one that gathers them): a statement that may read a date the long way runs in one process. The
-- server weighs that by the functions the statement names, before it puts any in place, so every
-- function that may reach the long way says so.
ALTER FUNCTION corvanta.parse_when_written(text) PARALLEL UNSAFE;
ALTER FUNCTION corvanta.mdy_written(text) PARALLEL UNSAFE;
ALTER FUNCTION corvanta.mdytime_written(text) PARALLEL UNSAFE;
ALTER FUNCTION corvanta.todatetime(text) PARALLEL UNSAFE;
ALTER FUNCTION corvanta.longdatetime(text) PARALLEL UNSAFE;
ALTER FUNCTION corvanta.dateset(text) PARALLEL UNSAFE;
ALTER FUNCTION corvanta.ageon(text, text, text) PARALLEL UNSAFE;

CREATE OR REPLACE FUNCTION corvanta.parse_when(t text) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL UNSAFE AS $$
    SELECT CASE
        WHEN corvanta.plain_when(t)
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int,
                            substr(t, 12, 2)::int, substr(t, 15, 2)::int, substr(t, 18, 2)::int)
        WHEN t IS NOT NULL THEN corvanta.parse_when_written(t)
    END
$$;

CREATE OR REPLACE FUNCTION corvanta.mdy(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL UNSAFE AS $$
    SELECT CASE
        WHEN corvanta.plain_when(t) THEN substr(t, 6, 2) || '/' || substr(t, 9, 2) || '/' || substr(t, 1, 4)
        WHEN t IS NOT NULL THEN corvanta.mdy_written(t)
    END
$$;

-- The hour of the day on a 12-hour clock is read from a table of the 24 hours' texts.
CREATE OR REPLACE FUNCTION corvanta.mdytime(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL UNSAFE AS $$
    SELECT CASE
        WHEN corvanta.plain_when(t)
        THEN substr(t, 6, 2) || '/' || substr(t, 9, 2) || '/' || substr(t, 1, 4) || ' '
             || substr('120102030405060708091011120102030405060708091011', substr(t, 12, 2)::int * 2 + 1, 2)
             || substr(t, 14, 6) || CASE WHEN substr(t, 12, 2) COLLATE "C" < '12' THEN ' AM' ELSE ' PM' END
        WHEN t IS NOT NULL THEN corvanta.mdytime_written(t)
    END
$$;
