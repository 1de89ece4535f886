-- params: @HemoNum, @IDNum, @Pre1, @Pre2, @Pre3, @Pre4, @Pre5, @Pre6, @Pre7, @Pre8, @Pre9, @Pre10, @Pre11, @Pre12, @Pre13, @Post1, @Post2, @Post3, @Post4, @Post5, @Post6, @Post7, @Post8, @Post9, @Post10, @Post11, @Post12, @Post13
-- The treatment sheet of one dialysis: a later save replaces the earlier one.
INSERT OR REPLACE INTO HEMODIALYSIS..tbHemoTreatment
    (HemoNum, IDNum, Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7, Pre8, Pre9, Pre10, Pre11, Pre12, Pre13,
     Post1, Post2, Post3, Post4, Post5, Post6, Post7, Post8, Post9, Post10, Post11, Post12, Post13, DateSaved)
VALUES (@HemoNum, @IDNum, @Pre1, @Pre2, @Pre3, @Pre4, @Pre5, @Pre6, @Pre7, @Pre8, @Pre9, @Pre10, @Pre11, @Pre12, @Pre13,
        @Post1, @Post2, @Post3, @Post4, @Post5, @Post6, @Post7, @Post8, @Post9, @Post10, @Post11, @Post12, @Post13,
        GETDATE());
