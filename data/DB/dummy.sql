-- The empty project "dummy.mdb": every new project starts as a copy of it.
-- The program fills the project record, the parties and the chapter rows
-- from the defaults; the values below only make the copy complete.

.read parties.sql

CREATE TABLE AGENT AS SELECT * FROM AGENTS WHERE 0;
CREATE TABLE FIRM AS SELECT * FROM FIRMS WHERE 0;
DROP TABLE AGENTS;
DROP TABLE FIRMS;

INSERT INTO AGENT (ID, RecNum) VALUES (0, 0);
INSERT INTO FIRM (ID, RecNum) VALUES (0, 0);

CREATE TABLE "проект" (
  "Номер" TEXT,
  "Дата" DATE,
  "Номер договора" TEXT,
  "Дата договора" DATE,
  "Договорный коэфф" REAL,
  "Договорный коэфф вкл" INTEGER,
  "Действ коэфф инфляции" REAL,
  "НДС" REAL,
  "Письмо" TEXT,
  "П_Фирма" TEXT,
  "З_Объект" TEXT,
  "З_Адрес" TEXT,
  "З_Дополнительно" TEXT,
  "Основание" TEXT,
  "Пользователь" TEXT
);

INSERT INTO "проект" ("Номер", "Номер договора", "Договорный коэфф", "Договорный коэфф вкл",
                      "Действ коэфф инфляции", "НДС")
VALUES ('1', '1', 1, 0, 1, 20);

-- One parameter row per chapter: the factors Ch1..Ch17 and the selector
-- values. Val15 is the share of repeated floors (0 %), Val14 the kind of
-- construction (1: new), Val13 the pump count of chapter 6 (1: two pumps) and
-- the difficult share of the perimeter of chapter 8 (0 %), Val1/Val2 the
-- system type and percentage of chapter 2 and the number and protection
-- lines of chapter 3.
CREATE TABLE Ch (
  PARENT_ID INTEGER,
  Ch1 INTEGER DEFAULT 0, Ch2 INTEGER DEFAULT 0, Ch3 INTEGER DEFAULT 0, Ch4 INTEGER DEFAULT 0,
  Ch5 INTEGER DEFAULT 0, Ch6 INTEGER DEFAULT 0, Ch7 INTEGER DEFAULT 0, Ch8 INTEGER DEFAULT 0,
  Ch9 INTEGER DEFAULT 0, Ch10 INTEGER DEFAULT 0, Ch11 INTEGER DEFAULT 0, Ch12 INTEGER DEFAULT 0,
  Ch13 INTEGER DEFAULT 0, Ch14 INTEGER DEFAULT 0, Ch15 INTEGER DEFAULT 0, Ch16 INTEGER DEFAULT 0,
  Ch17 INTEGER DEFAULT 0,
  Val1 REAL, Val2 REAL, Val13 REAL, Val14 REAL, Val15 REAL
);

INSERT INTO Ch (PARENT_ID, Val1, Val2, Val13, Val14, Val15) VALUES
  (1, NULL, NULL, NULL, 1, 0),
  (2, 1, 0, NULL, 1, 0),
  (3, 0, 1, NULL, 1, 0),
  (4, NULL, NULL, NULL, 1, 0),
  (5, NULL, NULL, NULL, 1, 0),
  (6, NULL, NULL, 1, 1, 0),
  (7, NULL, NULL, NULL, 1, 0),
  (8, NULL, NULL, 0, 1, 0),
  (9, NULL, NULL, NULL, 1, 0);

CREATE TABLE FieldVal (
  FieldVal1 REAL, FieldVal2 REAL, FieldVal3 REAL, FieldVal4 REAL, FieldVal5 REAL,
  FieldVal6 REAL, FieldVal7 REAL, FieldVal8 REAL, FieldVal9 REAL
);

INSERT INTO FieldVal VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0);

CREATE TABLE TCh (
  En1 INTEGER DEFAULT 0, En2 INTEGER DEFAULT 0, En3 INTEGER DEFAULT 0,
  En4 INTEGER DEFAULT 0, En5 INTEGER DEFAULT 0, En6 INTEGER DEFAULT 0,
  En7 INTEGER DEFAULT 0, En8 INTEGER DEFAULT 0, En9 INTEGER DEFAULT 0
);

INSERT INTO TCh DEFAULT VALUES;
