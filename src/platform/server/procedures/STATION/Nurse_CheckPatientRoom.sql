-- params: @IDNum, @HospNum, @RoomID
-- The room and nursing station of a confined patient who is no longer in the room the unit's
-- record shows; no row while the patient lies there, or has no open confinement.
SELECT a.RoomID, r.StationID
FROM PATIENT_DATA..tbPatient a
LEFT OUTER JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID
WHERE a.IDNum = TRIM(@IDNum) AND a.HospNum = TRIM(@HospNum) AND NOT DATESET(a.DcrDate)
    AND TRIM(IFNULL(a.RoomID, '')) <> TRIM(IFNULL(@RoomID, '')) COLLATE NOCASE;
