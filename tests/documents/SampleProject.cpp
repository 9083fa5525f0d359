/*
 * Builds a throwaway project database for the fillers' tests. The constructor copies the installed
 * empty project into a temporary directory, opens three queries on it, and points KeySources at
 * them together with fixed figures and a fixed today. apply then writes one estimate into those
 * same queries, with ProjectParts choosing which values go blank or null. useInstalledParties can
 * afterwards overwrite the customer and contractor records with rows from the installed customers
 * database. sources_ holds the addresses of member queries, so a SampleProject must outlive every
 * use of sources().
 */
#include "SampleProject.h"

#include "platform/db/Field.h"
#include "platform/format/FormatSettings.h"

#include <QFile>

#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

Money amount(const char* text)
{
    return Money::fromDouble(QByteArray(text).toDouble());
}

// One edit and one post for the whole list, so all values land in a single post of the current
// record; names are UTF-8 literals, which lets the Cyrillic column names be written as plain char
// strings.
void setFields(db::Query& query, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    query.edit();
    for (const auto& [name, value] : values)
        query.fieldByName(QString::fromUtf8(name)).setValue(value);
    query.post();
}

// Copies every field but the key of one record of the installed customers
// database into the project's record.
void copyInstalled(db::Query& to, const QString& table, int recNum)
{
    // A second connection of its own, opened read-only through mode=ro, so the installed database
    // is only read.
    db::Connection installed;
    installed.setConnectionString(
        db::Connection::connectionString(QStringLiteral("file:%s?mode=ro"), QStringLiteral(KERBO_PROGRAM_DIR "/DB/agents.mdb")));
    db::Query from(installed, QStringLiteral("installed"));
    // The table and record number are placed into the SQL text by arg, so table must be a table
    // name of the installed database.
    from.setSql(QStringLiteral("SELECT * FROM %1 WHERE RecNum = %2").arg(table).arg(recNum));
    from.open();
    // A record number with no row throws, and the project's record is not touched.
    if (from.isEmpty())
        throw std::runtime_error("no such installed party");
    to.edit();
    // Fields are matched by name, and ID is skipped so the project's record keeps its own key.
    for (int i = 0; i < from.fieldCount(); ++i)
        if (from.field(i).name() != QLatin1String("ID"))
            to.fieldByName(from.field(i).name()).setValue(from.field(i).value());
    to.post();
}

} // namespace

void UseProgramFormatSettings()
{
    // Genitive forms, January first, one for each index 0 to 11 of longMonthNames.
    static const char* const months[] = {"Января", "Февраля", "Марта",    "Апреля",  "Мая",    "Июня",
                                         "Июля",   "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
    // The Russian settings are assigned first, so only the month names differ from them
    // afterwards.
    format::settings() = format::russianSettings();
    for (int m = 0; m < 12; ++m)
        format::settings().longMonthNames[m] = QString::fromUtf8(months[m]);
}

SampleProject::SampleProject()
{
    // Each object gets its own copy inside dir_, so the installed empty project is never opened
    // for writing.
    const QString file = dir_.file(QStringLiteral("project.mdb"));
    // QFile::copy fails when the source is missing or the target already exists, and construction
    // then throws.
    if (!QFile::copy(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb"), file))
        throw std::runtime_error("cannot copy the empty project");
    connection_.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
    P_.setSql(QStringLiteral("SELECT * FROM [проект]"));
    PA_.setSql(QStringLiteral("SELECT * FROM AGENT"));
    FA_.setSql(QStringLiteral("SELECT * FROM FIRM"));
    // All three queries are opened before their addresses go into sources_, so readers of
    // sources() find open result sets.
    for (db::Query* q : {&P_, &PA_, &FA_})
        q->open();
    sources_.project = &P_;
    sources_.customer = &PA_;
    sources_.contractor = &FA_;
    // A fixed today keeps date keys in the filled documents the same from run to run.
    sources_.today = QDate(2026, 12, 12);
    sources_.captionsFile = QStringLiteral(KERBO_PROGRAM_DIR "/DB/infostr.ini");
    // The figures agree with each other: 1172.5 plus 234.5 VAT gives the 1407 total, 234.5 is 20%
    // of 1172.5 (the VAT rate apply writes), and the chapter costs 0 + 21.05 + 1151.45 add up to
    // 1172.5.
    sources_.figures.EstimateVat = amount("234.5");
    sources_.figures.EstimateWithCoefficient = amount("1172.5");
    sources_.figures.EstimateTotal = amount("1407");
    sources_.figures.ChapterCosts = {amount("0"), amount("21.05"), amount("1151.45")};
}

void SampleProject::apply(const ProjectParts& parts)
{
    // A default QVariant is the null that nullDates puts into both dates and the inflation
    // coefficient.
    const QVariant null;
    // With contractNumber off the contract number becomes an empty string rather than null, while
    // nullDates writes real nulls.
    setFields(P_, {{"Номер", "7"}, {"Дата", parts.nullDates ? null : QDate(2024, 3, 5)},
                   {"Номер договора", parts.contractNumber ? "12-Д" : ""},
                   {"Дата договора", parts.nullDates ? null : QDate(2024, 2, 1)}, {"Договорный коэфф", 1.2},
                   {"Договорный коэфф вкл", parts.coefficientOn}, {"Действ коэфф инфляции", parts.nullDates ? null : QVariant(1.25)},
                   {"НДС", 20}, {"Письмо", "письмо Минрегиона № 5"}, {"З_Объект", "Склад № 3"}, {"З_Адрес", "ул. Мира, 1"},
                   {"Основание", "Проектирование АПС"}, {"Пользователь", "Петров П. П."}});
    setFields(PA_, {{"Полное наименование", "ООО «Ромашка»"}, {"РукДолжность", "Директор"},
                    {"РукФИО", "Сидоров Сидор Сидорович"}, {"ЮрАдрес", "г. Тверь, ул. Лесная, 2"},
                    {"ФактАдрес", "г. Тверь, ул. Лесная, 4"}, {"Телефон", "22-33-44"}, {"Факс", "22-33-45"},
                    {"ИНН", "6901000001"}, {"КПП", "690101001"}, {"Банк", "Тверской банк"}, {"БанкРсч", "40702810000000000001"},
                    {"БанкКорСч", "30101810000000000002"}, {"БанкБик", "042809001"}, {"Info0", "Устава"},
                    {"Info1", "1026900000001"}, {"Info2", "romashka@example.ru"}});
    // The lines the samples ask for, under the installed captions' numbers.
    static const std::pair<int, const char*> contractor[] = {
        {1, "Общество с ограниченной ответственностью «Звезда»"},
        {2, "г. Москва, ул. Тверская, 1"},
        {4, "495-000-00-00"},
        {5, "zvezda@example.ru"},
        {6, "7701000002"},
        {7, "770101002"},
        {8, "1027700000002"},
        {9, "Московский банк"},
        {10, "40702810100000000003"},
        {11, "30101810100000000004"},
        {12, "044525001"},
        {13, "Генеральный директор"},
        {14, "Звездин Иван Петрович"},
        {16, "Ассоциация «СРО „Проектировщики“», регистрационный номер П-001"},
        {21, "Счетова Анна Павловна"},
        {24, "Устава"},
    };
    // With parts.contractor off only the name goes blank; the Info lines below are written in
    // either case.
    FA_.edit();
    FA_.fieldByName(QStringLiteral("Name")).setAsString(parts.contractor ? QStringLiteral("ООО «Звезда»") : QString());
    // Each pair sets the field Info followed by its number, for example {6, ...} sets Info6;
    // numbers that are not listed keep what the record already had.
    for (const auto& [line, value] : contractor)
        FA_.fieldByName(QStringLiteral("Info%1").arg(line)).setAsString(QString::fromUtf8(value));
    FA_.post();
    // Not read back from PA_: with parts.customer off this text is empty even though the customer
    // record stays filled.
    sources_.customerFieldText = parts.customer ? QStringLiteral("ООО «Ромашка»") : QString();
}

void SampleProject::useInstalledParties(int customer, int contractor)
{
    // The customer is copied first, so a missing contractor number throws after PA_ has already
    // been overwritten.
    copyInstalled(PA_, QStringLiteral("AGENTS"), customer);
    copyInstalled(FA_, QStringLiteral("FIRMS"), contractor);
    // Read from the copied record, so the customer text follows the installed party's full name.
    sources_.customerFieldText = PA_.fieldByName(QStringLiteral("Полное наименование")).asString();
}

} // namespace testing_support
