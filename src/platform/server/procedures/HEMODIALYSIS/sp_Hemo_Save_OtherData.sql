-- params: @HemoNum, @IDNum, @AccessID, @AccessType, @DialyzerId, @DialyzerStatus, @DialyzerCount, @RT, @DI, @Negative, @Correct, @Heparin1, @Heparin2, @LMWH, @NSS, @NurseID, @DoctorID, @Bath, @DialysateID, @BF, @Duration, @SC, @MW, @Hct, @HctDate, @KTV, @KTVDate, @HepaB, @HepaC
-- The rest of the treatment sheet of one dialysis: a later save replaces the earlier one. The four
-- flags arrive in the sheet's box order, which stores the "Negative" box under DI and the
-- "Dialyzer ID" box under Negative; the stored rows keep that pairing.
INSERT INTO HEMODIALYSIS..tbHemoOtherData
    (HemoNum, IDNum, AccessID, AccessType, DialyzerId, DialyzerStatus, DialyzerCount, RT, DI, Negative, Correct,
     Heparin1, Heparin2, LMWH, NSS, NurseID, DoctorID, Bath, DialysateID, BF, Duration, SC, MW,
     Hct, HctDate, KTV, KTVDate, HepaB, HepaC)
VALUES (@HemoNum, @IDNum, @AccessID, @AccessType, @DialyzerId, @DialyzerStatus, @DialyzerCount, @RT, @DI, @Negative,
        @Correct, @Heparin1, @Heparin2, @LMWH, @NSS, @NurseID, @DoctorID, @Bath, @DialysateID, @BF, @Duration, @SC,
        @MW, @Hct, TODATETIME(@HctDate), @KTV, TODATETIME(@KTVDate), @HepaB, @HepaC)
ON CONFLICT (HemoNum) DO UPDATE SET IDNum = excluded.IDNum, AccessID = excluded.AccessID, AccessType = excluded.AccessType, DialyzerId = excluded.DialyzerId, DialyzerStatus = excluded.DialyzerStatus, DialyzerCount = excluded.DialyzerCount, RT = excluded.RT, DI = excluded.DI, Negative = excluded.Negative, Correct = excluded.Correct, Heparin1 = excluded.Heparin1, Heparin2 = excluded.Heparin2, LMWH = excluded.LMWH, NSS = excluded.NSS, NurseID = excluded.NurseID, DoctorID = excluded.DoctorID, Bath = excluded.Bath, DialysateID = excluded.DialysateID, BF = excluded.BF, Duration = excluded.Duration, SC = excluded.SC, MW = excluded.MW, Hct = excluded.Hct, HctDate = excluded.HctDate, KTV = excluded.KTV, KTVDate = excluded.KTVDate, HepaB = excluded.HepaB, HepaC = excluded.HepaC;
