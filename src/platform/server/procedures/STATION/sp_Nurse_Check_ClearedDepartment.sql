-- params: @IDNum, @DeptCode
SELECT ClearDate FROM STATION..tbNurseClearance WHERE IDNum = @IDNum AND DeptCode = @DeptCode;
