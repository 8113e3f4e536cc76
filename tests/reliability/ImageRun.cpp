/*
 * Runs a whole turn inside the test process on a directory of game files and gathers what it
 * showed and logged. RunImage writes an image out and hands over to RunDirectory, which scripts
 * the random values, captures the console and reads the log back from disk. CheckRunEnding then
 * judges the collected result without touching the files. ScratchDir supplies a directory that
 * lasts as long as the object, so results on disk must be inspected before it goes.
 */
#include "ImageRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "main/Phases.h"
#include "turn/Random.h"

namespace fsys = std::filesystem;

ScratchDir::ScratchDir() {
    // Prefers the memory-backed /dev/shm when it is a writable directory, and falls back to the
    // system's temporary folder.
    struct stat st {};
    const std::string base =
        ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0
            ? std::string("/dev/shm")
            : fsys::temp_directory_path().string();
    // mkdtemp replaces the six X characters in place, so it needs a modifiable string, which then
    // holds the real path.
    std::string tmpl = base + "/fsrelXXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + base);
    path_ = tmpl;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Owner rights are added to a directory before the iterator steps into it, so entries a test
    // made inaccessible can still be removed. Errors go to ec because a destructor must not throw.
    for (auto it = fsys::recursive_directory_iterator(path_, ec); it != fsys::recursive_directory_iterator();
         it.increment(ec))
        fsys::permissions(it->path(), fsys::perms::owner_all, fsys::perm_options::add, ec);
    fsys::remove_all(path_, ec);
}

namespace {

std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the pair CR LF ends a line; a lone CR or LF stays in the text. "a\r\n\r\nb" gives
        // "a", an empty line and "b".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(current);
            current.clear();
            ++i;
        } else {
            current += bytes[i];
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

}  // namespace

ImageRunResult RunDirectory(const std::string& root, const std::vector<float>& randoms) {
    ImageRunResult result;
    ScriptedRandom random(randoms);
    // The callback writes into result by reference, so lines arrive in the order the run prints
    // them.
    Environment env{root, [&](const std::string& line) { result.console.push_back(line); }, &random, 640000};
    result.exitStatus = ProcessTurn(env, "GAME", FarspanPhases());
    const DiskEntry log = ReadDiskEntry(root, "GAME/FARSPAN.LOG");
    if (log.exists && !log.directory) result.log = SplitCrLf(std::string(log.bytes.begin(), log.bytes.end()));
    return result;
}

ImageRunResult RunImage(const GameImage& image, const std::string& root) {
    image.Materialise(root);
    return RunDirectory(root, image.randoms);
}

// An empty list means nothing was found wrong.
std::vector<std::string> CheckRunEnding(const ImageRunResult& r) {
    std::vector<std::string> wrong;
    const auto& c = r.console;
    // The third line is left unchecked because it names the path being processed.
    const bool noLog = c.size() == 4 && c[0] == "Farspan Error:" &&
                       c[1] == "    Could not open the LOG file.  Aborting program." && c[3].empty();
    const bool finished = c.size() >= 2 && c[c.size() - 2] == "Farspan finished." && c.back() == " ";
    const bool aborted = !c.empty() && c.back() == "Aborting program.";
    // Finding the text at position 0 makes this a prefix test, so the details after it may vary.
    const bool stopped = !c.empty() && c.back().rfind("Farspan stopped: unexpected error", 0) == 0;
    if (r.exitStatus == 0 && !(noLog || finished || aborted))
        wrong.push_back("exit status 0 but the console ends with '" + (c.empty() ? "" : c.back()) + "'");
    if (r.exitStatus == 1 && !stopped)
        wrong.push_back("exit status 1 but the console ends with '" + (c.empty() ? "" : c.back()) + "'");
    if (r.exitStatus != 0 && r.exitStatus != 1)
        wrong.push_back("exit status " + std::to_string(r.exitStatus));
    // The log holds what the console showed, unless the log itself could not
    // grow (a directory, a full disk) or was never opened.
    if (!noLog && !r.log.empty() && r.log.size() == c.size() && r.log != c)
        wrong.push_back("log and console differ");
    return wrong;
}
