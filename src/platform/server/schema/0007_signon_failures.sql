-- Failed sign-on tries, one row each, kept per user name as it was typed (known to the hospital
-- or not), so that guessing at one name is stopped whichever workstation does the guessing.
-- FailedAt is the server's time.
CREATE TABLE Password..tbSignOnFailure (
    UserID TEXT COLLATE NOCASE NOT NULL,
    FailedAt TEXT NOT NULL
);
CREATE INDEX ixSignOnFailureUser ON Password..tbSignOnFailure (UserID, FailedAt);
CREATE INDEX ixSignOnFailureAt ON Password..tbSignOnFailure (FailedAt);
