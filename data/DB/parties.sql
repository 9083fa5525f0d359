-- The reference tables of customers and contractors. Every table that holds
-- customer records (AGENTS, [default agent], the project's AGENT) and every
-- table that holds contractor records (FIRMS, [default firm], FIRM) has the
-- same fields in the same order, field 0 being ID, because records are copied
-- between them by position. The other tables are therefore made from these
-- two with CREATE TABLE ... AS SELECT, which keeps the order and turns the
-- auto-number ID into a plain writable integer.

CREATE TABLE AGENTS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  RecNum INTEGER,
  "Наименование" TEXT,
  "Полное наименование" TEXT,
  "РукДолжность" TEXT,
  "РукФИО" TEXT,
  "ЮрАдрес" TEXT,
  "ФактАдрес" TEXT,
  "Телефон" TEXT,
  "Факс" TEXT,
  "ИНН" TEXT,
  "КПП" TEXT,
  "Банк" TEXT,
  "БанкРсч" TEXT,
  "БанкКорСч" TEXT,
  "БанкБик" TEXT,
  "Дополнительно" TEXT,
  Info0 TEXT, Info1 TEXT, Info2 TEXT, Info3 TEXT, Info4 TEXT,
  Info5 TEXT, Info6 TEXT, Info7 TEXT, Info8 TEXT, Info9 TEXT
);

CREATE TABLE FIRMS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  RecNum INTEGER,
  Name TEXT,
  Info1 TEXT, Info2 TEXT, Info3 TEXT, Info4 TEXT, Info5 TEXT,
  Info6 TEXT, Info7 TEXT, Info8 TEXT, Info9 TEXT, Info10 TEXT,
  Info11 TEXT, Info12 TEXT, Info13 TEXT, Info14 TEXT, Info15 TEXT,
  Info16 TEXT, Info17 TEXT, Info18 TEXT, Info19 TEXT, Info20 TEXT,
  Info21 TEXT, Info22 TEXT, Info23 TEXT, Info24 TEXT, Info25 TEXT,
  Info26 TEXT, Info27 TEXT, Info28 TEXT, Info29 TEXT, Info30 TEXT,
  Info31 TEXT, Info32 TEXT, Info33 TEXT, Info34 TEXT, Info35 TEXT,
  Info36 TEXT, Info37 TEXT, Info38 TEXT, Info39 TEXT, Info40 TEXT
);
