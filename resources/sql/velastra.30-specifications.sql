-- Two grading specifications in wide use, so that an envelope can be tried
-- on a fresh installation: the fine-aggregate grading of ASTM C33 and its
-- coarse-aggregate size number 57 (25.0 to 4.75 mm). Limits are percent
-- passing; SieveIndex is minus SieveSize (coarse to fine).

INSERT INTO Specs ("Index", SpecID, SpecName, Agency, Description) VALUES
    (1, 'C33-FA', 'ASTM C33 Fine Aggregate', 'ASTM International',
     'Grading of fine aggregate for concrete (ASTM C33/C33M, Table 1).'),
    (2, 'C33-57', 'ASTM C33 Size No. 57', 'ASTM International',
     'Grading of coarse aggregate for concrete, size number 57, 25.0 to 4.75 mm (ASTM C33/C33M, Table 3).');

INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, SieveIndex, SieveSize, LowerLimit, UpperLimit) VALUES
    (1, 'C33-FA', '3/8 in', -9.5, 9.5, 100, 100),
    (1, 'C33-FA', 'No. 4', -4.75, 4.75, 95, 100),
    (1, 'C33-FA', 'No. 8', -2.36, 2.36, 80, 100),
    (1, 'C33-FA', 'No. 16', -1.18, 1.18, 50, 85),
    (1, 'C33-FA', 'No. 30', -0.6, 0.6, 25, 60),
    (1, 'C33-FA', 'No. 50', -0.3, 0.3, 5, 30),
    (1, 'C33-FA', 'No. 100', -0.15, 0.15, 0, 10),
    (2, 'C33-57', '1-1/2 in', -37.5, 37.5, 100, 100),
    (2, 'C33-57', '1 in', -25, 25, 95, 100),
    (2, 'C33-57', '1/2 in', -12.5, 12.5, 25, 60),
    (2, 'C33-57', 'No. 4', -4.75, 4.75, 0, 10),
    (2, 'C33-57', 'No. 8', -2.36, 2.36, 0, 5);
