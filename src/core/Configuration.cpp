/*
 * Keeps one process-wide configuration reader in a function-local holder: OpenConfig replaces it,
 * Config hands out a raw pointer to it, and ReleaseConfig empties it. It also loads the
 * calculation workbook with the settings the estimate needs.
 */
#include "core/Configuration.h"

#include "platform/ini/IniFile.h"
#include "platform/sheet/biff/XlsFile.h"

#include <memory>

namespace {

std::unique_ptr<ini::IniFile>& configHolder()
{
    // A function-local static exists from its first use, whatever order the globals start in.
    static std::unique_ptr<ini::IniFile> holder;
    return holder;
}

} // namespace

const QStringList& GenitiveMonthNames()
{
    static const QStringList names = {
        QStringLiteral("Января"), QStringLiteral("Февраля"), QStringLiteral("Марта"),    QStringLiteral("Апреля"),
        QStringLiteral("Мая"),    QStringLiteral("Июня"),    QStringLiteral("Июля"),     QStringLiteral("Августа"),
        QStringLiteral("Сентября"), QStringLiteral("Октября"), QStringLiteral("Ноября"), QStringLiteral("Декабря")};
    return names;
}

void LoadCalculationWorkbook(sheet::Workbook& workbook, const QString& fileName)
{
    try {
        sheet::biff::XlsFile().load(fileName, QString(), workbook);
    } catch (...) {
        // A failed load may leave no sheet, so one empty sheet is added before the error is
        // rethrown, and later reads of sheet 0 still find a sheet.
        if (workbook.sheetCount() == 0)
            workbook.addSheet(QStringLiteral("Sheet1"));
        throw;
    }
    sheet::WorkbookOptions options = workbook.options();
    options.maxChange = 0.01;
    options.precisionAsDisplayed = true;
    workbook.setOptions(options);
    workbook.sheet(0).setDefaultDecimals(2);
}

ini::IniFile* Config()
{
    return configHolder().get();
}

ini::IniFile& OpenConfig(const QString& fileName)
{
    // Assigning destroys any reader opened before, so a pointer that Config returned earlier no
    // longer holds.
    configHolder() = std::make_unique<ini::IniFile>(fileName);
    return *configHolder();
}

void ReleaseConfig()
{
    configHolder().reset();
}
