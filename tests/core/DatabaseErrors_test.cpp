/*
 * Checks how database and file failures become text for the user. DescribeDatabaseError turns a
 * result code, an extended code, a system error number and the library message into one cause
 * phrase. ProblemOfDatabaseError sorts a failure into a shell::FileProblem. DescribeError prefixes
 * the cause with the file it concerns for database and file errors, and passes other exceptions'
 * text through. The last test opens real files with db::Connection, so it checks the errors SQLite
 * itself raises, not ones built by hand.
 */
#include "core/DatabaseErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/shell/FileCopy.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <cerrno>
#include <stdexcept>

namespace {

// One phrase per cause, shared by the cases, so that several different codes are shown to mean the
// same cause.
const QString kNoSpace = QStringLiteral("на диске нет свободного места");
const QString kNoAccess = QStringLiteral("нет доступа (недостаточно прав на файл или его папку)");
const QString kReadOnly = QStringLiteral("файл или диск доступен только для чтения");
const QString kMissing = QStringLiteral("файл или папка не найдены");
const QString kBusy = QStringLiteral("файл занят другой программой");
const QString kNotADatabase = QStringLiteral("файл не является базой данных или повреждён");

// SQLite's failures as the user reads them: the cause in Russian, and the
// technical text on a second line only where the cause alone says too little.
TEST(DatabaseErrors, SQLiteFailuresAreTheirCauseInTheUsersWords)
{
    // The error number decides the cause only where the code leaves it open. With code 10, ENOSPC
    // and EDQUOT give no space while EIO gives a read or write error. Code 14 is decided entirely
    // by the error number, and with 0 it falls back to the generic phrase with the library text on
    // a second line. For code 1 the error number is ignored, even ENOSPC. An unknown access mode
    // is named from the message.
    const struct {
        int code;
        int extendedCode;
        int errorNumber;
        const char* message;
        QString described;
    } cases[] = {
        {13, 13, 0, "database or disk is full", kNoSpace},
        {10, 778, ENOSPC, "disk I/O error", kNoSpace},
        {10, 778, EDQUOT, "disk I/O error", kNoSpace},
        {10, 266, EIO, "disk I/O error", QStringLiteral("ошибка чтения или записи на диске")},
        {10, 3338, 0, "disk I/O error", QStringLiteral("ошибка чтения или записи на диске")},
        {14, 14, EACCES, "unable to open database file", kNoAccess},
        {14, 14, EPERM, "unable to open database file", kNoAccess},
        {14, 14, ENOENT, "unable to open database file", kMissing},
        {14, 14, EROFS, "unable to open database file", kReadOnly},
        {14, 14, 0, "unable to open database file",
         QStringLiteral("файл не открывается\nunable to open database file")},
        {3, 3, 0, "access permission denied", kNoAccess},
        {8, 8, 0, "attempt to write a readonly database", kReadOnly},
        {8, 1032, 0, "attempt to write a readonly database", kReadOnly},
        {5, 5, 0, "database is locked", kBusy},
        {6, 6, 0, "database table is locked", kBusy},
        {26, 26, 0, "file is not a database", kNotADatabase},
        {11, 11, 0, "database disk image is malformed", QStringLiteral("база данных повреждена")},
        {1, 1, 0, "no such access mode: rwx",
         QStringLiteral("в файле connection.str указан неизвестный режим доступа «rwx» (нужен mode=rw)")},
        {1, 1, ENOSPC, "no such table: Ch", QStringLiteral("непредвиденная ошибка\nno such table: Ch")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const db::Error error(c.code, c.extendedCode, QString::fromUtf8(c.message), c.errorNumber);
        EXPECT_EQ(DescribeDatabaseError(error), c.described) << c.code << " " << c.errorNumber;
    }
}

// A misuse of a dataset is no failure of a file, whatever its number.
TEST(DatabaseErrors, AMisusedDatasetIsNoFileProblem)
{
    // A ReadOnly misuse counts as Other and not as a read-only file. Its text is shown unchanged,
    // with no database prefix.
    const db::Error misuse(db::Error::ReadOnly, QStringLiteral("Query P cannot be modified"));
    EXPECT_EQ(ProblemOfDatabaseError(misuse), shell::FileProblem::Other);
    EXPECT_EQ(DescribeError(misuse), QStringLiteral("Query P cannot be modified"));
}

// What the error box says of an error that escaped a handler.
TEST(DatabaseErrors, AnEscapedErrorNamesItsFileAndCause)
{
    // When a file name is present it is quoted in the prefix. Without one, the prefix ends
    // straight at the colon. A file error gets the file prefix with its error number's cause, and
    // a runtime_error's text passes through as it is.
    EXPECT_EQ(DescribeError(db::Error(13, 13, QStringLiteral("database or disk is full"), 0,
                                      QStringLiteral("/home/a/DB/tmp/tmpbase.mdb"))),
              QStringLiteral("Ошибка базы данных «/home/a/DB/tmp/tmpbase.mdb»: на диске нет свободного места"));
    EXPECT_EQ(DescribeError(db::Error(5, 5, QStringLiteral("database is locked"))),
              QStringLiteral("Ошибка базы данных: файл занят другой программой"));
    EXPECT_EQ(DescribeError(shell::FileError(QStringLiteral("/home/a/x.kbp"), EACCES)),
              QStringLiteral("Ошибка файла «/home/a/x.kbp»: ") + kNoAccess);
    EXPECT_EQ(DescribeError(std::runtime_error("Не могу загрузить файл шаблона")),
              QStringLiteral("Не могу загрузить файл шаблона"));
}

// Real failures of SQLite carry what the table needs: the system's error
// number of an open that failed, and the file of a connection.
TEST(DatabaseErrors, ARealFailureCarriesItsCauseAndFile)
{
    testing_support::TempDir dir;
    // 4096 bytes of 'x' give a file that exists but is not a database.
    const QString garbage = dir.write(QStringLiteral("x.kbp"), QByteArray(4096, 'x'));
    const struct {
        QString file;
        shell::FileProblem problem;
        QString fileName;
    } cases[] = {
        {dir.file(QStringLiteral("missing/x.kbp")), shell::FileProblem::Missing, QString()},
        {garbage, shell::FileProblem::NotADatabase, garbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        db::Connection connection(QStringLiteral("PROBE"));
        // The file replaces %s in the URI pattern. mode=rw opens the file for reading and writing
        // without creating it, so the missing file fails to open instead of being made.
        connection.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), c.file));
        try {
            connection.open();
            // Reaching this line means open() succeeded when it should have thrown a db::Error.
            ADD_FAILURE() << "opened";
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.fromDatabase());
            EXPECT_EQ(ProblemOfDatabaseError(error), c.problem) << error.what() << " " << error.systemErrorNumber();
            EXPECT_EQ(error.fileName(), c.fileName);
        }
    }
}

} // namespace
