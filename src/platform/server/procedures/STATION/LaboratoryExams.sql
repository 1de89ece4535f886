-- params:
-- The laboratory's exam catalogue; the station shows the active common ones.
SELECT Status, LabExam AS Description, LabexamID AS code, LabSectionID AS sectioncode, Common
FROM BUILD_FILE..tbcoLabExam
ORDER BY LabexamID;
