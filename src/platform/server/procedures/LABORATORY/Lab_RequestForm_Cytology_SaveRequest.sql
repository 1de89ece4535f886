-- params: @IDNum, @HospNum, @ControlNum, @RoomID, @Specimen, @History, @XRFindings, @Impression, @Remarks
-- One cytology examination request, kept under its control number.
INSERT INTO LABORATORY..tbLabHistoRequest (Kind, IDNum, HospNum, ControlNum, RoomID, Specimen, History, XRFindings,
    Impression, Remarks, DateRequested)
VALUES ('0', @IDNum, @HospNum, @ControlNum, @RoomID, @Specimen, @History, @XRFindings, @Impression, @Remarks, GETDATE());
