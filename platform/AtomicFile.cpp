#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string TemporaryOf(const char* path) {
    return std::string(path) + kTemporarySuffix;
}

// "/etc/x" gives "/etc", "/x" gives "/" and a bare "x" gives ".", the current folder.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// The file a replacement of path replaces: path itself, or the file a symbolic link there names (the
// user keeps the list elsewhere; renaming over the link would make it a plain file, and the file it
// named would silently stop being updated). Empty, with errno set, for a link that names nothing.
std::string TargetOf(const char* path) {
    struct stat link {};
    if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* resolved = realpath(path, nullptr);
    if (!resolved)
        return {};
    std::string target(resolved);
    free(resolved);
    return target;
}

} // namespace

int ReplaceFileAtomically(const char* path, const char* bytes, std::size_t size, int mode) {
    const std::string target = TargetOf(path);
    if (target.empty())
        return errno;
    const std::string temporary = TemporaryOf(target.c_str());
    // The replaced file's permissions; a new file gets what the user's umask allows.
    struct stat existing {};
    const bool replacing = stat(target.c_str(), &existing) == 0;
    const int keptMode = mode >= 0 ? mode : replacing ? int(existing.st_mode & 07777) : -1;
    // A leftover of a kill is replaced; a link of that name is refused, never followed.
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    if (!WriteAll(fd, bytes, size) || (keptMode >= 0 && fchmod(fd, mode_t(keptMode)) != 0) || fdatasync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the disk with the folder.
    if (const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}

void RemoveAtomicLeftover(const char* path) {
    const std::string target = TargetOf(path);
    if (target.empty())
        return;
    const std::string temporary = TemporaryOf(target.c_str());
    struct stat leftover {};
    if (lstat(temporary.c_str(), &leftover) == 0 && S_ISREG(leftover.st_mode))
        unlink(temporary.c_str());
}
