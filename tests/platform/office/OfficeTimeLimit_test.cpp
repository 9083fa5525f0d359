// Every wait on a hung office is bounded: with the real office stopped
// (SIGSTOP), the probe, a load, a replacement and the end return at their
// time limit, the office is ended, and the next use starts a fresh office
// that works. An office that may show the user's documents is never ended
// unasked: it is ended only when the user says so, and otherwise left
// running.
#include "platform/office/Office.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTestEnvironment.h"
#include "platform/office/WordApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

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

// Answers the questions about an overdue office in turn (true: end it),
// from threads of its own as the program's window does later, and notes
// whether the real office still lived when asked.
class AnsweringListener : public Office::OverdueListener {
public:
    AnsweringListener(pid_t realOffice, std::vector<bool> ends) : realOffice_(realOffice), ends_(std::move(ends)) {}
    ~AnsweringListener() override
    {
        for (std::thread& answer : answers_)
            answer.join();
    }

    void officeOverdue() override
    {
        const std::size_t question = told_++;
        if (::kill(realOffice_, 0) == 0)
            ++aliveWhenTold_;
        const bool end = question < ends_.size() && ends_[question];
        answers_.emplace_back([end] { Office::instance().answerOverdue(end); });
    }

    int told() const { return told_; }
    int aliveWhenTold() const { return aliveWhenTold_; }

private:
    pid_t realOffice_;
    std::vector<bool> ends_;
    std::atomic<int> told_ = 0;
    std::atomic<int> aliveWhenTold_ = 0;
    std::vector<std::thread> answers_;
};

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

TEST(OfficeTimeLimit, AnOfficeThatMayShowTheUsersDocumentsIsEndedOnlyWhenTheUserSaysSo)
{
    struct Case {
        const char* what;
        std::function<void()> prepare; // the office runs
    };
    const Case cases[] = {
        {"a document the user typed into",
         [] {
             ASSERT_TRUE(testing_support::TypeInNewDocument(QStringLiteral("Правки пользователя")));
             WordApplication seen; // the office is asked what it shows
         }},
        {"an office an earlier run left (adopted)", [] { Office::instance().detach(); }},
    };
    Office& office = Office::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        office.ensureRunning();
        const pid_t group = static_cast<pid_t>(office.pid());
        c.prepare();
        {
            testing_support::StoppedProcess stopped(testing_support::RealOfficeProcess(group), 30000);
            ASSERT_GT(stopped.pid(), 0);
            const testing_support::OfficeLimits limits(1000, 1000);
            // Nobody to ask: we stop waiting and leave it to the user.
            EXPECT_THROW(WordApplication(), OfficeLeftRunningError);
            EXPECT_TRUE(office.processAlive());
            EXPECT_FALSE(testing_support::ProcessEnds(stopped.pid(), 0));

            // Asked: it waits on when told to, and is ended when told to.
            AnsweringListener listener(stopped.pid(), {false, true});
            office.setOverdueListener(&listener);
            EXPECT_THROW(WordApplication(), OfficeTimeoutError);
            office.setOverdueListener(nullptr);
            EXPECT_EQ(listener.told(), 2);
            EXPECT_EQ(listener.aliveWhenTold(), 2);
            EXPECT_TRUE(testing_support::ProcessEnds(stopped.pid()));
            EXPECT_FALSE(stopped.rescued());
        }
        EXPECT_TRUE(testing_support::ProcessEnds(group));
        EXPECT_FALSE(office.processAlive());
    }
    office.ensureRunning();
}
