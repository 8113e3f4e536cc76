// The turn processor's phases in their fixed order, with their conditions.
#pragma once
#include <vector>

#include "turn/Driver.h"

const std::vector<Phase>& FarspanPhases();
