// Another user's copy in this user's folder, as only the superuser could
// put one there: run as root with a folder, an instance name and a user id,
// it takes the instance's lock and binds its socket, then becomes that user
// and listens. It prints "ready", takes one connection, reads it to its end
// and prints how many bytes came.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 64;
    const std::string base = std::string(argv[1]) + '/' + argv[2];
    const uid_t user = static_cast<uid_t>(std::strtoul(argv[3], nullptr, 10));

    const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
        return 2;
    const std::string socketPath = base + ".socket";
    ::unlink(socketPath.c_str());
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (server < 0 || socketPath.size() >= sizeof address.sun_path)
        return 2;
    socketPath.copy(address.sun_path, socketPath.size());
    if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return 2;
    // The peer's credentials are those in effect when it starts listening.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
        return 3;
    if (::listen(server, 4) != 0)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);

    const int client = ::accept(server, nullptr, nullptr);
    if (client < 0)
        return 2;
    long total = 0;
    char buffer[256];
    for (ssize_t n; (n = ::read(client, buffer, sizeof buffer)) > 0;)
        total += n;
    std::printf("%ld\n", total);
    return 0;
}
