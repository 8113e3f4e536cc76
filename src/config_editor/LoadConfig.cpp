// Reading the configuration the forms start from.
#include "config_editor/LoadConfig.h"

#include "core/NumberText.h"

namespace {

constexpr int64_t kIgnoredLength = 20;

}  // namespace

std::optional<FarspanConfig> LoadConfig(EditorState& state, const GameFiles& files) {
    FarspanConfig stored{};
    const ConfigFileRead read = ReadConfigFile(files, stored);
    if (!read.exists) return std::nullopt;
    if (read.error) {
        // The editor goes on with the designed values; OK would write them.
        state.app.MessageBox("FSCONFIG.HST could not be read.\r\nError text: " + read.error.system +
                                 "  ERR:" + NumberText(read.error.dos) +
                                 "\r\n\r\nThe values shown are the defaults.",
                             "File Error", MessageButtons::Ok);
        return std::nullopt;
    }
    if (read.length == kIgnoredLength) return std::nullopt;
    return stored;
}
