/*
 * Reads FSCONFIG.HST and checks its contents. ReadConfigFile only reports what it met;
 * ReadFarspanConfig turns a missing or unreadable file into a stop of the run, and
 * VerifyFarspanConfig does so for a bad item. Verifying needs a configuration that has been read.
 */
#include "data/FarspanConfig.h"

#include <cstring>

#include "core/Abort.h"
#include "core/NumberText.h"
#include "data/ConfigBounds.h"
#include "platform/File.h"

ConfigFileRead ReadConfigFile(const GameFiles& files, FarspanConfig& config) {
    const char* const kName = "FSCONFIG.HST";
    ConfigFileRead read;
    // A look-up that fails is an error of the file, never its absence.
    read.error = files.Exists(kName, read.exists);
    // Makes ReadFarspanConfig, which tests exists first, report the file as unreadable rather than
    // missing.
    if (read.error) read.exists = true;
    if (!read.exists || read.error) return read;
    std::unique_ptr<FileHandle> file;
    read.error = files.Open(kName, OpenFor::Read, file);
    // Each step runs only if the one before succeeded, so error keeps the first failure. The
    // length is taken before the read and is still there when the read fails.
    if (!read.error) read.error = file->Size(read.length);
    if (!read.error) read.error = file->ReadAt(0, &config, sizeof config);
    return read;
}

void ReadFarspanConfig(LineSink& log, const GameFiles& files, FarspanConfig& config) {
    const ConfigFileRead read = ReadConfigFile(files, config);
    if (!read.exists) {
        FatalAbort(log, {StopKind::ConfigMissing,
                         {"Could not open FSCONFIG.HST file.  Ensure the Path is correct.",
                          "    Path used: " + files.DosName("FSCONFIG.HST")},
                         files.DosName("FSCONFIG.HST")});
    }
    if (read.error) {
        FatalAbort(
            log, {StopKind::ConfigUnreadable,
                  {"       Err:" + NumberText(read.error.dos), "Error text: " + DosErrorText(read.error.dos),
                   "Unexpected error occurred while", "trying to read FSCONFIG.HST."},
                  files.DosName("FSCONFIG.HST")});
    }
}

// With items 3 and 9 bad the answer is 9, and a cargo total over the limit gives 12 whatever else
// is wrong. Items start at 1, which leaves 0 to mean none.
int BadConfigItem(const FarspanConfig& c) {
    // Each failing check overwrote the one before: the highest bad item is named.
    const std::vector<int> bad = BadConfigItems(c);
    return bad.empty() ? 0 : bad.back();
}

void VerifyFarspanConfig(LineSink& log, FarspanConfig& c) {
    const int bad = BadConfigItem(c);
    // Only a 1 is rewritten; other values stay. The toggles have no row in the bounds table, so
    // this cannot change the result found above.
    for (Le16* toggle : {&c.CloakedCanUse, &c.GravitonicCanUse, &c.AllowAncient, &c.AllowAlienShips}) {
        if (*toggle == 1) *toggle = -1;
    }
    if (bad != 0) {
        FatalAbort(log, {StopKind::ConfigItemBad,
                         {"  Config Item" + NumberText(bad) + " is bad.",
                          "  The Farspan configuration file contains invalid data.",
                          "  Run FSCONFIG.EXE to create a new configuration files."},
                         "FSCONFIG.HST",
                         bad});
    }
}
