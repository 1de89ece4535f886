-- params: @DeptCode, @ModuleCode, @EntryKind
SELECT ARCode FROM STATION..tbARCodes
WHERE DeptCode = @DeptCode AND ModuleCode = @ModuleCode AND EntryKind = @EntryKind;
