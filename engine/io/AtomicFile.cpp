#include "engine/io/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr long long kNoFailure = -1;
std::atomic<long long> failWriteAt{kNoFailure};
std::atomic<unsigned> tempCounter{0};

std::string Describe(const char* what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    /// Closes now; false when the close reports an error (a lost write on some file systems).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes, int& err) {
    std::size_t limit = bytes.size();
    const long long failAt = failWriteAt.exchange(kNoFailure);
    if (failAt >= 0 && static_cast<unsigned long long>(failAt) < limit) limit = static_cast<std::size_t>(failAt);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (failAt >= 0) {
        err = ENOSPC;
        return false;
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable; a folder that cannot be opened only loses that guarantee.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));

    Descriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        error = Describe("cannot create", temp, errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(file.Get(), bytes, err);
    if (ok && ::fsync(file.Get()) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && !file.Close()) {
        err = errno;
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        error = Describe("cannot write", path, err);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                                        std::string& error) {
    out.clear();
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = Describe("cannot open", path, errno);
        return ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        error = Describe("cannot inspect", path, errno);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return ReadStatus::Failed;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = path.string() + " holds " + std::to_string(info.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        return ReadStatus::TooLarge;
    }
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(file.Get(), out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Describe("cannot read", path, errno);
            out.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;  // shrank while read: keep what is there
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return ReadStatus::Ok;
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& path, std::string_view tag,
                                            std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + "." + std::string(tag) + "-" + stamp;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // link + unlink rather than rename: a rename would silently replace an older copy of the same name.
        if (::link(path.c_str(), target.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                error = Describe("cannot remove", path, errno);
                ::unlink(target.c_str());
                return {};
            }
            return target;
        }
        if (errno == EEXIST) continue;
        // File systems without hard links: a checked rename (only this process writes the data folder).
        if (errno == EPERM || errno == EOPNOTSUPP) {
            std::error_code ec;
            if (std::filesystem::exists(target, ec)) continue;
            if (std::rename(path.c_str(), target.c_str()) == 0) return target;
        }
        error = Describe("cannot keep aside", path, errno);
        return {};
    }
    error = "cannot keep aside " + path.string() + ": too many copies of that name";
    return {};
}

void AtomicFile::FailNextWriteAt(std::size_t bytes) { failWriteAt = static_cast<long long>(bytes); }

}  // namespace engine
