#include "messages/ConfigRequests.h"

void AnswerConfigRequests(Run&) {}
void SendConfigurationMessage(Run&, int) {}
