-- schema of velastra.mdb
CREATE TABLE Placeholder (Id INTEGER);
