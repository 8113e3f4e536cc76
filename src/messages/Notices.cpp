/*
 * Words the notice that a ship has used a farspan and sends it through SendPlayerMessage, with a
 * last line and header number of their own for aliens.
 */
#include "messages/Notices.h"

#include "core/Fields.h"
#include "core/NumberText.h"
#include "hostio/GameFacts.h"
#include "messages/MessageWriter.h"
#include "messages/PlayerMessages.h"

void FarspanUsedNotice(Run& run, int recipient, int shipId, int shipOwner, const std::string& hullName) {
    const bool alien = shipOwner == kAlienRace;
    if (!IsPlayer(shipOwner) && !alien) return;
    // Trailing blanks would otherwise widen the gap before "owned by".
    const std::string hull = TrimRight(hullName);
    // NumberText brings its own leading blank, so owner 5 reads "race 5".
    const std::string last =
        alien ? hull + " owned by Aliens!" : hull + " owned by race" + NumberText(shipOwner);
    const std::string body = JoinLines({kMessageBanner, "", "Ship ID#" + NumberText(shipId) + " has used",
                                        "our Farspan.  Scanners report the", "ship class type to be", last},
                                       true);
    SendPlayerMessage(run, recipient, "a0", alien ? 104 : 101, body);
}
