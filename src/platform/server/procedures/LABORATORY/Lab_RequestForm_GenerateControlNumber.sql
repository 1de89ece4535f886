-- params: @Kind
-- The next control number of a pathology request form: "0" cytology ("CY" numbers), "1" surgical
-- pathology ("SP" numbers), each kind counting on its own.
UPDATE STATION..tbNurseCounter SET LastValue = LastValue + 1
WHERE CounterName = CASE @Kind WHEN '1' THEN 'SurgicalControlNum' ELSE 'CytologyControlNum' END;
SELECT CASE @Kind WHEN '1' THEN 'SP' ELSE 'CY' END || printf('%06d', LastValue) AS CNumber
FROM STATION..tbNurseCounter
WHERE CounterName = CASE @Kind WHEN '1' THEN 'SurgicalControlNum' ELSE 'CytologyControlNum' END;
