/*
 * Turns fixture calls into numbered record puts or whole-file writes, aimed at the image or the
 * directory, whichever the constructor was given; the other pointer stays null. Most methods fill
 * a record and hand it to Put, which finds the header size in the layout table, while Config and
 * Zeroed make all the bytes and hand them to File. A later call overwrites an earlier one for the
 * same record, so the order of overlapping calls matters.
 */
#include "support/GameBuilder.h"

#include <stdexcept>

// A path outside the table throws, so a misspelt name stops a Put or Zeroed; File makes no such
// lookup.
const GameFileLayout& GameBuilder::LayoutOf(const std::string& path) {
    const int index = GameFileIndex(path.c_str());
    if (index < 0) throw std::logic_error("no game file " + path);
    return kGameFiles[index];
}

// "GAME/SHIP.HST" becomes SHIP.HST in the game directory, and "HULLSPEC.DAT", without the prefix,
// goes to the working directory. Needs dir_, so it is called for the disk target only.
std::string GameBuilder::OnDisk(const std::string& path) const {
    const std::string game = "GAME/";
    return path.rfind(game, 0) == 0 ? dir_->InGame(path.substr(game.size())) : dir_->InRoot(path);
}

void GameBuilder::File(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (image_) {
        image_->files[path] = ImageEntry{false, bytes};
    } else {
        dir_->CloseFiles();
        GameDir::WriteBytes(OnDisk(path), bytes);
    }
}

void GameBuilder::Zeroed(const std::string& path, int count) {
    const GameFileLayout& layout = LayoutOf(path);
    // With a header of 2, a unit of 10 and a count of 3, the file is 32 zero bytes.
    File(path, std::vector<uint8_t>(static_cast<size_t>(layout.header + count * layout.unit), 0));
}

void GameBuilder::Config(const FarspanConfig& config) {
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, config);
    File("GAME/FSCONFIG.HST", bytes);
}

void GameBuilder::Ship(const ShipRecord& s, int mass) {
    Put("GAME/SHIP.HST", s.Id, s);
    ShipXyRecord xy{};
    xy.X = s.X;
    xy.Y = s.Y;
    xy.Owner = s.Owner;
    xy.Mass = mass;
    Put("GAME/SHIPXY.HST", s.Id, xy);
}

// Records count from 1, so f.UfoRecord must be set here; MakeFarspan leaves it 0 by default.
void GameBuilder::Farspan(int slot, const FarspanRecord& f, const UfoObjectRecord& ufo) {
    Put("GAME/FARSPAN.HST", slot, f);
    Put("GAME/UFO.HST", f.UfoRecord, ufo);
}

void GameBuilder::FreeSlot(int slot, int id) {
    Put("GAME/FARSPAN.HST", slot, MakeFarspan(id, 0, -1, -1));
}

void GameBuilder::Ufo(int n, const UfoObjectRecord& u) {
    Put("GAME/UFO.HST", n, u);
}

void GameBuilder::Alien(int n, const AlienShipRecord& entry) {
    Put("GAME/ALIENSHP.HST", n, entry);
}

void GameBuilder::Planet(int n, const PlanetRecord& p) {
    Put("GAME/PDATA.HST", n, p);
}

void GameBuilder::PlanetAt(int n, int x, int y) {
    PlanetXyRecord xy{};
    xy.X = x;
    xy.Y = y;
    Put("GAME/XYPLAN.DAT", n, xy);
}

// The method hides the record type of the same name, hence the leading :: on the type.
void GameBuilder::PlanetName(int n, const std::string& name) {
    ::PlanetName entry{};
    entry.Name = name;
    Put("PLANET.NM", n, entry);
}

void GameBuilder::PlanetsFarAway(int count) {
    for (int p = 1; p <= count; ++p) PlanetAt(p, p * 7, 3000 + p);
}

void GameBuilder::Hull(int n, const HullRecord& h) {
    Put("HULLSPEC.DAT", n, h);
}

void GameBuilder::Races(const std::vector<std::string>& adjectives) {
    RaceNames names{};
    for (auto& a : names.Adjective) a = "";
    // Race 1 is at index 0; adjectives past the eleventh are ignored.
    for (size_t i = 0; i < adjectives.size() && i < 11; ++i) names.Adjective[i] = adjectives[i];
    Put("GAME/RACE.NM", 1, names);
}
