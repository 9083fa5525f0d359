// Every wait on a hung office is bounded: with the real office stopped
// (SIGSTOP), the probe, a connection, a load, a replacement and the end
// return at their time limit, the office's process group is ended, and the
// next use starts a fresh office that works.
#include "platform/office/Office.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTestEnvironment.h"
#include "platform/office/WordApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <signal.h>

using namespace office;
using testing_support::StoppedProcess;

namespace {

const QString kTemplate = QStringLiteral(KERBO_OFFICE_TEST_DATA "/keys.fodt");

int replaceCustomer(WordApplication& word)
{
    return word.selection().find().execute({.findText = QStringLiteral("#ЗАКАЗЧИК"),
                                             .replaceWith = QStringLiteral("ООО «Ромашка»"),
                                             .matchWholeWord = true,
                                             .replace = WdReplaceAll});
}

} // namespace

TEST(OfficeTimeLimit, AStoppedOfficeIsEndedAtTheLimitAndTheNextUseStartsAFreshOne)
{
    std::optional<WordApplication> word;
    struct Case {
        const char* what;
        std::function<void()> prepare; // the office runs
        std::function<void()> wait;    // the office is stopped
        bool raises = true;
    };
    const Case cases[] = {
        {"the probe of a running office", [] {}, [] { WordApplication probe; }},
        {"a connection (a later run adopts the office)", [] { Office::instance().detach(); }, [] { WordApplication adopt; }},
        {"loading a template", [&] { word.emplace(); }, [&] { word->documents().add(kTemplate); }},
        {"a replacement", [&] {
             word.emplace();
             word->documents().add(kTemplate);
         },
         [&] { replaceCustomer(*word); }},
        {"ending the office", [] {}, [] { Office::instance().end(); }, false},
        {"ending an idle office", [] {}, [] { Office::instance().endIfIdle(); }, false},
    };
    Office& office = Office::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        office.ensureRunning();
        const pid_t group = static_cast<pid_t>(office.pid());
        c.prepare();
        {
            // Without a limit the call would wait until the rescue kills the
            // office, and then fail otherwise than with OfficeTimeoutError.
            // The shared limits come back for the fresh office.
            StoppedProcess stopped(testing_support::RealOfficeProcess(group), 30000);
            ASSERT_GT(stopped.pid(), 0);
            const testing_support::OfficeLimits limits(1000, 1000);
            if (c.raises)
                EXPECT_THROW(c.wait(), OfficeTimeoutError);
            else
                EXPECT_NO_THROW(c.wait());
            EXPECT_TRUE(testing_support::ProcessEnds(stopped.pid())) << "the real office lives on";
            EXPECT_TRUE(testing_support::ProcessEnds(group)) << "the launcher lives on";
            EXPECT_FALSE(office.processAlive());
        }
        word.reset();

        WordApplication fresh;
        EXPECT_NE(office.pid(), group);
        ASSERT_NO_THROW(fresh.documents().add(kTemplate));
        EXPECT_EQ(replaceCustomer(fresh), 2);
    }
}

TEST(OfficeTimeLimit, AnOfficeThatDiesMidRequestIsGoneAndReplacedAtOnce)
{
    Office& office = Office::instance();
    WordApplication word;
    word.documents().add(kTemplate);
    const pid_t real = testing_support::RealOfficeProcess(office.pid());
    ASSERT_GT(real, 0);
    ::kill(real, SIGKILL);
    EXPECT_THROW(replaceCustomer(word), OfficeGoneError);
    try {
        replaceCustomer(word);
    } catch (const OfficeTimeoutError&) {
        ADD_FAILURE() << "an office that died did not time out";
    } catch (const OfficeGoneError&) {
    }
    WordApplication fresh;
    EXPECT_TRUE(office.processAlive());
    ASSERT_NO_THROW(fresh.documents().add(kTemplate));
    EXPECT_EQ(replaceCustomer(fresh), 2);
}
