#include "testkit/Ownership.h"

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>

namespace {

struct Span {
    int64_t from;  // offset within the record
    int64_t to;    // one past the last byte
};

struct FileRule {
    const char* path;
    int64_t header;
    int64_t unit;
    int maxRecord;  // records beyond are never written
    std::vector<Span> writable;
    bool mayBeCreated;           // opened with create by the driver
    bool alienArrivals = false;  // SHIP.HST: records where alien ships appear
};

// The writable fields, from the record layouts: ship records keep offset 37 and
// 75 to 104 (unless an alien ship is created in the record); farspan slots keep
// their Id (a slot past the file's end is written with the Id it reads with);
// the files only read keep everything.
const std::vector<FileRule>& Rules() {
    static const std::vector<FileRule> rules = {
        {"GAME/SHIP.HST", 2, 107, 500, {{0, 37}, {39, 75}, {105, 107}}, true, true},
        {"GAME/SHIPXY.HST", 0, 8, 500, {{0, 8}}, true},
        {"GAME/UFO.HST", 0, 78, 32767, {{0, 78}}, true},
        {"GAME/FARSPAN.HST", 0, 14, 40, {{2, 14}}, true},
        {"GAME/ALIENSHP.HST", 0, 6, 20, {{0, 6}}, true},
        {"GAME/PDATA.HST", 2, 85, 0, {}, true},
        {"GAME/XYPLAN.DAT", 0, 6, 0, {}, true},
        {"PLANET.NM", 0, 20, 0, {}, true},
        {"HULLSPEC.DAT", 0, 60, 0, {}, false},
        {"GAME/RACE.NM", 0, 682, 0, {}, false},
        {"RACE.NM", 0, 682, 0, {}, true},
        {"GAME/FSCONFIG.HST", 0, 32, 0, {}, false},
    };
    return rules;
}

// Words as the run reads them: bytes past the end of a file count as zero.
int16_t I16(const std::vector<uint8_t>& b, size_t at) {
    auto byte = [&](size_t i) { return i < b.size() ? b[i] : uint8_t{0}; };
    return static_cast<int16_t>(static_cast<uint16_t>(byte(at) | (byte(at + 1) << 8)));
}

int32_t I32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at + i < b.size() ? b[at + i] : 0) << (8 * i);
    return static_cast<int32_t>(u);
}

uint8_t At(const std::vector<uint8_t>& b, int64_t i) {
    return i >= 0 && i < static_cast<int64_t>(b.size()) ? b[static_cast<size_t>(i)] : 0;
}

// Calls visit(i) for every i below end where the two files differ, bytes past
// the end of either reading as zero (as the run reads them). Equal stretches
// are skipped in bulk: files may be a megabyte long.
template <typename Visit>
bool ForEachChange(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int64_t end, Visit visit) {
    const auto common = static_cast<int64_t>(std::min(a.size(), b.size()));
    int64_t i = 0;
    constexpr int64_t kBlock = 512;
    while (i < std::min(common, end)) {
        while (i + kBlock <= std::min(common, end) &&
               std::memcmp(a.data() + i, b.data() + i, static_cast<size_t>(kBlock)) == 0)
            i += kBlock;
        const auto at = std::mismatch(a.begin() + i, a.begin() + std::min(common, end), b.begin() + i);
        i = at.first - a.begin();
        if (i >= std::min(common, end)) break;
        if (!visit(i)) return false;
        ++i;
    }
    const std::vector<uint8_t>& longer = a.size() > b.size() ? a : b;
    for (i = std::max(i, common); i < std::min(end, static_cast<int64_t>(longer.size())); ++i) {
        const auto next = std::find_if(longer.begin() + i,
                                       longer.begin() + std::min(end, static_cast<int64_t>(longer.size())),
                                       [](uint8_t x) { return x != 0; });
        i = next - longer.begin();
        if (i >= std::min(end, static_cast<int64_t>(longer.size()))) break;
        if (!visit(i)) return false;
    }
    return true;
}

// The state of a path before the run, from the image.
struct Before {
    bool exists = false;
    bool directory = false;
    std::vector<uint8_t> bytes;
};

Before BeforeOf(const GameImage& image, const std::string& path) {
    Before b;
    auto it = image.files.find(path);
    if (it == image.files.end()) return b;
    b.exists = true;
    b.directory = it->second.directory;
    b.bytes = it->second.bytes;
    return b;
}

class Report {
  public:
    void Add(const std::string& line) { lines_.push_back(line); }
    template <typename... T>
    void Say(const T&... parts) {
        std::ostringstream s;
        (s << ... << parts);
        Add(s.str());
    }
    std::vector<std::string> Take() { return std::move(lines_); }

  private:
    std::vector<std::string> lines_;
};

// Presence and kind: a directory stays one, a file may only appear when the
// run's open creates it, and nothing that existed disappears.
bool CheckPresence(Report& report, const std::string& path, const Before& before, const DiskEntry& after,
                   bool mayBeCreated) {
    if (before.directory || after.directory) {
        if (before.directory != after.directory || !after.exists)
            report.Say(path, ": a directory appeared or vanished");
        return false;
    }
    if (before.exists && !after.exists) {
        report.Say(path, ": removed by the run");
        return false;
    }
    if (!before.exists && after.exists && !mayBeCreated) {
        report.Say(path, ": created although the run never creates it");
        return false;
    }
    return after.exists;
}

// The Id a slot past the end of a FARSPAN.HST of whole records takes: in slot
// order, the lowest from 2 to 99 that no slot of the file has and no earlier
// slot past the end took; slot 1 of an empty file takes 1.
int PastTheEndId(const std::vector<uint8_t>& file, int64_t slot) {
    const int64_t held = static_cast<int64_t>(file.size()) / 14;
    if (slot == 1) return 1;
    std::set<int> taken;
    for (int64_t r = 1; r <= held; ++r) taken.insert(I16(file, static_cast<size_t>((r - 1) * 14)));
    int id = 1;
    for (int64_t r = std::max<int64_t>(held + 1, 2); r <= slot; ++r) {
        ++id;
        while (taken.count(id) != 0) ++id;
        taken.insert(id);
    }
    return id;
}

void CheckRecordFile(Report& report, const FileRule& rule, const Before& before, const DiskEntry& after,
                     const OwnershipOptions& options) {
    const auto& o = before.bytes;
    const auto& n = after.bytes;
    const auto oldSize = static_cast<int64_t>(o.size());
    if (after.size < oldSize) report.Say(rule.path, ": shrank from ", oldSize, " to ", after.size, " bytes");
    if (after.truncatedRead) report.Say(rule.path, ": grew to ", after.size, " bytes");
    if (after.size > oldSize && options.wholeRecordGrowth &&
        (after.size < rule.header || (after.size - rule.header) % rule.unit != 0))
        report.Say(rule.path, ": grew to ", after.size, " bytes, not a whole number of records");
    const int64_t end = std::max(oldSize, static_cast<int64_t>(n.size()));
    int reported = 0;
    std::set<int64_t> changedRecords;
    ForEachChange(o, n, end, [&](int64_t i) {
        bool allowed = false;
        int64_t record = 0;
        if (i >= rule.header) {
            record = (i - rule.header) / rule.unit + 1;
            const int64_t offset = (i - rule.header) % rule.unit;
            if (record <= rule.maxRecord)
                for (const Span& s : rule.writable) allowed = allowed || (offset >= s.from && offset < s.to);
            // A farspan slot past the end of a whole FARSPAN.HST is written with its own Id.
            if (std::string(rule.path) == "GAME/FARSPAN.HST" && offset < 2 && record <= rule.maxRecord &&
                oldSize % 14 == 0 && record > oldSize / 14) {
                const auto at = static_cast<size_t>((record - 1) * 14);
                allowed = I16(n, at) == PastTheEndId(o, record);
            }
            // An alien ship created in an empty record is written whole: what
            // it holds at offset 37 and 75 to 104 is the arrival's to choose.
            if (rule.alienArrivals && record <= rule.maxRecord) {
                const auto at = static_cast<size_t>(rule.header + (record - 1) * rule.unit);
                allowed = allowed || (I16(o, at + 2) <= 0 && I16(n, at + 2) == 12);
            }
        }
        if (record > 0) changedRecords.insert(record);
        if (!allowed && reported++ < 5)
            report.Say(rule.path, ": byte ", i, " (record ", record, ", offset ",
                       record > 0 ? (i - rule.header) % rule.unit : i, ") changed from ", int{At(o, i)},
                       " to ", int{At(n, i)});
        return true;
    });
    // A UFO record is only ever taken while free (colour 0) among the first
    // 100, or changed while it carries the farspan parent id 101.
    if (std::string(rule.path) == "GAME/UFO.HST") {
        // Records past the count the run took at its open (the length over 78,
        // a half to even) are free to append, even over a partial record.
        const int64_t whole = oldSize / 78, rest = oldSize % 78;
        const int64_t count = whole + (rest * 2 > 78 || (rest * 2 == 78 && whole % 2 == 1) ? 1 : 0);
        for (int64_t r : changedRecords) {
            const int64_t at = (r - 1) * 78;
            const bool wasFree = (I16(o, static_cast<size_t>(at)) == 0 || r > count) && r <= 100;
            const bool wasFarspan = I16(o, static_cast<size_t>(at + 76)) == 101;
            if (!wasFree && !wasFarspan)
                report.Say(rule.path, ": record ", r,
                           " changed although it was neither free nor a farspan's");
        }
    }
}

struct Pointer {
    int recipient;
    int64_t start;
    int64_t length;
};

Pointer PointerAt(const std::vector<uint8_t>& b, int k) {
    const size_t at = 2 + 8 * static_cast<size_t>(k - 1);
    return {I16(b, at), I32(b, at + 2), I16(b, at + 6)};
}

void CheckMessageFiles(Report& report, const GameImage& image, const std::string& root,
                       const OwnershipOptions& options) {
    const std::string pntPath = "GAME/MESSPNT.TMP";
    const std::string messPath = "GAME/MESS.TMP";
    const Before pntBefore = BeforeOf(image, pntPath);
    const Before messBefore = BeforeOf(image, messPath);
    const DiskEntry pnt = ReadDiskEntry(root, pntPath);
    const DiskEntry mess = ReadDiskEntry(root, messPath);
    const bool pntFile = CheckPresence(report, pntPath, pntBefore, pnt, true);
    const bool messFile = CheckPresence(report, messPath, messBefore, mess, true);
    if (!pntFile && !messFile) return;

    const auto& op = pntBefore.bytes;
    const auto& np = pnt.bytes;
    const int stored = I16(op, 0);
    // The messages the file holds: a count below zero holds none, and one
    // above the whole pointer records holds those (new pointers follow them).
    const int64_t held = op.size() < 2 ? 0 : (static_cast<int64_t>(op.size()) - 2) / 8;
    const int oldCount = static_cast<int>(std::min<int64_t>(std::max(0, stored), held));
    const int newCount = pnt.exists ? I16(np, 0) : oldCount;
    if (pnt.size < static_cast<int64_t>(op.size())) report.Say(pntPath, ": shrank");
    if (mess.size < static_cast<int64_t>(messBefore.bytes.size())) report.Say(messPath, ": shrank");
    if (pnt.truncatedRead) report.Say(pntPath, ": grew to ", pnt.size, " bytes");

    const bool pntChanged = op != np;
    if (pntChanged && newCount <= oldCount)
        report.Say(pntPath, ": changed but the count went from ", stored, " to ", newCount);
    const int64_t listedEnd = 2 + 8 * static_cast<int64_t>(oldCount);
    const int64_t appendedEnd = 2 + 8 * static_cast<int64_t>(std::max(newCount, oldCount));
    const int64_t pEnd = std::max<int64_t>(static_cast<int64_t>(op.size()), static_cast<int64_t>(np.size()));
    ForEachChange(op, np, pEnd, [&](int64_t i) {
        if (i < 2 || (i >= listedEnd && i < appendedEnd)) return true;
        report.Say(pntPath, ": byte ", i, " changed outside the count and the new pointer records");
        return false;
    });

    // Ranges of MESS.TMP the new pointers name; nothing else of it may change.
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (int k = oldCount + 1; pntChanged && k <= newCount; ++k) {
        const Pointer p = PointerAt(np, k);
        if (p.recipient < 1 || p.recipient > 11)
            report.Say(pntPath, ": message ", k, " for player ", p.recipient);
        if (p.start < 1 || p.length < 8) {
            report.Say(pntPath, ": message ", k, " at ", p.start, " of length ", p.length);
            continue;
        }
        const int64_t from = p.start - 1;
        const int64_t to = from + p.length;
        if (to > mess.size) {
            report.Say(pntPath, ": message ", k, " names text beyond the end of MESS.TMP");
            continue;
        }
        std::string text;
        for (uint8_t b : ReadDiskRange(root, messPath, from, 8)) text += static_cast<char>(b - 13);
        if (text.compare(0, 2, "(-") != 0 || text.size() < 8 || text[7] != ')')
            report.Say(pntPath, ": message ", k, " names text that is not a message: ", text);
        for (const auto& [f, t] : ranges)
            if (from < t && f < to) report.Say(pntPath, ": message ", k, " overlaps another new message");
        ranges.emplace_back(from, to);
    }
    const auto& om = messBefore.bytes;
    const auto& nm = mess.bytes;
    const auto oldMessSize = static_cast<int64_t>(om.size());
    // Text written before a failed pointer write has no pointer; it may only
    // lie where the next pointer would have named it: after the new messages,
    // or at the old end of MESS.TMP.
    const int64_t orphanFrom = ranges.empty() ? oldMessSize : ranges.back().second;
    const int64_t mEnd = std::max<int64_t>(oldMessSize, static_cast<int64_t>(nm.size()));
    ForEachChange(om, nm, std::min(mEnd, orphanFrom), [&](int64_t i) {
        const bool named = std::any_of(ranges.begin(), ranges.end(),
                                       [&](const auto& r) { return i >= r.first && i < r.second; });
        if (named) return true;
        report.Say(messPath, ": byte ", i, " changed outside the texts of the new messages");
        return false;
    });

    // New texts go at the old end of MESS.TMP, whatever the pointers list.
    for (const auto& [f, t] : ranges)
        if (f < oldMessSize)
            report.Say(messPath, ": a new text starts at ", f + 1, " inside the old file of ", oldMessSize,
                       " bytes");
    if (!options.soundMessageFiles || !pntChanged) return;
    // Listed messages that the pointer file really holds keep the text
    // MESS.TMP held of them.
    for (int k = 1; k <= oldCount && 2 + 8 * static_cast<int64_t>(k) <= static_cast<int64_t>(op.size());
         ++k) {
        const Pointer p = PointerAt(op, k);
        if (p.start < 1 || p.length < 1) continue;
        const int64_t end = std::min<int64_t>(p.start - 1 + p.length, oldMessSize);
        for (const auto& [f, t] : ranges)
            if (f < end && p.start - 1 < t)
                report.Say(messPath, ": a new message covers the text of listed message ", k);
    }
}

std::vector<std::string> ListDirectory(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return names;
}

}  // namespace

std::vector<std::string> CheckOwnership(const GameImage& before, const std::string& root,
                                        const OwnershipOptions& options) {
    Report report;
    for (const FileRule& rule : Rules()) {
        const Before b = BeforeOf(before, rule.path);
        const DiskEntry after = ReadDiskEntry(root, rule.path);
        if (!CheckPresence(report, rule.path, b, after, rule.mayBeCreated)) continue;
        CheckRecordFile(report, rule, b, after, options);
    }
    CheckMessageFiles(report, before, root, options);

    // The log, the lock file and the record of the last run are the run's own; the journal must be gone.
    std::set<std::string> known = {"GAME", "GAME/FARSPAN.LOG", "GAME/FARSPAN.LCK", "GAME/FARSPAN.LST"};
    for (const GameFileLayout& f : kGameFiles) known.insert(f.path);
    for (const std::string& name : ListDirectory(root))
        if (!known.count(name)) report.Say("unexpected file ", name);
    for (const std::string& name : ListDirectory(root + "/GAME")) {
        const std::string path = "GAME/" + name;
        if (!known.count(path)) report.Say("unexpected file ", path);
    }
    return report.Take();
}
