// The in-memory file system: each file keeps the bytes its last sync made
// durable and the list of changes made since; each directory likewise keeps
// its durable entries and the creations, removals and renames since. The
// calls reach the storage through the faults.
#include "testkit/MemoryFileSystem.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>

// A file's content, shared by its node and its open handles, so a handle goes on working after the
// name is removed. The rule kept here is that durable with all of pending applied in order equals
// current; a power loss rebuilds the file from that.
struct MemoryFileSystem::Data {
    struct Op {
        bool resize = false;
        int64_t offset = 0;  // a write's offset, or a resize's new length
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> current;
    std::vector<uint8_t> durable;
    std::vector<Op> pending;
    // The end of the room set aside by Reserve. It counts as used space without changing the
    // file's length, and a cut does not give it back; a power loss does.
    int64_t reservedEnd = 0;
    // The id of the handle holding the lock, 0 when free. The lock counts only while
    // lockGeneration is still the file system's generation.
    uint64_t lockOwner = 0;
    uint64_t lockGeneration = 0;

    static void Apply(std::vector<uint8_t>& bytes, const Op& op) {
        if (op.resize) {
            bytes.resize(static_cast<size_t>(op.offset), 0);
            return;
        }
        const size_t end = static_cast<size_t>(op.offset) + op.bytes.size();
        // A write beyond the end fills the gap with zeros: 3 bytes at offset 5 of a 2-byte file
        // make it 8 bytes long, bytes 2 to 4 being zero.
        if (bytes.size() < end) bytes.resize(end, 0);
        std::copy(op.bytes.begin(), op.bytes.end(), bytes.begin() + op.offset);
    }
    // Applied before it is queued, since the move empties the change.
    void Do(Op op) {
        Apply(current, op);
        pending.push_back(std::move(op));
    }
};

// What a name leads to. The current entries, the durable ones and the pending changes share one
// node, so a removed file can come back after a power loss, and a new mode holds in all of them at
// once.
struct MemoryFileSystem::Node {
    EntryKind kind = EntryKind::Regular;
    std::shared_ptr<Data> data;  // regular files
    std::string linkTarget;      // symbolic links
    uint32_t mode = 0644;
};

// The names in one directory. Directories lie flat in directories_ under their full paths; a node
// of kind Directory only marks the name in its parent and does not lead there.
struct MemoryFileSystem::Directory {
    struct Op {
        enum class Kind { Link, Unlink, Rename } kind = Kind::Link;
        // A rename uses both names and no node; a link uses the name and the node, an unlink the
        // name alone.
        std::string name, to;
        std::shared_ptr<Node> node;
    };
    using Entries = std::map<std::string, std::shared_ptr<Node>>;
    Entries entries;
    Entries durable;
    std::vector<Op> pending;

    static void Apply(Entries& e, const Op& op) {
        switch (op.kind) {
            case Op::Kind::Link:
                e[op.name] = op.node;
                break;
            case Op::Kind::Unlink:
                e.erase(op.name);
                break;
            case Op::Kind::Rename: {
                const auto it = e.find(op.name);
                // Replayed after a power loss, a rename can find its source missing, because the
                // change that created it was lost. It then does nothing.
                if (it == e.end()) break;
                std::shared_ptr<Node> node = it->second;
                // The node was copied out first, as erasing ends the iterator. An entry already at
                // the new name is replaced.
                e.erase(it);
                e[op.to] = node;
                break;
            }
        }
    }
    void Do(Op op) {
        Apply(entries, op);
        pending.push_back(std::move(op));
    }
};

namespace {

// Makes an absolute path by text alone: empty parts and dots go, and a double dot drops the part
// before it, or nothing at the root. From /w, the path ../x//y/. becomes /x/y. Links on the way
// are not followed.
std::string Normalise(const std::string& currentDirectory, const std::string& path) {
    const std::string full = !path.empty() && path[0] == '/' ? path : currentDirectory + "/" + path;
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= full.size()) {
        size_t slash = full.find('/', at);
        if (slash == std::string::npos) slash = full.size();
        const std::string part = full.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

// Expects a normalised path: /a/b gives /a, and /a gives the root rather than an empty string.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& directory, const std::string& name) {
    return directory == "/" ? "/" + name : directory + "/" + name;
}

FsError Error(int dos, const char* text) {
    return {dos, text};
}

}  // namespace

// An open file, tied to the generation it was opened in. Once Revive has moved the generation on,
// its calls fail as on a closed descriptor. It refers to the file system even in its destructor,
// so it must not outlive it.
class MemoryFileSystem::Handle : public FileHandle {
  public:
    Handle(MemoryFileSystem& fs, std::shared_ptr<Data> data, bool writable)
        : fs_(fs),
          data_(std::move(data)),
          writable_(writable),
          id_(fs.nextHandle_++),
          generation_(fs.generation_) {}
    ~Handle() override {
        // Another handle's lock on the same file stays, and so does one from a generation that has
        // passed, which no longer counts anyway.
        if (Alive() && data_->lockOwner == id_) data_->lockOwner = 0;
    }

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (FsError e = Check()) return e;
        if (offset < 0) return Error(DosError::BadFileName, "Invalid argument");
        auto* out = static_cast<uint8_t*>(buffer);
        // Bytes past the end read as zeros, and the call still succeeds.
        std::fill(out, out + n, uint8_t{0});
        const auto& bytes = data_->current;
        if (static_cast<size_t>(offset) < bytes.size()) {
            const size_t have = std::min(n, bytes.size() - static_cast<size_t>(offset));
            std::copy(bytes.begin() + offset, bytes.begin() + offset + static_cast<int64_t>(have), out);
        }
        return FsOk();
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (FsError e = Check()) return e;
        if (!writable_) return Error(DosError::BadFileNumber, "Bad file descriptor");
        if (offset < 0) return Error(DosError::BadFileName, "Invalid argument");
        const int64_t end = offset + static_cast<int64_t>(n);
        // Room is tested before the change is counted, so a write refused for space leaves the
        // file whole, with no part of it written, and does not move the kill point.
        if (FsError e = fs_.Room(*data_, end)) return e;
        // A kill is thrown from here, before the bytes are applied: the write it falls on leaves
        // nothing behind, while all earlier ones stand.
        if (!fs_.Change()) return fs_.Dead();
        const auto* in = static_cast<const uint8_t*>(buffer);
        data_->Do({false, offset, std::vector<uint8_t>(in, in + n)});
        return FsOk();
    }
    FsError Size(int64_t& size) override {
        if (FsError e = Check()) return e;
        size = static_cast<int64_t>(data_->current.size());
        return FsOk();
    }
    FsError Resize(int64_t length) override {
        if (FsError e = Check()) return e;
        if (!writable_) return Error(DosError::BadFileNumber, "Bad file descriptor");
        if (length < 0) return Error(DosError::BadFileName, "Invalid argument");
        if (FsError e = fs_.Room(*data_, length)) return e;
        if (!fs_.Change()) return fs_.Dead();
        data_->Do({true, length, {}});
        return FsOk();
    }
    FsError Reserve(int64_t offset, int64_t length) override {
        if (FsError e = Check()) return e;
        if (offset < 0 || length < 0) return Error(DosError::BadFileName, "Invalid argument");
        if (FsError e = fs_.Room(*data_, offset + length)) return e;
        // A smaller reservation later takes nothing back. Reserving is not counted as a change, so
        // no kill falls on it.
        data_->reservedEnd = std::max(data_->reservedEnd, offset + length);
        return FsOk();
    }
    FsError Sync() override {
        if (FsError e = Check()) return e;
        // A sync counts as a change too, so a kill can fall just before the bytes become durable.
        if (!fs_.Change()) return fs_.Dead();
        data_->durable = data_->current;
        data_->pending.clear();
        return FsOk();
    }
    FsError TryLock() override {
        if (FsError e = Check()) return e;
        // The holder may lock again; another handle is refused even within the same program.
        if (HeldByOther()) return Error(DosError::FileAlreadyOpen, "Resource temporarily unavailable");
        data_->lockOwner = id_;
        data_->lockGeneration = fs_.generation_;
        return FsOk();
    }
    FsError QueryLock(LockState& state) override {
        if (FsError e = Check()) return e;
        state = HeldByOther() ? LockState::Held : LockState::Free;
        return FsOk();
    }

  private:
    bool Alive() const { return generation_ == fs_.generation_; }
    FsError Check() const {
        // The generation is tested before the kill, so a handle from before a revival is refused
        // even when the file system works again.
        if (!Alive()) return Error(DosError::BadFileNumber, "Bad file descriptor");
        if (fs_.dead_) return fs_.Dead();
        return FsOk();
    }
    bool HeldByOther() const {
        // A lock from an earlier generation counts as free, as locks go when the program holding
        // them ends.
        return data_->lockOwner != 0 && data_->lockOwner != id_ && data_->lockGeneration == fs_.generation_;
    }

    MemoryFileSystem& fs_;
    std::shared_ptr<Data> data_;
    bool writable_;
    uint64_t id_;
    uint64_t generation_;
};

// The bottom layer: it turns the interface's calls into the Stored methods. The faults lie on top
// of it, so a call they fail never gets here and is not counted as a change.
class MemoryFileSystem::Storage : public FileSystem {
  public:
    explicit Storage(MemoryFileSystem& fs) : fs_(fs) {}
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        return fs_.OpenStored(path, mode, file);
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override {
        return fs_.InspectStored(path, info);
    }
    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        return fs_.ListStored(directory, names);
    }
    FsError Rename(const std::string& from, const std::string& to) override {
        return fs_.RenameStored(from, to);
    }
    FsError Unlink(const std::string& path) override { return fs_.UnlinkStored(path); }
    FsError SyncDirectory(const std::string& directory) override {
        return fs_.SyncDirectoryStored(directory);
    }
    FsError ReadLink(const std::string& path, std::string& target) override {
        return fs_.ReadLinkStored(path, target);
    }
    std::string CurrentDirectory() override { return fs_.CurrentDirectory(); }
    std::string RootOf(const std::string& name, size_t& length) const override {
        return fs_.RootOf(name, length);
    }

  private:
    MemoryFileSystem& fs_;
};

// The faults keep a reference to the storage, so the storage has to be built first. The current
// directory is created one level deep: /w works, while /a/b throws because /a does not exist.
MemoryFileSystem::MemoryFileSystem(std::string currentDirectory)
    : currentDirectory_(Normalise("/", currentDirectory)),
      storage_(std::make_unique<Storage>(*this)),
      faults_(*storage_) {
    directories_["/"] = std::make_unique<Directory>();
    if (currentDirectory_ != "/") AddDirectory(currentDirectory_);
}

// Defined here because the nested types are complete only in this file, and the unique pointers
// need that to delete them.
MemoryFileSystem::~MemoryFileSystem() = default;

// Finds the directory that holds a path and the last part of its name, whether or not that name
// exists. Null means the root, which has no parent, or a parent that is missing. The pointer stays
// owned by directories_.
MemoryFileSystem::Directory* MemoryFileSystem::DirectoryOf(const std::string& path, std::string& name) const {
    const std::string full = Normalise(currentDirectory_, path);
    if (full == "/") return nullptr;
    name = full.substr(full.rfind('/') + 1);
    const auto it = directories_.find(ParentOf(full));
    return it == directories_.end() ? nullptr : it->second.get();
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Follow(const std::string& path,
                                                                 std::string* finalPath) const {
    std::string at = Normalise(currentDirectory_, path);
    // Eight lookups at most, so links that form a circle end as null. Seven links and then a file
    // still resolve; eight links do not.
    for (int depth = 0; depth < 8; ++depth) {
        std::string name;
        Directory* dir = DirectoryOf(at, name);
        if (dir == nullptr) return nullptr;
        const auto it = dir->entries.find(name);
        if (it == dir->entries.end()) return nullptr;
        if (it->second->kind != EntryKind::SymbolicLink) {
            if (finalPath != nullptr) *finalPath = at;
            return it->second;
        }
        const std::string& target = it->second->linkTarget;
        // A relative target counts from the directory of the link itself: /w/a pointing to b leads
        // to /w/b.
        at = Normalise("/", !target.empty() && target[0] == '/' ? target : Join(ParentOf(at), target));
    }
    return nullptr;
}

// Sets the stage for a test: the entry is durable at once, is not counted as a change and meets no
// fault. A directory already there is left as it is.
void MemoryFileSystem::AddDirectory(const std::string& path) {
    const std::string full = Normalise(currentDirectory_, path);
    if (directories_.count(full) != 0) return;
    std::string name;
    Directory* parent = DirectoryOf(full, name);
    if (parent == nullptr) throw std::logic_error("no parent directory for " + full);
    auto node = std::make_shared<Node>();
    node->kind = EntryKind::Directory;
    node->mode = 0755;
    parent->entries[name] = node;
    parent->durable[name] = node;
    directories_[full] = std::make_unique<Directory>();
}

// An existing name gets a new node. Handles opened before keep the old content, which nothing
// written to the new file reaches.
void MemoryFileSystem::AddFile(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t mode) {
    std::string name;
    Directory* dir = DirectoryOf(path, name);
    if (dir == nullptr) throw std::logic_error("no directory for " + path);
    auto node = std::make_shared<Node>();
    node->data = std::make_shared<Data>();
    node->data->current = bytes;
    node->data->durable = bytes;
    node->mode = mode;
    dir->entries[name] = node;
    dir->durable[name] = node;
}

// The target is neither checked nor resolved, so a link may dangle.
void MemoryFileSystem::AddSymbolicLink(const std::string& path, const std::string& target) {
    std::string name;
    Directory* dir = DirectoryOf(path, name);
    if (dir == nullptr) throw std::logic_error("no directory for " + path);
    auto node = std::make_shared<Node>();
    node->kind = EntryKind::SymbolicLink;
    node->linkTarget = target;
    node->mode = 0777;
    dir->entries[name] = node;
    dir->durable[name] = node;
}

void MemoryFileSystem::AddFifo(const std::string& path) {
    std::string name;
    Directory* dir = DirectoryOf(path, name);
    if (dir == nullptr) throw std::logic_error("no directory for " + path);
    auto node = std::make_shared<Node>();
    // The node has no data, so opening it is refused and Contents throws.
    node->kind = EntryKind::Other;
    dir->entries[name] = node;
    dir->durable[name] = node;
}

void MemoryFileSystem::SetMode(const std::string& path, uint32_t mode) {
    const std::shared_ptr<Node> node = Follow(path);
    if (node == nullptr) throw std::logic_error("nothing at " + path);
    node->mode = mode;
}

// Looks at the name itself: a dangling link exists. The root is in no directory and answers false.
bool MemoryFileSystem::Exists(const std::string& path) const {
    std::string name;
    const Directory* dir = DirectoryOf(path, name);
    return dir != nullptr && dir->entries.count(name) != 0;
}

// Works on a killed file system too, so a test can look at what the kill left before reviving it.
std::vector<uint8_t> MemoryFileSystem::Contents(const std::string& path) const {
    const std::shared_ptr<Node> node = Follow(path);
    if (node == nullptr || node->data == nullptr) throw std::logic_error("no file at " + path);
    return node->data->current;
}

MemorySnapshot MemoryFileSystem::Snapshot() const {
    MemorySnapshot snapshot;
    for (const auto& [dirPath, dir] : directories_) {
        for (const auto& [name, node] : dir->entries) {
            // Links are not followed: a link shows its target and no bytes. The root has no entry
            // of its own.
            MemoryEntry& entry = snapshot[Join(dirPath, name)];
            entry.kind = node->kind;
            entry.mode = node->mode;
            entry.linkTarget = node->linkTarget;
            if (node->data != nullptr) entry.bytes = node->data->current;
        }
    }
    return snapshot;
}

void MemoryFileSystem::KillAtChange(int64_t n) {
    // Counted from now: after 5 changes, n = 2 kills at the 7th.
    killAt_ = n == 0 ? 0 : changes_ + n;
}

// Lifts the limits along with the faults, but does not bring a killed file system back; that takes
// Revive.
void MemoryFileSystem::ClearFaults() {
    faults_.ClearFaults();
    killAt_ = 0;
    capacity_ = -1;
    fileSizeLimit_ = -1;
}

// Callers ask this after their last check and right before they alter anything. The kill is thrown
// once; later calls get false instead, because a second exception leaving a destructor during
// unwinding would end the test program.
bool MemoryFileSystem::Change() {
    if (dead_) return false;
    ++changes_;
    if (killAt_ != 0 && changes_ == killAt_) {
        dead_ = true;
        throw SimulatedKill{};
    }
    return true;
}

FsError MemoryFileSystem::Dead() const {
    return Error(DosError::DeviceIo, "The program was killed");
}

// Counts what the current names lead to, each file once, at its length or its reservation,
// whichever is larger. A removed file frees its room at once, even while a handle has it open.
int64_t MemoryFileSystem::Used() const {
    std::set<const Data*> seen;
    int64_t used = 0;
    for (const auto& [path, dir] : directories_) {
        for (const auto& [name, node] : dir->entries) {
            if (node->data == nullptr || !seen.insert(node->data.get()).second) continue;
            used += std::max(static_cast<int64_t>(node->data->current.size()), node->data->reservedEnd);
        }
    }
    return used;
}

FsError MemoryFileSystem::Room(const Data& data, int64_t newEnd) const {
    if (fileSizeLimit_ >= 0 && newEnd > fileSizeLimit_) return Error(DosError::DiskFull, "File too large");
    if (capacity_ < 0) return FsOk();
    // Only growth beyond what the file already takes needs room. With a capacity of 100 and 90
    // used, growing a file from 20 to 35 would make 105 and is refused; a reservation up to 35
    // made earlier lets it pass.
    const int64_t have = std::max(static_cast<int64_t>(data.current.size()), data.reservedEnd);
    if (newEnd > have && Used() + (newEnd - have) > capacity_)
        return Error(DosError::DiskFull, "No space left on device");
    return FsOk();
}

// The program starts again on the disk as the kill left it: unsynced changes stay, as they would
// in the system's cache. Only handles and locks are lost, by the new generation.
void MemoryFileSystem::Revive() {
    dead_ = false;
    ++generation_;
}

// The longest list of unsynced changes of any one file or directory. Like LosePower, it also looks
// at files that are gone from the current entries but still durable or named by a pending change.
size_t MemoryFileSystem::MostUnsyncedChanges() const {
    size_t most = 0;
    std::set<const Data*> seen;
    for (const auto& [path, dir] : directories_) {
        most = std::max(most, dir->pending.size());
        for (const auto* entries : {&dir->entries, &dir->durable}) {
            for (const auto& [name, node] : *entries) {
                if (node->data != nullptr && seen.insert(node->data.get()).second)
                    most = std::max(most, node->data->pending.size());
            }
        }
        for (const Directory::Op& op : dir->pending) {
            if (op.node && op.node->data && seen.insert(op.node->data.get()).second)
                most = std::max(most, op.node->data->pending.size());
        }
    }
    return most;
}

// Rebuilds the disk as a power cut might leave it: each file and directory starts from its durable
// state and takes the unsynced changes the pattern keeps, in their old order.
void MemoryFileSystem::LosePower(const PowerLoss& pattern) {
    std::mt19937_64 random(pattern.seed);
    // The index starts at 0 for each file and each directory, so a prefix of 2 keeps the first two
    // changes of every one.
    auto kept = [&](size_t index) {
        if (pattern.keep == PowerLoss::Keep::Prefix) return index < pattern.prefix;
        // Bit i of the seed keeps change i: seed 5 keeps changes 0 and 2. Changes from 64 on are
        // lost, and the test also prevents a shift by the full width, which is undefined.
        if (pattern.keep == PowerLoss::Keep::Mask) return index < 64 && ((pattern.seed >> index) & 1) != 0;
        return (random() & 1) != 0;
    };
    // Every file still reachable, in a fixed order, so that a seed always
    // picks the same changes.
    std::vector<Data*> files;
    std::set<const Data*> seen;
    auto note = [&](const std::shared_ptr<Node>& node) {
        if (node && node->data && seen.insert(node->data.get()).second) files.push_back(node->data.get());
    };
    for (auto& [path, dir] : directories_) {
        for (const auto& [name, node] : dir->entries) note(node);
        for (const auto& [name, node] : dir->durable) note(node);
        for (const Directory::Op& op : dir->pending) note(op.node);
    }
    for (Data* data : files) {
        std::vector<uint8_t> bytes = data->durable;
        for (size_t i = 0; i < data->pending.size(); ++i) {
            const Data::Op& op = data->pending[i];
            if (kept(i)) {
                Data::Apply(bytes, op);
            } else if (!op.resize && (pattern.keep == PowerLoss::Keep::Prefix
                                          ? i == pattern.prefix && pattern.tornSectors > 0
                                          : pattern.tear)) {
                // The write torn: which of its sectors reached the disk.
                size_t sector = 0;
                const auto reached = [&] {
                    // Sectors are counted within the write, so the first tornSectors pieces arrive
                    // and the rest do not.
                    if (pattern.keep == PowerLoss::Keep::Prefix) return sector < pattern.tornSectors;
                    return (random() & 1) != 0;
                };
                const int64_t end = op.offset + static_cast<int64_t>(op.bytes.size());
                for (int64_t at = op.offset; at < end; ++sector) {
                    // A piece ends at the next sector boundary of the file, not of the write. With
                    // sectors of 512 bytes, a write from 500 to 1100 splits at 512 and 1024.
                    const int64_t stop = std::min(end, (at / kMemorySector + 1) * kMemorySector);
                    if (reached()) {
                        Data::Op piece;
                        piece.offset = at;
                        piece.bytes.assign(op.bytes.begin() + (at - op.offset),
                                           op.bytes.begin() + (stop - op.offset));
                        // If an earlier piece was lost and the file was shorter, the gap before
                        // this one fills with zeros.
                        Data::Apply(bytes, piece);
                    }
                    at = stop;
                }
            }
        }
        // What survived is now both the current and the durable content, with nothing pending, so
        // a later power loss starts from here.
        data->current = bytes;
        data->durable = std::move(bytes);
        data->pending.clear();
        data->reservedEnd = 0;
    }
    for (auto& [path, dir] : directories_) {
        // Names are kept or lost apart from content: a new file whose bytes were synced still
        // vanishes if its creation was not synced with the directory and is not kept here. An
        // entry change is never torn.
        Directory::Entries entries = dir->durable;
        for (size_t i = 0; i < dir->pending.size(); ++i) {
            if (kept(i)) Directory::Apply(entries, dir->pending[i]);
        }
        dir->entries = entries;
        dir->durable = std::move(entries);
        dir->pending.clear();
    }
    Revive();
}

FsError MemoryFileSystem::OpenStored(const std::string& path, OpenFor mode,
                                     std::unique_ptr<FileHandle>& file) {
    if (dead_) return Dead();
    std::string name;
    Directory* dir = DirectoryOf(path, name);
    if (dir == nullptr) return Error(DosError::PathNotFound, "No such file or directory");
    const auto it = dir->entries.find(name);
    std::shared_ptr<Node> node;
    if (it != dir->entries.end()) {
        node = it->second;
        if (node->kind == EntryKind::SymbolicLink) {
            // Truncating refuses any link, even one to a good file, while the other modes follow
            // it.
            if (mode == OpenFor::Truncate)
                return Error(DosError::PathFileAccess, "Too many levels of symbolic links");
            node = Follow(path);
            if (node == nullptr) {
                // Create does not make the missing target of a dangling link; it fails instead.
                if (mode == OpenFor::Create)
                    return Error(DosError::PathFileAccess, "Too many levels of symbolic links");
                return Error(DosError::FileNotFound, "No such file or directory");
            }
        }
        if (node->kind != EntryKind::Regular) return Error(DosError::PathFileAccess, "Not a regular file");
    }
    const bool writable = mode != OpenFor::Read;
    if (node == nullptr) {
        // Read and ReadWrite need an existing file; Create and Truncate make one.
        if (mode == OpenFor::Read || mode == OpenFor::ReadWrite)
            return Error(DosError::FileNotFound, "No such file or directory");
        if (!Change()) return Dead();
        node = std::make_shared<Node>();
        node->data = std::make_shared<Data>();
        // The new name waits in the directory's pending changes, so syncing the file alone does
        // not make it last.
        dir->Do({Directory::Op::Kind::Link, name, "", node});
    } else {
        // Tests the owner's write bit; reading is not held to the mode.
        if (writable && (node->mode & 0200) == 0)
            return Error(DosError::PermissionDenied, "Permission denied");
        // Truncating an empty file alters nothing and so is not counted as a change.
        if (mode == OpenFor::Truncate && !node->data->current.empty()) {
            if (!Change()) return Dead();
            node->data->Do({true, 0, {}});
        }
    }
    // The handle takes the content, not the name, so later renames and removals do not disturb it.
    file = std::make_unique<Handle>(*this, node->data, writable);
    return FsOk();
}

// A missing name is not an error: the answer is ok with the info at its defaults.
FsError MemoryFileSystem::InspectStored(const std::string& path, EntryInfo& info) {
    info = EntryInfo{};
    if (dead_) return Dead();
    std::string name;
    Directory* dir = DirectoryOf(path, name);
    if (dir == nullptr) {
        // The root has no entry to look up, so it is answered here; a path whose parent is missing
        // keeps the defaults.
        if (Normalise(currentDirectory_, path) == "/") info.kind = info.target = EntryKind::Directory;
        return FsOk();
    }
    const auto it = dir->entries.find(name);
    if (it == dir->entries.end()) return FsOk();
    info.kind = it->second->kind;
    std::shared_ptr<Node> target = it->second;
    if (info.kind == EntryKind::SymbolicLink) target = Follow(path);
    // A dangling link keeps its own kind and reports its target as missing, with no mode or size
    // filled in.
    info.target = target ? target->kind : EntryKind::Missing;
    if (target) {
        info.mode = target->mode;
        info.device = 1;
        // The node's address serves as identity: it stays the same through a rename, and a file
        // replaced by AddFile gets another.
        info.inode = reinterpret_cast<uintptr_t>(target.get());
        if (target->data) info.size = static_cast<int64_t>(target->data->current.size());
    }
    return FsOk();
}

FsError MemoryFileSystem::ListStored(const std::string& directory, std::vector<std::string>& names) {
    names.clear();
    if (dead_) return Dead();
    const auto it = directories_.find(Normalise(currentDirectory_, directory));
    if (it == directories_.end()) return Error(DosError::PathNotFound, "No such file or directory");
    // The names come in sorted order, as the entries are a std::map.
    for (const auto& [name, node] : it->second->entries) names.push_back(name);
    return FsOk();
}

FsError MemoryFileSystem::RenameStored(const std::string& from, const std::string& to) {
    if (dead_) return Dead();
    std::string fromName, toName;
    Directory* fromDir = DirectoryOf(from, fromName);
    Directory* toDir = DirectoryOf(to, toName);
    if (fromDir == nullptr || toDir == nullptr)
        return Error(DosError::PathNotFound, "No such file or directory");
    // A rename is one change in one directory's list, so a move between directories is refused.
    if (fromDir != toDir) return Error(DosError::PathFileAccess, "Invalid cross-device link");
    if (fromDir->entries.count(fromName) == 0)
        return Error(DosError::FileNotFound, "No such file or directory");
    if (!Change()) return Dead();
    fromDir->Do({Directory::Op::Kind::Rename, fromName, toName, nullptr});
    return FsOk();
}

// Removes the name, a link's own rather than its target's. The content lives on for open handles
// and for a power loss that brings the name back.
FsError MemoryFileSystem::UnlinkStored(const std::string& path) {
    if (dead_) return Dead();
    std::string name;
    Directory* dir = DirectoryOf(path, name);
    if (dir == nullptr) return Error(DosError::PathNotFound, "No such file or directory");
    const auto it = dir->entries.find(name);
    if (it == dir->entries.end()) return Error(DosError::FileNotFound, "No such file or directory");
    if (it->second->kind == EntryKind::Directory) return Error(DosError::PathFileAccess, "Is a directory");
    if (!Change()) return Dead();
    dir->Do({Directory::Op::Kind::Unlink, name, "", nullptr});
    return FsOk();
}

FsError MemoryFileSystem::SyncDirectoryStored(const std::string& directory) {
    if (dead_) return Dead();
    const auto it = directories_.find(Normalise(currentDirectory_, directory));
    if (it == directories_.end()) return Error(DosError::PathNotFound, "No such file or directory");
    if (!Change()) return Dead();
    // Only the names become durable; the bytes of the files need their own syncs.
    it->second->durable = it->second->entries;
    it->second->pending.clear();
    return FsOk();
}

FsError MemoryFileSystem::ReadLinkStored(const std::string& path, std::string& target) {
    if (dead_) return Dead();
    std::string name;
    Directory* dir = DirectoryOf(path, name);
    if (dir == nullptr) return Error(DosError::PathNotFound, "No such file or directory");
    const auto it = dir->entries.find(name);
    if (it == dir->entries.end()) return Error(DosError::FileNotFound, "No such file or directory");
    if (it->second->kind != EntryKind::SymbolicLink)
        return Error(DosError::PathFileAccess, "Invalid argument");
    // The target as it was given, a relative one left relative.
    target = it->second->linkTarget;
    return FsOk();
}
