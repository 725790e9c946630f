-- Read-only lookup tables. Their rows come from lookups/<TABLE>.csv, loaded in name order inside
-- the build's one transaction, so references between them are checked at commit time.
-- Text compares as the old engine did, ignoring letter case; descriptions are unique because
-- the forms find a code again by its description.

-- Municipalities: numbers below 99 stand for the other states (name and abbreviation of the
-- state); from 100 on, the home state's municipalities.
CREATE TABLE MUNCP (
    NMUNCP INTEGER PRIMARY KEY CHECK (NMUNCP BETWEEN 0 AND 32767),
    DMUNCP TEXT COLLATE NOCASE NOT NULL UNIQUE,
    DRESMDMUNCP TEXT COLLATE NOCASE NOT NULL
);

-- Environmental agencies: 1 is the head office; 0, 2, 8 and 20 are not agencies the public
-- deals with and are never listed.
CREATE TABLE REGNL (
    NREGNL INTEGER PRIMARY KEY,
    DRESMDREGNL TEXT COLLATE NOCASE NOT NULL,
    NMUNCP INTEGER REFERENCES MUNCP (NMUNCP) DEFERRABLE INITIALLY DEFERRED,
    DLOGRD TEXT COLLATE NOCASE,
    NLOGRD INTEGER,
    DBAIRR TEXT COLLATE NOCASE,
    CCEP INTEGER,
    NDDD INTEGER,
    NTELFN INTEGER,
    NDDDFAX INTEGER,
    NFAX INTEGER
);

-- Postal-code prefixes of the home state's municipalities with the agency in charge: five
-- digits, four digits and "*", or three digits and "**" (stored characters, matched by equality).
CREATE TABLE CEP (
    NMUNCP INTEGER NOT NULL REFERENCES MUNCP (NMUNCP) DEFERRABLE INITIALLY DEFERRED,
    CCEP TEXT COLLATE NOCASE NOT NULL
        CHECK (CCEP GLOB '[0-9][0-9][0-9][0-9][0-9]' OR CCEP GLOB '[0-9][0-9][0-9][0-9][*]'
               OR CCEP GLOB '[0-9][0-9][0-9][*][*]'),
    NREGNL INTEGER NOT NULL REFERENCES REGNL (NREGNL) DEFERRABLE INITIALLY DEFERRED,
    PRIMARY KEY (NMUNCP, CCEP)
);

-- Municipalities whose water supply depends on wells: NPOCO above 0 fixes the station class at 3.
CREATE TABLE MUNCPPOCO (
    NMUNCP INTEGER PRIMARY KEY REFERENCES MUNCP (NMUNCP) DEFERRABLE INITIALLY DEFERRED,
    NPOCO INTEGER NOT NULL CHECK (NPOCO >= 0)
);

-- Products. 109, 119 and 129 are the subtotals of 101-108, 110-118 and 120-128; 132 the grand
-- total; 199 "Outros". Codes up to 100 are never offered for the monthly movement.
CREATE TABLE DICNRCOMBS (
    NCOMBS INTEGER PRIMARY KEY,
    DCOMBS TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- Units of measure: 12xx volumes, 21xx masses, 23xx and 24xx waste rates.
CREATE TABLE DICNRUNIDDMEDDA (
    CUNIDDMEDDA INTEGER PRIMARY KEY,
    CSIGLAUNIDDMEDDA TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- Materials of tanks ("T") and of lines ("L"); 10 "Aço" and 9 "Outros" are the aboveground ones.
CREATE TABLE DICNRMATRLTANQU (
    NMATRL INTEGER PRIMARY KEY,
    DMATRL TEXT COLLATE NOCASE NOT NULL UNIQUE,
    IMATRLTANQULINHA TEXT COLLATE NOCASE NOT NULL CHECK (IMATRLTANQULINHA IN ('T', 'L'))
);

-- Bases of aboveground tanks.
CREATE TABLE DICNRBASE (
    NBASE INTEGER PRIMARY KEY,
    DBASE TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- Loading points of compartments ("Boca de Carregamento", aboveground "Alimentação").
CREATE TABLE DICNRBOCACARRG (
    NBOCACARRG INTEGER PRIMARY KEY,
    DBOCACARRG TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- Check valves and filters of pumps.
CREATE TABLE DICNRVALVLRETNC (
    NVALVLRETNC INTEGER PRIMARY KEY,
    DVALVLRETNC TEXT COLLATE NOCASE NOT NULL UNIQUE
);

CREATE TABLE DICNRFILTRO (
    NFILTRO INTEGER PRIMARY KEY,
    DFILTRO TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- Environmental monitoring types. IEQUPM: what an item watches ("T" tank, "B" pump, "O" free
-- description, "P" nothing); ISISTM: offered underground ("S"), aboveground ("A") or both
-- ("D", "G"). Names hold no apostrophe and the one type of kind "O" is "Outros".
CREATE TABLE DICNRMONTRAMBNT (
    NMONTR INTEGER PRIMARY KEY,
    DMONTR TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (instr(DMONTR, '''') = 0),
    IEQUPM TEXT COLLATE NOCASE NOT NULL CHECK (IEQUPM IN ('T', 'B', 'O', 'P')),
    ISISTM TEXT COLLATE NOCASE NOT NULL CHECK (ISISTM IN ('S', 'A', 'D', 'G'))
);

-- Treatment systems and final disposals of liquid effluents; the entry form offers part of each.
CREATE TABLE DICNRTRATM (
    NTRATM INTEGER PRIMARY KEY,
    DTRATM TEXT COLLATE NOCASE NOT NULL UNIQUE
);

CREATE TABLE DICNRDISPSFINAL (
    NDISPSFINAL INTEGER PRIMARY KEY,
    DDISPSFINAL TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- Destinations of solid waste: storage ("A") and final disposal ("D"). The codes are text.
CREATE TABLE DICNRDESTNRESDU (
    CDESTNRESDU TEXT COLLATE NOCASE PRIMARY KEY,
    DDESTNRESDU TEXT COLLATE NOCASE NOT NULL UNIQUE,
    ISITCA TEXT COLLATE NOCASE NOT NULL CHECK (ISITCA IN ('A', 'D'))
);
