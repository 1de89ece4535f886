-- A GLOB's pattern is made in the byte order too: it took the case-free order of the column it was
-- set against, in which the server compares no regular expression, and a pattern with letters in it
-- was refused there.
CREATE OR REPLACE FUNCTION corvanta.glob(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT ($1 COLLATE "C") ~ corvanta.glob_pattern($2 COLLATE "C") $$;
CREATE OR REPLACE FUNCTION corvanta.not_glob(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT NOT (($1 COLLATE "C") ~ corvanta.glob_pattern($2 COLLATE "C")) $$;
