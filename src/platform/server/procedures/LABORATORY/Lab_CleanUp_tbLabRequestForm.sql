-- params: @UserID
-- Empties the user's request-form lines before the next form is written.
DELETE FROM LABORATORY..tbLabRequestForm WHERE UserID = @UserID;
