-- params: @SearchText
-- ICD-10 codes found by the beginning of their code ("N18", "n18.5") or by words that all occur in
-- the description, in any order ("kidney stage 5"); an empty text lists the table. Typed % and _
-- are plain characters.
WITH RECURSIVE words(word, rest) AS (
    SELECT '', upper(trim(@SearchText)) || ' '
    UNION ALL
    SELECT substr(rest, 1, instr(rest, ' ') - 1), ltrim(substr(rest, instr(rest, ' ') + 1))
    FROM words WHERE rest <> ''
)
SELECT c.ICDCode AS Code, c.Description AS Description
FROM BUILD_FILE..tbCoICD10 c
WHERE c.ICDCode LIKE replace(replace(replace(trim(@SearchText), '\', '\\'), '%', '\%'), '_', '\_') || '%' ESCAPE '\'
   OR NOT EXISTS (SELECT 1 FROM words w WHERE w.word <> '' AND instr(upper(c.Description), w.word) = 0)
-- Ordered as the file orders a text without regard to case, its letters folded to small ones and
-- then byte by byte ("N18.4" before "N18_X"), which the server's own collation does not do.
ORDER BY lower(c.ICDCode) COLLATE BINARY
LIMIT 500;
