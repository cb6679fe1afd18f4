/*
 * Write fills a temporary file next to the target, then syncs, closes and renames it, in that
 * order, so that the target's name does not point at data still missing from the device.
 * IsTemporaryName recognises the names Write makes, and RemoveStaleTemporaries uses it to find
 * what dead processes left behind. MoveAside gives a file a new name, and Read hands its work to
 * RegularFile. Calls share two atomics, one numbering the temporary files and one holding the test
 * hook.
 */
#include "engine/io/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/runtime/RegularFile.h"

namespace engine {

namespace {

// Zero is a real position, a failure before the first byte, so the idle value has to be negative.
constexpr long long kNoFailure = -1;
std::atomic<long long> failWriteAt{kNoFailure};
std::atomic<unsigned> tempCounter{0};

std::string Describe(const char* what, const char* path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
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
        // The member is cleared before the close, so the destructor does not close the number
        // again; by then another thread may have been given the same one.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Sets err only on failure. With the hook at 40, a 100-byte write puts down 40 bytes and reports
// ENOSPC; with it at 200, all 100 go down and the write still fails.
bool WriteAll(int fd, std::string_view bytes, int& err) {
    std::size_t limit = bytes.size();
    const long long failAt = failWriteAt.exchange(kNoFailure);
    if (failAt >= 0 && static_cast<unsigned long long>(failAt) < limit) limit = static_cast<std::size_t>(failAt);
    std::size_t done = 0;
    while (done < limit) {
        // write may accept fewer bytes than asked, so the next round starts at done. EINTR means
        // that nothing was written, and the same call is repeated.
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

void SyncFolder(const char* folder) {
    // Makes the rename itself durable; a folder that cannot be opened only loses that guarantee.
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                       Durability durability) {
    return Write(path.c_str(), bytes, error, durability);
}

bool AtomicFile::Write(const char* path, std::string_view bytes, std::string& error, Durability durability) {
    // The names are made on the stack: only a failure builds a message.
    char temp[PATH_MAX + 64];
    // For "save.dat", process 4321 and counter 7 this gives "save.dat.tmp-4321-7". It sits in the
    // target's own folder because rename cannot cross file systems.
    const int length = std::snprintf(temp, sizeof temp, "%s%.*s%ld-%u", path, static_cast<int>(kTempMark.size()),
                                     kTempMark.data(), static_cast<long>(::getpid()), tempCounter.fetch_add(1));
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof temp) {
        error = Describe("cannot create a temporary file beside", path, ENAMETOOLONG);
        return false;
    }

    // O_EXCL refuses a name that already exists instead of writing into that file. After the
    // rename the target has this new file's mode, 0644 less the umask, whatever the old one had.
    Descriptor file(::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        error = Describe("cannot create", temp, errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(file.Get(), bytes, err);
    // The data and the size are what a reader needs before the rename; the
    // inode's times may follow later.
    if (ok && ::fdatasync(file.Get()) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && !file.Close()) {
        err = errno;
        ok = false;
    }
    if (ok && std::rename(temp, path) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        error = Describe("cannot write", path, err);
        ::unlink(temp);
        return false;
    }
    if (durability == Durability::Durable) {
        // The folder is the path up to its last slash: "/" for a file at the root, "." for a bare name.
        const char* slash = std::strrchr(path, '/');
        if (!slash) {
            SyncFolder(".");
        } else if (slash == path) {
            SyncFolder("/");
        } else if (static_cast<std::size_t>(slash - path) < sizeof temp) {
            // The buffer is free for reuse, as the temporary file now has the target's name:
            // "/data/save.dat" leaves "/data".
            std::memcpy(temp, path, static_cast<std::size_t>(slash - path));
            temp[slash - path] = '\0';
            SyncFolder(temp);
        }
    }
    return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                                        std::string& error) {
    switch (RegularFile::Read(path, maxBytes, out, error)) {
        case RegularFile::Status::Ok:
            return ReadStatus::Ok;
        case RegularFile::Status::Missing:
            return ReadStatus::Missing;
        case RegularFile::Status::TooLarge:
            return ReadStatus::TooLarge;
        case RegularFile::Status::NotRegular:
        case RegularFile::Status::Failed:
            break;
    }
    return ReadStatus::Failed;
}

// In "save.dat.tmp-4321-7" the mark is at 8, the rest is "4321-7" and pid becomes 4321. A name
// that begins with the mark has no target and is refused. When the answer is false, pid is left
// alone.
bool AtomicFile::IsTemporaryName(std::string_view name, long& pid) {
    const std::size_t at = name.rfind(kTempMark);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view rest = name.substr(at + kTempMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
    const auto digits = [](std::string_view text) {
        // Eighteen digits fit a 64-bit long, so stol below cannot overflow there.
        return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return false;
    pid = std::stol(std::string(rest.substr(0, dash)));
    return true;
}

// Names are gathered first and unlinked afterwards, so the folder does not change under the
// iterator. An error while listing ends the search, but files found by then are still deleted. One
// that cannot be unlinked is just left out of the result.
std::vector<std::filesystem::path> AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    std::vector<std::filesystem::path> candidates;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long pid = 0;
        if (!IsTemporaryName(it->path().filename().string(), pid)) continue;
        std::error_code kindError;
        // is_regular_file follows links, so a link to a file needs its own test.
        if (!it->is_regular_file(kindError) || it->is_symlink(kindError)) continue;
        // A write of a process that still runs is not stale (kill with signal 0 only asks).
        if (pid == ::getpid() || (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))) continue;
        candidates.push_back(it->path());
    }
    for (const auto& path : candidates) {
        if (::unlink(path.c_str()) == 0) removed.push_back(path);
    }
    return removed;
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
            // Both names refer to the same file at this point. If the old one cannot be removed,
            // the new one is taken back, leaving the file where it was.
            if (::unlink(path.c_str()) != 0) {
                error = Describe("cannot remove", path.c_str(), errno);
                ::unlink(target.c_str());
                return {};
            }
            return target;
        }
        // link fails when the name is taken, so testing and claiming it are one step; the next
        // round tries the following counter.
        if (errno == EEXIST) continue;
        // File systems without hard links: a checked rename (only this process writes the data folder).
        if (errno == EPERM || errno == EOPNOTSUPP) {
            std::error_code ec;
            if (std::filesystem::exists(target, ec)) continue;
            if (std::rename(path.c_str(), target.c_str()) == 0) return target;
        }
        error = Describe("cannot keep aside", path.c_str(), errno);
        return {};
    }
    error = "cannot keep aside " + path.string() + ": too many copies of that name";
    return {};
}

// The hook waits until a write reaches WriteAll: one that cannot create its temporary file leaves
// it armed. A second call before then replaces the first position.
void AtomicFile::FailNextWriteAt(std::size_t bytes) { failWriteAt = static_cast<long long>(bytes); }

}  // namespace engine
