/*
 * Describes two reference books as function-local statics, each built on its first call and shared
 * after that. The last four members are lambdas, so the queries and the data source are looked up
 * on USER_DATA or DM each time one is called, not when the description is built.
 */
#include "refbooks/ReferenceBookKind.h"

#include "core/TDM.h"
#include "refbooks/CardCaptions.h"
#include "core/TUSER_DATA.h"

const ReferenceBookKind& customersBook()
{
    // The values are positional, so their order must follow the members of ReferenceBookKind; the
    // card section is the customer one from CardCaptions.
    static const ReferenceBookKind kind{
        QStringLiteral("AGENTS_Form"),
        QStringLiteral("Контрагенты"),
        QStringLiteral("С П Р А В О Ч Н И К  П О  З А К А З Ч И К А М"),
        QColor(255, 128, 0),
        QSize(847, 448),
        QStringLiteral("AGENTS"),
        QStringLiteral("AGENTS"),
        QStringLiteral("Наименование"),
        QStringLiteral("SELECT * FROM AGENTS ORDER BY Наименование COLLATE RU_NOCASE, RecNum"),
        QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"),
        QStringLiteral("Новый заказчик"),
        QString(),
        true,
        true,
        true,
        false,
        cardcaptions::kCustomerSection,
        9,
        QStringLiteral("---"),
        false,
        [] () -> db::Query& { return USER_DATA->AGENTS; },
        [] () -> db::DataSource& { return USER_DATA->AData; },
        [] () -> db::Query& { return USER_DATA->DEFAULT_AGENT; },
        [] () -> db::Query& { return DM->PA; },
    };
    return kind;
}

const ReferenceBookKind& contractorsBook()
{
    // Laid out like the customer book, with the contractor card section and the contractor queries
    // and data source.
    static const ReferenceBookKind kind{
        QStringLiteral("FIRMS_Form"),
        QStringLiteral("Подрядчики"),
        QStringLiteral("С П Р А В О Ч Н И К  П О  П О Д Р Я Д Ч И К А М"),
        QColor(255, 128, 64),
        QSize(721, 372),
        QStringLiteral("FIRMS"),
        QStringLiteral("Firms"),
        QStringLiteral("Name"),
        QStringLiteral("SELECT * FROM FIRMS ORDER BY Name COLLATE RU_NOCASE, RecNum"),
        QStringLiteral("SELECT * FROM FIRMS ORDER BY RecNum"),
        QStringLiteral("Новая фирма"),
        QStringLiteral("Info1"),
        false,
        false,
        false,
        true,
        cardcaptions::kContractorSection,
        40,
        QStringLiteral("#СТРОКА"),
        true,
        [] () -> db::Query& { return USER_DATA->FIRMS; },
        [] () -> db::DataSource& { return USER_DATA->FData; },
        [] () -> db::Query& { return USER_DATA->DEFAULT_FIRM; },
        [] () -> db::Query& { return DM->FA; },
    };
    return kind;
}
