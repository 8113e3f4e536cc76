// fsmessages: lists the messages of a game's MESSPNT.TMP / MESS.TMP. Exit
// status 0 when listed, 1 when damaged message files were found (what they
// hold is still listed), 2 for a bad argument.
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "core/ExitStatus.h"
#include "main/Usage.h"
#include "messages/Viewer.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "store/GameFiles.h"
#include "store/ReaderNotice.h"

// The try block spans the whole body, so memory running out in the middle of the listing also ends
// with the one-line message and its status.
int main(int argc, char** argv) try {
    PrepareProcess();
    FileSystem& fs = SystemFileSystem();
    CommandWords words;
    if (const auto status = ReadProgramWords(Program::Fsmessages, ProgramArguments(argc, argv), fs,
                                             fs.CurrentDirectory(), words))
        return *status;
    // ReadProgramWords has already checked the number, so std::stoi gets one or two digits. The
    // last --player counts.
    const std::optional<int> player =
        words.Has("--player") ? std::optional<int>(std::stoi(*words.Last("--player"))) : std::nullopt;
    // A missing word and an empty one both mean the current directory.
    const std::string directory = words.gameDirectory.value_or("").empty() ? "." : *words.gameDirectory;
    const GameFiles game(fs, fs.CurrentDirectory(), directory, directory);
    // Asked before DirectoryExists, so a name with several spellings gets the list of candidates
    // first.
    if (const auto& clash = game.DirectoryClash()) {
        std::cerr << "fsmessages: the game directory '" << directory << "' could be any of these:\n";
        for (const std::string& path : clash->paths) std::cerr << "    " << path << "\n";
        std::cerr << "Give its name exactly as it is spelled.\n";
        return kStatusBadArgument;
    }
    if (!game.DirectoryExists()) {
        std::cerr << "fsmessages: no game directory '" << directory << "'\n";
        return kStatusBadArgument;
    }
    const std::string& dir = game.Directory();
    if (const std::string notice = ReaderNotice(game); !notice.empty()) std::cout << notice << "\n";
    // Each message is shown as it is read and then dropped.
    int shown = 0;
    const MessageFiles files = ReadMessageFiles(
        game,
        [&](const StoredMessage& m) {
            // Messages to other players are skipped before they are counted, so shown holds only
            // what was printed.
            if (player && m.recipient != *player) return;
            for (const std::string& line : FormatMessage(m)) std::cout << line << '\n';
            std::cout << '\n';
            ++shown;
        },
        [](const std::string& problem) {
            // Flushing first keeps the complaint after the messages already listed when both
            // streams go to one terminal.
            std::cout.flush();
            std::cerr << "fsmessages: " << problem << '\n';
        });

    // No pointer file means nothing is waiting, which is no fault: the status is 0.
    if (!files.pointersFound) {
        std::cout << "No messages: there is no MESSPNT.TMP in " << dir << "\n";
        return kStatusCompleted;
    }
    // Reached also when messages exist but none is to the chosen player.
    if (shown == 0) {
        std::cout << "No messages";
        if (player) std::cout << " to player " << *player;
        std::cout << " in " << dir << "\n";
    }
    // Problems decide the status even when messages were listed, or when none matched the player.
    return files.problems == 0 ? kStatusCompleted : kStatusDamaged;
} catch (const std::bad_alloc&) {
    return ReportOutOfMemory(Program::Fsmessages);
}
