-- Standard US sieve series, coarse to fine, and the standard hydrometer
-- reading times in minutes.
INSERT INTO Sizes (Label, Size, SizeIndex) VALUES
    ('3 in', 75, -75),
    ('2 in', 50, -50),
    ('1-1/2 in', 37.5, -37.5),
    ('1 in', 25, -25),
    ('3/4 in', 19, -19),
    ('3/8 in', 9.5, -9.5),
    ('No. 4', 4.75, -4.75),
    ('No. 10', 2, -2),
    ('No. 20', 0.85, -0.85),
    ('No. 40', 0.425, -0.425),
    ('No. 60', 0.25, -0.25),
    ('No. 100', 0.15, -0.15),
    ('No. 140', 0.106, -0.106),
    ('No. 200', 0.075, -0.075);

INSERT INTO HydrometerTimes ("Index", "Time") VALUES
    (1, 2),
    (2, 5),
    (3, 15),
    (4, 30),
    (5, 60),
    (6, 250),
    (7, 1440);
