-- Charge posting: each slip's print rows apart, and the mark a stock-card reversal carries.
-- Conventions as in 0001.

-- The print rows of a drug or supply line are kept under their slip number, so a save on another
-- workstation neither empties nor mixes the rows of a slip not yet printed. Rows left without a
-- number belong to no slip anyone can print any more.
DELETE FROM HEMODIALYSIS..tbHemoChargePrint WHERE RefNum IS NULL;
CREATE INDEX ixHemoChargePrintRefNum ON HEMODIALYSIS..tbHemoChargePrint (RefNum);

-- The kind the drug component is given with a movement: "D" on the reversal of a cancelled line,
-- none on a posting.
ALTER TABLE INVENTORY..tbInvStockCard ADD COLUMN EntryKind TEXT COLLATE NOCASE;
