-- Program database: what every project shares. The standard sieves and
-- hydrometer reading times, the user-defined hydrometers, the grading
-- specifications and the named graph templates.

-- Reals are REAL whether the program holds them in single or double
-- precision; Yes/No columns are INTEGER, 0 false and non-zero true. No keys:
-- every writer empties a table, or deletes the rows of one name, before it
-- writes them again.

-- Standard sieves, coarse to fine in row order (the loader reads them
-- without ORDER BY); SizeIndex is minus Size.
CREATE TABLE Sizes (
    Label TEXT COLLATE NOCASE,
    Size REAL,
    SizeIndex REAL
);

-- Standard hydrometer reading times, read by rising "Index" (from 1).
CREATE TABLE HydrometerTimes (
    "Index" INTEGER,
    "Time" REAL
);
CREATE INDEX HydrometerTimesIndex ON HydrometerTimes ("Index");

-- User-defined hydrometers. Name carries no key: the editor tells names apart
-- with case, and a key that did not would fail a save half-way through.
CREATE TABLE UserHydrometers (
    Name TEXT COLLATE NOCASE,
    Indx INTEGER,
    FactorA REAL,
    FactorB REAL,
    Cm REAL,
    Ro REAL
);

-- The largest number ever given to a user-defined hydrometer, in one row:
-- analyses store a hydrometer's number, so that of a deleted one is never
-- given again. A database without the table gets it at the next save.
CREATE TABLE UserHydrometerNumbers (
    Largest INTEGER
);

-- Grading specifications: one Specs row each, and one SpecData row per
-- sieve, found by SpecID; SieveIndex is minus SieveSize (coarse to fine).
CREATE TABLE Specs (
    "Index" INTEGER,
    SpecID TEXT COLLATE NOCASE,
    SpecName TEXT COLLATE NOCASE,
    Agency TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE
);
CREATE INDEX SpecsSpecID ON Specs (SpecID);

CREATE TABLE SpecData (
    SpecIndex INTEGER,
    SpecID TEXT COLLATE NOCASE,
    SieveLabel TEXT COLLATE NOCASE,
    SieveIndex REAL,
    SieveSize REAL,
    LowerLimit REAL,
    UpperLimit REAL
);
CREATE INDEX SpecDataSpecID ON SpecData (SpecID, SieveIndex);

-- Graph templates: every row carries its template's Name; the multi-row
-- tables number their rows in "Index" from 1.
CREATE TABLE Templates (
    Name TEXT COLLATE NOCASE
);
CREATE INDEX TemplatesName ON Templates (Name);

CREATE TABLE TemplateClass (
    Name TEXT COLLATE NOCASE,
    Classification INTEGER,
    nLimits INTEGER,
    ClassLocation INTEGER,
    ClassLineThickness INTEGER,
    ClassLineStyle INTEGER,
    ClassLineColor INTEGER,
    InteriorLineThickness INTEGER,
    InteriorLineStyle INTEGER,
    InteriorLineColor INTEGER
);
CREATE INDEX TemplateClassName ON TemplateClass (Name);

CREATE TABLE TemplateLimits (
    Name TEXT COLLATE NOCASE,
    "Index" INTEGER,
    "Limit" REAL
);
CREATE INDEX TemplateLimitsName ON TemplateLimits (Name, "Index");

-- XStyle is Yes/No: only whether the grain-size grid is not solid is kept.
CREATE TABLE TemplateGraph (
    Name TEXT COLLATE NOCASE,
    ShowSieve INTEGER,
    XTitle TEXT COLLATE NOCASE,
    MinX REAL,
    MaxX REAL,
    XStyle INTEGER,
    XColor INTEGER,
    XWidth INTEGER,
    LeftTitle TEXT COLLATE NOCASE,
    RightTitle TEXT COLLATE NOCASE,
    MinY REAL,
    MaxY REAL,
    YStyle INTEGER,
    YColor INTEGER,
    YWidth INTEGER,
    TitleJustify INTEGER,
    SpecPos INTEGER,
    SieveSizeTitle TEXT COLLATE NOCASE,
    NoUSstandard INTEGER
);
CREATE INDEX TemplateGraphName ON TemplateGraph (Name);

CREATE TABLE TemplateCurves (
    Name TEXT COLLATE NOCASE,
    "Index" INTEGER,
    CurveDegree INTEGER,
    PtColor INTEGER,
    PtSize INTEGER,
    PtType INTEGER,
    PtLineColor INTEGER,
    PtLineWidth INTEGER,
    PtLineStyle INTEGER,
    ShowLabel INTEGER,
    LabelBackground INTEGER,
    LabelFrameWidth INTEGER,
    LabelFrameStyle INTEGER,
    LabelFrameColor INTEGER
);
CREATE INDEX TemplateCurvesName ON TemplateCurves (Name, "Index");

CREATE TABLE TemplateSpec (
    Name TEXT COLLATE NOCASE,
    ShowSpec INTEGER,
    SpecId TEXT COLLATE NOCASE,
    SpecName TEXT COLLATE NOCASE,
    nSpecPts INTEGER,
    SpecPtColor INTEGER,
    SpecPtSize INTEGER,
    SpecPtType INTEGER,
    SpecLineColor INTEGER,
    SpecLineStyle INTEGER,
    SpecLineWidth INTEGER,
    SpecShadeStyle INTEGER,
    SpecShadeColor INTEGER
);
CREATE INDEX TemplateSpecName ON TemplateSpec (Name);

-- The last six columns are the window's margins, orientation and resolution.
CREATE TABLE TemplateLayout (
    Name TEXT COLLATE NOCASE,
    LayoutSelection INTEGER,
    GraphHeight INTEGER,
    LegendHeight INTEGER,
    HeaderHeight INTEGER,
    GraphRectLeft INTEGER,
    GraphRectRight INTEGER,
    GraphRectTop INTEGER,
    GraphRectBottom INTEGER,
    LegendRectLeft INTEGER,
    LegendRectRight INTEGER,
    LegendRectTop INTEGER,
    LegendRectBottom INTEGER,
    HeaderRectLeft INTEGER,
    HeaderRectRight INTEGER,
    HeaderRectTop INTEGER,
    HeaderRectBottom INTEGER,
    nColumns INTEGER,
    MarginsLeft INTEGER,
    MarginsRight INTEGER,
    MarginsTop INTEGER,
    MarginsBottom INTEGER,
    Orientation INTEGER,
    Resolution INTEGER
);
CREATE INDEX TemplateLayoutName ON TemplateLayout (Name);

CREATE TABLE TemplateColumns (
    Name TEXT COLLATE NOCASE,
    "Index" INTEGER,
    ColumnPercentage INTEGER,
    ColumnContents TEXT COLLATE NOCASE,
    ColumnTitles TEXT COLLATE NOCASE
);
CREATE INDEX TemplateColumnsName ON TemplateColumns (Name, "Index");

-- Seven rows per template, one per Type.
CREATE TABLE TemplateFonts (
    Name TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE,
    FontName TEXT COLLATE NOCASE,
    Color INTEGER,
    Height INTEGER,
    Weight INTEGER,
    Italic INTEGER,
    Underline INTEGER
);
CREATE INDEX TemplateFontsName ON TemplateFonts (Name, Type);

CREATE TABLE TemplateHeader (
    Name TEXT COLLATE NOCASE,
    HeaderSelection INTEGER,
    HeaderWidth INTEGER,
    HeaderPenStyle INTEGER,
    HeaderPenColor INTEGER,
    HeaderPenWidth INTEGER,
    HeaderBitmap TEXT COLLATE NOCASE,
    HeaderRow1 INTEGER,
    HeaderRow2 INTEGER,
    HeaderRow3 INTEGER,
    HeaderColumn1 INTEGER,
    HeaderColumn2 INTEGER,
    HeaderColumn3 INTEGER,
    HeaderContent1 TEXT COLLATE NOCASE,
    HeaderContent2 TEXT COLLATE NOCASE,
    HeaderContent3 TEXT COLLATE NOCASE,
    HeaderContent4 TEXT COLLATE NOCASE,
    HeaderContent5 TEXT COLLATE NOCASE,
    HeaderContent6 TEXT COLLATE NOCASE,
    HeaderContent7 TEXT COLLATE NOCASE,
    HeaderContent8 TEXT COLLATE NOCASE,
    HeaderContent9 TEXT COLLATE NOCASE
);
CREATE INDEX TemplateHeaderName ON TemplateHeader (Name);

CREATE TABLE TemplateLegend (
    Name TEXT COLLATE NOCASE,
    LegendWidth INTEGER,
    LegendPenStyle INTEGER,
    LegendPenColor INTEGER,
    LegendPenWidth INTEGER,
    LegendShadeColor INTEGER
);
CREATE INDEX TemplateLegendName ON TemplateLegend (Name);
