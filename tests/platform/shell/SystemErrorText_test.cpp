/*
 * Checks that shell::systemErrorText turns common errno codes into short Russian phrases, with
 * codes that share a cause sharing a phrase. An uncommon code gets a generic phrase and then, on a
 * second line, the system's own wording. It also checks that shell::problemText gives each listed
 * FileProblem value non-empty words that begin with a lowercase Russian letter.
 */
#include "platform/shell/SystemErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

using shell::FileProblem;

// Gives the expected second line for an uncommon code, so the ENODEV case follows the machine's
// locale rather than fixed text.
QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The common system errors in the user's words; the rest keep the system's
// own words on a second line.
TEST(SystemErrorText, CommonErrorsAreTheirCauseInTheUsersWords)
{
    const struct {
        int code;
        QString text;
    } cases[] = {
        {ENOSPC, QStringLiteral("на диске нет свободного места")},
        {EDQUOT, QStringLiteral("на диске нет свободного места")},
        {EACCES, QStringLiteral("нет доступа (недостаточно прав на файл или его папку)")},
        {EPERM, QStringLiteral("нет доступа (недостаточно прав на файл или его папку)")},
        {EROFS, QStringLiteral("файл или диск доступен только для чтения")},
        {ENOENT, QStringLiteral("файл или папка не найдены")},
        {ENOTDIR, QStringLiteral("часть пути не является папкой")},
        {EISDIR, QStringLiteral("это папка")},
        {ELOOP, QStringLiteral("символическая ссылка")},
        {ENAMETOOLONG, QStringLiteral("слишком длинное имя")},
        {EBUSY, QStringLiteral("файл занят другой программой")},
        {ETXTBSY, QStringLiteral("файл занят другой программой")},
        {EIO, QStringLiteral("ошибка чтения или записи на диске")},
        {ENODEV, QStringLiteral("непредвиденная ошибка\n") + systemText(ENODEV)},
    };
    // Streaming the code names the failing case, since several codes expect the same phrase.
    for (const auto& c : cases)
        EXPECT_EQ(shell::systemErrorText(c.code), c.text) << c.code;
}

// Every cause has words of its own, in Russian.
TEST(SystemErrorText, EveryCauseHasRussianWords)
{
    for (const FileProblem problem :
         {FileProblem::Other, FileProblem::Missing, FileProblem::AccessDenied, FileProblem::ReadOnly,
          FileProblem::NoSpace, FileProblem::Busy, FileProblem::NotAFolder, FileProblem::IsAFolder, FileProblem::Link,
          FileProblem::NameTooLong, FileProblem::NotADatabase, FileProblem::Damaged, FileProblem::DiskError,
          FileProblem::CannotOpen}) {
        const QString text = shell::problemText(problem, QString());
        // ASSERT stops this iteration before front(), which must not be called on an empty string.
        ASSERT_FALSE(text.isEmpty()) << int(problem);
        // U+0430 to U+044F are the lowercase Cyrillic letters а to я, so a capital or Latin first
        // letter fails here.
        EXPECT_TRUE(text.front() >= QChar(0x0430) && text.front() <= QChar(0x044f)) << text.toStdString();
    }
}

} // namespace
