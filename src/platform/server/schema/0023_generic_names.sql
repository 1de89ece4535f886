-- The generic names the pharmacy can be asked for when the hospital orders by generic name; a
-- generic-name request leaves the choice of the stock item to the pharmacy.
CREATE TABLE INVENTORY..tbInvGeneric (
    GenericID TEXT COLLATE NOCASE PRIMARY KEY,
    GenericName TEXT COLLATE NOCASE NOT NULL,
    ClassificationName TEXT COLLATE NOCASE
);
