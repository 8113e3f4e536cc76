// The five steps behind the main form's OK, on temporary game directories:
// the exact bytes of FSCONFIG.HST, AUXHOST2.INI, UFO.HST, FARSPAN.HST and
// ALIENSHP.HST afterwards, and the file errors the editor reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "config_editor/Initialisation.h"
#include "data/UfoMirror.h"
#include "support/GameDir.h"

namespace {

GameFiles FilesOf(const GameDir& g) {
    return g.Files();
}

// On Windows C:\ is the machine's own drive: there a case's C:\VGAP stands
// for a VGAP directory in the test's own directory. Elsewhere C: is a
// directory name like any other.
std::string OnTestDrive(const std::string& text, const GameDir& g) {
#ifdef _WIN32
    std::string root = g.Root();
    for (char& ch : root)
        if (ch == '/') ch = '\\';
    std::string out = text;
    for (size_t at = out.find("C:\\VGAP"); at != std::string::npos;
         at = out.find("C:\\VGAP", at + root.size()))
        out.replace(at, 2, root);
    return out;
#else
    (void)g;
    return text;
#endif
}

bool AbsoluteDos(const std::string& path) {
#ifdef _WIN32
    return path.size() > 2 && path[1] == ':';
#else
    (void)path;
    return false;
#endif
}

std::vector<uint8_t> BytesOfRecord(const auto& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Another program's visible object.
UfoObjectRecord ForeignUfo(int color, int parentId) {
    UfoObjectRecord r{};
    r.Color = color;
    r.Name = "Wormhole";
    r.Info1 = "Other add-on";
    r.Info2 = "";
    r.X = 1234;
    r.Y = 2345;
    r.PlanetRange = 77;
    r.ShipRange = 88;
    r.Radius = 3;
    r.ParentId = parentId;
    return r;
}

UfoObjectRecord Blanked() {
    UfoObjectRecord r{};
    r.Name = "";
    r.Info1 = "";
    r.Info2 = "";
    return r;
}

void FillUfos(const GameDir& g, int count, const UfoObjectRecord& record) {
    for (int n = 1; n <= count; ++n) g.PutUfo(n, record);
}

std::vector<FarspanRecord> FarspanFile(const GameDir& g) {
    const auto bytes = GameDir::ReadBytes(g.InGame("FARSPAN.HST"));
    std::vector<FarspanRecord> records(bytes.size() / sizeof(FarspanRecord));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(FarspanRecord));
    return records;
}

std::function<float()> Constant(float v) {
    return [v] { return v; };
}

}  // namespace

TEST(SaveConfig, WritesTheRecordIntoANewFile) {
    // No FSCONFIG.HST yet: the file is created holding exactly the 32 bytes.
    GameDir g;
    FarspanConfig c = GameDir::DefaultConfig();
    c.ChanceLost = 0.25f;
    SaveConfig(FilesOf(g), c);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), BytesOfRecord(c));
}

TEST(SaveConfig, KeepsTheTailOfALongerFile) {
    // A 40-byte file: bytes 0 to 31 become the record, bytes 32 to 39 stay.
    GameDir g;
    std::vector<uint8_t> old(40);
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(0xA0 + i);
    GameDir::WriteBytes(g.InGame("FSCONFIG.HST"), old);
    const FarspanConfig c = GameDir::DefaultConfig();
    SaveConfig(FilesOf(g), c);
    std::vector<uint8_t> expected = BytesOfRecord(c);
    expected.insert(expected.end(), old.begin() + 32, old.end());
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), expected);
}

TEST(SaveConfig, AMissingDirectoryIsAFileError) {
    // A game path that names no directory: the error names the file and the
    // DOS "path not found" number.
    GameDir g;
    try {
        SaveConfig(g.Files("NOWHERE\\"), GameDir::DefaultConfig());
        FAIL() << "no error";
    } catch (const EditorFileError& e) {
        EXPECT_EQ(e.fileName, "FSCONFIG.HST");
        EXPECT_EQ(e.errorNumber, 76);
    }
}

TEST(UpdateAuxHost, KeepsEveryOtherLineAndOwnsOne) {
    // Existing AUXHOST2.INI contents (or none) in, the whole file out.
    struct In {
        const char* gamePath;
        const char* before;  // nullptr: no file
    };
    const TestCase<In, const char*> cases[] = {
        {{"C:\\VGAP\\G1\\", nullptr}, "FARSPAN.EXE C:\\VGAP\\G1\r\n"},
        {{"C:\\VGAP\\G1\\", "A\r\nfarspan.exe D:\\OLD\r\nB\r\n"}, "A\r\nFARSPAN.EXE C:\\VGAP\\G1\r\nB\r\n"},
        {{"C:\\VGAP\\G1\\", "PHOST.EXE\r\nPOPULATE.EXE\r\n"},
         "PHOST.EXE\r\nPOPULATE.EXE\r\nFARSPAN.EXE C:\\VGAP\\G1\r\n"},
        {{"C:\\VGAP\\G1\\", ""}, "FARSPAN.EXE C:\\VGAP\\G1\r\n"},
        // Only the first matching line is replaced.
        {{"C:\\VGAP\\G1\\", "Farspan.Exe X\r\nFARSPAN.EXE Y\r\n"},
         "FARSPAN.EXE C:\\VGAP\\G1\r\nFARSPAN.EXE Y\r\n"},
        // The program is known by its file name in any directory and case; a
        // directory is kept as the host wrote it, the argument replaced.
        {{"C:\\VGAP\\G1\\", "A\r\nc:\\vgap\\FARSPAN.EXE GAME1\r\n"},
         "A\r\nc:\\vgap\\FARSPAN.EXE C:\\VGAP\\G1\r\n"},
        {{"C:\\VGAP\\G1\\", "farspan OLD\r\n"}, "FARSPAN.EXE C:\\VGAP\\G1\r\n"},
        {{"C:\\VGAP\\G1\\", "/usr/local/bin/FARSPAN.EXE /old\r\n"},
         "/usr/local/bin/FARSPAN.EXE C:\\VGAP\\G1\r\n"},
        {{"C:\\VGAP\\G1\\", "  d:farspan\r\n"}, "d:farspan C:\\VGAP\\G1\r\n"},
        {{"C:\\VGAP\\G1\\", "c:\\vgap\\farspan.exe\r\n"}, "c:\\vgap\\farspan.exe C:\\VGAP\\G1\r\n"},
        // Other programs whose names hold farspan are not it.
        {{"C:\\VGAP\\G1\\", "FARSPANS.EXE X\r\nC:\\FARSPAN\\HOST.EXE\r\nECHO FARSPAN.EXE\r\n"},
         "FARSPANS.EXE X\r\nC:\\FARSPAN\\HOST.EXE\r\nECHO FARSPAN.EXE\r\nFARSPAN.EXE C:\\VGAP\\G1\r\n"},
        // Lines ended by LF alone, and a last line without an end, are lines too.
        {{"C:\\VGAP\\G1\\", "A\nB"}, "A\r\nB\r\nFARSPAN.EXE C:\\VGAP\\G1\r\n"},
        {{"C:\\VGAP\\G1\\", "\r\n\r\nA\r\n"}, "\r\n\r\nA\r\nFARSPAN.EXE C:\\VGAP\\G1\r\n"},
        // "FARSPAN.EX" is not the name.
        {{"C:\\VGAP\\G1\\", "FARSPAN.EX\r\n"}, "FARSPAN.EX\r\nFARSPAN.EXE C:\\VGAP\\G1\r\n"},
    };
    for (const auto& c : cases) {
        GameDir g;
        const std::string dosDir = OnTestDrive(c.input.gamePath, g);
        std::string posixDir = AbsoluteDos(dosDir) ? std::string() : g.Root() + "/";
        for (char ch : dosDir) posixDir += ch == '\\' ? '/' : ch;
        std::filesystem::create_directories(posixDir);
        if (c.input.before != nullptr)
            GameDir::WriteBytes(
                posixDir + "AUXHOST2.INI",
                std::vector<uint8_t>(c.input.before, c.input.before + strlen(c.input.before)));
        UpdateAuxHost(g.Files(dosDir));
        EXPECT_EQ(Text(GameDir::ReadBytes(posixDir + "AUXHOST2.INI")), OnTestDrive(c.expected, g))
            << "game path " << dosDir << ", before: " << (c.input.before ? c.input.before : "(no file)");
    }
}

TEST(UpdateAuxHost, TheLineNamesTheGameAsTheHostSeesItFromWhereItRuns) {
    // A tree ROOT/<host>/<game>; fsconfig started in the directory cwd with the
    // path typed. The line written and the box shown after the save ("" for
    // none). A game that is the
    // current directory is named by its own name below the host's directory
    // (PLANET.NM or HULLSPEC.DAT in any case), by its full path elsewhere; a
    // typed path is written as GamePath writes it, with a box when a relative
    // one starts from a current directory that is not the host's.
    struct In {
        const char* host;
        const char* game;
        const char* hostFile;  // nullptr: the host directory holds neither file
        const char* cwd;       // host or game
        const char* typed;
    };
    struct Out {
        const char* line;  // nullptr: AUXHOST2.INI is left as it was
        const char* box;
    };
    const TestCase<In, Out> cases[] = {
        {{"vgap", "game1", "PLANET.NM", "game", ""}, {"FARSPAN.EXE GAME1", ""}},
        {{"vgap", "game1", "hullspec.dat", "game", "."}, {"FARSPAN.EXE GAME1", ""}},
        {{"vgap", "Game1", "HULLSPEC.DAT", "game", "./"}, {"FARSPAN.EXE GAME1", ""}},
        {{"vgap", "game1", nullptr, "game", ""}, {"FARSPAN.EXE GAMEDIR", "AUXHOST2.INI Line"}},
        {{"vgap", "game1", nullptr, "game", "."}, {"FARSPAN.EXE GAMEDIR", "AUXHOST2.INI Line"}},
        {{"vgap", "my game", "PLANET.NM", "game", ""}, {nullptr, "AUXHOST2.INI Not Changed"}},
        {{"my vgap", "game1", nullptr, "game", ""}, {nullptr, "AUXHOST2.INI Not Changed"}},
        {{"vgap", "game1", "PLANET.NM", "host", "game1"}, {"FARSPAN.EXE GAME1", ""}},
        {{"vgap", "game1", nullptr, "host", "game1"}, {"FARSPAN.EXE GAME1", "AUXHOST2.INI Line"}},
        {{"vgap", "game1", nullptr, "host", "ROOT/vgap/game1"}, {"FARSPAN.EXE UPROOT/VGAP/GAME1", ""}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        const auto upper = [](std::string text) {
            for (char& ch : text)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            return text;
        };
        const std::string host = g.InRoot(c.input.host);
        const std::string game = host + "/" + c.input.game;
        // ROOT: the tree's path; UPROOT: the same in upper case, as GamePath
        // writes it; GAMEDIR: the game's full path.
        const auto rooted = [&](std::string text) {
            // One placeholder a text, at its start: a path may hold the letters of another.
            for (const auto& [mark, path] : {std::pair<std::string, std::string>{"GAMEDIR", game},
                                             {"UPROOT", upper(g.Root())},
                                             {"ROOT", g.Root()}}) {
                const size_t at = text.find(mark);
                if (at != std::string::npos) return text.replace(at, mark.size(), path);
            }
            return text;
        };
        std::filesystem::create_directories(game);
        if (c.input.hostFile != nullptr) GameDir::WriteBytes(host + "/" + c.input.hostFile, {});
        GameDir::WriteBytes(game + "/AUXHOST2.INI", {'A', '\r', '\n'});
        const std::string cwd = std::string(c.input.cwd) == "game" ? game : host;
        const std::string typed = rooted(c.input.typed);
        std::string gamePath = upper(typed);
        if (!gamePath.empty() && gamePath.back() != '\\') gamePath += '\\';
        const GameFiles files(SystemFileSystem(), cwd, typed, gamePath);
        const HostLine line = HostLineFor(files);
        EXPECT_EQ(line.carried, c.expected.line != nullptr);
        EXPECT_EQ(line.box ? line.box->title : "", c.expected.box);
        if (line.carried) {
            EXPECT_EQ(line.line, rooted(c.expected.line));
            UpdateAuxHost(files, line.pathText);
            EXPECT_EQ(Text(GameDir::ReadBytes(game + "/AUXHOST2.INI")),
                      "A\r\n" + rooted(c.expected.line) + "\r\n");
            if (line.box) {
                EXPECT_NE(line.box->text.find(line.line), std::string::npos) << line.box->text;
            }
        }
    }
}

TEST(UpdateAuxHost, NamesEveryLineThatStartsFarspan) {
    // The first is updated; the others stay as they are and are named, for
    // the editor's box.
    struct In {
        const char* before;
    };
    struct Out {
        std::vector<int> lines;
        const char* after;
        const char* box;  // nullptr: no box
    };
    const TestCase<In, Out> cases[] = {
        {{"A\r\nB\r\n"}, {{}, "A\r\nB\r\nFARSPAN.EXE GAME\r\n", nullptr}},
        {{"A\r\nFARSPAN.EXE GAME\r\n"}, {{2}, "A\r\nFARSPAN.EXE GAME\r\n", nullptr}},
        {{"A\r\nB\r\nFARSPAN.EXE G1\r\nC\r\nD\r\nE\r\nc:\\vgap\\FARSPAN.EXE GAME1\r\n"},
         {{3, 7},
          "A\r\nB\r\nFARSPAN.EXE GAME\r\nC\r\nD\r\nE\r\nc:\\vgap\\FARSPAN.EXE GAME1\r\n",
          "AUXHOST2.INI starts farspan 2 times: lines 3 and 7. Each host run would run it once for each "
          "line."}},
        {{"farspan X\r\nfarspan Y\r\nFARSPAN Z\r\n"},
         {{1, 2, 3},
          "FARSPAN.EXE GAME\r\nfarspan Y\r\nFARSPAN Z\r\n",
          "AUXHOST2.INI starts farspan 3 times: lines 1, 2 and 3. Each host run would run it once for each "
          "line."}},
    };
    for (const auto& c : cases) {
        GameDir g;
        GameDir::WriteBytes(g.InGame("AUXHOST2.INI"),
                            std::vector<uint8_t>(c.input.before, c.input.before + strlen(c.input.before)));
        const std::vector<int> lines = UpdateAuxHost(FilesOf(g));
        EXPECT_EQ(lines, c.expected.lines) << c.input.before;
        EXPECT_EQ(Text(GameDir::ReadBytes(g.InGame("AUXHOST2.INI"))), c.expected.after) << c.input.before;
        if (c.expected.box != nullptr) {
            EXPECT_EQ(FarspanStartedTwiceText(lines), c.expected.box);
        }
    }
}

TEST(UpdateAuxHost, KeepsAllOfAFileOfMoreThanAHundredLines) {
    // 150 lines, none of them ours: all 150 stay, in order, and ours follows.
    GameDir g;
    std::string before, expected;
    for (int i = 1; i <= 150; ++i) before += "ADDON" + std::to_string(i) + ".EXE\r\n";
    expected = before + "FARSPAN.EXE GAME\r\n";
    GameDir::WriteBytes(g.InGame("AUXHOST2.INI"), std::vector<uint8_t>(before.begin(), before.end()));
    UpdateAuxHost(FilesOf(g));
    EXPECT_EQ(Text(GameDir::ReadBytes(g.InGame("AUXHOST2.INI"))), expected);
}

TEST(UpdateAuxHost, FindsALowerCaseFileAndKeepsItsName) {
    // The host's file is auxhost2.ini: it is updated in place, no second file appears.
    GameDir g;
    const std::string before = "A\r\n";
    GameDir::WriteBytes(g.InGame("auxhost2.ini"), std::vector<uint8_t>(before.begin(), before.end()));
    UpdateAuxHost(FilesOf(g));
    EXPECT_EQ(Text(GameDir::ReadBytes(g.InGame("auxhost2.ini"))), "A\r\nFARSPAN.EXE GAME\r\n");
    EXPECT_FALSE(GameDir::Listed(g.GamePath(), "AUXHOST2.INI"));
}

TEST(PlaceAncientFarspan, CreatesAMissingFileWithTheAncientFarspanFirst) {
    // No UFO.HST: 100 empty records, record 1 the ancient farspan.
    GameDir g;
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), true);
    EXPECT_TRUE(p.placed);
    EXPECT_EQ(p.ufoRecord, 1);
    EXPECT_FALSE(p.noRoom);
    std::vector<uint8_t> expected(7800, 0);
    const auto ancient = BytesOfRecord(AncientFarspanUfo());
    std::copy(ancient.begin(), ancient.end(), expected.begin());
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), expected);
}

TEST(PlaceAncientFarspan, CreatesAnEmptyFileWhenTheAncientIsNotAllowed) {
    // No UFO.HST and no ancient farspan: 7800 zero bytes.
    GameDir g;
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), false);
    EXPECT_FALSE(p.placed);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), std::vector<uint8_t>(7800, 0));
}

TEST(PlaceAncientFarspan, ReusesTheBlankedRecordOfAnOldFarspan) {
    // 57 foreign records, record 9 a farspan of an earlier game: record 9 is
    // blanked and takes the ancient farspan; every other record is unchanged.
    GameDir g;
    FillUfos(g, 57, ForeignUfo(3, 7));
    g.PutUfo(9, MakeFarspanUfo(100, 200, 50));
    const auto before = GameDir::ReadBytes(g.InGame("UFO.HST"));
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), true);
    EXPECT_TRUE(p.placed);
    EXPECT_EQ(p.ufoRecord, 9);
    auto expected = before;
    const auto ancient = BytesOfRecord(AncientFarspanUfo());
    std::copy(ancient.begin(), ancient.end(), expected.begin() + 8 * 78);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), expected);
}

TEST(PlaceAncientFarspan, BlanksEveryOldFarspanAmongTheFirstHundred) {
    // Old farspans at 3, 20 and 110 of 120 records: 3 and 20 blanked (3 then
    // holds the ancient farspan), 110 lies past the first 100 and stays.
    GameDir g;
    FillUfos(g, 120, ForeignUfo(3, 7));
    for (int n : {3, 20, 110}) g.PutUfo(n, MakeFarspanUfo(100, 200, 50));
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), true);
    EXPECT_EQ(p.ufoRecord, 3);
    EXPECT_EQ(BytesOfRecord(g.Ufo(3)), BytesOfRecord(AncientFarspanUfo()));
    EXPECT_EQ(BytesOfRecord(g.Ufo(20)), BytesOfRecord(Blanked()));
    EXPECT_EQ(BytesOfRecord(g.Ufo(110)), BytesOfRecord(MakeFarspanUfo(100, 200, 50)));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")).size(), 120u * 78);
}

TEST(PlaceAncientFarspan, GrowsAFileWithoutAFreeRecordByOne) {
    // 57 records, none with parent id 0: the ancient farspan becomes record 58.
    GameDir g;
    FillUfos(g, 57, ForeignUfo(3, 7));
    const auto before = GameDir::ReadBytes(g.InGame("UFO.HST"));
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), true);
    EXPECT_EQ(p.ufoRecord, 58);
    auto expected = before;
    const auto ancient = BytesOfRecord(AncientFarspanUfo());
    expected.insert(expected.end(), ancient.begin(), ancient.end());
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), expected);
}

TEST(PlaceAncientFarspan, PassesOverAVisibleObjectWithoutAParentId) {
    // Record 2 is another program's object that leaves its parent id at 0
    // (colour 5); record 4 is truly empty: the ancient farspan goes to 4 and
    // record 2 is kept.
    GameDir g;
    FillUfos(g, 10, ForeignUfo(3, 7));
    g.PutUfo(2, ForeignUfo(5, 0));
    g.PutUfo(4, UfoObjectRecord{});
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), true);
    EXPECT_EQ(p.ufoRecord, 4);
    EXPECT_EQ(BytesOfRecord(g.Ufo(2)), BytesOfRecord(ForeignUfo(5, 0)));
}

TEST(PlaceAncientFarspan, ReportsNoRoomWhenTheFirstHundredAreTaken) {
    // 120 foreign records (and exactly 100): with the ancient farspan allowed
    // there is no room and the file is unchanged; without it nothing is asked.
    for (int count : {100, 120}) {
        GameDir g;
        FillUfos(g, count, ForeignUfo(3, 7));
        const auto before = GameDir::ReadBytes(g.InGame("UFO.HST"));
        const AncientPlacement allowed = PlaceAncientFarspan(FilesOf(g), true);
        EXPECT_TRUE(allowed.noRoom) << count;
        EXPECT_FALSE(allowed.placed) << count;
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), before) << count;
        const AncientPlacement notAllowed = PlaceAncientFarspan(FilesOf(g), false);
        EXPECT_FALSE(notAllowed.noRoom) << count;
        EXPECT_FALSE(notAllowed.placed) << count;
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), before) << count;
    }
}

TEST(PlaceAncientFarspan, LeavesAnEmptyFileEmpty) {
    // An existing UFO.HST of length 0 stays empty; the ancient is not placed.
    GameDir g;
    GameDir::WriteBytes(g.InGame("UFO.HST"), {});
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), true);
    EXPECT_FALSE(p.placed);
    EXPECT_FALSE(p.noRoom);
    EXPECT_TRUE(GameDir::ReadBytes(g.InGame("UFO.HST")).empty());
}

TEST(PlaceAncientFarspan, CountsAPartRecordAtTheEndByRounding) {
    // 57 foreign records and 40 stray bytes round to 58 records: the 58th reads
    // as free past the end, and the ancient farspan is written whole over it.
    GameDir g;
    FillUfos(g, 57, ForeignUfo(3, 7));
    auto bytes = GameDir::ReadBytes(g.InGame("UFO.HST"));
    bytes.resize(bytes.size() + 40, 0);
    GameDir::WriteBytes(g.InGame("UFO.HST"), bytes);
    const AncientPlacement p = PlaceAncientFarspan(FilesOf(g), true);
    EXPECT_EQ(p.ufoRecord, 58);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")).size(), 58u * 78);
}

TEST(InitFarspanDatabase, FortyFarspansWithTheAncientInSlotOne) {
    // 40 farspans, ancient placed in UFO record 9: 560 bytes, slot 1 the
    // ancient farspan, slots 2 to 40 free with distinct ids from 2 to 99.
    GameDir g;
    unsigned state = 12345;
    auto uniform = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f;
    };
    InitFarspanDatabase(FilesOf(g), 40, true, AncientPlacement{true, 9, false}, uniform);
    const auto records = FarspanFile(g);
    ASSERT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")).size(), 560u);
    EXPECT_EQ(BytesOfRecord(records[0]), BytesOfRecord(MakeFarspan(1, 12, 2000, 2000, 0, 9, 0)));
    std::set<int> ids;
    for (size_t n = 1; n < records.size(); ++n) {
        const int id = records[n].Id;
        EXPECT_GE(id, 2);
        EXPECT_LE(id, 99);
        ids.insert(id);
        EXPECT_EQ(BytesOfRecord(records[n]), BytesOfRecord(MakeFarspan(id, 0, -1, -1)));
    }
    EXPECT_EQ(ids.size(), 39u);
}

TEST(InitFarspanDatabase, ShufflesByTheDrawsGiven) {
    // Every draw 0 swaps entry i with entry 2, which walks each id one place
    // on: the slots read 1, 99, 2, 3, 4. Every draw 0.5 swaps with entry 51:
    // 1, 51, 2, 3, 4.
    GameDir g;
    InitFarspanDatabase(FilesOf(g), 5, false, AncientPlacement{}, Constant(0.0f));
    std::vector<int> ids;
    for (const auto& r : FarspanFile(g)) ids.push_back(r.Id);
    EXPECT_EQ(ids, (std::vector<int>{1, 99, 2, 3, 4}));

    InitFarspanDatabase(FilesOf(g), 5, false, AncientPlacement{}, Constant(0.5f));
    ids.clear();
    for (const auto& r : FarspanFile(g)) ids.push_back(r.Id);
    EXPECT_EQ(ids, (std::vector<int>{1, 51, 2, 3, 4}));
}

TEST(InitFarspanDatabase, SlotOneStartsFreeWithoutThePlacedAncient) {
    // Ancient not allowed, or allowed but not placed (empty UFO.HST): slot 1
    // is a free slot with id 1.
    for (const auto& [allow, placement] :
         {std::pair{false, AncientPlacement{true, 1, false}}, std::pair{true, AncientPlacement{}}}) {
        GameDir g;
        InitFarspanDatabase(FilesOf(g), 3, allow, placement, Constant(0.5f));
        const auto records = FarspanFile(g);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(BytesOfRecord(records[0]), BytesOfRecord(MakeFarspan(1, 0, -1, -1)));
    }
}

TEST(InitFarspanDatabase, ReplacesAnOldLongerFile) {
    // An old FARSPAN.HST of 40 slots and a new count of 10: the file is made
    // afresh with 10 slots.
    GameDir g;
    GameDir::WriteBytes(g.InGame("FARSPAN.HST"), std::vector<uint8_t>(560, 0x55));
    InitFarspanDatabase(FilesOf(g), 10, false, AncientPlacement{}, Constant(0.5f));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")).size(), 140u);
}

TEST(InitFarspanDatabase, WritesTheCountWithinTheFortySlotsOfTheTable) {
    // A count loaded unchecked from a damaged configuration: above 40 the
    // file gets the table's 40 slots; 0 or below, an old file is replaced by
    // an empty one.
    const TestCase<int, size_t> cases[] = {{300, 560}, {40, 560}, {1, 14}, {0, 0}, {-7, 0}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        GameDir::WriteBytes(g.InGame("FARSPAN.HST"), std::vector<uint8_t>(28, 0x55));
        InitFarspanDatabase(FilesOf(g), c.input, false, AncientPlacement{}, Constant(0.5f));
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")).size(), c.expected);
    }
}

TEST(InitAlienDatabase, WritesTwentyFreeEntries) {
    // An old, longer ALIENSHP.HST full of ships: afterwards 120 zero bytes.
    GameDir g;
    GameDir::WriteBytes(g.InGame("ALIENSHP.HST"), std::vector<uint8_t>(300, 0x11));
    InitAlienDatabase(FilesOf(g));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("ALIENSHP.HST")), std::vector<uint8_t>(120, 0));
}

TEST(InitAlienDatabase, ADirectoryInTheWayIsAFileError) {
    // ALIENSHP.HST is a directory: it cannot be deleted as a file, and the
    // error names the file.
    GameDir g;
    std::filesystem::create_directory(g.InGame("ALIENSHP.HST"));
    try {
        InitAlienDatabase(FilesOf(g));
        FAIL() << "no error";
    } catch (const EditorFileError& e) {
        EXPECT_EQ(e.fileName, "ALIENSHP.HST");
        EXPECT_NE(e.errorNumber, 0);
    }
}
