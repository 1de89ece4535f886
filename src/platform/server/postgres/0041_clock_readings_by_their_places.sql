-- The clock's reading with its milliseconds, GETDATE's form, is read by its places as the stored
-- form is: an age on the clock's day, which reads the day five times, had cost half a millisecond,
-- a patient's master record or admission read with the age twice that of the rest of its reading.
CREATE OR REPLACE FUNCTION corvanta.parse_when(t text) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN translate(t COLLATE "C", '123456789', '000000000') NOT IN ('0000-00-00 00:00:00', '0000-00-00 00:00:00.000')
        THEN corvanta.parse_when_written(t)
        WHEN substr(t, 1, 4)::int >= 1 AND substr(t, 6, 2)::int BETWEEN 1 AND 12 AND substr(t, 9, 2)::int >= 1
             AND substr(t, 12, 2)::int < 24 AND substr(t, 15, 2)::int < 60 AND substr(t, 18, 2)::int < 60
             AND extract(month FROM make_date(substr(t, 1, 4)::int, substr(t, 6, 2)::int, 1) + (substr(t, 9, 2)::int - 1))
                 = substr(t, 6, 2)::int
        THEN make_timestamp(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int,
                            substr(t, 12, 2)::int, substr(t, 15, 2)::int,
                            substr(t, 18, 2)::int + COALESCE(('0.' || NULLIF(substr(t, 21, 3), ''))::numeric, 0))
    END
$$;
