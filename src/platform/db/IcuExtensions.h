#pragma once

struct sqlite3;

namespace db {

// Registers on a connection what SQLite lacks for Cyrillic text, since its
// built-ins fold only ASCII letters:
//  - lower(X) and upper(X) with ICU's case rules;
//  - X LIKE Y [ESCAPE E] without regard to case for every letter, keeping
//    the % and _ wildcards;
//  - the collation RU_NOCASE: Russian alphabetical order, case ignored
//    ("ёлка" between "елка" and "жук"; "Иванов" equal to "ИВАНОВ").
// Throws db::Error when SQLite refuses a registration.
void registerIcuExtensions(sqlite3* handle);

} // namespace db
