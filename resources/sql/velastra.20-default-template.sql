-- The graph template a fresh installation offers: the built-in defaults of a
-- reset graph window, under the name "Default". Colours are Windows colour
-- values (red in the lowest byte): 128 maroon, 16711680 blue, 255 red,
-- 32768 green, 8388736 purple, 65535 yellow, 12632256 silver.

INSERT INTO Templates (Name) VALUES ('Default');

INSERT INTO TemplateClass (Name, Classification, nLimits, ClassLocation, ClassLineThickness,
    ClassLineStyle, ClassLineColor, InteriorLineThickness, InteriorLineStyle, InteriorLineColor)
VALUES ('Default', 1, 0, 0, 1, 0, 128, 1, 0, 0);

INSERT INTO TemplateGraph (Name, ShowSieve, XTitle, MinX, MaxX, XStyle, XColor, XWidth,
    LeftTitle, RightTitle, MinY, MaxY, YStyle, YColor, YWidth, TitleJustify, SpecPos,
    SieveSizeTitle, NoUSstandard)
VALUES ('Default', 1, 'Grain Size (mm)', 0.001, 1000, 0, 128, 0,
    'Percent Finer by Weight', 'Percent Coarser by Weight', 0, 100, 0, 128, 0, 0, 0,
    ' ', 0);

INSERT INTO TemplateCurves (Name, "Index", CurveDegree, PtColor, PtSize, PtType, PtLineColor,
    PtLineWidth, PtLineStyle, ShowLabel, LabelBackground, LabelFrameWidth, LabelFrameStyle,
    LabelFrameColor) VALUES
    ('Default', 1, 2, 16711680, 3, 0, 16711680, 1, 0, 0, 65535, 1, 0, 0),
    ('Default', 2, 2, 255, 3, 1, 255, 1, 0, 0, 65535, 1, 0, 0),
    ('Default', 3, 2, 32768, 3, 2, 32768, 1, 0, 0, 65535, 1, 0, 0),
    ('Default', 4, 2, 8388736, 3, 3, 8388736, 1, 0, 0, 65535, 1, 0, 0),
    ('Default', 5, 2, 128, 3, 7, 128, 1, 0, 0, 65535, 1, 0, 0);

INSERT INTO TemplateSpec (Name, ShowSpec, SpecId, SpecName, nSpecPts, SpecPtColor, SpecPtSize,
    SpecPtType, SpecLineColor, SpecLineStyle, SpecLineWidth, SpecShadeStyle, SpecShadeColor)
VALUES ('Default', 0, '', '', 0, 16711680, 2, 5, 16711680, 0, 1, 2, 12632256);

-- The last six columns are the window's print margins, orientation and resolution.
INSERT INTO TemplateLayout (Name, LayoutSelection, GraphHeight, LegendHeight, HeaderHeight,
    GraphRectLeft, GraphRectRight, GraphRectTop, GraphRectBottom,
    LegendRectLeft, LegendRectRight, LegendRectTop, LegendRectBottom,
    HeaderRectLeft, HeaderRectRight, HeaderRectTop, HeaderRectBottom,
    nColumns, MarginsLeft, MarginsRight, MarginsTop, MarginsBottom, Orientation, Resolution)
VALUES ('Default', 1, 65, 20, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 3, 3, 3, 3, 0, 30);

INSERT INTO TemplateColumns (Name, "Index", ColumnPercentage, ColumnContents, ColumnTitles) VALUES
    ('Default', 1, 5, 'Symbol', 'Symbol'),
    ('Default', 2, 20, 'Borehole No.', 'Borehole No.'),
    ('Default', 3, 20, 'Sample No.', 'Sample No.'),
    ('Default', 4, 20, 'Test Date', 'Test Date'),
    ('Default', 5, 20, 'Tested By', 'Tested By');

INSERT INTO TemplateFonts (Name, Type, FontName, Color, Height, Weight, Italic, Underline) VALUES
    ('Default', 'Class', 'Arial', 0, -10, 400, 0, 0),
    ('Default', 'SieveSize', 'Arial', 0, -10, 400, 0, 0),
    ('Default', 'XTitleFont', 'Arial', 0, -10, 400, 0, 0),
    ('Default', 'YTitleFont', 'Arial', 0, -10, 400, 0, 0),
    ('Default', 'Legend', 'Arial', 0, -10, 400, 0, 0),
    ('Default', 'Header', 'Arial', 0, -10, 400, 0, 0),
    ('Default', 'Label', 'Arial', 0, -10, 400, 0, 0);

INSERT INTO TemplateHeader (Name, HeaderSelection, HeaderWidth, HeaderPenStyle, HeaderPenColor,
    HeaderPenWidth, HeaderBitmap, HeaderRow1, HeaderRow2, HeaderRow3,
    HeaderColumn1, HeaderColumn2, HeaderColumn3,
    HeaderContent1, HeaderContent2, HeaderContent3, HeaderContent4, HeaderContent5,
    HeaderContent6, HeaderContent7, HeaderContent8, HeaderContent9)
VALUES ('Default', 1, 0, 0, 0, 1, '', 33, 33, 33, 35, 30, 35,
    'Project Name:', 'Project No.:', 'Client:', '', 'Text: GRAINSIZE DISTRIBUTION GRAPH',
    'Location:', 'Borehole No.:', '', '');

INSERT INTO TemplateLegend (Name, LegendWidth, LegendPenStyle, LegendPenColor, LegendPenWidth,
    LegendShadeColor)
VALUES ('Default', 0, 0, 0, 1, 12632256);
