// Players who put the friendly code "con" on a planet get the rules in force:
// one message per player and run, however many planets asked. PDATA.HST is
// only read, so the code keeps asking until the player changes it.
#pragma once
#include "turn/Run.h"

void AnswerConfigRequests(Run& run);
void SendConfigurationMessage(Run& run, int player);
