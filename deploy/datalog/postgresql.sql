-- The FactoryTalk SE datalog in place of the plant's SQL Server database (one PostgreSQL database).
-- Names are unquoted (folded to lower case), so the collector's queries find them as written.

CREATE TABLE TagTable (
  TagIndex integer PRIMARY KEY,
  TagName  varchar(255)
);
CREATE INDEX TagTable_TagName ON TagTable (TagName);

CREATE TABLE FloatTable (
  DateAndTime timestamp(0) NOT NULL,
  Millitm     smallint NOT NULL DEFAULT 0,
  TagIndex    integer NOT NULL,
  Val         double precision,
  Status      char(1),
  Marker      char(1)
);
CREATE INDEX FloatTable_TagIndex_DateAndTime ON FloatTable (TagIndex, DateAndTime);

CREATE TABLE StringTable (
  DateAndTime timestamp(0) NOT NULL,
  Millitm     smallint NOT NULL DEFAULT 0,
  TagIndex    integer NOT NULL,
  Val         varchar(82),
  Status      char(1),
  Marker      char(1)
);
CREATE INDEX StringTable_TagIndex_DateAndTime ON StringTable (TagIndex, DateAndTime);
