// The five steps behind the main form's OK. Each file is opened, written and
// closed within its step; the first file error is thrown as an
// EditorFileError so that the editor can name the file and run no further step.
#include "config_editor/Initialisation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <span>
#include <vector>

#include "core/Numeric.h"
#include "data/Databases.h"
#include "data/UfoMirror.h"
#include "hostio/GameFacts.h"
#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "store/GameFiles.h"
#include "store/LastRun.h"

namespace {

constexpr int kIdOrderSize = 99;  // ids 1 to 99 fit the two digits of a travel code

using File = std::unique_ptr<FileHandle>;

void Check(const FsError& error, const char* fileName) {
    if (error) throw EditorFileError{fileName, error.dos, error.system};
}

File OpenFile(const GameFiles& files, const char* fileName, OpenFor mode) {
    File file;
    Check(files.Open(fileName, mode, file), fileName);
    return file;
}

int64_t LengthOf(FileHandle& file, const char* fileName) {
    int64_t length = -1;
    Check(file.Size(length), fileName);
    return length;
}

// A look-up that fails is the file's error, never its absence.
bool Exists(const GameFiles& files, const char* fileName) {
    bool exists = false;
    Check(files.Exists(fileName, exists), fileName);
    return exists;
}

// The database files are made afresh: an old file goes first, so nothing of
// an earlier game can survive past the new end. The new file takes the old
// one's entry, whatever its spelling, so that the save replaces it where it
// stands (its link and mode kept). Record n is records[n - 1].
template <typename Record>
void WriteAfresh(const GameFiles& files, const char* fileName, std::span<const Record> records) {
    std::string path;
    Check(files.Find(fileName, path), fileName);
    if (Exists(files, fileName)) Check(files.System().Unlink(path), fileName);
    std::unique_ptr<FileHandle> handle;
    Check(files.System().Open(path, OpenFor::Truncate, handle), fileName);
    RecordFile<Record> file(fileName, OpenFor::Truncate);
    file.Adopt(std::move(handle));
    for (size_t i = 0; i < records.size(); ++i)
        Check(file.Write(records[i], static_cast<int>(i) + 1), fileName);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines end in CR LF; one edited on a POSIX machine may end in LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string ReadWholeFile(const GameFiles& files, const char* fileName) {
    const File file = OpenFile(files, fileName, OpenFor::Read);
    const int64_t length = LengthOf(*file, fileName);
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0) Check(file->ReadAt(0, text.data(), text.size()), fileName);
    return text;
}

// Free for the ancient farspan: a record nobody uses. The parent id alone is
// not enough: another program may leave it at 0 on a visible object.
bool IsFreeForAncient(const UfoObjectRecord& r) {
    return r.ParentId == 0 && r.Color == 0;
}

}  // namespace

void SaveConfig(const GameFiles& files, const FarspanConfig& config) {
    // Opened without truncation: a longer file keeps its bytes after offset 31.
    RecordFile<FarspanConfig> file("FSCONFIG.HST", OpenFor::Create);
    Check(file.Open(files, Where::GameDirectory), "FSCONFIG.HST");
    Check(file.Write(config, 1), "FSCONFIG.HST");
}

std::vector<int> UpdateAuxHost(const GameFiles& files) {
    const char* kName = "AUXHOST2.INI";
    std::vector<std::string> lines;
    if (Exists(files, kName)) lines = SplitLines(ReadWholeFile(files, kName));

    std::string pathText = files.GamePath();
    if (!pathText.empty() && pathText.back() == '\\') pathText.pop_back();

    std::vector<int> starting;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (StartsFarspan(lines[i])) starting.push_back(static_cast<int>(i) + 1);
    }
    if (!starting.empty()) {
        std::string& own = lines[static_cast<size_t>(starting.front() - 1)];
        own = FarspanLineFrom(own, pathText);
    } else {
        lines.push_back(FarspanLineFrom("", pathText));
    }

    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // Rewritten where it stands: a link to a shared AUXHOST2.INI stays a link.
    const File file = OpenFile(files, kName, OpenFor::Create);
    Check(file->Resize(0), kName);
    Check(file->WriteAt(0, text.data(), text.size()), kName);
    return starting;
}

std::string FarspanStartedTwiceText(const std::vector<int>& lines) {
    std::string numbers;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) numbers += i + 1 == lines.size() ? " and " : ", ";
        numbers += std::to_string(lines[i]);
    }
    return "AUXHOST2.INI starts farspan " + std::to_string(lines.size()) + " times: lines " + numbers +
           ". Each host run would run it once for each line.";
}

void ForgetLastRun(const GameFiles& files) {
    if (!Exists(files, kLastRunFileName)) return;
    std::string path;
    Check(files.Find(kLastRunFileName, path), kLastRunFileName);
    Check(files.System().Unlink(path), kLastRunFileName);
}

AncientPlacement PlaceAncientFarspan(const GameFiles& files, bool allowAncient) {
    const char* kName = "UFO.HST";
    AncientPlacement result;
    const bool existed = Exists(files, kName);
    RecordFile<UfoObjectRecord> ufos(kName);
    Check(ufos.Open(files, Where::GameDirectory), kName);

    if (!existed) {
        for (int n = 1; n <= kFarspanUfoLimit; ++n) Check(ufos.Write(UfoObjectRecord{}, n), kName);
        if (allowAncient) {
            Check(ufos.Write(AncientFarspanUfo(), 1), kName);
            result.placed = true;
            result.ufoRecord = 1;
        }
        return result;
    }

    int64_t length = 0;
    Check(ufos.Size(length), kName);
    if (length == 0) return result;

    const double count = RoundHalfEven(static_cast<double>(length) / sizeof(UfoObjectRecord));
    const int examined = static_cast<int>(std::min<double>(count, kFarspanUfoLimit));

    // Entries the file does not supply stay empty, and so count as free.
    std::array<UfoObjectRecord, kFarspanUfoLimit + 1> table{};
    for (int n = 1; n <= examined; ++n) {
        UfoObjectRecord& record = table[static_cast<size_t>(n)];
        Check(ufos.Read(record, n), kName);
        if (record.ParentId == kFarspanParentId) {
            // Over a farspan record left from an earlier game: at 0,0, not -1,-1.
            record = BlankUfoRecord(0);
            Check(ufos.Write(record, n), kName);
        }
    }
    if (!allowAncient) return result;

    for (int n = 1; n <= kFarspanUfoLimit; ++n) {
        if (!IsFreeForAncient(table[static_cast<size_t>(n)])) continue;
        Check(ufos.Write(AncientFarspanUfo(), n), kName);
        result.placed = true;
        result.ufoRecord = static_cast<int16_t>(n);
        return result;
    }
    result.noRoom = true;
    return result;
}

void InitFarspanDatabase(const GameFiles& files, int numberOfFarspans, bool allowAncient,
                         const AncientPlacement& ancient, const std::function<float()>& uniform) {
    std::array<int, kIdOrderSize + 1> order{};
    for (int i = 1; i <= kIdOrderSize; ++i) order[static_cast<size_t>(i)] = i;
    // Id 1 stays in slot 1: it is the farspan attacks cannot damage.
    for (int i = 2; i <= kIdOrderSize; ++i) {
        int r = 2 + static_cast<int>(uniform() * 98.0f);
        r = std::clamp(r, 2, kIdOrderSize);  // a generator that ever gave 1.0 must not reach past 99
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(r)]);
    }

    // A configuration loaded unchecked may hold any count; the table has 40 slots.
    const int slots = std::clamp(numberOfFarspans, 0, kMaxFarspans);
    std::vector<FarspanRecord> records(static_cast<size_t>(slots));
    for (int n = 1; n <= slots; ++n) {
        FarspanRecord& slot = records[static_cast<size_t>(n - 1)];
        slot.Id = order[static_cast<size_t>(n)];
        MakeFreeSlot(slot);
    }
    if (slots >= 1 && ancient.placed && allowAncient) {
        FarspanRecord& first = records[0];
        first.Id = 1;
        first.Owner = kAlienRace;
        first.X = 2000;
        first.Y = 2000;
        first.Damage = 0;
        first.UfoRecord = ancient.ufoRecord;
        first.TimesUsed = 0;
    }

    WriteAfresh<FarspanRecord>(files, "FARSPAN.HST", records);
}

void InitAlienDatabase(const GameFiles& files) {
    const std::array<AlienShipRecord, kAlienEntries> entries{};
    WriteAfresh<AlienShipRecord>(files, "ALIENSHP.HST", entries);
}
