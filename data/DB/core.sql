-- The core database "core.mdb": the defaults of a new project and the items
-- table that the data module opens with the core connection.

CREATE TABLE "Проект" (
  "Письмо" TEXT,
  "Действ коэфф инфляции" REAL,
  "Договорный коэфф" REAL,
  "Договорный коэфф вкл" INTEGER,
  "НДС" REAL,
  "П_Фирма" TEXT
);

INSERT INTO "Проект" VALUES (
  'письмо Минстроя России о рекомендуемых индексах изменения сметной стоимости проектных работ на текущий квартал',
  1, 1, 0, 20,
  'ООО «Северная звезда»');

CREATE TABLE "Пункты" (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PARENT_ID INTEGER,
  "Обоснование" TEXT,
  "Защищаемая площадь" REAL,
  "базовая стоимость" REAL,
  "Кол-во установок" REAL
);
