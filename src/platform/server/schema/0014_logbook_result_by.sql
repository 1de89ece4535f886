-- Who gave a request its result, beside who processed it: the station's request lists show both.
ALTER TABLE STATION..tbNurseLogBook ADD COLUMN ResultBy TEXT COLLATE NOCASE;
