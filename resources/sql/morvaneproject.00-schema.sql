-- Master project database: the list of projects, each with the folder that
-- holds its project database.

-- No uniqueness constraint on ProjectNumber: the dialogs check it, and an
-- import must not fail on a row they let through.
CREATE TABLE Projects (
    ProjectNumber TEXT COLLATE NOCASE,
    ProjectName TEXT COLLATE NOCASE,
    Directory TEXT COLLATE NOCASE,
    Location TEXT COLLATE NOCASE,
    ReferenceGrid TEXT COLLATE NOCASE
);
CREATE INDEX ProjectsProjectNumber ON Projects (ProjectNumber);
