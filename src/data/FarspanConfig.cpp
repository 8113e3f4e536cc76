#include "data/FarspanConfig.h"

#include <cstring>

#include "core/Abort.h"
#include "core/NumberText.h"
#include "platform/File.h"

void ReadFarspanConfig(LineSink& log, const GameFiles& files, FarspanConfig& config) {
    const char* const kName = "FSCONFIG.HST";
    if (!files.Exists(kName)) {
        ErrorHeader(log);
        log.Line("Could not open FSCONFIG.HST file.  Ensure the Path is correct.");
        log.Line("    Path used: " + files.DosName(kName));
        FatalAbort(log);
    }
    std::unique_ptr<FileHandle> file;
    FsError failure = files.Open(kName, OpenFor::Read, file);
    if (!failure) failure = file->ReadAt(0, &config, sizeof config);
    const int error = failure.dos;
    if (error != DosError::None) {
        ErrorHeader(log);
        log.Line("       Err:" + NumberText(error));
        log.Line("Error text: " + DosErrorText(error));
        log.Line("Unexpected error occurred while");
        log.Line("trying to read FSCONFIG.HST.");
        FatalAbort(log);
    }
}

int BadConfigItem(const FarspanConfig& c) {
    int bad = 0;
    auto outside = [](int v, int lo, int hi) { return v < lo || v > hi; };
    if (outside(c.NumberOfFarspans, 1, 40)) bad = 1;
    if (outside(c.DamageToDestroy, 250, 1500)) bad = 2;
    const float chance = c.ChanceLost;
    if (!(chance >= 0.1f) || chance > 1.0f) bad = 3;
    if (outside(c.VisibilityRange, 20, 5000)) bad = 4;
    if (outside(c.MaxAlienShips, 0, 20)) bad = 5;
    if (outside(c.ChanceOfAlien, 0, 10)) bad = 6;
    if (outside(c.NeutroniumCost, 50, 1500)) bad = 7;
    int32_t cargo = 0;
    const int16_t minerals[4] = {c.TritaniumCost, c.DuraniumCost, c.MolybdenumCost, c.SuppliesCost};
    for (int i = 0; i < 4; ++i) {
        cargo += minerals[i];
        if (outside(minerals[i], 50, 1500)) bad = 8 + i;
    }
    if (cargo > kCargoLimit) bad = 12;
    return bad;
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
