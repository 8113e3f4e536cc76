// FSCONFIG.HST into the controls of the three forms, and the controls into
// WorkingConfig. A missing file, or one of exactly 20 bytes, leaves the
// controls as designed; a shorter file reads its missing bytes as zero. No
// file is changed.
#include "config_editor/Editor.h"
#include "core/NumberText.h"
#include "platform/File.h"

namespace {

constexpr int64_t kIgnoredLength = 20;

}  // namespace

void Editor::LoadConfig() {
    const char* const name = "FSCONFIG.HST";
    const GameFiles files = Files();
    if (!files.Exists(name)) return;
    std::unique_ptr<FileHandle> file;
    FarspanConfig stored{};
    int error = files.Open(name, OpenFor::Read, file).dos;
    if (error == DosError::None) {
        int64_t length = -1;
        if (file->Size(length)) length = -1;
        if (length == kIgnoredLength) return;
        error = length < 0 ? DosError::DeviceIo : file->ReadAt(0, &stored, sizeof stored).dos;
    }
    if (error != DosError::None) {
        // The editor goes on with the designed values; OK would write them.
        app_.MessageBox("FSCONFIG.HST could not be read.\r\nError text: " + DosErrorText(error) +
                            "  ERR:" + NumberText(error) + "\r\n\r\nThe values shown are the defaults.",
                        "File Error", MessageButtons::Ok);
        return;
    }
    for (const NumericField& field : MainFormFields()) main_[field.box].Text = FieldText(field, stored);
    for (const NumericField& field : MineralFields()) minerals_[field.box].Text = FieldText(field, stored);
    // A check box shows 0 or 1; any other stored toggle counts as set.
    for (const ToggleField& t : ToggleFields()) toggles_[t.box].Value = stored.*t.field != 0 ? 1 : 0;
}

void Editor::TakeWorkingConfigFromControls() {
    for (const NumericField& field : MainFormFields()) StoreUnchecked(field, main_[field.box].Text, working_);
    for (const ToggleField& t : ToggleFields()) working_.*t.field = toggles_[t.box].Value;
    for (const NumericField& field : MineralFields())
        StoreUnchecked(field, minerals_[field.box].Text, working_);
}
