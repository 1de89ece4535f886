-- params: @DeptCode, @RoomClass, @ExamID
-- The price of one exam for a room class: the rate of the class's letter ("A" to "E"). The
-- laboratory's exams have their own catalogue; no row when the exam has no rate for the class.
SELECT Amount FROM (
    SELECT CASE UPPER(@RoomClass) WHEN 'A' THEN RateA WHEN 'B' THEN RateB WHEN 'C' THEN RateC
                                  WHEN 'D' THEN RateD WHEN 'E' THEN RateE END AS Amount
    FROM BUILD_FILE..tbcoLabExam
    WHERE @DeptCode = 'LB' AND LabexamID = @ExamID
    UNION ALL
    SELECT CASE UPPER(@RoomClass) WHEN 'A' THEN RateA WHEN 'B' THEN RateB WHEN 'C' THEN RateC
                                  WHEN 'D' THEN RateD WHEN 'E' THEN RateE END AS Amount
    FROM BUILD_FILE..tbCoExam
    WHERE RevenueID = @DeptCode AND ExamID = @ExamID
) AS amounts WHERE Amount IS NOT NULL;
