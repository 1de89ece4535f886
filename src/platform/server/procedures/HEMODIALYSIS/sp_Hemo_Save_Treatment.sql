-- params: @HemoNum, @IDNum, @Pre1, @Pre2, @Pre3, @Pre4, @Pre5, @Pre6, @Pre7, @Pre8, @Pre9, @Pre10, @Pre11, @Pre12, @Pre13, @Post1, @Post2, @Post3, @Post4, @Post5, @Post6, @Post7, @Post8, @Post9, @Post10, @Post11, @Post12, @Post13
-- The treatment sheet of one dialysis: a later save replaces the earlier one.
INSERT INTO HEMODIALYSIS..tbHemoTreatment
    (HemoNum, IDNum, Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7, Pre8, Pre9, Pre10, Pre11, Pre12, Pre13,
     Post1, Post2, Post3, Post4, Post5, Post6, Post7, Post8, Post9, Post10, Post11, Post12, Post13, DateSaved)
VALUES (@HemoNum, @IDNum, @Pre1, @Pre2, @Pre3, @Pre4, @Pre5, @Pre6, @Pre7, @Pre8, @Pre9, @Pre10, @Pre11, @Pre12, @Pre13,
        @Post1, @Post2, @Post3, @Post4, @Post5, @Post6, @Post7, @Post8, @Post9, @Post10, @Post11, @Post12, @Post13,
        GETDATE())
ON CONFLICT (HemoNum) DO UPDATE SET IDNum = excluded.IDNum, Pre1 = excluded.Pre1, Pre2 = excluded.Pre2, Pre3 = excluded.Pre3, Pre4 = excluded.Pre4, Pre5 = excluded.Pre5, Pre6 = excluded.Pre6, Pre7 = excluded.Pre7, Pre8 = excluded.Pre8, Pre9 = excluded.Pre9, Pre10 = excluded.Pre10, Pre11 = excluded.Pre11, Pre12 = excluded.Pre12, Pre13 = excluded.Pre13, Post1 = excluded.Post1, Post2 = excluded.Post2, Post3 = excluded.Post3, Post4 = excluded.Post4, Post5 = excluded.Post5, Post6 = excluded.Post6, Post7 = excluded.Post7, Post8 = excluded.Post8, Post9 = excluded.Post9, Post10 = excluded.Post10, Post11 = excluded.Post11, Post12 = excluded.Post12, Post13 = excluded.Post13, DateSaved = excluded.DateSaved;
