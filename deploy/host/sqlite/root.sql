-- Root schema QORROOT of the embedded host (one SQLite file, QORROOT.sqlite).
-- Dates are text 'YYYY-MM-DD HH:MM:SS' (checked, so that text order is time order); flags are -1 and 0.

CREATE TABLE g2_server (
  interface_id            INTEGER PRIMARY KEY,
  name                    TEXT NOT NULL,
  description             TEXT,
  enabled                 INTEGER NOT NULL DEFAULT -1,
  override_audituser      TEXT,
  audituser               TEXT,
  audittimestamp          TEXT CHECK (audittimestamp IS NULL OR audittimestamp GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  collector_dateadjust    REAL DEFAULT 0,
  collector_qortimezoneid INTEGER,
  lu_id                   INTEGER,
  lu_version              TEXT
);

-- At most one row per collector and facility.
CREATE TABLE g2_server_run (
  interface_id   INTEGER NOT NULL,
  FileName       TEXT NOT NULL,
  LASTRUN        TEXT CHECK (LASTRUN IS NULL OR LASTRUN GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  AUDITUSER      TEXT,
  AUDITTIMESTAMP TEXT CHECK (AUDITTIMESTAMP IS NULL OR AUDITTIMESTAMP GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  WorkStation    TEXT,
  NetUser        TEXT,
  IP             TEXT,
  LOCALPATH      TEXT,
  PRIMARY KEY (interface_id, FileName)
);

-- filename is the facility id and the name of the facility's own database.
CREATE TABLE Facility (
  filename TEXT PRIMARY KEY,
  name     TEXT
);

CREATE TABLE qortimezone_bias (
  qortimezoneid  INTEGER NOT NULL,
  yearid         INTEGER NOT NULL,
  bias_standard  INTEGER,
  bias_daylight  INTEGER,
  start_standard TEXT CHECK (start_standard IS NULL OR start_standard GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  start_daylight TEXT CHECK (start_daylight IS NULL OR start_daylight GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  PRIMARY KEY (qortimezoneid, yearid)
);

CREATE TABLE QORTIMEZONE (
  QORTIMEZONEID INTEGER PRIMARY KEY,
  TIMEZONENAME  TEXT
);

CREATE TABLE LOCATION (
  LOCID    INTEGER PRIMARY KEY,
  LOCATION TEXT,
  PARENTID INTEGER
);

CREATE TABLE CALCQUEUE (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  status    INTEGER NOT NULL DEFAULT 0,
  vlist     TEXT,
  datestart TEXT CHECK (datestart IS NULL OR datestart GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  dateend   TEXT CHECK (dateend IS NULL OR dateend GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  facility  TEXT,
  audituser TEXT
);

-- Passwords are kept in the host's scrambled form.
CREATE TABLE "USER" (
  USERNAME TEXT PRIMARY KEY,
  Password TEXT,
  usertype TEXT
);

CREATE TABLE FILES (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  DIRNAME        TEXT NOT NULL,
  FILENAME       TEXT NOT NULL,
  FILEDATA       BLOB,
  AUDITUSER      TEXT,
  AUDITTIMESTAMP TEXT CHECK (AUDITTIMESTAMP IS NULL OR AUDITTIMESTAMP GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  UNIQUE (DIRNAME, FILENAME)
);

CREATE TABLE g2_Server_LU (
  LU_ID                        TEXT NOT NULL,
  LU_VERSION                   TEXT NOT NULL,
  LU_LOCALE_ID                 TEXT NOT NULL,
  QUICK_DESC                   TEXT,
  COLLECTOR_CONTEXT            TEXT,
  COLLECTOR_TYPE               TEXT,
  COLLECTOR_COM                TEXT,
  BROWSER_IMPLEMENTED          INTEGER,
  CHM_FILE_ID                  INTEGER,
  UD_REQ1 INTEGER, UD_REQ2 INTEGER, UD_REQ3 INTEGER, UD_REQ4 INTEGER, UD_REQ5 INTEGER,
  UD_CAPTION1 TEXT, UD_CAPTION2 TEXT, UD_CAPTION3 TEXT, UD_CAPTION4 TEXT, UD_CAPTION5 TEXT,
  BROWSER_PLUGIN_FILE_ID       INTEGER,
  BROWSER_CHM_ARTICLE_ID       TEXT,
  BROWSER_REQ1 INTEGER, BROWSER_REQ2 INTEGER, BROWSER_REQ3 INTEGER, BROWSER_REQ4 INTEGER, BROWSER_REQ5 INTEGER,
  BROWSER_CAPTION1 TEXT, BROWSER_CAPTION2 TEXT, BROWSER_CAPTION3 TEXT, BROWSER_CAPTION4 TEXT, BROWSER_CAPTION5 TEXT,
  COLLECTOR_DATEADJUST_IMP     INTEGER,
  COLLECTOR_DATEADJUST_CAPTION TEXT,
  PRIMARY KEY (LU_ID, LU_VERSION, LU_LOCALE_ID)
);

CREATE TABLE g2_LU_F_LU (
  LU_ID        TEXT NOT NULL,
  LU_VERSION   TEXT NOT NULL,
  LU_LOCALE_ID TEXT NOT NULL,
  KEYVALUE     TEXT,
  CURVALUE     TEXT,
  KEY_DESC     TEXT
);
CREATE INDEX g2_lu_f_lu_definition ON g2_LU_F_LU (LU_ID, LU_VERSION, LU_LOCALE_ID);

-- GETSERVERTIME is carried out by the client for the embedded engine (no stored procedures).
