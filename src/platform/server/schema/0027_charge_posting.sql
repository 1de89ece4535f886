-- Charge posting: the out-patients' discount classification that the discount component reads.
-- Conventions as in 0001.

-- An out-patient visit's social-service classification and the discount it gives: a type code
-- ("SM", "QF", "GE", "GD", "KE", "KD"), the name printed on the slips and the share taken off.
CREATE TABLE HEMODIALYSIS..tbHemoPatientDiscount (
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    MSSClass TEXT COLLATE NOCASE NOT NULL,
    DiscountType TEXT COLLATE NOCASE NOT NULL,
    DiscountName TEXT COLLATE NOCASE NOT NULL,
    DiscountPercent INTEGER NOT NULL DEFAULT 0 CHECK (DiscountPercent BETWEEN 0 AND 100),
    PRIMARY KEY (HospNum, IDNum)
);

-- The amount of a drug or supply line of the slip being printed.
ALTER TABLE HEMODIALYSIS..tbHemoChargePrint ADD COLUMN Amount INTEGER;
