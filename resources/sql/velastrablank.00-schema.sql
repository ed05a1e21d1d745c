-- Blank project database: copied into a project's folder when the project is
-- created; its five tables hold the sieve analyses of that project, each
-- identified by borehole, sample and test number.

-- Dates are day counts since 1899-12-30; Yes/No columns hold 0 or non-zero.
-- No keys: a save deletes the rows of an analysis and writes them anew, and
-- the indexes keep those per-analysis deletes and reads fast.

CREATE TABLE Sieves (
    ProjectNumber TEXT COLLATE NOCASE,
    BoreholeNumber TEXT COLLATE NOCASE,
    SampleNumber TEXT COLLATE NOCASE,
    TestNumber TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Location TEXT COLLATE NOCASE,
    Source TEXT COLLATE NOCASE,
    Client TEXT COLLATE NOCASE,
    Northing REAL,
    Easting REAL,
    Depth REAL,
    Length REAL,
    CollectedBy TEXT COLLATE NOCASE,
    UserDefined1 TEXT COLLATE NOCASE,
    Template TEXT COLLATE NOCASE
);
CREATE INDEX SievesKey ON Sieves (BoreholeNumber, SampleNumber, TestNumber);

CREATE TABLE SieveTestData (
    ProjectNumber TEXT COLLATE NOCASE,
    BoreholeNumber TEXT COLLATE NOCASE,
    SampleNumber TEXT COLLATE NOCASE,
    TestNumber TEXT COLLATE NOCASE,
    TestDate REAL,
    TestedBy TEXT COLLATE NOCASE,
    WetSampleWeight REAL,
    DrySampleWeight REAL,
    PanWeight REAL,
    SplitSample INTEGER,
    SplitSieve REAL,
    WeightAfterWash REAL,
    WashedPanWeight REAL,
    OvenDriedWeight REAL,
    AirDriedWeight REAL,
    HydrometerSampleWeight REAL,
    HydrometerPanWeight REAL,
    HydrometerWeightRetained REAL,
    SpecificGravity REAL,
    HydrometerType INTEGER,
    UserDefined TEXT COLLATE NOCASE
);
-- Leads with SampleNumber: the list of analyses is read ordered by sample.
CREATE INDEX SieveTestDataKey ON SieveTestData (SampleNumber, BoreholeNumber, TestNumber);

CREATE TABLE SieveSizeData (
    ProjectNumber TEXT COLLATE NOCASE,
    BoreholeNumber TEXT COLLATE NOCASE,
    SampleNumber TEXT COLLATE NOCASE,
    TestNumber TEXT COLLATE NOCASE,
    SieveIndex REAL,
    SieveSize REAL,
    SieveLabel TEXT COLLATE NOCASE,
    Checked INTEGER,
    WeightRetained REAL,
    CumulativeWeight REAL
);
CREATE INDEX SieveSizeDataKey ON SieveSizeData (BoreholeNumber, SampleNumber, TestNumber);

CREATE TABLE SieveHydrometerData (
    ProjectNumber TEXT COLLATE NOCASE,
    BoreholeNumber TEXT COLLATE NOCASE,
    SampleNumber TEXT COLLATE NOCASE,
    TestNumber TEXT COLLATE NOCASE,
    "Time" REAL,
    Reading REAL,
    Temperature REAL
);
CREATE INDEX SieveHydrometerDataKey ON SieveHydrometerData (BoreholeNumber, SampleNumber, TestNumber);

CREATE TABLE SieveResults (
    ProjectNumber TEXT COLLATE NOCASE,
    BoreholeNumber TEXT COLLATE NOCASE,
    SampleNumber TEXT COLLATE NOCASE,
    TestNumber TEXT COLLATE NOCASE,
    Size REAL,
    PercentPassing REAL
);
CREATE INDEX SieveResultsKey ON SieveResults (BoreholeNumber, SampleNumber, TestNumber);
