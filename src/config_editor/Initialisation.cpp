// The six steps behind the main form's OK: FSCONFIG.HST, the FARSPAN line of
// AUXHOST2.INI and, for a new game, UFO.HST's clean-up, FARSPAN.HST,
// ALIENSHP.HST and FARSPAN.LST's removal. Each file is opened, written and
// closed within its step; the first file error is thrown as an
// EditorFileError so that the editor can name the file and run no further step.
#include "config_editor/Initialisation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <span>
#include <vector>

#include "core/CommandLine.h"
#include "core/Numeric.h"
#include "data/Databases.h"
#include "data/UfoMirror.h"
#include "hostio/AuxHostLine.h"
#include "hostio/GameFacts.h"
#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "store/GameFiles.h"
#include "store/LastRun.h"

namespace {

constexpr int kIdOrderSize = 99;  // ids 1 to 99 fit the two digits of a travel code
constexpr const char* kAuxHostName = "AUXHOST2.INI";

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

std::string ReadWholeFile(const GameFiles& files, const char* fileName) {
    const File file = OpenFile(files, fileName, OpenFor::Read);
    const int64_t length = LengthOf(*file, fileName);
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0) Check(file->ReadAt(0, text.data(), text.size()), fileName);
    return text;
}

// Whether the directory is the host's; a listing that fails is an error of
// AUXHOST2.INI, whose line is being decided.
bool IsHost(FileSystem& fs, const std::string& directory) {
    bool host = false;
    Check(IsHostDirectory(fs, directory, host), kAuxHostName);
    return host;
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

HostLine HostLineFor(const GameFiles& files) {
    FileSystem& fs = files.System();
    const std::string current =
        files.CurrentDirectory().empty() ? fs.CurrentDirectory() : files.CurrentDirectory();
    HostLine host;
    bool fullPath = false;
    bool fromHere = false;
    std::string shown;
    if (NamesTheCurrentDirectory(files.Typed())) {
        const std::string own = LastComponent(current);
        if (!own.empty() && IsHost(fs, ParentDirectory(fs, current))) {
            // As a typed name is written: GamePath without its backslash.
            host.pathText = GamePathFromArgument(own);
            host.pathText.pop_back();
        } else {
            host.pathText = current;
            fullPath = true;
        }
        shown = host.pathText;
    } else {
        host.pathText = files.GamePath();
        if (!host.pathText.empty() && host.pathText.back() == '\\') host.pathText.pop_back();
        size_t rootLength = 0;
        fs.RootOf(files.Typed(), rootLength);
        fromHere = rootLength == 0 && !IsHost(fs, current);
        shown = files.GamePath();
        const size_t first = shown.find_first_not_of(' ');
        shown =
            first == std::string::npos ? "" : shown.substr(first, shown.find_last_not_of(' ') - first + 1);
    }
    host.carried = CanBeCarriedOnTheHostLine(host.pathText);
    if (!host.carried) {
        host.box = EditorBox{"AUXHOST2.INI Not Changed",
                             "The game directory " + shown +
                                 " contains a blank, which the host's AUXHOST2.INI line cannot carry.\r\n"
                                 "The configuration was saved; the FARSPAN.EXE line of AUXHOST2.INI was left "
                                 "as it was.\r\n\r\n"
                                 "Give the game a directory without blanks (a symbolic link will do) and "
                                 "press OK with that path, "
                                 "or put the line FARSPAN.EXE and that path into AUXHOST2.INI yourself."};
        return host;
    }

    std::string own;
    if (Exists(files, kAuxHostName)) {
        for (const std::string& line : SplitHostLines(ReadWholeFile(files, kAuxHostName))) {
            if (!StartsFarspan(line)) continue;
            own = line;
            break;
        }
    }
    host.line = FarspanLineFrom(own, host.pathText);
    const std::string saying = "AUXHOST2.INI now starts farspan with the line\r\n  " + host.line + "\r\n\r\n";
    if (fullPath) {
        host.box =
            EditorBox{"AUXHOST2.INI Line",
                      saying +
                          "The directory above the game holds neither PLANET.NM nor HULLSPEC.DAT, so it "
                          "is not the host's directory: the line names the game by its full path. The "
                          "host must start farspan with that directory, " +
                          host.pathText + "."};
    } else if (fromHere) {
        host.box = EditorBox{"AUXHOST2.INI Line",
                             saying + "The current directory, " + current +
                                 ", holds neither PLANET.NM nor HULLSPEC.DAT, so it is not the host's "
                                 "directory. The host must start farspan from the directory where " +
                                 host.pathText + " leads to this game, or with its full path, " +
                                 files.Directory() + "."};
    }
    return host;
}

std::vector<int> UpdateAuxHost(const GameFiles& files) {
    return UpdateAuxHost(files, HostLineFor(files).pathText);
}

std::vector<int> UpdateAuxHost(const GameFiles& files, const std::string& pathText) {
    const char* kName = kAuxHostName;
    std::vector<std::string> lines;
    if (Exists(files, kName)) lines = SplitHostLines(ReadWholeFile(files, kName));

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

EditorBox FarspanStartedBox(const std::vector<int>& lines) {
    const std::string title = lines.size() == 2
                                  ? "Farspan Started Twice"
                                  : "Farspan Started " + std::to_string(lines.size()) + " Times";
    return {title, FarspanStartedTwiceText(lines)};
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
