-- schema of velastrablank.mdb
CREATE TABLE Placeholder (Id INTEGER);
