// The Windows file system behind the one interface: Windows error codes as the
// DOS numbers the logs print, bytes past the end read as zeros, the forms of
// Windows names, names beyond the old 260-character limit, UTF-8 names, a file
// another program holds without sharing, and the lock beside the data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamewriter/TemporaryDirectory.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Win32.h"
#include "store/GameFiles.h"
#include "support/TestCase.h"

namespace {

namespace fsys = std::filesystem;

std::string Native(const fsys::path& p) {
    return p.string();
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteFile(const fsys::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Another program's handle on the file that shares nothing, as a host or a
// virus scanner may hold it; closed when it goes.
class ExclusiveHolder {
  public:
    explicit ExclusiveHolder(const fsys::path& p) {
        _wsopen_s(&fd_, p.wstring().c_str(), _O_RDWR | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    }
    ~ExclusiveHolder() {
        if (fd_ >= 0) _close(fd_);
    }
    bool Holds() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

TEST(Win32FileSystem, WindowsErrorCodesBecomeTheDosNumbers) {
    // Each Windows error code in, the DOS number out; "file not found" is 53
    // in an existing directory and 76 where the directory is missing too.
    TemporaryDirectory dir;
    const std::string inExisting = Native(dir.Path() / "SHIP.HST");
    const std::string inMissing = Native(dir.Path() / "NOWHERE" / "SHIP.HST");
    struct In {
        uint32_t code;
        std::string path;
    };
    const TestCase<In, int> cases[] = {
        {{2, inExisting}, 53}, {{2, inMissing}, 76}, {{3, ""}, 76},   {{4, ""}, 67},   {{5, ""}, 70},
        {{6, ""}, 52},         {{19, ""}, 70},       {{21, ""}, 71},  {{23, ""}, 72},  {{27, ""}, 72},
        {{32, ""}, 70},        {{33, ""}, 70},       {{39, ""}, 61},  {{112, ""}, 61}, {{53, ""}, 68},
        {{67, ""}, 68},        {{80, ""}, 58},       {{183, ""}, 58}, {{123, ""}, 64}, {{161, ""}, 64},
        {{206, ""}, 64},       {{1450, ""}, 57},     {{87, ""}, 57},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        EXPECT_EQ(DosErrorFromWin32(c.input.code, c.input.path), c.expected);
    }
}

TEST(Win32FileSystem, OpensFailWithTheNumbersOfTheTable) {
    // A missing file, a missing directory and a directory in a file's place,
    // through every kind of open that must find the file.
    TemporaryDirectory dir;
    fsys::create_directory(dir.Path() / "SHIP.HST");
    struct In {
        std::string name;
        OpenFor mode;
    };
    const TestCase<In, int> cases[] = {
        {{"PDATA.HST", OpenFor::Read}, 53},          {{"PDATA.HST", OpenFor::ReadWrite}, 53},
        {{"NOWHERE\\PDATA.HST", OpenFor::Read}, 76}, {{"NOWHERE\\PDATA.HST", OpenFor::Create}, 76},
        {{"SHIP.HST", OpenFor::Read}, 75},           {{"SHIP.HST", OpenFor::Create}, 75},
        {{"SHIP.HST", OpenFor::Truncate}, 75},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        std::unique_ptr<FileHandle> file;
        const FsError e =
            SystemFileSystem().Open(Native(dir.Path()) + "\\" + c.input.name, c.input.mode, file);
        EXPECT_EQ(e.dos, c.expected);
        EXPECT_FALSE(e.system.empty());
        EXPECT_EQ(file, nullptr);
    }
}

TEST(Win32FileSystem, BytesPastTheEndReadAsZeros) {
    // A file of three bytes: a read across its end and one wholly beyond it
    // succeed, the missing bytes zero; the file keeps its length.
    TemporaryDirectory dir;
    const fsys::path path = dir.Path() / "UFO.HST";
    WriteFile(path, "abc");
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(SystemFileSystem().Open(Native(path), OpenFor::ReadWrite, file));
    std::vector<uint8_t> across(6, 0xEE), beyond(4, 0xEE);
    EXPECT_FALSE(file->ReadAt(1, across.data(), across.size()));
    EXPECT_EQ(across, (std::vector<uint8_t>{'b', 'c', 0, 0, 0, 0}));
    EXPECT_FALSE(file->ReadAt(100, beyond.data(), beyond.size()));
    EXPECT_EQ(beyond, std::vector<uint8_t>(4, 0));
    int64_t size = 0;
    EXPECT_FALSE(file->Size(size));
    EXPECT_EQ(size, 3);
    // A write beyond the end extends the file, with zeros between; CR LF stays
    // CR LF (no text mode).
    EXPECT_FALSE(file->WriteAt(5, "\r\n", 2));
    file.reset();
    std::ifstream in(path, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, std::string("abc\0\0\r\n", 7));
}

TEST(Win32FileSystem, WindowsNamesKeepTheirRoots) {
    // A DOS-style name against a base directory: a drive, a drive's current
    // directory, a share and the current drive's root stand on their own;
    // the components after them are joined by backslashes, whichever
    // separator the host typed, so that a path shown to the host has one
    // kind of separator.
    struct In {
        std::string base;
        std::string name;
    };
    const TestCase<In, std::string> cases[] = {
        {{"D:\\HOST", "C:\\VGAP\\GAME1\\SHIP.HST"}, "C:\\VGAP\\GAME1\\SHIP.HST"},
        {{"D:\\HOST", "C:/VGAP/GAME1/SHIP.HST"}, "C:\\VGAP\\GAME1\\SHIP.HST"},
        {{"D:\\HOST", "C:GAME1\\SHIP.HST"}, "C:GAME1\\SHIP.HST"},
        {{"D:\\HOST", "\\\\SERVER\\GAMES\\GAME1\\SHIP.HST"}, "\\\\SERVER\\GAMES\\GAME1\\SHIP.HST"},
        {{"D:\\HOST", "//SERVER/GAMES"}, "\\\\SERVER\\GAMES\\"},
        {{"D:\\HOST", "\\VGAP\\SHIP.HST"}, "\\VGAP\\SHIP.HST"},
        {{"D:\\HOST", "GAME1\\\\SHIP.HST"}, "D:\\HOST\\GAME1\\SHIP.HST"},
        {{"D:\\HOST", "GAME1/SHIP.HST"}, "D:\\HOST\\GAME1\\SHIP.HST"},
        {{"D:\\", "GAME1\\SHIP.HST"}, "D:\\GAME1\\SHIP.HST"},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        EXPECT_EQ(ResolveTyped(SystemFileSystem(), c.input.base, c.input.name).path, c.expected);
    }
}

TEST(Win32FileSystem, AGameDirectoryAndItsFilesShowWithBackslashes) {
    // The game directory typed with either separator, or none at its end:
    // the native directory and every file's path in it have backslashes only
    // (what fsstatus and fsconfig's last line show), while the log's GamePath
    // keeps the DOS form as given.
    TemporaryDirectory dir;
    fsys::create_directory(dir.Path() / "game1");
    WriteFile(dir.Path() / "game1" / "ship.hst", "");
    std::string root = Native(dir.Path());
    for (char& c : root)
        if (c == '/') c = '\\';
    const std::string typed[] = {"game1", "game1\\", "game1/", root + "\\game1", root + "/game1/"};
    for (const std::string& name : typed) {
        SCOPED_TRACE(name);
        const GameFiles files(SystemFileSystem(), root, name, "GAME1\\");
        EXPECT_EQ(files.Directory(), root + "\\game1");
        std::string ship, ufo;
        EXPECT_FALSE(files.Find("SHIP.HST", ship));
        EXPECT_FALSE(files.Find("UFO.HST", ufo));
        EXPECT_EQ(ship, root + "\\game1\\ship.hst");
        EXPECT_EQ(ufo, root + "\\game1\\UFO.HST");
        EXPECT_EQ(files.DosName("SHIP.HST"), "GAME1\\SHIP.HST");
    }
}

TEST(Win32FileSystem, TheRootFormsOpenTheSameFile) {
    // With the current directory in a game directory, the file opens by its
    // full name, by the drive's current directory (C:NAME) and from the
    // current drive's root (\DIR\NAME).
    TemporaryDirectory dir;
    WriteFile(dir.Path() / "RACE.NM", "races");
    const fsys::path before = fsys::current_path();
    fsys::current_path(dir.Path());
    const std::string full = Native(dir.Path() / "RACE.NM");
    ASSERT_GT(full.size(), 3u);
    ASSERT_EQ(full[1], ':');
    const std::string names[] = {full, full.substr(0, 2) + "RACE.NM", full.substr(2), "race.nm"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<FileHandle> file;
        ASSERT_FALSE(SystemFileSystem().Open(ResolveTyped(SystemFileSystem(), Native(dir.Path()), name).path,
                                             OpenFor::Read, file));
        std::vector<uint8_t> got(5);
        EXPECT_FALSE(file->ReadAt(0, got.data(), got.size()));
        EXPECT_EQ(got, Bytes("races"));
    }
    fsys::current_path(before);
}

TEST(Win32FileSystem, NamesBeyondTwoHundredSixtyCharactersWork) {
    // A game directory whose full name is over 300 characters: a file in it
    // is created, written, read back, inspected and removed.
    TemporaryDirectory dir;
    const std::string deep = Native(dir.Path()) + "\\" + std::string(150, 'G') + "\\" + std::string(150, 'H');
    fsys::create_directories(L"\\\\?\\" + WideFromUtf8(deep));
    const std::string path = deep + "\\FARSPAN.HST";
    ASSERT_GT(path.size(), 300u);
    FileSystem& fs = SystemFileSystem();
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(fs.Open(path, OpenFor::Create, file));
    EXPECT_FALSE(file->WriteAt(0, "farspan", 7));
    std::vector<uint8_t> got(7);
    EXPECT_FALSE(file->ReadAt(0, got.data(), got.size()));
    EXPECT_EQ(got, Bytes("farspan"));
    file.reset();
    EntryInfo info;
    EXPECT_FALSE(fs.Inspect(path, info));
    EXPECT_EQ(info.kind, EntryKind::Regular);
    EXPECT_EQ(info.size, 7);
    std::vector<std::string> names;
    EXPECT_FALSE(fs.List(deep, names));
    EXPECT_EQ(names, std::vector<std::string>{"FARSPAN.HST"});
    EXPECT_FALSE(fs.Unlink(path));
    EXPECT_EQ(fs.Unlink(path).dos, 53);
}

TEST(Win32FileSystem, NamesAreUtf8InsideAndWideOnDisk) {
    // A game directory named in UTF-8: the file made through the interface is
    // the one the wide listing shows, and the listing answers in UTF-8.
    TemporaryDirectory dir;
    const std::string game =
        "Gro\xC3\x9F"
        "e Spiele \xE2\x86\x92 1";
    fsys::create_directory(dir.Path() / fsys::path(WideFromUtf8(game)));
    std::unique_ptr<FileHandle> file;
    const std::string path = Native(dir.Path()) + "\\" + game + "\\SHIP.HST";
    ASSERT_FALSE(SystemFileSystem().Open(path, OpenFor::Create, file));
    file.reset();
    EXPECT_TRUE(fsys::exists(dir.Path() / fsys::path(WideFromUtf8(game)) / "SHIP.HST"));
    std::vector<std::string> names;
    EXPECT_FALSE(SystemFileSystem().List(Native(dir.Path()), names));
    EXPECT_EQ(names, std::vector<std::string>{game});
}

TEST(Win32FileSystem, AFileHeldWithoutSharingIsPermissionDenied) {
    // Another program holds SHIP.HST and shares nothing: opening it, removing
    // it and replacing it fail with 70 (the replace after its brief retries),
    // and the file is still there, unchanged, once it is let go.
    TemporaryDirectory dir;
    const fsys::path ship = dir.Path() / "SHIP.HST";
    WriteFile(ship, "old");
    WriteFile(dir.Path() / "SHIP.NEW", "new");
    FileSystem& fs = SystemFileSystem();
    {
        ExclusiveHolder holder(ship);
        ASSERT_TRUE(holder.Holds());
        std::unique_ptr<FileHandle> file;
        EXPECT_EQ(fs.Open(Native(ship), OpenFor::ReadWrite, file).dos, 70);
        EXPECT_EQ(fs.Unlink(Native(ship)).dos, 70);
        EXPECT_EQ(fs.Rename(Native(dir.Path() / "SHIP.NEW"), Native(ship)).dos, 70);
    }
    {
        std::ifstream in(ship, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
    }
    // Let go, the replace goes through.
    EXPECT_FALSE(fs.Rename(Native(dir.Path() / "SHIP.NEW"), Native(ship)));
    std::ifstream again(ship, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), "new");
}

TEST(Win32FileSystem, TheLockKeepsOutASecondLockButNotReadsAndWrites) {
    // One handle holds the lock: a second handle of the same file cannot take
    // it and sees it held, yet reads and writes the data; once the first
    // handle is closed the lock is free.
    TemporaryDirectory dir;
    const std::string path = Native(dir.Path() / "FARSPAN.LCK");
    FileSystem& fs = SystemFileSystem();
    std::unique_ptr<FileHandle> first, second;
    ASSERT_FALSE(fs.Open(path, OpenFor::Create, first));
    ASSERT_FALSE(fs.Open(path, OpenFor::ReadWrite, second));
    EXPECT_FALSE(first->TryLock());
    EXPECT_EQ(second->TryLock().dos, 55);
    LockState state = LockState::Free;
    EXPECT_FALSE(second->QueryLock(state));
    EXPECT_EQ(state, LockState::Held);
    EXPECT_FALSE(second->WriteAt(0, "run", 3));
    std::vector<uint8_t> got(3);
    EXPECT_FALSE(second->ReadAt(0, got.data(), got.size()));
    EXPECT_EQ(got, Bytes("run"));
    EXPECT_FALSE(first->Sync());
    first.reset();
    EXPECT_FALSE(second->QueryLock(state));
    EXPECT_EQ(state, LockState::Free);
    EXPECT_FALSE(second->TryLock());
}

TEST(Win32FileSystem, TheCommandLineSplitsAsTheCRuntimeSplitsIt) {
    // A wide command line in, the program's name and its arguments in UTF-8
    // out.
    const TestCase<std::wstring, std::vector<std::string>> cases[] = {
        {L"FARSPAN.EXE C:\\VGAP\\GAME1", {"FARSPAN.EXE", "C:\\VGAP\\GAME1"}},
        {L"\"C:\\Program Files\\farspan.exe\" GAME1", {"C:\\Program Files\\farspan.exe", "GAME1"}},
        {L"farspan.exe \"C:\\My Games\\G 1\"  \t x", {"farspan.exe", "C:\\My Games\\G 1", "x"}},
        {L"farspan.exe C:\\GAME\\ \"a\\\"b\" c\\\\\"d e\"", {"farspan.exe", "C:\\GAME\\", "a\"b", "c\\d e"}},
        {L"farspan.exe \"say \"\"hi\"\"\"", {"farspan.exe", "say \"hi\""}},
        {L"farspan.exe Gro\u00DFe\u2192Spiele",
         {"farspan.exe",
          "Gro\xC3\x9F"
          "e\xE2\x86\x92Spiele"}},
        {L"farspan.exe", {"farspan.exe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.input));
        EXPECT_EQ(SplitCommandLine(c.input), c.expected);
    }
}

}  // namespace
