-- params: @LastName, @HospNum
-- The unit's cash patients whose last name, or hospital number, begins with the text given; two
-- empty texts list them all. By name.
SELECT HospNum AS "Hospital #", LastName, FirstName, MiddleName
FROM HEMODIALYSIS..tbHemoCashPatient
WHERE LastName LIKE @LastName || '%' AND HospNum LIKE @HospNum || '%'
ORDER BY LastName, FirstName, MiddleName, HospNum;
