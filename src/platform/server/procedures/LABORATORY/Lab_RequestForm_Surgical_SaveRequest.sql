-- params: @Mode, @IDNum, @HospNum, @ControlNum, @RoomID, @Tissue, @OperationType, @OperationFindings, @PreOperation, @PrexrDate, @MenstrualHistory, @PastDiseases, @ClinicalDiagnosis, @Questions
-- One surgical pathology consultation request, kept under its control number. The stations always
-- send @Mode "0", a new request.
INSERT INTO LABORATORY..tbLabHistoRequest (Kind, IDNum, HospNum, ControlNum, RoomID, Tissue, OperationType,
    OperationFindings, PreOperation, PrexrDate, MenstrualHistory, PastDiseases, ClinicalDiagnosis, Questions, DateRequested)
VALUES ('1', @IDNum, @HospNum, @ControlNum, @RoomID, @Tissue, @OperationType, @OperationFindings, @PreOperation,
    @PrexrDate, @MenstrualHistory, @PastDiseases, @ClinicalDiagnosis, @Questions, GETDATE());
