// The logon starter, run by the autostart entry at login. It marks the start as a logon start in
// startup.dat beside itself, then starts the program ../nemoria, detached, and ends.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char** environ;

namespace {

int Fail(const std::string& what, int error) {
    std::fprintf(stderr, "startup: %s: %s\n", what.c_str(), std::strerror(error));
    return 1;
}

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Replaces the flag file atomically: write a temporary file beside it, then rename it over.
bool WriteLogonFlag(const std::string& path) {
    static const char kFlag[] = "logon\r\n";
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = write(fd, kFlag, sizeof kFlag - 1) == static_cast<ssize_t>(sizeof kFlag - 1);
    const bool closed = close(fd) == 0;
    if (written && closed && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
}

} // namespace

int main() {
    // The folder comes from the starter's own file, never from the current directory or PATH.
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return Fail("cannot find its own folder", errno);
    self[length] = '\0';
    const std::string workFolder = ParentFolder(self);

    const std::string flag = workFolder + "/startup.dat";
    if (!WriteLogonFlag(flag))
        return Fail("cannot write " + flag, errno);

    const std::string program = ParentFolder(workFolder) + "/nemoria";
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the program outlives the starter and anything that ends the starter's group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return Fail("cannot start " + program, error);
    return 0;
}
