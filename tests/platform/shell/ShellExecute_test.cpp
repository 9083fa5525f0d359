#include "platform/shell/ShellExecute.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

TEST(ShellExecute, MissingFileRaisesTheSystemText)
{
    try {
        shell::execute(QStringLiteral("/no/such/file.xls"));
        FAIL() << "no error";
    } catch (const shell::ShellError& error) {
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
}

TEST(ShellExecute, StartsAProgramWithItsParametersInItsFolder)
{
    testing_support::TempDir dir;
    const QString script = dir.write(QStringLiteral("prog.sh"),
        QByteArrayLiteral("#!/bin/sh\necho \"$1|$2|$(pwd)\" > out.txt\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    shell::execute(script, QStringLiteral("\"a b\" c"), dir.path());
    for (int i = 0; i < 200 && !QFileInfo::exists(dir.file(QStringLiteral("out.txt"))); ++i)
        QThread::msleep(20);
    QThread::msleep(50);
    EXPECT_EQ(dir.read(QStringLiteral("out.txt")).trimmed(), (QStringLiteral("a b|c|") + QFileInfo(dir.path()).canonicalFilePath()).toUtf8());
}

} // namespace
