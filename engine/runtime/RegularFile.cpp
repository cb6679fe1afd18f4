/*
 * Reads a whole file into a string through a single descriptor: open, inspect, check type and
 * size, then read. The checks look at the open descriptor and not at the path, so replacing the
 * file under that name in between does not change what is read. Each early return leaves the
 * output empty and sets an error that begins with the path.
 */
#include "engine/runtime/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Closes the descriptor on every return path of Read and skips the negative value of a failed
// open. Copying is deleted because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

RegularFile::Status RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                                      std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for good.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        // Saved first, since building the message may overwrite errno.
        const int err = errno;
        if (err == ENOENT) {
            error = path.string() + ": no such file";
            return Status::Missing;
        }
        error = path.string() + ": cannot open (" + std::strerror(err) + ")";
        return Status::Failed;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        error = path.string() + ": cannot inspect (" + std::strerror(errno) + ")";
        return Status::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is " + Kind(info.st_mode) + ", not a regular file";
        return Status::NotRegular;
    }
    // A size equal to the cap passes: with maxBytes 10, a file of 10 bytes is read and one of 11
    // is refused.
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = path.string() + " holds " + std::to_string(info.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        return Status::TooLarge;
    }
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // One read may deliver less than asked: of 100 bytes, a first read of 60 leaves 40 to fetch at
    // offset 60.
    while (done < out.size()) {
        const ssize_t n = ::read(file.Get(), out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path.string() + ": cannot read (" + std::strerror(errno) + ")";
            out.clear();
            return Status::Failed;
        }
        if (n == 0) break;  // shrank while read: keep what is there
        done += static_cast<std::size_t>(n);
    }
    // A file that grows while it is read is cut at its size when opened: never more than the cap.
    out.resize(done);
    return Status::Ok;
}

}  // namespace engine
