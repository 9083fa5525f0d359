/*
 * Builds the ordered (key, value) lists used to fill the sample Word and Excel templates. wordFill
 * and excelFill share the contractor, customer, add and sums helpers, and differ in order and in a
 * few values: the Excel list has no label mark, some of its values begin with an apostrophe, and
 * some numbers are written differently. Keys from the two caption sections come from the installed
 * captions file; the others are fixed.
 */
#include "platform/office/SampleFill.h"

#include "platform/ini/IniFile.h"

namespace {

// The captions of the installed card captions file, the keys the samples are
// written with; a missing one is the fillers' "UNKNOWNKEY".
QString caption(const char* section, int i)
{
    // The captions file is opened on the first call and reused by every later one.
    static const ini::IniFile captions(QStringLiteral(KERBO_PROGRAM_DIR "/DB/infostr.ini"));
    // Example: caption("Tab25", 3) reads key Edit3 in section Tab25.
    return captions.readString(QString::fromLatin1(section), QStringLiteral("Edit%1").arg(i), QStringLiteral("UNKNOWNKEY"));
}

// Value must be constructible from a QString; both callers use QString.
template <class Value>
void contractor(std::vector<std::pair<QString, Value>>& out)
{
    // One fixed pair, then two pairs for each i from 1 to 40: 81 pairs in all. Example: a caption
    // X gives "#X#" with "значение 3" for i=3, and "#?X#" with the fixed short name.
    out.emplace_back(QStringLiteral("#ПОДРЯДЧИК"), QStringLiteral("ООО «Пожпроект»"));
    for (int i = 1; i <= 40; ++i) {
        out.emplace_back(QLatin1Char('#') + caption("Tab25", i) + QLatin1Char('#'), QStringLiteral("значение %1").arg(i));
        out.emplace_back(QStringLiteral("#?") + caption("Tab25", i) + QLatin1Char('#'), QStringLiteral("Сидоров С.С."));
    }
}

template <class Value>
void customer(std::vector<std::pair<QString, Value>>& out, bool labelMark)
{
    out.emplace_back(QStringLiteral("#ЗАКАЗЧИК"), QStringLiteral("АО «Северный склад»"));
    // The label pair is added only when labelMark is true: wordFill passes true, excelFill false.
    if (labelMark)
        out.emplace_back(QStringLiteral("!Заказчик:"), QStringLiteral("Заказчик:"));
    const char* keys[][2] = {
        {"#ЗАК ДОЛЖНОСТЬ", "Генеральный директор"}, {"#?ЗАК ФИО", "Иванов И.И."},
        {"#ЗАК ФИО", "Иванов Иван Иванович"},       {"#ЗАК ЮР", "г. Москва, ул. Складская, д. 1"},
        {"#ЗАК ФАКТ", "г. Москва, ул. Складская, д. 1"}, {"#ЗАК ТЕЛ", "+7 495 123-45-67"},
        {"#ЗАК ФАКС", "+7 495 123-45-68"},          {"#ЗАК ИНН", "7701234567"},
        {"#ЗАК КПП", "770101001"},                  {"#ЗАК БАНК", "ПАО Сбербанк"},
        {"#ЗАК РСЧ", "40702810900000000001"},       {"#ЗАК КОРСЧ", "30101810400000000225"},
        {"#ЗАК БИК", "044525225"},                  {"#ЗАК ОСНОВА", "Устава"},
    };
    // Fourteen fixed pairs, converted from UTF-8 because the literals hold Cyrillic text.
    for (const auto& key : keys)
        out.emplace_back(QString::fromUtf8(key[0]), QString::fromUtf8(key[1]));
    // Nine more caption-based keys from section TabMore, each in the form "#caption#".
    for (int i = 1; i <= 9; ++i)
        out.emplace_back(QLatin1Char('#') + caption("TabMore", i) + QLatin1Char('#'), QStringLiteral("доп. %1").arg(i));
}

// Both strings of each pair are read as UTF-8, since the literals are not ASCII.
template <class Value>
void add(std::vector<std::pair<QString, Value>>& out, std::initializer_list<std::pair<const char*, const char*>> keys)
{
    for (const auto& key : keys)
        out.emplace_back(QString::fromUtf8(key.first), QString::fromUtf8(key.second));
}

// Six sum keys. sums() adds a prefix to each and gives all six the same value.
const char* const kSumKeys[] = {"СУММА НДС", "ВСЕГО БЕЗ НДС", "ВСЕГО ПО СМЕТЕ", "ИТОГ.ПС", "ИТОГ.СО", "ИТОГ.ОС"};

template <class Value>
void sums(std::vector<std::pair<QString, Value>>& out, const char* prefix, const QString& value)
{
    // Example: prefix "ф1" gives "#ф1СУММА НДС" and five more keys, all with the value passed in.
    for (const char* key : kSumKeys)
        out.emplace_back(QStringLiteral("#") + QString::fromUtf8(prefix) + QString::fromUtf8(key), value);
}

} // namespace

std::vector<std::pair<QString, QString>> wordFill()
{
    std::vector<std::pair<QString, QString>> out;
    // The order is contractor, customer with the label mark, fixed keys, then the three sum
    // groups: 81 + 25 + 21 + 18 pairs.
    contractor(out);
    customer(out, true);
    add(out, {{"#ТЕКУЩАЯ ДАТА", "12.12.2026"}, {"#ф1ТЕКУЩАЯ ДАТА", "12 Декабря 2026"}, {"#ф2ТЕКУЩАЯ ДАТА", "12.12.26"},
              {"#ГОД", "2026"}, {"#НОМЕР СМЕТЫ", "125"}, {"#ДАТА СМЕТЫ", "05.03.2024"}, {"#ф1ДАТА СМЕТЫ", "05 Марта 2024"},
              {"#ф2ДАТА СМЕТЫ", "05.03.24"}, {"#НОМЕР ДОГОВОРА", "17/24"}, {"#ДАТА ДОГОВОРА", "06.03.2024"},
              {"#ф1ДАТА ДОГОВОРА", "06 Марта 2024"}, {"#ф2ДАТА ДОГОВОРА", "06.03.24"}, {"#ОБЪЕКТ", "Склад № 3"},
              {"#АДРЕС ОБЪЕКТА", "г. Москва, ул. Складская, д. 1"}, {"#ВИД РАБОТ", "Проектирование систем"},
              {"$ВИД РАБОТ", "проектирование систем"}, {"#СМЕТУ СОСТАВИЛ", "Петров П.П."}, {"#ИНФЛ.КОЭФФ", "4,31"},
              {"#ИНФЛ.ОСНОВАНИЕ", "письма Минстроя"}, {"#ДОГ.КОЭФФ", "1,2"}, {"#НДС%", "20%"}});
    // The three groups give the same total in three text forms, one for each prefix.
    sums(out, "", QStringLiteral("234567,5"));
    sums(out, "ф1", QStringLiteral("234567-50"));
    sums(out, "ф2", QStringLiteral("Двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 50 копеек"));
    return out;
}

std::vector<std::pair<QString, QString>> excelFill()
{
    std::vector<std::pair<QString, QString>> out;
    // Unlike wordFill, the object keys come first here, and the coefficient has three decimal
    // places.
    add(out, {{"#ОБЪЕКТ", "Склад № 3"}, {"#АДРЕС ОБЪЕКТА", "г. Москва, ул. Складская, д. 1"},
              {"#ВИД РАБОТ", "Проектирование систем"}, {"#СМЕТУ СОСТАВИЛ", "Петров П.П."}, {"#ИНФЛ.КОЭФФ", "4,310"},
              {"#ИНФЛ.ОСНОВАНИЕ", "письма Минстроя"}});
    contractor(out);
    // false: this list has no label pair.
    customer(out, false);
    // Here the current-date and year values begin with an apostrophe, while the other dates do
    // not.
    add(out, {{"#ТЕКУЩАЯ ДАТА", "'12.12.2026"}, {"#ф1ТЕКУЩАЯ ДАТА", "'12 Декабря 2026"}, {"#ф2ТЕКУЩАЯ ДАТА", "'12.12.26"},
              {"#ГОД", "'2026"}, {"#НОМЕР СМЕТЫ", "125"}, {"#ДАТА СМЕТЫ", "05.03.2024"}, {"#ф1ДАТА СМЕТЫ", "05 Марта 2024"},
              {"#ф2ДАТА СМЕТЫ", "05.03.24"}, {"#НОМЕР ДОГОВОРА", "17/24"}, {"#ДАТА ДОГОВОРА", "06.03.2024"},
              {"#ф1ДАТА ДОГОВОРА", "06 Марта 2024"}, {"#ф2ДАТА ДОГОВОРА", "06.03.24"}, {"#ДОГ.КОЭФФ", "1,2"},
              {"#НДС%", "20%"}});
    // The plain total has two decimal places here ("234567,50"), and the "ф1" form also begins
    // with an apostrophe.
    sums(out, "", QStringLiteral("234567,50"));
    sums(out, "ф1", QStringLiteral("'234567-50"));
    sums(out, "ф2", QStringLiteral("Двести тридцать четыре тысячи пятьсот шестьдесят семь рублей пятьдесят копеек"));
    return out;
}
