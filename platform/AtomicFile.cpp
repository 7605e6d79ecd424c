/*
 * Swaps a file's content by writing a sibling file and renaming it over the target. Both public
 * functions take the sibling's name from TemporaryOf, so the cleanup finds what an interrupted
 * replacement left. The first error met is kept and returned.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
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

} // namespace

int ReplaceFileAtomically(const char* path, const char* bytes, std::size_t size) {
    const std::string temporary = TemporaryOf(path);
    struct stat existing {};
    const mode_t mode = stat(path, &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    // A leftover of a kill is replaced; a link of that name is refused, never followed.
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return errno;
    int error = 0;
    // open's mode is cut down by the umask, so fchmod sets the exact permissions before the file
    // becomes visible under its real name.
    if (!WriteAll(fd, bytes, size) || fchmod(fd, mode) != 0 || fdatasync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary.c_str(), path) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the disk with the folder.
    if (const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        // The result is ignored: the new content is already in place by now.
        fsync(folder);
        close(folder);
    }
    return 0;
}

void RemoveAtomicLeftover(const char* path) {
    const std::string temporary = TemporaryOf(path);
    struct stat leftover {};
    if (lstat(temporary.c_str(), &leftover) == 0 && S_ISREG(leftover.st_mode))
        unlink(temporary.c_str());
}
