-- params: @HemoNum, @IDNum, @AccessID, @AccessType, @DialyzerId, @DialyzerStatus, @DialyzerCount, @RT, @DI, @Negative, @Correct, @Heparin1, @Heparin2, @LMWH, @NSS, @NurseID, @DoctorID, @Bath, @DialysateID, @BF, @Duration, @SC, @MW, @Hct, @HctDate, @KTV, @KTVDate, @HepaB, @HepaC
-- The rest of the treatment sheet of one dialysis: a later save replaces the earlier one. The four
-- flags arrive in the sheet's box order, which stores the "Negative" box under DI and the
-- "Dialyzer ID" box under Negative; the stored rows keep that pairing.
INSERT OR REPLACE INTO HEMODIALYSIS..tbHemoOtherData
    (HemoNum, IDNum, AccessID, AccessType, DialyzerId, DialyzerStatus, DialyzerCount, RT, DI, Negative, Correct,
     Heparin1, Heparin2, LMWH, NSS, NurseID, DoctorID, Bath, DialysateID, BF, Duration, SC, MW,
     Hct, HctDate, KTV, KTVDate, HepaB, HepaC)
VALUES (@HemoNum, @IDNum, @AccessID, @AccessType, @DialyzerId, @DialyzerStatus, @DialyzerCount, @RT, @DI, @Negative,
        @Correct, @Heparin1, @Heparin2, @LMWH, @NSS, @NurseID, @DoctorID, @Bath, @DialysateID, @BF, @Duration, @SC,
        @MW, @Hct, TODATETIME(@HctDate), @KTV, TODATETIME(@KTVDate), @HepaB, @HepaC);
