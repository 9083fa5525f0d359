#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <memory>
#include <vector>

namespace {

QString uniqueName()
{
    return QStringLiteral("KerboTest-") + QUuid::createUuid().toString(QUuid::Id128);
}

std::unique_ptr<QProcess> startPeer(const QString& name)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(PEER_PROGRAM), {name});
    EXPECT_TRUE(process->waitForStarted(5000));
    return process;
}

QByteArray readLine(QProcess& process)
{
    while (!process.canReadLine())
        if (!process.waitForReadyRead(10000))
            return {};
    return process.readLine().trimmed();
}

TEST(SingleInstance, SecondCopyEndsAndAsksTheFirstToComeForward)
{
    const QString name = uniqueName();
    auto first = startPeer(name);
    ASSERT_EQ(readLine(*first), "first");

    auto second = startPeer(name);
    EXPECT_EQ(readLine(*second), "second");
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);

    EXPECT_EQ(readLine(*first), "raised");
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitCode(), 0);
}

TEST(SingleInstance, SecondCopyHandsItsFileToTheFirst)
{
    const QString name = uniqueName();
    auto first = startPeer(name);
    ASSERT_EQ(readLine(*first), "first");

    // Any character a file name may hold travels whole, blanks and line ends included.
    const QString file = QStringLiteral("/home/user/Проекты/Склад 5 % (копия)\nстарый.kbp");
    QProcess second;
    second.start(QStringLiteral(PEER_PROGRAM), {name, file});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.readLine().trimmed(), "second");
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(first->readAll()).trimmed(), QStringLiteral("open ") + file);
    EXPECT_EQ(first->exitCode(), 0);
}

TEST(SingleInstance, CrashedCopyDoesNotBlockTheNextStart)
{
    const QString name = uniqueName();
    auto crashed = startPeer(name);
    ASSERT_EQ(readLine(*crashed), "first");
    crashed->kill(); // SIGKILL: no clean-up runs, the socket file stays behind
    crashed->waitForFinished(5000);

    auto next = startPeer(name);
    EXPECT_EQ(readLine(*next), "first");
    next->kill();
    next->waitForFinished(5000);
}

TEST(SingleInstance, OfCopiesStartedTogetherExactlyOneRuns)
{
    const QString name = uniqueName();
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < 6; ++i) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(QStringLiteral(PEER_PROGRAM), {name, QStringLiteral("stay")});
    }
    int firsts = 0;
    for (auto& copy : copies) {
        copy->waitForStarted(5000);
        if (readLine(*copy) == "first")
            ++firsts;
    }
    EXPECT_EQ(firsts, 1);
    for (auto& copy : copies) {
        copy->kill();
        copy->waitForFinished(5000);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
