/*
 * Scans the planets for requests and then answers them, in two passes that share a table of
 * players. The first pass marks the owner of each matching planet. The second goes through the
 * players in number order and, for each one marked, builds a text from run.config. The lines are
 * joined into one body and handed to SendPlayerMessage.
 */
#include "messages/ConfigRequests.h"

#include "core/NumberText.h"
#include "core/OneBased.h"
#include "hostio/GameFacts.h"
#include "messages/MessageWriter.h"
#include "messages/PlayerMessages.h"

namespace {

// Any nonzero value reads as TRUE, so 1 and -1 look alike.
std::string Toggle(const char* label, int16_t value) {
    return std::string(label) + (value != 0 ? " TRUE" : " FALSE");
}

}  // namespace

void AnswerConfigRequests(Run& run) {
    // Marking here instead of sending is what turns three asking planets of player 4 into one
    // message.
    OneBased<bool, kPlayers> asked{};
    for (int p = 1; p <= kMaxPlanets; ++p) {
        PlanetRecord planet{};
        // A planet for which ReadPlanet returns false is passed over and the scan goes on.
        if (!run.io.ReadPlanet(planet, p)) continue;
        // The owner must pass IsPlayer before it may index asked.
        const int owner = planet.Owner;
        // Compared as stored: "CON" or "Con" asks for nothing.
        if (IsPlayer(owner) && planet.FriendlyCode.Str() == "con") asked[owner] = true;
    }
    for (int player = 1; player <= kPlayers; ++player) {
        if (asked[player]) SendConfigurationMessage(run, player);
    }
}

void SendConfigurationMessage(Run& run, int player) {
    const FarspanConfig& c = run.config;
    auto number = [](int16_t value) { return NumberText(static_cast<int>(value)); };
    const std::string body = JoinLines(
        {
            kMessageBanner,
            "",
            "Configuration Message",
            "  Max Farspans:" + number(c.NumberOfFarspans),
            "  Damage to Destroy Farspan:" + number(c.DamageToDestroy),
            "  Chance ship lost in hyperspace:" + NumberText(static_cast<float>(c.ChanceLost)),
            "  Range Farspans Visible:" + number(c.VisibilityRange),
            Toggle("  Alien Ship Allowed:", c.AllowAlienShips),
            "  Max number of Alien Ships:" + number(c.MaxAlienShips),
            "  Chance of Alien Ship:" + number(c.ChanceOfAlien),
            Toggle("  Gravitonics use Farspans:", c.GravitonicCanUse),
            Toggle("  Cloaked ships use Farspans:", c.CloakedCanUse),
            "",
            "Minerals to Build Farspan",
            "  Neutronium:" + number(c.NeutroniumCost),
            "  Tritanium:" + number(c.TritaniumCost),
            "  Duranium:" + number(c.DuraniumCost),
            "  Molybdenum:" + number(c.MolybdenumCost),
            "  Supplies:" + number(c.SuppliesCost),
        },
        true);
    SendPlayerMessage(run, player, "a0", 101, body);
}
