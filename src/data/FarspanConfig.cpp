#include "data/FarspanConfig.h"

#include <cerrno>
#include <cstring>

#include "core/Abort.h"
#include "core/NumberText.h"
#include "data/ConfigBounds.h"
#include "platform/File.h"
#include "platform/Path.h"

ConfigFileRead ReadConfigFile(const std::string& baseDirectory, const std::string& gamePath,
                              FarspanConfig& config) {
    const std::string fileName = gamePath + "FSCONFIG.HST";
    ConfigFileRead read;
    read.exists = FileExists(baseDirectory, fileName);
    if (!read.exists) return read;
    // The system's words are taken right after the call that failed.
    auto failed = [](int dos) { return FsError{dos, std::strerror(errno)}; };
    BinaryFile file;
    const int opened = file.Open(ResolveDosPath(baseDirectory, fileName), OpenMode::ReadOnly);
    if (opened != DosError::None) {
        read.error = failed(opened);
        return read;
    }
    read.length = file.Length();
    if (read.length < 0) {
        read.error = failed(DosError::DeviceIo);
        return read;
    }
    const int error = file.ReadAt(0, &config, sizeof config);
    if (error != DosError::None) read.error = failed(error);
    return read;
}

void ReadFarspanConfig(LineSink& log, const std::string& baseDirectory, const std::string& gamePath,
                       FarspanConfig& config) {
    const ConfigFileRead read = ReadConfigFile(baseDirectory, gamePath, config);
    if (!read.exists) {
        ErrorHeader(log);
        log.Line("Could not open FSCONFIG.HST file.  Ensure the Path is correct.");
        log.Line("    Path used: " + gamePath + "FSCONFIG.HST");
        FatalAbort(log);
    }
    if (read.error) {
        ErrorHeader(log);
        log.Line("       Err:" + NumberText(read.error.dos));
        log.Line("Error text: " + DosErrorText(read.error.dos));
        log.Line("Unexpected error occurred while");
        log.Line("trying to read FSCONFIG.HST.");
        FatalAbort(log);
    }
}

int BadConfigItem(const FarspanConfig& c) {
    // Each failing check overwrote the one before: the highest bad item is named.
    const std::vector<int> bad = BadConfigItems(c);
    return bad.empty() ? 0 : bad.back();
}

void VerifyFarspanConfig(LineSink& log, FarspanConfig& c) {
    const int bad = BadConfigItem(c);
    for (Le16* toggle : {&c.CloakedCanUse, &c.GravitonicCanUse, &c.AllowAncient, &c.AllowAlienShips}) {
        if (*toggle == 1) *toggle = -1;
    }
    if (bad != 0) {
        ErrorHeader(log);
        log.Line("  Config Item" + NumberText(bad) + " is bad.");
        log.Line("  The Farspan configuration file contains invalid data.");
        log.Line("  Run FSCONFIG.EXE to create a new configuration files.");
        FatalAbort(log);
    }
}
