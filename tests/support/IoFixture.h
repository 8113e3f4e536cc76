// A game directory on disk with the access layer over it and its error lines
// captured: the fixture of the tests that read and write single records.
#pragma once
#include "core/LineSink.h"
#include "hostio/VGAP32IO.h"
#include "store/GameFiles.h"
#include "support/GameDir.h"

struct IoFixture {
    GameDir g;
    CapturedLines log;
    GameFiles files = g.Files();
    VGAP32IO io{log, files};
};
