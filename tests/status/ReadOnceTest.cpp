// fsstatus reads the game once: each record file of the run comes from the
// disk in one transfer, whatever the findings, the tables, the judgement of
// the last run and the dry run then read of it.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "OrdersGame.h"
#include "StatusGame.h"
#include "hostio/RunFiles.h"
#include "main/Phases.h"
#include "status/Gather.h"
#include "support/TestCase.h"
#include "testkit/FaultyFileSystem.h"

namespace {

// The transfers that read each path, counted over the machine's file system.
class ReadsByPath : public FaultyFileSystem {
  public:
    ReadsByPath() : FaultyFileSystem(SystemFileSystem()) {}

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        std::unique_ptr<FileHandle> inner;
        if (FsError e = FaultyFileSystem::Open(path, mode, inner)) return e;
        file = std::make_unique<Counted>(std::move(inner), reads[path]);
        return FsOk();
    }

    std::map<std::string, int> reads;

  private:
    class Counted : public FileHandle {
      public:
        Counted(std::unique_ptr<FileHandle> inner, int& reads) : inner_(std::move(inner)), reads_(reads) {}
        FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
            ++reads_;
            return inner_->ReadAt(offset, buffer, n);
        }
        FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
            return inner_->WriteAt(offset, buffer, n);
        }
        FsError Size(int64_t& size) override { return inner_->Size(size); }
        FsError Resize(int64_t length) override { return inner_->Resize(length); }
        FsError Reserve(int64_t offset, int64_t length) override { return inner_->Reserve(offset, length); }
        FsError Sync() override { return inner_->Sync(); }
        FsError TryLock() override { return inner_->TryLock(); }
        FsError QueryLock(LockState& state) override { return inner_->QueryLock(state); }
        FsError ReadWhole() override { return inner_->ReadWhole(); }

      private:
        std::unique_ptr<FileHandle> inner_;
        int& reads_;
    };
};

enum class Game { Plain, Orders, Processed };

}  // namespace

TEST(ReadOnce, EachRecordFileOfTheRunIsReadFromTheDiskInOneTransfer) {
    // A game without orders, the orders game (the dry run builds, repairs,
    // attacks and jumps) and a turn processed already (the last run judged
    // against every host file): each record file the run reads is read once.
    const TestCase<Game, int> cases[] = {{Game::Plain, 1}, {Game::Orders, 1}, {Game::Processed, 1}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        StatusGame game(c.input == Game::Orders ? OrdersConfig() : StatusGame::Config());
        if (c.input == Game::Orders) MakeOrdersGame(game);
        game.g.CloseFiles();
        if (c.input == Game::Processed) {
            ASSERT_EQ(game.Farspan().status, 0);
        }
        ReadsByPath disk;
        const GameStatus s = GatherStatus({disk, game.g.Root(), "GAME", std::nullopt}, FarspanPhases());
        if (c.input == Game::Processed) {
            ASSERT_FALSE(s.checks.empty());
            EXPECT_NE(s.checks.front().text.find("was processed already"), std::string::npos);
        }
        int files = 0;
        for (const RunFile& w : kRunFiles) {
            if (w.kind != RunFileKind::Record) continue;
            const std::string path =
                w.where == Where::GameDirectory ? game.g.InGame(w.name) : game.g.InRoot(w.name);
            const auto read = disk.reads.find(path);
            if (read == disk.reads.end()) continue;  // not there (RACE.NM of the game)
            EXPECT_EQ(read->second, c.expected) << w.name;
            ++files;
        }
        EXPECT_GE(files, 9);
    }
}
