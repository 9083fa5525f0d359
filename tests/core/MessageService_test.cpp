/*
 * Checks the global message functions. With no service installed, questions give IDNO and notices
 * give IDOK. With a service installed, each call reaches it with a kind prefix, and the service's
 * answer comes back. InstallMessageService returns the service it replaces, so each test leaves
 * nullptr installed for the next. A last test checks that log lines reach only a sink that is set
 * at the time.
 */
#include "core/Log.h"
#include "core/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Answers every question with a fixed answer and keeps what it was shown.
class AnsweringService : public MessageService {
public:
    explicit AnsweringService(int answer)
        : answer_(answer)
    {
    }
    int askYesNo(const QString& text) override { return record(QStringLiteral("yesno:") + text); }
    int askQuestion(const QString& text) override { return record(QStringLiteral("question:") + text); }
    void showError(const QString& text) override { record(QStringLiteral("error:") + text); }
    void showMessage(const QString& text) override { record(QStringLiteral("message:") + text); }

    QStringList shown;

private:
    // Every call goes through here, so one list holds each kind of call in order, and every call
    // gets the same answer.
    int record(const QString& line)
    {
        shown << line;
        return answer_;
    }
    int answer_;
};

// One row per global function: what it returns with no service, and the prefix the answering
// service records for it.
struct Case {
    const char* name;
    int (*call)(const QString&);
    int withoutService;
    const char* shownAs;
};

// Wraps ShowMessage to fit the table's int-returning signature, answering IDOK as ShowError is
// expected to.
int showMessage(const QString& text)
{
    ShowMessage(text);
    return IDOK;
}

const Case kCases[] = {
    {"AskYesNo", AskYesNo, IDNO, "yesno:"},
    {"AskQuestion", AskQuestion, IDNO, "question:"},
    {"ShowError", ShowError, IDOK, "error:"},
    {"ShowMessage", showMessage, IDOK, "message:"},
};

} // namespace

TEST(MessageService, WithoutServiceNobodyIsAskedAndQuestionsAnswerNo)
{
    // No service is installed on entry, since the call hands back the one it replaces.
    ASSERT_EQ(InstallMessageService(nullptr), nullptr);
    for (const Case& c : kCases)
        EXPECT_EQ(c.call(QStringLiteral("text")), c.withoutService) << c.name;
}

TEST(MessageService, InstalledServiceIsAskedAndItsAnswerReturned)
{
    AnsweringService yes(IDYES);
    EXPECT_EQ(InstallMessageService(&yes), nullptr);
    for (const Case& c : kCases) {
        // Questions now get the service's IDYES. Errors and messages still give IDOK, since the
        // service's showError and showMessage return nothing.
        const int expected = c.withoutService == IDNO ? IDYES : IDOK;
        EXPECT_EQ(c.call(QString::fromUtf8(c.name)), expected) << c.name;
        EXPECT_EQ(yes.shown.last(), QString::fromUtf8(c.shownAs) + QString::fromUtf8(c.name));
    }
    EXPECT_EQ(yes.shown.size(), 4);

    AnsweringService no(IDNO);
    // Installing a second service returns the first. Only the new one is asked afterwards, so
    // yes.shown stays at four.
    EXPECT_EQ(InstallMessageService(&no), &yes);
    EXPECT_EQ(AskYesNo(QStringLiteral("Сохранить текущий файл?")), IDNO);
    EXPECT_EQ(yes.shown.size(), 4);
    EXPECT_EQ(InstallMessageService(nullptr), &no);
}

TEST(LogSink, LinesReachTheInstalledSinkOnly)
{
    QStringList lines;
    // Logged before any sink is set, and after SetLogSink({}) clears it, so neither "before" nor
    // "after" is collected.
    AddLogLine(QStringLiteral("before"));
    SetLogSink([&lines](const QString& line) { lines << line; });
    AddLogLine(QStringLiteral("TEMP_DB: a -> b"));
    SetLogSink({});
    AddLogLine(QStringLiteral("after"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("TEMP_DB: a -> b")});
}
