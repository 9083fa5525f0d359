#include "platform/office/ExcelApplication.h"
#include "platform/office/Office.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTestEnvironment.h"
#include "platform/office/WordApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <signal.h>

using namespace office;

namespace {

// Points the layer at another office for one test and puts the shared one back.
class SettingsSwap {
public:
    explicit SettingsSwap(const OfficeSettings& settings) : saved_(Office::instance().settings())
    {
        Office::instance().configure(settings);
    }
    ~SettingsSwap() { Office::instance().configure(saved_); }

private:
    OfficeSettings saved_;
};

} // namespace

TEST(Office, RunsOurOwnProcess)
{
    Office& office = Office::instance();
    ASSERT_NO_THROW(office.ensureRunning());
    EXPECT_GT(office.pid(), 0);
    EXPECT_TRUE(office.processAlive());
    EXPECT_EQ(::kill(static_cast<pid_t>(office.pid()), 0), 0);
    // A second application reuses the running office.
    const qint64 pid = office.pid();
    WordApplication word;
    EXPECT_EQ(office.pid(), pid);
}

TEST(Office, ALaterRunAdoptsTheOfficeAnEarlierOneLeft)
{
    Office& office = Office::instance();
    office.ensureRunning();
    const qint64 pid = office.pid();
    office.detach();
    EXPECT_EQ(office.pid(), 0);
    WordApplication word;
    EXPECT_EQ(office.pid(), pid) << "reused, not a second office";
}

TEST(Office, MissingProgramIsAStartError)
{
    // The shared office must not be the one asked: a missing program and a
    // pipe nobody serves.
    QTemporaryDir scratch;
    OfficeSettings settings = Office::instance().settings();
    const qint64 sharedPid = Office::instance().pid();
    Office::instance().end();
    settings.program = scratch.filePath(QStringLiteral("no-such-office/soffice"));
    settings.pipeName += QStringLiteral("-missing");
    {
        SettingsSwap swap(settings);
        EXPECT_THROW(WordApplication(), OfficeStartError);
        EXPECT_THROW(ExcelApplication(), OfficeStartError);
        try {
            ExcelApplication excel;
        } catch (const OfficeStartError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("no-such-office"))) << error.what();
        }
    }
    EXPECT_FALSE(::kill(static_cast<pid_t>(sharedPid), 0) == 0);
    ASSERT_NO_THROW(Office::instance().ensureRunning());
}

TEST(Office, DeadOfficeAndStalePipeGiveANewOffice)
{
    Office& office = Office::instance();
    office.ensureRunning();
    const qint64 first = office.pid();
    // Killed hard, the office leaves its pipe and profile lock behind.
    office.killNow();
    EXPECT_NE(::kill(static_cast<pid_t>(first), 0), 0);
    ExcelApplication excel;
    EXPECT_GT(office.pid(), 0);
    EXPECT_NE(office.pid(), first);
    EXPECT_TRUE(office.processAlive());
}

TEST(Office, CyrillicFileNamesInAnyLocale)
{
    // The office inherits our environment; in a C locale it would not find a
    // file whose name is not ASCII.
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("Шаблоны документов/Договор.fodt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KERBO_OFFICE_TEST_DATA "/keys.fodt"), file));
    Office& office = Office::instance();
    office.end();
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    office.ensureRunning();
    qputenv("LC_ALL", saved);
    WordApplication word;
    ASSERT_NO_THROW(word.documents().add(file));
    EXPECT_TRUE(word.activeDocumentText().contains(QStringLiteral("#ЗАКАЗЧИК")));
}

TEST(Office, EndTerminatesAndEndIfIdleKeepsOnlyTheUsersDocuments)
{
    Office& office = Office::instance();
    office.ensureRunning();
    const qint64 pid = office.pid();
    office.end();
    EXPECT_EQ(office.pid(), 0);
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);

    {
        // Ours stay hidden until handed over: nothing of the user's.
        WordApplication word;
        word.documents().add(QStringLiteral(KERBO_OFFICE_TEST_DATA "/keys.fodt"));
        office.endIfIdle();
        EXPECT_FALSE(office.processAlive());
    }
    office.ensureRunning();
    ASSERT_TRUE(testing_support::TypeInNewDocument(QStringLiteral("Правки пользователя")));
    office.endIfIdle();
    EXPECT_TRUE(office.processAlive()) << "the user's document is open";
    office.end(); // closes it unasked
    EXPECT_FALSE(office.processAlive());
    office.ensureRunning();
}

TEST(Office, EndingTheOfficeLeavesWhatTheOfficeStarted)
{
    // As a browser opened from a hyperlink in a filled document: it shares
    // the office's process group.
    Office& office = Office::instance();
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a clean end", [&] { office.end(); }},
        {"a forced end", [&] { office.killNow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        office.ensureRunning();
        const pid_t launcher = static_cast<pid_t>(office.pid());
        const pid_t real = testing_support::RealOfficeProcess(launcher);
        const testing_support::StartedByOffice browser;
        ASSERT_GT(browser.pid(), 0);
        c.end();
        EXPECT_TRUE(testing_support::ProcessEnds(real));
        EXPECT_TRUE(testing_support::ProcessEnds(launcher));
        EXPECT_TRUE(browser.alive());
    }
    office.ensureRunning();
}
