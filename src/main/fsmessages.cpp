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
#include "store/GameFiles.h"
#include "store/ReaderNotice.h"

namespace {

// An empty gameDirectory stands for the current directory, and an empty player means that the
// messages of all recipients are shown.
struct Arguments {
    std::string gameDirectory;
    std::optional<int> player;
};

// Returns an error text, or empty when the arguments are good.
std::string ParseArguments(int argc, char** argv, FileSystem& fs, Arguments& args) {
    // Kept apart from the name itself, because an empty word also counts as a given directory and
    // a second one must still be refused.
    bool directoryGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Options may stand before or after the directory, and a repeated --player replaces the
        // earlier number.
        if (word == "--player") {
            if (i + 1 >= argc) return "--player needs a player number";
            // Moves i past the value so the loop does not take it for the directory. With
            // "--player 3 games", i is 1 at the option, 2 at the number and 3 at "games".
            const std::string number = argv[++i];
            if (const std::string error = PlayerNumberError(number); !error.empty()) return error;
            // Cannot throw here, since PlayerNumberError has let through only one or two digits.
            args.player = std::stoi(number);
        } else if (const std::string dashed =
                       DashWordError(Program::Fsmessages, word, fs, fs.CurrentDirectory());
                   !dashed.empty()) {
            return dashed;
        } else if (directoryGiven) {
            return "only one game directory, please ('" + args.gameDirectory + "' and '" + word + "')";
        } else {
            args.gameDirectory = word;
            directoryGiven = true;
        }
    }
    return "";
}

}  // namespace

// The try block spans the whole body, so running out of memory anywhere in it ends in the one-line
// report.
int main(int argc, char** argv) try {
    PrepareProcess();
    if (const auto status = AnswerUsageRequest(Program::Fsmessages, argc, argv)) return *status;

    Arguments args;
    FileSystem& fs = SystemFileSystem();
    const std::string error = ParseArguments(argc, argv, fs, args);
    if (!error.empty()) return RefuseArgument(Program::Fsmessages, error);
    const std::string directory = args.gameDirectory.empty() ? "." : args.gameDirectory;
    const GameFiles game(fs, fs.CurrentDirectory(), directory, directory);
    // DashWordError lets a name with several spellings pass, so this is where the user learns
    // which directories it could mean.
    if (const auto& clash = game.DirectoryClash()) {
        std::cerr << "fsmessages: the game directory '" << directory << "' could be any of these:\n";
        for (const std::string& path : clash->paths) std::cerr << "    " << path << "\n";
        std::cerr << "Give its name exactly as it is spelled.\n";
        return kStatusBadArgument;
    }
    // A mistyped name without a leading dash gets this far, because DashWordError looks only at
    // words that start with one.
    if (!game.DirectoryExists()) {
        std::cerr << "fsmessages: no game directory '" << directory << "'\n";
        return kStatusBadArgument;
    }
    const std::string& dir = game.Directory();
    if (const std::string notice = ReaderNotice(game); !notice.empty()) std::cout << notice << "\n";
    // Each message is shown as it is read and then dropped.
    int shown = 0;
    // Two callbacks do the output: one gets the messages, the other the problems, so a damaged
    // entry is reported between the messages around it.
    const MessageFiles files = ReadMessageFiles(
        game,
        [&](const StoredMessage& m) {
            // Leaves before the count goes up, so shown holds only what was printed and the "No
            // messages" line also fits a player who has none.
            if (args.player && m.recipient != *args.player) return;
            for (const std::string& line : FormatMessage(m)) std::cout << line << '\n';
            std::cout << '\n';
            ++shown;
        },
        [](const std::string& problem) {
            // Standard output is buffered; flushing it first keeps the problem after the messages
            // already listed when both streams go to one terminal.
            std::cout.flush();
            std::cerr << "fsmessages: " << problem << '\n';
        });

    // A missing pointer file is an ordinary empty mailbox, so the status is that of success.
    if (!files.pointersFound) {
        std::cout << "No messages: there is no MESSPNT.TMP in " << dir << "\n";
        return kStatusCompleted;
    }
    if (shown == 0) {
        std::cout << "No messages";
        if (args.player) std::cout << " to player " << *args.player;
        std::cout << " in " << dir << "\n";
    }
    // Problems count whichever player was asked for, so a filtered list that looks complete can
    // still end with the damaged status.
    return files.problems == 0 ? kStatusCompleted : kStatusDamaged;
} catch (const std::bad_alloc&) {
    return ReportOutOfMemory(Program::Fsmessages);
}
