-- params: @HospNum, @IDNum, @BriefHistory, @Skin, @HeadNeck, @Thorax, @Abdomen, @Extremeties, @LympNodes, @Genitalia, @Rectal, @Neurological, @PH1, @PH2, @PH3, @PH4, @PSH1, @PSH2, @PSH3, @FH1, @FH2, @FH3, @FH4, @DateStamp, @EmployeeCode
-- The nurses' profile of one admission: a later save replaces the earlier one.
INSERT OR REPLACE INTO STATION..tbNurseProfile
    (Hospnum, IDNum, briefhistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia,
     PErectal, PEneurological, PH1, PH2, PH3, PH4, PSH1, PSH2, PSH3, FH1, FH2, FH3, FH4, DateStamp, EmployeeCode)
VALUES (@HospNum, @IDNum, @BriefHistory, @Skin, @HeadNeck, @Thorax, @Abdomen, @Extremeties, @LympNodes, @Genitalia,
        @Rectal, @Neurological, @PH1, @PH2, @PH3, @PH4, @PSH1, @PSH2, @PSH3, @FH1, @FH2, @FH3, @FH4,
        TODATETIME(@DateStamp), @EmployeeCode);
