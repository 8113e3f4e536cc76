// fsconfig's saving as transactions of the same kind as a turn: the game's
// lock is held only while the editor reads the files, while it saves and
// while the host answers what OK asks about the files it reads, recovery of an interrupted run or save comes
// first, and each group of saves (those of OK, then those of a new game) reaches the files wholly or not at
// all. A file the editor replaces keeps its mode and its link.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "config_editor/Initialisation.h"
#include "core/ExitStatus.h"
#include "store/GameFiles.h"
#include "store/Session.h"

// A save that passed its commit point but could not write every file: the
// journal stays and the next start completes it.
struct SaveNotCompleted {
    EditorFileError error;
};

// A save that is complete, but whose journal could neither be removed nor
// marked applied: the next start would find it.
struct SaveJournalNotRemoved {
    EditorFileError error;
};

constexpr const char* kSaveNotCompleted =
    "The save is recorded but not all of it reached the files; the next start of farspan or fsconfig "
    "completes "
    "it.";

constexpr const char* kSaveJournalNotRemoved =
    "The save is complete, but FARSPAN.JNL could not be removed: remove it before the next host run.";

class SaveSession {
  public:
    enum class State {
        Ready,    // the lock is held and nothing awaits recovery
        Locked,   // another farspan or fsconfig holds the game
        Stopped,  // recovery found files changed since, or failed: the journal is kept
    };

    // Takes the lock of the game directory and recovers an interrupted run there.
    explicit SaveSession(const GameFiles& files);

    State Current() const { return state_; }
    // The line recovery printed (empty when there was nothing to recover).
    const std::string& RecoveryLine() const { return recoveryLine_; }

    // Runs steps on the game's files through the session's one transaction
    // and commits it (once a session).
    // A file error before the commit point throws EditorFileError, with
    // nothing of the steps written (and no journal left); one after it throws
    // SaveNotCompleted, and a journal that stays after a complete save
    // SaveJournalNotRemoved.
    // Whatever steps throw otherwise (or what they return false for) leaves
    // the files as they were.
    void Save(const std::function<void(const GameFiles&)>& steps);

    void Release() { session_.Release(); }

  private:
    const GameFiles files_;
    Session session_;
    State state_ = State::Ready;
    std::string recoveryLine_;
    std::optional<StoreFailure> lookUpFailure_;  // the lock or the journal could not be looked up
};
