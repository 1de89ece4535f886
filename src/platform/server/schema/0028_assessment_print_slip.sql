-- Cash assessment slips: the print table's rows are kept apart by slip number, so that a slip
-- printed on one workstation is never emptied or mixed by a save on another. Conventions as in
-- 0001.
CREATE INDEX ixHemoAssessPrintRefNum ON HEMODIALYSIS..tbHemoAssessPrint (RefNum);
