-- params: @HospNum, @IDNum
-- Billing's own bookkeeping after a fund payment; the stand-in keeps nothing beyond the payments.
SELECT 1 WHERE @HospNum IS NULL AND @IDNum IS NULL;
