#include "platform/shell/SharedFileClaim.h"
#include "platform/shell/SingleInstance.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::ScopedEnvironment;
using testing_support::TempDir;

// Each test has folders of its own (see the fixture), so the program's own
// name serves; a socket's path has room for about a hundred bytes only.
QString instanceName()
{
    return QStringLiteral("Kerbo");
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

struct User {
    uid_t uid;
    gid_t gid;
};

// Another user to prepare files as, when this test may act for one.
std::optional<User> anotherUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* entry = ::getpwnam("nobody");
    if (!entry)
        return std::nullopt;
    return User{entry->pw_uid, entry->pw_gid};
}

constexpr char kNeedsAnotherUser[] = "only the superuser can act for another user (\"nobody\")";

void giveTo(const QString& path, const User& user)
{
    ASSERT_EQ(::lchown(native(path).constData(), user.uid, user.gid), 0) << path.toStdString();
}

std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& arguments,
                                       const std::optional<User>& as = std::nullopt)
{
    auto process = std::make_unique<QProcess>();
    if (as) {
        process->setChildProcessModifier([user = *as] {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0
                || ::setresuid(user.uid, user.uid, user.uid) != 0)
                ::_exit(126);
        });
    }
    process->start(program, arguments);
    EXPECT_TRUE(process->waitForStarted(5000));
    return process;
}

std::unique_ptr<QProcess> startPeer(const QString& name)
{
    return startProgram(QStringLiteral(PEER_PROGRAM), {name});
}

QByteArray readLine(QProcess& process)
{
    while (!process.canReadLine())
        if (!process.waitForReadyRead(10000))
            return {};
    return process.readLine().trimmed();
}

using HandOver = shell::SingleInstance::HandOver;

// Runs the event loop of this thread, where the first copy serves, until
// done() holds (at most 20 s).
bool serveUntil(const std::function<bool()>& done)
{
    QDeadlineTimer limit(20000);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A later copy handing a file over from a thread of its own, so that the
// first copy can answer from this one.
std::future<HandOver> handOverInBackground(const QString& socketPath, const QString& file, int patienceMs)
{
    return std::async(std::launch::async, [socketPath, file, patienceMs] {
        return shell::SingleInstance::handOverTo(socketPath, file, QDeadlineTimer(patienceMs));
    });
}

bool ready(const std::future<HandOver>& answer)
{
    return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// What the first copy was asked to do, in order.
struct Requests {
    explicit Requests(shell::SingleInstance& first)
    {
        QObject::connect(&first, &shell::SingleInstance::raiseRequested, &first,
                         [this] { seen << QStringLiteral("raise"); });
        QObject::connect(&first, &shell::SingleInstance::openRequested, &first,
                         [this](const QString& file) { seen << QStringLiteral("open ") + file; });
    }
    QStringList seen;
};

// Every test runs in folders of its own: the user's runtime folder (mode
// 0700), the shared temporary folder and the user's cache.
class SingleInstance : public ::testing::Test {
public:
    SingleInstance()
    {
        ::chmod(native(root_.path()).constData(), 0711); // another user's copy may pass through
        for (const char* folder : {"run", "tmp", "cache"})
            QDir(root_.path()).mkdir(QString::fromLatin1(folder));
        ::chmod(native(run()).constData(), 0700);
        ::chmod(native(tmp()).constData(), 01777);
        env_.set("XDG_RUNTIME_DIR", native(run())).set("TMPDIR", native(tmp())).set("XDG_CACHE_HOME", native(cache()));
    }

    QString run() const { return root_.file(QStringLiteral("run")); }
    QString tmp() const { return root_.file(QStringLiteral("tmp")); }
    QString cache() const { return root_.file(QStringLiteral("cache")); }
    // The fall-backs without a runtime folder, for an instance name.
    QString tmpFolder(const QString& name) const
    {
        return tmp() + QStringLiteral("/%1-%2").arg(name.toLower()).arg(::geteuid());
    }
    QString cacheFolder(const QString& name) const { return cache() + u'/' + name.toLower() + QStringLiteral("/instance"); }

    TempDir root_;
    ScopedEnvironment env_;
};

TEST_F(SingleInstance, SecondCopyEndsAndAsksTheFirstToComeForward)
{
    const QString name = instanceName();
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

TEST_F(SingleInstance, SecondCopyHandsItsFileToTheFirst)
{
    const QString name = instanceName();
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

TEST_F(SingleInstance, CrashedCopyDoesNotBlockTheNextStart)
{
    const QString name = instanceName();
    auto crashed = startPeer(name);
    ASSERT_EQ(readLine(*crashed), "first");
    crashed->kill(); // SIGKILL: no clean-up runs, the socket file stays behind
    crashed->waitForFinished(5000);

    auto next = startPeer(name);
    EXPECT_EQ(readLine(*next), "first");
    next->kill();
    next->waitForFinished(5000);
}

TEST_F(SingleInstance, OfCopiesStartedTogetherExactlyOneRuns)
{
    const QString name = instanceName();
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

// Without a runtime folder the first copy keeps to a folder of its own in
// the shared temporary folder; whatever another user left there under the
// names the lock and socket once had neither stops it nor receives the
// later copy's project.
TEST_F(SingleInstance, WhatAnotherUserLeftInTheTemporaryFolderNeitherStopsNorDivertsTheStart)
{
    env_.unset("XDG_RUNTIME_DIR");
    const QString name = instanceName();
    const QString left = tmp() + QStringLiteral("/%1-%2").arg(name).arg(::getuid());
    const int lock = ::open(native(left + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    QLocalServer listening;
    ASSERT_TRUE(listening.listen(left + QStringLiteral(".socket")));
    if (const std::optional<User> user = anotherUser()) {
        giveTo(left + QStringLiteral(".lock"), *user);
        giveTo(left + QStringLiteral(".socket"), *user);
    }

    auto first = startPeer(name);
    ASSERT_EQ(readLine(*first), "first");
    const QString file = QStringLiteral("/home/user/Проекты/Склад.kbp");
    auto second = startProgram(QStringLiteral(PEER_PROGRAM), {name, file});
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(first->readAll()).trimmed(), QStringLiteral("open ") + file);

    QCoreApplication::processEvents();
    EXPECT_FALSE(listening.hasPendingConnections());
    EXPECT_TRUE(QFileInfo::exists(tmpFolder(name) + u'/' + name + QStringLiteral(".lock")));
    ::close(lock);
}

// Which folder holds the lock and socket: the runtime folder when it is the
// user's own, then "<name>-<uid>" in the temporary folder, then the user's
// cache; a folder that another user owns, that others may enter, or that is
// a link or no folder at all is passed over.
struct FolderCase {
    const char* name;
    bool asAnotherUser; // the preparation needs the superuser
    std::function<void(SingleInstance&, const QString& instance, const std::optional<User>&)> prepare;
    enum { Runtime, Temporary, Cache } expected;
};

void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class SingleInstanceFolder : public SingleInstance, public ::testing::WithParamInterface<FolderCase> {};

void makeFolder(const QString& path, mode_t mode)
{
    QDir().mkpath(path);
    ASSERT_EQ(::chmod(native(path).constData(), mode), 0) << path.toStdString();
}

void makeLink(const QString& path, const QString& target)
{
    makeFolder(target, 0700);
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

// Another user's session: their runtime folder ("their-run"), for the
// programs started from now on, and their copy of the peer program, where
// they may run it; returns its name.
QString anotherUsersSession(SingleInstance& t, const User& user)
{
    const QString folder = t.root_.file(QStringLiteral("their-run"));
    makeFolder(folder, 0700);
    giveTo(folder, user);
    const QString peer = t.root_.file(QStringLiteral("peer"));
    EXPECT_TRUE(QFile::copy(QStringLiteral(PEER_PROGRAM), peer));
    ::chmod(native(peer).constData(), 0755);
    t.env_.set("XDG_RUNTIME_DIR", native(folder));
    return peer;
}

const FolderCase kFolderCases[] = {
    {"runtime", false, [](auto&, auto&, auto&) {}, FolderCase::Runtime},
    {"no_runtime", false, [](auto& t, auto&, auto&) { t.env_.unset("XDG_RUNTIME_DIR"); },
     FolderCase::Temporary},
    {"runtime_open_to_others", false, [](auto& t, auto&, auto&) { makeFolder(t.run(), 0755); }, FolderCase::Temporary},
    {"runtime_is_a_link", false,
     [](auto& t, auto&, auto&) {
         const QString link = t.root_.file(QStringLiteral("run-link"));
         makeLink(link, t.root_.file(QStringLiteral("elsewhere")));
         t.env_.set("XDG_RUNTIME_DIR", native(link));
     },
     FolderCase::Temporary},
    {"runtime_of_another_user", true, [](auto& t, auto&, auto& user) { giveTo(t.run(), *user); },
     FolderCase::Temporary},
    {"temporary_taken_by_another_user", true,
     [](auto& t, auto& name, auto& user) {
         t.env_.unset("XDG_RUNTIME_DIR");
         makeFolder(t.tmpFolder(name), 0700);
         giveTo(t.tmpFolder(name), *user);
     },
     FolderCase::Cache},
    {"temporary_open_to_others", false,
     [](auto& t, auto& name, auto&) {
         t.env_.unset("XDG_RUNTIME_DIR");
         makeFolder(t.tmpFolder(name), 0777);
     },
     FolderCase::Cache},
    {"temporary_is_a_link", false,
     [](auto& t, auto& name, auto&) {
         t.env_.unset("XDG_RUNTIME_DIR");
         makeLink(t.tmpFolder(name), t.root_.file(QStringLiteral("elsewhere")));
     },
     FolderCase::Cache},
    {"temporary_is_a_file", false,
     [](auto& t, auto& name, auto&) {
         t.env_.unset("XDG_RUNTIME_DIR");
         QFile file(t.tmpFolder(name));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
     },
     FolderCase::Cache},
};

TEST_P(SingleInstanceFolder, OnlyAFolderOfTheUsersOwnHoldsTheLockAndSocket)
{
    const FolderCase& c = GetParam();
    const std::optional<User> user = anotherUser();
    if (c.asAnotherUser && !user) {
        GTEST_SKIP() << kNeedsAnotherUser;
    }
    const QString name = instanceName();
    c.prepare(*this, name, user);
    if (HasFatalFailure())
        return;
    const QString expected = c.expected == FolderCase::Runtime     ? run()
                             : c.expected == FolderCase::Temporary ? tmpFolder(name)
                                                                   : cacheFolder(name);

    shell::SingleInstance instance(name);
    ASSERT_TRUE(instance.tryBecomeFirst());
    EXPECT_EQ(instance.socketPath(), expected + u'/' + name + QStringLiteral(".socket"));
    struct stat folder {};
    ASSERT_EQ(::lstat(native(expected).constData(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_uid, ::geteuid());
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // A later copy finds the first one in the same folder.
    shell::SingleInstance later(name);
    EXPECT_FALSE(later.tryBecomeFirst());
    EXPECT_EQ(later.socketPath(), instance.socketPath());
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleInstanceFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleInstance, WithoutAFolderOfItsOwnTheProgramSaysWhyInRussian)
{
    const QString name = instanceName();
    makeFolder(run(), 0755);
    makeLink(tmpFolder(name), root_.file(QStringLiteral("elsewhere")));
    QFile cacheFile(root_.file(QStringLiteral("cache-file")));
    ASSERT_TRUE(cacheFile.open(QIODevice::WriteOnly));
    env_.set("XDG_CACHE_HOME", native(cacheFile.fileName()));

    shell::SingleInstance instance(name);
    try {
        instance.tryBecomeFirst();
        FAIL() << "started without a folder of its own";
    } catch (const std::runtime_error& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.startsWith(QStringLiteral("Невозможно запустить программу"))) << error.what();
        EXPECT_TRUE(text.contains(QStringLiteral("«%1»: доступна другим пользователям").arg(run()))) << error.what();
        EXPECT_TRUE(text.contains(QStringLiteral("«%1»: символическая ссылка").arg(tmpFolder(name)))) << error.what();
        EXPECT_TRUE(text.contains(QStringLiteral("«%1»").arg(cacheFile.fileName() + u'/' + name.toLower()
                                                             + QStringLiteral("/instance"))))
            << error.what();
    }
}

TEST_F(SingleInstance, ALockThatCannotBeMadeIsReportedInRussian)
{
    const QString name = instanceName();
    const QString lock = run() + u'/' + name + QStringLiteral(".lock");
    QDir().mkdir(lock);
    shell::SingleInstance instance(name);
    try {
        instance.tryBecomeFirst();
        FAIL() << "started without its lock";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Невозможно запустить программу: не удалось открыть файл блокировки «%1»: это папка.")
                      .arg(lock));
    }
}

// A lock file or a link that is not this user's own is not taken for the
// lock: the program replaces it with one of its own.
TEST_F(SingleInstance, ALockFileNotOfTheUsersOwnIsReplaced)
{
    const QString name = instanceName();
    const QString lock = run() + u'/' + name + QStringLiteral(".lock");
    const QString target = root_.file(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(target, lock));
    shell::SingleInstance instance(name);
    ASSERT_TRUE(instance.tryBecomeFirst());
    EXPECT_FALSE(QFileInfo::exists(target)); // the link was not followed
    EXPECT_FALSE(QFileInfo(lock).isSymLink());
    EXPECT_TRUE(QFileInfo(lock).isFile());
}

// The first copy takes no request from another user: it closes the
// connection at once, and only its own user's later copy is heard.
TEST_F(SingleInstance, ARequestFromAnotherUserIsNotTaken)
{
    const std::optional<User> user = anotherUser();
    if (!user) {
        GTEST_SKIP() << kNeedsAnotherUser;
    }
    const QString folder = root_.file(QStringLiteral("their-run"));
    const QString peer = anotherUsersSession(*this, *user);

    const QString name = instanceName();
    auto first = startProgram(peer, {name}, user);
    ASSERT_EQ(readLine(*first), "first");

    QLocalSocket intruder;
    intruder.connectToServer(folder + u'/' + name + QStringLiteral(".socket"));
    ASSERT_TRUE(intruder.waitForConnected(5000));
    intruder.write("open /root/chosen.kbp\n");
    intruder.waitForBytesWritten(5000);
    if (intruder.state() != QLocalSocket::UnconnectedState) {
        EXPECT_TRUE(intruder.waitForDisconnected(5000)); // closed at once
    }

    auto second = startProgram(peer, {name}, user);
    EXPECT_EQ(readLine(*second), "second");
    ASSERT_TRUE(second->waitForFinished(10000));
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->readAll().trimmed(), "raised");
}

// A later copy sends nothing to a socket that another user listens on, even
// in its own folder (where only the superuser could have put it).
TEST_F(SingleInstance, NoRequestGoesToAnotherUsersSocket)
{
    const std::optional<User> user = anotherUser();
    if (!user) {
        GTEST_SKIP() << kNeedsAnotherUser;
    }
    const QString name = instanceName();
    auto foreign = startProgram(QStringLiteral(FOREIGN_LISTENER), {run(), name, QString::number(user->uid)});
    ASSERT_EQ(readLine(*foreign), "ready");

    shell::SingleInstance later(name);
    EXPECT_FALSE(later.tryBecomeFirst());
    EXPECT_EQ(later.handOver(QStringLiteral("/home/user/Проекты/Склад.kbp"), QDeadlineTimer(5000)),
              shell::SingleInstance::HandOver::OtherUser);
    EXPECT_NE(later.handOver(QString(), QDeadlineTimer(5000)), shell::SingleInstance::HandOver::Taken);
    EXPECT_EQ(readLine(*foreign), "0");
    foreign->waitForFinished(5000);
}

// A first copy still starting takes no request yet; a later copy waits for
// it, and once it serves it takes the requests of the copies still waiting,
// and not the one whose copy gave up and told its user so.
TEST_F(SingleInstance, AFirstCopyStillStartingIsWaitedFor)
{
    shell::SingleInstance first(instanceName());
    ASSERT_TRUE(first.tryBecomeFirst());
    Requests requests(first);
    const QString patient = QStringLiteral("/home/user/Проекты/Склад.kbp");
    const QString impatient = QStringLiteral("/home/user/Проекты/Гараж.kbp");
    auto waiting = handOverInBackground(first.socketPath(), patient, 20000);
    auto givenUp = handOverInBackground(first.socketPath(), impatient, 300);
    ASSERT_TRUE(serveUntil([&] { return first.waitingRequests() == 2 && ready(givenUp); }));
    EXPECT_EQ(givenUp.get(), HandOver::Unanswered);
    EXPECT_FALSE(ready(waiting));

    first.serve();
    ASSERT_TRUE(serveUntil([&] { return ready(waiting) && !requests.seen.isEmpty(); }));
    EXPECT_EQ(waiting.get(), HandOver::Taken);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.seen.join(u'|').toStdString(), ("open " + patient).toStdString());
    EXPECT_EQ(first.waitingRequests(), 0);
}

// A first copy that does not answer in time (its thread is busy) has not
// taken the file, and does not open it once it is free: the later copy has
// told its user that the file was not opened.
TEST_F(SingleInstance, AFileNotTakenInTimeIsNeverOpenedLater)
{
    shell::SingleInstance first(instanceName());
    ASSERT_TRUE(first.tryBecomeFirst());
    first.serve();
    Requests requests(first);
    EXPECT_EQ(shell::SingleInstance::handOverTo(first.socketPath(), QStringLiteral("/home/user/Склад.kbp"),
                                                QDeadlineTimer(300)),
              HandOver::Unanswered);

    // Free again, it takes the next request; the earlier one is dropped once
    // its connection has been seen to close.
    auto raise = handOverInBackground(first.socketPath(), QString(), 20000);
    ASSERT_TRUE(serveUntil([&] {
        return ready(raise) && !requests.seen.isEmpty() && first.findChildren<QLocalSocket*>().isEmpty();
    }));
    EXPECT_EQ(raise.get(), HandOver::Taken);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.seen.join(u'|').toStdString(), "raise");
}

// A shared file is held by one copy whatever its session: a copy with
// another runtime folder (so another one-copy lock) finds it held by this
// user's copy and hands that copy its file; once the holder is gone, even
// killed, the file can be claimed.
TEST_F(SingleInstance, ASharedFileIsHeldByOneCopyOfAnySession)
{
    const QString shared = root_.file(QStringLiteral("tmpbase.mdb"));
    auto holder = startProgram(QStringLiteral(PEER_PROGRAM),
                               {instanceName(), QStringLiteral("claim=") + shared, QStringLiteral("stay")});
    ASSERT_EQ(readLine(*holder), "first, holding");

    env_.unset("XDG_RUNTIME_DIR");
    shell::SingleInstance other(instanceName());
    ASSERT_TRUE(other.tryBecomeFirst()); // the one-copy lock of another session
    shell::SharedFileClaim claim;
    EXPECT_FALSE(claim.tryClaim(shared));
    const shell::SharedFileClaim::Holder found = shell::SharedFileClaim::holderOf(shared);
    EXPECT_TRUE(found.known);
    EXPECT_TRUE(found.thisUser);
    EXPECT_EQ(found.socketPath, run() + u'/' + instanceName() + QStringLiteral(".socket"));
    const QString file = QStringLiteral("/home/user/Проекты/Склад.kbp");
    EXPECT_EQ(shell::SingleInstance::handOverTo(found.socketPath, file, QDeadlineTimer(10000)), HandOver::Taken);
    EXPECT_EQ(readLine(*holder), QStringLiteral("open %1").arg(file).toLocal8Bit());

    holder->kill();
    holder->waitForFinished(5000);
    // What it told is left in the lock file, and tells nothing now.
    EXPECT_FALSE(shell::SharedFileClaim::holderOf(shared).known);
    EXPECT_TRUE(shell::SharedFileClaim::holderOf(shared).socketPath.isEmpty());
    EXPECT_TRUE(claim.tryClaim(shared));
    EXPECT_TRUE(claim.tryClaim(shared)); // held already
    shell::SharedFileClaim another;
    EXPECT_FALSE(another.tryClaim(shared));
}

// What a note in a shared folder names is asked only when it may be another
// copy's socket: named as one, in a folder of the user's own.
TEST_F(SingleInstance, OnlyAnotherCopysSocketIsTakenFromANote)
{
    shell::SingleInstance instance(instanceName());
    ASSERT_TRUE(instance.tryBecomeFirst());
    const QString otherRun = root_.file(QStringLiteral("other-run"));
    makeFolder(otherRun, 0700);
    const struct {
        QString socket;
        bool asked;
    } cases[] = {
        {otherRun + QStringLiteral("/Kerbo.socket"), true},
        {instance.socketPath(), false},
        {otherRun + QStringLiteral("/agent.socket"), false},
        {tmp() + QStringLiteral("/Kerbo.socket"), false},
        {QStringLiteral("Kerbo.socket"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instance.isAnotherCopysSocket(c.socket), c.asked) << c.socket.toStdString();
}

// Users who share a folder share its lock: the lock file another user makes
// there is open to this one, and that user's copy is told apart from this
// user's (it cannot be reached).
TEST_F(SingleInstance, ASharedFileHeldByAnotherUserIsToldApart)
{
    const std::optional<User> user = anotherUser();
    if (!user) {
        GTEST_SKIP() << kNeedsAnotherUser;
    }
    const QString folder = root_.file(QStringLiteral("shared"));
    makeFolder(folder, 0777);
    const QString peer = anotherUsersSession(*this, *user);

    const QString shared = folder + QStringLiteral("/tmpbase.mdb");
    auto holder = startProgram(peer, {instanceName(), QStringLiteral("claim=") + shared, QStringLiteral("stay")}, user);
    ASSERT_EQ(readLine(*holder), "first, holding");
    struct stat lock {};
    ASSERT_EQ(::stat(native(shell::SharedFileClaim::lockFileOf(shared)).constData(), &lock), 0);
    EXPECT_EQ(lock.st_uid, user->uid);
    EXPECT_EQ(lock.st_mode & 0777, 0666u);

    shell::SharedFileClaim claim;
    EXPECT_FALSE(claim.tryClaim(shared));
    const shell::SharedFileClaim::Holder found = shell::SharedFileClaim::holderOf(shared);
    EXPECT_TRUE(found.known);
    EXPECT_FALSE(found.thisUser);
    holder->kill();
    holder->waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
