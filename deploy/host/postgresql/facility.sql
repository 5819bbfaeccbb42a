-- One facility's database of the PostgreSQL host (the database named by the facility id, owned by QORDBA).
-- Names are unquoted (folded to lower case); dates are timestamp(0); flags are -1 and 0.
-- STARTTIME and STOPTIME hold a time of day on the zero date, e.g. '1899-12-30 06:00:00'.

CREATE TABLE Vardesc (
  Varid               integer PRIMARY KEY,
  varnum              integer,
  name                varchar(255),
  vartype             varchar(10),
  units               varchar(50),
  decplaces           integer,
  description         varchar(255),
  scadatag            varchar(255),
  statistic           varchar(50),
  scalefactor         double precision,
  SOURCE_CNN_APPROVAL integer,
  DEADBAND            double precision,
  FILTERTAG           varchar(255),
  FILTEROP            varchar(10),
  FILTERVAL           double precision,
  HIGHRANGE           double precision,
  INTERFACETYPE       varchar(20),
  LOWRANGE            double precision,
  STARTTIME           timestamp(0),
  STOPTIME            timestamp(0),
  LOCID               integer,
  G2_Interface_ID     integer,
  G2_Enabled          integer NOT NULL DEFAULT 0
);
CREATE INDEX vardesc_interface ON Vardesc (G2_Interface_ID, G2_Enabled);

-- The row Setting = 'LockDate' holds the lock date in curvalue.
CREATE TABLE Settings (
  Setting  varchar(64) PRIMARY KEY,
  curvalue varchar(255)
);

-- Approval levels of the host; the interface only counts its rows to see that a connection is alive.
CREATE TABLE approvalini (
  id          integer PRIMARY KEY,
  description varchar(255)
);

-- Daily values: one row per variable and day (DATESTAMP is the day's midnight).
CREATE TABLE DATATBL (
  DATESTAMP      timestamp(0) NOT NULL CHECK (DATESTAMP = date_trunc('day', DATESTAMP)),
  VARID          integer NOT NULL,
  CURVALUE       double precision,
  TEXTVALUE      varchar(255),
  AUDITUSER      varchar(50),
  AUDITTIMESTAMP timestamp(0),
  STATUS         integer,
  FORCED         integer NOT NULL DEFAULT 0,
  PRIMARY KEY (VARID, DATESTAMP)
);

-- seekddatevarid: the day's row; a missing row answers nulls (varid_5 null).
CREATE FUNCTION seekddatevarid(datestamp_1 timestamp, varid_2 integer,
                               OUT curvalue_3 double precision, OUT textvalue_4 varchar, OUT varid_5 integer,
                               OUT audituser varchar, OUT audittimestamp timestamp, OUT forced integer,
                               OUT status integer)
LANGUAGE sql STABLE AS $$
  SELECT d.CURVALUE, d.TEXTVALUE, d.VARID, d.AUDITUSER, d.AUDITTIMESTAMP, d.FORCED, d.STATUS
  FROM DATATBL d WHERE d.VARID = varid_2 AND d.DATESTAMP = date_trunc('day', datestamp_1)
$$;

-- writedtbl: inserts or updates the day's row; FORCED of an existing row stays.
CREATE FUNCTION writedtbl("date" timestamp, varid integer, "value" double precision, textvalue varchar,
                          audituser varchar, status integer)
RETURNS void LANGUAGE sql VOLATILE AS $$
  INSERT INTO DATATBL (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, AUDITTIMESTAMP, STATUS, FORCED)
  VALUES (date_trunc('day', $1), $2, $3, $4, $5, LOCALTIMESTAMP(0), $6, 0)
  ON CONFLICT (VARID, DATESTAMP) DO UPDATE SET CURVALUE = EXCLUDED.CURVALUE, TEXTVALUE = EXCLUDED.TEXTVALUE,
    AUDITUSER = EXCLUDED.AUDITUSER, AUDITTIMESTAMP = EXCLUDED.AUDITTIMESTAMP, STATUS = EXCLUDED.STATUS
$$;

-- Sub-daily values: one table per slot length, DATADD + suffix (4: 4-hourly, H: hourly, 3: 30 minutes,
-- F: 15 minutes, 5: 5 minutes, 1: 1 minute, X: 1 second), one row per variable and slot, with the
-- procedures SEEKFDD + suffix and WRITEDD + suffix.
DO $generate$
DECLARE
  suffix text;
BEGIN
  FOREACH suffix IN ARRAY ARRAY['4', 'H', '3', 'F', '5', '1', 'X'] LOOP
    EXECUTE format($table$
      CREATE TABLE %1$I (
        DATESTAMP      timestamp(0) NOT NULL,
        VARID          integer NOT NULL,
        CURVALUE       double precision,
        TEXTVALUE      varchar(255),
        AUDITUSER      varchar(50),
        AUDITTIMESTAMP timestamp(0),
        STATUS         integer,
        FORCED         integer NOT NULL DEFAULT 0,
        SLOTSTART      timestamp(0),
        SLOTEND        timestamp(0),
        PRIMARY KEY (VARID, DATESTAMP)
      )$table$, 'datadd' || lower(suffix));

    -- The slot's row; a missing row answers nulls (varid_5 null).
    EXECUTE format($seek$
      CREATE FUNCTION %1$I(datestamp_1 timestamp, varid_2 integer,
                           OUT curvalue_3 double precision, OUT textvalue_4 varchar, OUT varid_5 integer,
                           OUT audituser varchar, OUT audittimestamp timestamp, OUT datestamp_out timestamp,
                           slotstarttime timestamp, slotendtime timestamp, OUT status integer, OUT forced integer)
      LANGUAGE sql STABLE AS $body$
        SELECT d.CURVALUE, d.TEXTVALUE, d.VARID, d.AUDITUSER, d.AUDITTIMESTAMP, d.DATESTAMP, d.STATUS, d.FORCED
        FROM %2$I d WHERE d.VARID = varid_2 AND d.DATESTAMP = datestamp_1
      $body$$seek$, 'seekfdd' || lower(suffix), 'datadd' || lower(suffix));

    -- Inserts or updates the slot's row; FORCED of an existing row stays.
    EXECUTE format($write$
      CREATE FUNCTION %1$I("date" timestamp, varid integer, "value" double precision, textvalue varchar,
                           audituser varchar, slotstarttime timestamp, slotendtime timestamp, status integer)
      RETURNS void LANGUAGE sql VOLATILE AS $body$
        INSERT INTO %2$I (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, AUDITTIMESTAMP, STATUS, FORCED,
                          SLOTSTART, SLOTEND)
        VALUES ($1, $2, $3, $4, $5, LOCALTIMESTAMP(0), $8, 0, $6, $7)
        ON CONFLICT (VARID, DATESTAMP) DO UPDATE SET CURVALUE = EXCLUDED.CURVALUE,
          TEXTVALUE = EXCLUDED.TEXTVALUE, AUDITUSER = EXCLUDED.AUDITUSER,
          AUDITTIMESTAMP = EXCLUDED.AUDITTIMESTAMP, STATUS = EXCLUDED.STATUS,
          SLOTSTART = EXCLUDED.SLOTSTART, SLOTEND = EXCLUDED.SLOTEND
      $body$$write$, 'writedd' || lower(suffix), 'datadd' || lower(suffix));
  END LOOP;
END
$generate$;
