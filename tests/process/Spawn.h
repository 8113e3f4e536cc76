// The launcher of the built programs, under the name the process tests knew.
#pragma once
#include "support/Programs.h"
