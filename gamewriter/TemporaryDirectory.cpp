/*
 * Creates uniquely named scratch directories and removes them with their contents when the owning
 * object is destroyed. RandomPart supplies the names, both for the constructor, which retries on a
 * clash, and for the probe with which FastTemporaryBase tests shared memory.
 */
#include "gamewriter/TemporaryDirectory.h"

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fsys = std::filesystem;

namespace {

std::string RandomPart() {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937_64 engine{
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    const uint64_t value = engine() ^ counter.fetch_add(1);
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // The largest shift is 54, within the 64-bit width. A value of 37 gives 37 % 36 = 1, so 'b',
    // then nine times 'a'.
    for (int i = 0; i < 10; ++i) out += digits[(value >> (6 * i)) % 36];
    return out;
}

}  // namespace

TemporaryDirectory::TemporaryDirectory(const std::string& prefix, const fsys::path& base) {
    const fsys::path parent = base.empty() ? fsys::temp_directory_path() : base;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fsys::path candidate = parent / (prefix + RandomPart());
        std::error_code ec;
        // create_directory answers false when the name is taken: try another.
        if (fsys::create_directory(candidate, ec)) {
            path_ = std::move(candidate);
            return;
        }
        // A name taken by a directory leaves ec clear and leads to another try; a real error, such
        // as a missing parent, would only repeat, so it ends the loop at once.
        if (ec)
            throw std::runtime_error("cannot create a directory in " + parent.string() + ": " + ec.message());
    }
    throw std::runtime_error("no free directory name in " + parent.string());
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ec;
    // The body runs before increment descends, so a directory regains its owner permissions in
    // time for its contents to be listed.
    for (auto it = fsys::recursive_directory_iterator(path_, ec); it != fsys::recursive_directory_iterator();
         it.increment(ec))
        // A link's target may lie outside: leave it as it is.
        if (!it->is_symlink(ec))
            fsys::permissions(it->path(), fsys::perms::owner_all, fsys::perm_options::add, ec);
    fsys::permissions(path_, fsys::perms::owner_all, fsys::perm_options::add, ec);
    fsys::remove_all(path_, ec);
}

fsys::path FastTemporaryBase() {
    // Being a static local, the probe runs once and later calls reuse its answer.
    static const fsys::path base = [] {
        std::error_code ec;
        const fsys::path shm("/dev/shm");
        if (fsys::is_directory(shm, ec)) {
            // Writable only if a directory can be made there.
            const fsys::path probe = shm / ("fsprobe" + RandomPart());
            if (fsys::create_directory(probe, ec)) {
                fsys::remove(probe, ec);
                return shm;
            }
        }
        return fsys::temp_directory_path();
    }();
    return base;
}
