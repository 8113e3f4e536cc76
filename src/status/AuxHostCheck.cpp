/*
 * Reads the host's AUXHOST2.INI whole, splits it into lines and records in status.auxHost the ones
 * that start farspan, with the directory each one's argument leads to. The recorded rows then
 * become checks. A file that is missing or unreadable, or that has no such line, ends the work
 * with a single check; several lines give one check about the repetition, and each line that does
 * not lead to this game gives its own. No check made here is marked as stopping the run.
 */
#include "status/AuxHostCheck.h"

#include "core/CommandLine.h"
#include "hostio/AuxHostLine.h"
#include "status/Reports.h"

namespace {

constexpr const char* kName = "AUXHOST2.INI";
constexpr const char* kRemedy = "run fsconfig GAMEDIR from the host's directory (the one with PLANET.NM)";

// The whole file, or false when it is missing or cannot be read.
bool ReadWhole(const GameFiles& files, std::string& text, int& error) {
    // A false result with error still 0 means the file is missing; any other number is a failed
    // look-up, open or read. CheckAuxHost picks its wording by this.
    error = 0;
    bool exists = false;
    if (const FsError e = files.Exists(kName, exists)) {
        error = e.dos;
        return false;
    }
    if (!exists) return false;
    std::unique_ptr<FileHandle> file;
    int64_t size = 0;
    FsError e = files.Open(kName, OpenFor::Read, file);
    if (!e) e = file->Size(size);
    // An empty file skips the read and still counts as read: text stays empty, and the caller then
    // reports that no line starts farspan.
    if (!e && size > 0) {
        text.assign(static_cast<size_t>(size), '\0');
        e = file->ReadAt(0, text.data(), text.size());
    }
    // Each step above runs only while e is clear, so this is the number of the first one that
    // failed.
    error = e.dos;
    return !e;
}

// Joins the line numbers as prose: 3 and 7 give "3 and 7"; 3, 7 and 12 give "3, 7 and 12".
std::string LineNumbers(const std::vector<AuxHostLineRow>& lines) {
    std::string numbers;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) numbers += i + 1 == lines.size() ? " and " : ", ";
        numbers += std::to_string(lines[i].number);
    }
    return numbers;
}

}  // namespace

void CheckAuxHost(GameStatus& s, const GameFiles& files) {
    AuxHostFinding& aux = s.auxHost;
    // The path is wanted for the notes even when the file is missing. An error here can be dropped
    // because ReadWhole looks the file up again and reports its own failure.
    DropError(files.Find(kName, aux.path));
    std::string text;
    int error = 0;
    aux.found = ReadWhole(files, text, error);
    if (!aux.found) {
        s.checks.push_back(
            {false, std::string(kName) + " (" + aux.path + ") " +
                        (error != 0 ? "cannot be read (error " + std::to_string(error) + ")" : "is missing") +
                        ": the host will not run farspan; " + kRemedy});
        return;
    }
    const std::vector<std::string> lines = SplitHostLines(text);
    FileSystem& fs = files.System();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!StartsFarspan(lines[i])) continue;
        AuxHostLineRow row;
        row.number = static_cast<int>(i) + 1;
        row.text = lines[i];
        row.argument = HostLineArgument(lines[i]);
        // Found as farspan finds its argument, from the current directory.
        const GameFiles from(fs, files.CurrentDirectory(), row.argument, GamePathFromArgument(row.argument));
        row.directory = from.Directory();
        row.lookUpError = from.DirectoryError().dos;
        // A directory that does not exist is never compared; its row counts as leading elsewhere.
        row.leadsHere = from.DirectoryExists() && SameDirectory(fs, from.Directory(), files.Directory());
        aux.lines.push_back(row);
    }
    if (aux.lines.empty()) {
        s.checks.push_back({false, std::string(kName) + " (" + aux.path +
                                       ") has no line that starts farspan: the host will not run farspan; " +
                                       kRemedy});
        return;
    }
    // No return here: the lines are still checked one by one below, so a repeated line that also
    // leads elsewhere is told twice, for two reasons.
    if (aux.lines.size() > 1)
        s.checks.push_back(
            {false, std::string(kName) + " starts farspan " + std::to_string(aux.lines.size()) +
                        " times (lines " + LineNumbers(aux.lines) +
                        "): each host run runs it once for each line; remove all but one, or " + kRemedy +
                        " and remove the others"});
    for (const AuxHostLineRow& row : aux.lines) {
        if (row.leadsHere) continue;
        const std::string named = row.argument.empty() ? "no directory, the host's own," : row.argument;
        const std::string where =
            row.lookUpError != 0
                ? "which could not be looked up (error " + std::to_string(row.lookUpError) + ")"
                : "which does not lead to this game from the current directory (it is " + row.directory + ")";
        // The line comes straight from the file's bytes, so it is turned from code page 437 into
        // UTF-8 for the note.
        s.checks.push_back({false, std::string(kName) + " line " + std::to_string(row.number) + " (" +
                                       Cp437ToUtf8(row.text) + ") names " + named + " " + where + ": " +
                                       kRemedy});
    }
}
