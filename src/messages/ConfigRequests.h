// Players who put the friendly code "con" on a planet get the rules in force.
#pragma once
#include "turn/Run.h"

void AnswerConfigRequests(Run& run);
void SendConfigurationMessage(Run& run, int player);
