-- params: @HospNum, @IDNum, @PatientType, @ItemID, @Amount, @Quantity, @Dosage, @SectionID, @RequestDate, @RevenueID, @DoctorID, @Reserved, @RequestedBy, @Remarks, @Description, @RequestingDept, @Stat, @GenericMark, @SpecimenID, @TransplantID, @DialysisID, @AMPickup, @StudyAccount = NULL
-- One request line a station sends to a department (an exam, a medicine or a supply); it waits
-- there as pending. @RequestDate comes month first and is kept in the server's sortable form;
-- @Amount is in centavos, NULL when the item has no price. @Reserved is part of the station's
-- call and is not kept. Ward lines (pharmacy, central supply) send no study account.
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, PatientType, ItemID, Amount, Quantity, Dosage, SectionID,
    RequestDate, RevenueID, DoctorID, RequestedBy, Remarks, Description, RequestingDept, Stat, GenericMark,
    SpecimenID, TransplantID, DialysisID, AMPickup, StudyAccount, Status)
VALUES (@HospNum, @IDNum, @PatientType, @ItemID, @Amount, @Quantity, @Dosage, @SectionID,
    TODATETIME(@RequestDate), @RevenueID, @DoctorID, @RequestedBy, @Remarks, @Description, @RequestingDept, @Stat,
    @GenericMark, @SpecimenID, @TransplantID, @DialysisID, @AMPickup, @StudyAccount, 'P');
