// The main form Farspan: its start-up, the game directory field, and OK,
// which saves, registers the turn processor and, on Yes, prepares a new game.
#include <cctype>

#include "config_editor/Editor.h"
#include "core/CommandLine.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "platform/File.h"
#include "tui/TextEditing.h"

namespace {

const std::string kQuestion = std::string("Would you like to initialize the Farspan database, the") +
                              " Alien Ship database, and update the UFO database?" +
                              "  (Answering NO will leave all databases intact)" + "\r\n\r\n" +
                              "If you are starting a new game you should " + "intialize all databases.";

const std::string kNoRoom = std::string("The first 100 records in the UFO database is full!") +
                            "  The Ancient Farspan cannot be used" + " until room is made in the database.";

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void Editor::WireMainForm() {
    main_.Load = [this] { LoadMainForm(); };
    main_.Unload = [this] { app_.End(0); };
    main_["btnCancel"].Click = [this] { app_.End(0); };
    main_["btnOK"].Click = [this] { OkSequence(); };
    main_["btnEditToggles"].Click = [this] { app_.ShowModal(toggles_); };
    main_["btnEditMinerals"].Click = [this] { app_.ShowModal(minerals_); };
    for (const NumericField& field : MainFormFields()) WireNumericField(main_, field);

    Control& path = main_["txtGamePath"];
    path.KeyPress = [this](int key) {
        if (key == Key::Enter) AcceptGamePath();
        if (key == Key::Escape) RestoreGamePath();
    };
    path.LostFocus = [this] { AcceptGamePath(); };
}

void Editor::LoadMainForm() {
    gamePath_ = GamePathFromCommandLine(environment_.commandLine);
    const bool pathGiven = !gamePath_.empty();
    main_["txtGamePath"].Text = gamePath_;
    main_.Left = static_cast<int>(RoundHalfEven((app_.ScreenWidth() - main_.Width) / 2.0));
    main_.Top = 1;
    app_.Load(toggles_);
    app_.Load(minerals_);
    LoadConfig();
    TakeWorkingConfigFromControls();
    app_.Show(main_);
    if (pathGiven) AcceptGamePath();
}

void Editor::AcceptGamePath() {
    Control& box = main_["txtGamePath"];
    const std::string p = UpperCase(box.Text);
    // p itself must be a directory; an empty p is the current directory.
    if (!FilesOf(p).DirectoryExists()) {
        app_.MessageBox("Not a valid DOS path for Game Path.", "Directory Not Found", MessageButtons::Ok);
        SelectAll(box);
        app_.SetFocus(box);
        return;
    }
    // An empty field keeps the current directory rather than the root of the drive.
    gamePath_ = p.empty() || p.back() == '\\' ? p : p + "\\";
    box.Text = gamePath_;
    KeepSelectionInText(box);
}

void Editor::RestoreGamePath() {
    Control& box = main_["txtGamePath"];
    box.Text = Trimmed(gamePath_);
    SelectAll(box);
}

void Editor::OkSequence() {
    try {
        SaveConfig(Files(), working_);
        UpdateAuxHost(Files());
        if (app_.MessageBox(kQuestion, "Farspan Configuration", MessageButtons::YesNo) ==
            MessageResult::Yes) {
            const bool allowAncient = working_.AllowAncient != 0;
            const AncientPlacement ancient = PlaceAncientFarspan(Files(), allowAncient);
            if (ancient.noRoom) {
                app_.MessageBox(kNoRoom, "No Room For Farspan", MessageButtons::Ok);
                app_.End(1);
            }
            InitFarspanDatabase(Files(), working_.NumberOfFarspans, allowAncient, ancient,
                                environment_.uniform);
            InitAlienDatabase(Files());
        }
    } catch (const EditorFileError& error) {
        EndAfterFileError(error);
    }
    app_.End(0);
}

void Editor::EndAfterFileError(const EditorFileError& error) {
    app_.MessageBox(
        "Error on file " + error.fileName + ".\r\nError text: " + DosErrorText(error.errorNumber) +
            "  ERR:" + NumberText(error.errorNumber) + "\r\n\r\nThe remaining steps have not been run.",
        "File Error", MessageButtons::Ok);
    app_.End(1);
}
