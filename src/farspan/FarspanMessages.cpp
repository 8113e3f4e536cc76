/*
 * Words the farspan messages and hands them to the player message layer. Each notice puts its
 * lines together, joins them with JoinLines and passes the text to Send, which adds the code and
 * number they share. The last argument of JoinLines decides whether the text closes with a
 * carriage return, and it differs from one notice to another, so it must be kept as it stands when
 * a text is edited.
 */
#include "farspan/FarspanMessages.h"

#include "core/NumberText.h"
#include "messages/MessageWriter.h"
#include "messages/PlayerMessages.h"

namespace {

// The recipient is not tested here or in the notices, so dropping one outside 1 to 11 is left to
// SendPlayerMessage.
void Send(Run& run, int recipient, const std::string& body) {
    SendPlayerMessage(run, recipient, "a0", 101, body);
}

}  // namespace

// Attack copies the owner and Id before it destroys the farspan, because by the time this is sent
// the slot may already be free. The adjective goes in at its full width of 12, blanks included.
void FarspanAttackedNotice(Run& run, int recipient, int farspanId, bool destroyed,
                           const std::string& adjective) {
    Send(run, recipient,
         JoinLines({kMessageBanner, "", "Farspan #" + NumberText(farspanId) + " has been",
                    std::string("been attacked ") + (destroyed ? "and destroyed." : ""),
                    "It was a " + adjective + " ship."},
                   true));
}

// The percentage is used only while the farspan stands. Destruction needs damage above the limit,
// so with DamageToDestroy 500 a farspan at exactly 500 is still reported as damaged, at 100
// percent.
void AttackReport(Run& run, int recipient, int farspanId, int shipId, bool destroyed, float percent) {
    std::vector<std::string> lines = {kMessageBanner, "",
                                      "You have attacked Farspan #" + NumberText(farspanId),
                                      "with Ship #" + NumberTextBare(shipId) + ".  The"};
    if (destroyed) {
        lines.push_back("Farspan has has been destroyed.");
    } else {
        lines.push_back("Farspan has sustained" + NumberText(percent) + " %");
        lines.push_back("damage so far.");
    }
    Send(run, recipient, JoinLines(lines, true));
}

// Repair rounds the percentage half to even before the call, so 12.5 arrives as 12, while the
// attack and status reports pass theirs on unrounded.
void RepairReport(Run& run, int recipient, int farspanId, int roundedPercent) {
    // "has been" follows the number without a blank, as players know it.
    Send(run, recipient,
         JoinLines({kMessageBanner, "", "Farspan #" + NumberText(farspanId) + "has been",
                    "repaired and current damage", "level is " + NumberText(roundedPercent) + "%."},
                   false));
}

void TravelRefusedNotice(Run& run, int recipient, int shipId, int travelTarget, TravelRefusal reason) {
    // The last branch takes any reason other than the first two, so a new TravelRefusal value
    // would show the engine text until it gets a branch of its own.
    const char* because = reason == TravelRefusal::OutOfFuel ? "    It is out of fuel."
                          : reason == TravelRefusal::Cloaked ? "    It is cloaked."
                                                             : "    It has gravitonic engines.";
    Send(run, recipient,
         JoinLines(
             {kMessageBanner, "", "Ship #" + NumberText(shipId) + " has tried",
              "to use Farspan #" + NumberText(travelTarget) + " but is", "unable to because:", "", because},
             true));
}

void BeaconLostNotice(Run& run, int recipient, int farspanId) {
    Send(run, recipient,
         JoinLines({kMessageBanner, "", "The navigation beacon for Farspan #" + NumberText(farspanId),
                    "is no longer broadcasting.  Perhaps it", "has been damaged or destroyed."},
                   false));
}

void ShipOverdueNotice(Run& run, int recipient, int shipId) {
    Send(run, recipient,
         JoinLines({kMessageBanner, "", "Ship ID#" + NumberText(shipId) + " is overdue.",
                    "Last contact indicated it was", "attempting Farspan travel."},
                   false));
}

// Build sends this before it takes any cargo. The distance is written out in the text, so it must
// change together with the test in CheckPlanets.
void TooCloseNotice(Run& run, int recipient, int shipId) {
    Send(run, recipient,
         JoinLines({kMessageBanner, "", "Ship ID#" + NumberText(shipId) + " is trying.",
                    "to construct a Farspan but is", "too close to a planet.  It must",
                    "be at least 5.01 light years from", "the nearest planet."},
                   true));
}

// The Id belongs to the slot and outlives the farspan in it, so a new farspan can carry the number
// of a destroyed one.
void FarspanBuiltNotice(Run& run, int recipient, int farspanId) {
    Send(run, recipient,
         JoinLines({kMessageBanner, "", "Farspan #" + NumberText(farspanId) + " has been",
                    "constructed and is ready", "for use."},
                   false));
}

void FarspanStatusReport(Run& run, const FarspanRecord& farspan) {
    const float percent = PercentOf(farspan.Damage, run.config.DamageToDestroy);
    Send(run, farspan.Owner,
         JoinLines({kMessageBanner, "", "Farspan #" + NumberText(static_cast<int>(farspan.Id)),
                    "is located at  X:" + NumberTextBare(static_cast<int>(farspan.X)) +
                        " / Y:" + NumberTextBare(static_cast<int>(farspan.Y)),
                    "Damage:" + NumberText(percent) + " %",
                    "Number of times used:" + NumberText(static_cast<int>(farspan.TimesUsed))},
                   false));
}
