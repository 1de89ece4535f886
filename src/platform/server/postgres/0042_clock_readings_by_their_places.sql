-- The clock's reading with its milliseconds, GETDATE's form, is read by its places as the stored
-- form is: an age on the clock's day, which reads the day five times, had cost half a millisecond,
-- a patient's master record or admission read with the age twice that of the rest of its reading.
CREATE OR REPLACE FUNCTION corvanta.parse_when(t text) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL UNSAFE AS $$
    SELECT CASE
        WHEN corvanta.plain_when(t)
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int,
                            substr(t, 12, 2)::int, substr(t, 15, 2)::int, substr(t, 18, 2)::int)
        WHEN length(t) = 23 AND corvanta.plain_when(left(t, 19)) AND substr(t, 20, 4) COLLATE "C" ~ '^\.[0-9]{3}$'
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int,
                            substr(t, 12, 2)::int, substr(t, 15, 2)::int,
                            substr(t, 18, 2)::int + ('0.' || substr(t, 21, 3))::numeric)
        WHEN t IS NOT NULL THEN corvanta.parse_when_written(t)
    END
$$;
