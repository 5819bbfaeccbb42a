-- The FactoryTalk SE datalog in place of the plant's SQL Server database (one SQLite file).
-- DateAndTime is text 'YYYY-MM-DD HH:MM:SS' (checked, so that text order is time order).

CREATE TABLE TagTable (
  TagIndex INTEGER PRIMARY KEY,
  TagName  TEXT
);
CREATE INDEX TagTable_TagName ON TagTable (TagName);

CREATE TABLE FloatTable (
  DateAndTime TEXT NOT NULL CHECK (DateAndTime GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  Millitm     INTEGER NOT NULL DEFAULT 0,
  TagIndex    INTEGER NOT NULL,
  Val         REAL,
  Status      TEXT,
  Marker      TEXT
);
CREATE INDEX FloatTable_TagIndex_DateAndTime ON FloatTable (TagIndex, DateAndTime);

CREATE TABLE StringTable (
  DateAndTime TEXT NOT NULL CHECK (DateAndTime GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  Millitm     INTEGER NOT NULL DEFAULT 0,
  TagIndex    INTEGER NOT NULL,
  Val         TEXT,
  Status      TEXT,
  Marker      TEXT
);
CREATE INDEX StringTable_TagIndex_DateAndTime ON StringTable (TagIndex, DateAndTime);
