// How a test puts the things of a game in place: the configuration, a ship
// with its position record, a farspan in its slot with the UFO record that
// shows it, free slots, planets with their positions and names, hulls, races,
// alien entries, files at their full size. One builder writes either into a
// game held in memory (a GameImage, for the runs of the fuzz judges and the
// in-memory file system) or into a GameDir on disk, record by record, so a
// fixture says what its game holds in one way whichever way its folder runs
// the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gamewriter/GameImage.h"
#include "gamewriter/GameLayout.h"
#include "hostio/Records.h"
#include "support/GameDir.h"

class GameBuilder {
  public:
    // Puts into the image (paths as in kGameFiles).
    explicit GameBuilder(GameImage& image) : image_(&image) {}
    // Puts into the files of the game directory.
    explicit GameBuilder(const GameDir& dir) : dir_(&dir) {}

    void Config(const FarspanConfig& config);

    // The ship as record s.Id of SHIP.HST, and its SHIPXY.HST record: the
    // ship's place and owner, with this mass.
    void Ship(const ShipRecord& s, int mass = 0);
    // The farspan in its FARSPAN.HST slot, and ufo as the UFO.HST record the
    // farspan names (f.UfoRecord).
    void Farspan(int slot, const FarspanRecord& f, const UfoObjectRecord& ufo);
    // A free slot: owner 0 at (-1, -1), with the Id it keeps for the next build.
    void FreeSlot(int slot, int id);
    void Ufo(int n, const UfoObjectRecord& u);
    void Alien(int n, const AlienShipRecord& entry);

    void Planet(int n, const PlanetRecord& p);
    void PlanetAt(int n, int x, int y);
    void PlanetName(int n, const std::string& name);
    // Planets 1 to count far from everything, at (7p, 3000+p), so that a game
    // controls the nearest planet itself.
    void PlanetsFarAway(int count);
    void Hull(int n, const HullRecord& h);
    // The adjectives of races 1 to 11 in the game's RACE.NM; the rest empty.
    void Races(const std::vector<std::string>& adjectives);

    // The whole file (path as in kGameFiles), whatever it held.
    void File(const std::string& path, const std::vector<uint8_t>& bytes);
    // The whole file as its header and count records of zeros.
    void Zeroed(const std::string& path, int count);

    // Record n (from 1) of the file (path as in kGameFiles).
    template <typename R>
    void Put(const std::string& path, int n, const R& record) {
        const GameFileLayout& layout = LayoutOf(path);
        if (image_)
            image_->Put(path, layout.header, n, record);
        else
            dir_->Put(OnDisk(path), layout.header, n, record);
    }

  private:
    static const GameFileLayout& LayoutOf(const std::string& path);
    std::string OnDisk(const std::string& path) const;
    GameImage* image_ = nullptr;
    const GameDir* dir_ = nullptr;
};
