#include "config_editor/Initialisation.h"

// Placeholder until the editor lands.
void SaveConfig(const EditorFiles&, const FarspanConfig&) {}
void UpdateAuxHost(const EditorFiles&) {}
AncientPlacement PlaceAncientFarspan(const EditorFiles&, bool) { return {}; }
void InitFarspanDatabase(const EditorFiles&, int, bool, const AncientPlacement&, const std::function<float()>&) {}
void InitAlienDatabase(const EditorFiles&) {}
