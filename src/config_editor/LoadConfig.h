// FSCONFIG.HST for the forms: a missing file, or one of exactly 20 bytes,
// gives nothing (the controls keep their designed contents); a shorter file
// reads its missing bytes as zero; a file that cannot be read is named in a
// box with the system's reason. No file is changed.
#pragma once
#include <optional>

#include "config_editor/EditorState.h"

// files: the game directory as the start-up's save session looked it up.
std::optional<FarspanConfig> LoadConfig(EditorState& state, const GameFiles& files);
