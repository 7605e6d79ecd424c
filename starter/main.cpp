// The logon starter, run by the autostart entry at login. It marks the start as a logon start in
// startup.dat beside itself, then starts the program ../nemoria, detached, and ends.
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// Replaces the flag file as the program replaces its files, so that a kill leaves nothing the
// program does not clean up.
bool WriteLogonFlag(const std::string& path) {
    static const char kFlag[] = "logon\r\n";
    const int error = ReplaceFileAtomically(path.c_str(), kFlag, sizeof kFlag - 1);
    errno = error;
    return error == 0;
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
