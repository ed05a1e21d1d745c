-- schema of morvaneproject.mdb
CREATE TABLE Placeholder (Id INTEGER);
