// Notices that more than one phase sends.
#pragma once
#include <string>

#include "turn/Run.h"

// To the destination farspan's owner: a ship of another race (or an alien
// ship, header number 104) has used the farspan. Nothing is sent for a ship's
// owner outside 1 to 12.
void FarspanUsedNotice(Run& run, int recipient, int shipId, int shipOwner, const std::string& hullName);
