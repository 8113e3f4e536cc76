// The files of a turn run in one table, in the order the run opens them: each
// file's DOS name, where it is looked for, how the run opens it, whether a run
// without it stops, and its fallback. The driver's opens, its check of the
// message files and of names with two spellings, fsstatus's list of the
// game's files and fsconfig's spelling check before it saves all read it.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hostio/VGAP32IO.h"
#include "store/GameFiles.h"

enum class RunFileKind {
    Configuration,  // FSCONFIG.HST, read once before the opens
    Record,         // a host file or database, opened through the access layer
    HostStamp,      // NEXTTURN.HST, the host's turn and time: read before the guard, never written
    Message,        // MESSPNT.TMP and MESS.TMP: opened when present, created with the first message
    Log,            // FARSPAN.LOG, cut to nothing by each run
    LastRun,  // FARSPAN.LST, the record of the last run, written with its changes; a new game removes it
    // A file fsconfig saves that the run never opens (AUXHOST2.INI): the
    // spelling check of the run's files (FilesOfTheRun) and fsstatus's list
    // of the game's files leave it out; fsconfig's check before it saves
    // (FilesTheEditorSaves) takes it.
    EditorOnly,
};

enum class Fallback {
    None,
    // The game's own when it has one, else the current directory's, else
    // the run goes on without it (RACE.NM: blank adjectives).
    CurrentDirectory,
};

struct RunFile {
    const char* name;
    RunFileKind kind;
    Where where;
    bool mustExist;    // a run without it stops (the access layer's missing file: 53)
    bool runWrites;    // the run changes or creates it
    bool editorSaves;  // fsconfig's OK or new game writes it
    Fallback fallback;
    bool (VGAP32IO::*open)(Where);  // the access layer's open of a record file
};

extern const RunFile kRunFiles[17];

// Where the run finds the file: its place, or the fallback's (only when the
// file is truly absent from its place); nothing when the fallback leaves the
// run without it. A look-up that fails is the error, with where set to the
// place it failed in.
FsError WhereFound(const GameFiles& files, const RunFile& file, std::optional<Where>& where);

// The files of the run (the log and the editor's own aside) as the spelling
// check takes them: the game directory's first, then the current directory's,
// each in the table's order, a fallback's place only where it applies. A
// look-up of whether it applies that fails is the error, with failed set to
// that file.
FsError FilesOfTheRun(const GameFiles& files, std::vector<std::pair<std::string, Where>>& names,
                      const RunFile*& failed);
// The files fsconfig saves, in the table's order.
std::vector<std::pair<std::string, Where>> FilesTheEditorSaves();
