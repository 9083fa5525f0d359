// The office's failures as the user reads them, and a request to an office
// that stopped answering: the Russian message naming the template, the
// office ended, and the next request on a fresh office.
#include "FillersTest.h"

#include "documents/OfficeRequests.h"
#include "platform/office/OfficeTestEnvironment.h"

using namespace fillers_test;

namespace {

// The three fixed messages; %1 takes the template's file name, not its path.
const QString kNoAnswer = u8("LibreOffice не ответил вовремя, и программа его закрыла. Документ по шаблону «%1» не создан.");
const QString kGone = u8("LibreOffice неожиданно завершил работу. Документ по шаблону «%1» не создан.");
const QString kLeftRunning = u8("LibreOffice не отвечает. Документ по шаблону «%1» не создан.");

} // namespace

TEST(OfficeRequests, TheOfficesFailuresReadInRussianWithTheTemplatesName)
{
    // The full path is passed in, but only the file name appears in each message.
    const QString file = u8("/t/Шаблоны документов/Договор.doc");
    const QString name = u8("Договор.doc");
    struct Case {
        const char* what;
        std::function<void()> raise;
        QString message;
    };
    // Timeout, gone and left-running errors map to the fixed messages. A start error and a plain
    // OfficeError keep their own text, and an exception from outside the office passes its what()
    // text through unchanged.
    const Case cases[] = {
        {"not answering", [] { throw office::OfficeTimeoutError(QStringLiteral("Cannot replace #X: the office did not answer in time")); },
         kNoAnswer.arg(name)},
        {"gone", [] { throw office::OfficeGoneError(QStringLiteral("Cannot replace #X: the office is no longer running")); },
         kGone.arg(name)},
        {"not answering, left to the user's documents",
         [] { throw office::OfficeLeftRunningError(QStringLiteral("Cannot replace #X: the office did not answer in time and was left running")); },
         kLeftRunning.arg(name)},
        {"cannot start (the filler's own text)", [] { throw office::OfficeStartError(u8("Word не установлен.")); },
         u8("Word не установлен.")},
        {"refused (its own text)", [] { throw office::OfficeError(QStringLiteral("Cannot open x.doc")); }, QStringLiteral("Cannot open x.doc")},
        {"not the office's", [] { throw std::runtime_error("Ошибка ввода-вывода"); }, u8("Ошибка ввода-вывода")},
    };
    for (const Case& c : cases) {
        try {
            // Throwing inside try hands OfficeFailureText a live exception seen only as
            // std::exception, as callers would.
            c.raise();
        } catch (const std::exception& error) {
            EXPECT_EQ(OfficeFailureText(error, file), c.message) << c.what;
        }
    }
}

class OfficeRequestsTest : public FillersTest {};

TEST_F(OfficeRequestsTest, AStoppedOfficeIsEndedWithAMessageAndTheNextRequestWorks)
{
    apply({});
    struct Case {
        const char* name;
        bool excel;
    };
    for (const Case c : {Case{"Договор на проектирование.doc", false}, Case{"Счет на оплату.xls", true}}) {
        SCOPED_TRACE(c.name);
        // One request through the Excel or Word filler. Its handedOver count is expected to be 0
        // while the office hangs and 1 once a fresh office serves.
        const auto request = [&] {
            if (c.excel) {
                ReadingExcelFiller filler(reader());
                filler.setReportsFolder(reports_);
                filler.OpenTemplateInExcel(kFolder + u8(c.name));
                return filler.sheet.handedOver;
            }
            ReadingWordFiller filler(reader());
            filler.FillWordTemplate(kFolder + u8(c.name));
            return filler.handedOver;
        };
        office::Office& office = office::Office::instance();
        office.ensureRunning();
        // The launcher's group id is taken before anything is stopped. It is used later to check
        // that the group ends and that the next office gets a different id.
        const pid_t group = static_cast<pid_t>(office.pid());
        messages_.clear();
        {
            // Holds the group's real office process stopped for the length of this block; the
            // tighter OfficeLimits also apply only inside it.
            testing_support::StoppedProcess stopped(testing_support::RealOfficeProcess(group), 30000);
            ASSERT_GT(stopped.pid(), 0);
            const testing_support::OfficeLimits limits(1000, 1000);
            EXPECT_EQ(request(), 0);
            EXPECT_TRUE(testing_support::ProcessEnds(stopped.pid())) << "the real office lives on";
        }
        // Exactly one message: the timeout text naming this template.
        EXPECT_EQ(messages_, QStringList{kNoAnswer.arg(u8(c.name))});
        EXPECT_TRUE(testing_support::ProcessEnds(group)) << "the launcher lives on";

        messages_.clear();
        // The next request must start a new office by itself and report nothing.
        EXPECT_EQ(request(), 1);
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
        EXPECT_NE(office.pid(), group);
    }
}
