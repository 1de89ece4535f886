-- params: @RoomID
SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = @RoomID;
