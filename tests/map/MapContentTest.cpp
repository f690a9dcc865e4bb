// The shipped world map against the level catalogue: one point per playable level, named after its scene, all
// reachable from the first level, every link with a way back.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "map/LEVELS_INFO.h"
#include "map/MapCharacter.h"
#include "map/MapPoint.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace leapling {
namespace {

TEST(MapContentTest, EveryPlayableLevelHasOnePointAndEveryPointIsReachableBothWays) {
    auto engine = test::MakeGameEngine();
    test::StartAssetScene(*engine, "Map");
    const std::vector<MapPoint*> points = engine->GetWorld().FindObjectsOfType<MapPoint>();
    // An empty list would let the loops over the points pass without checking anything.
    ASSERT_FALSE(points.empty());

    // Counting by name catches both mistakes: a level without a point reads as 0 through
    // operator[], and two points with the same name read as 2.
    std::map<std::string, int> pointsPerScene;
    for (const MapPoint* point : points) {
        const std::string& name = point->GetObject().Name();
        EXPECT_NE(LEVELS_INFO::Get(name), nullptr) << name << " names no catalogue row";
        ++pointsPerScene[name];
    }
    for (const LevelInfo& row : LEVELS_INFO::levelList()) {
        // Rows that are no gameplay level may go without a point; the loop above still demands
        // that every point's name is a catalogue row.
        if (!row.gameplayLevel) continue;
        EXPECT_EQ(pointsPerScene[row.name], 1) << row.name;
    }

    for (const MapPoint* point : points) {
        for (const MapPoint* neighbour : point->Neighbours()) {
            // The neighbours are kept in a local so that the iterators compared below come from
            // one and the same vector.
            const std::vector<MapPoint*> back = neighbour->Neighbours();
            EXPECT_NE(std::find(back.begin(), back.end(), point), back.end())
                << point->GetObject().Name() << " leads to " << neighbour->GetObject().Name() << " but not back";
        }
    }

    // A search over the links from Level1. It ignores whether points are unlocked, so it tests the
    // shape of the map and not the progress of a game.
    const MapPoint* first = engine->GetWorld().FindObject("Level1")->GetComponent<MapPoint>();
    std::set<const MapPoint*> reached{first};
    std::vector<const MapPoint*> frontier{first};
    while (!frontier.empty()) {
        const MapPoint* point = frontier.back();
        frontier.pop_back();
        for (const MapPoint* neighbour : point->Neighbours()) {
            // insert() reports true the first time a point is seen, so each point enters the
            // frontier once and the search ends although the links run both ways.
            if (reached.insert(neighbour).second) frontier.push_back(neighbour);
        }
    }
    for (const MapPoint* point : points) {
        EXPECT_TRUE(reached.count(point)) << point->GetObject().Name() << " cannot be reached from Level1";
    }
    EXPECT_EQ(MapCharacter::instance->currentPoint.Get(), first) << "a new game starts on the first level";
}

// Walking the catalogue in display order, each level is a neighbour of the one before it, so the path runs
// LEVEL 1, LEVEL 2, ... LEVEL 35, BOSS.
TEST(MapContentTest, ThePathsRunInTheCataloguesDisplayOrder) {
    auto engine = test::MakeGameEngine();
    test::StartAssetScene(*engine, "Map");
    const MapPoint* previous = nullptr;
    for (const LevelInfo& row : LEVELS_INFO::levelList()) {
        if (!row.gameplayLevel) continue;
        const MapPoint* point = engine->GetWorld().FindObject(row.name)->GetComponent<MapPoint>();
        // The first playable level has no predecessor to compare with.
        if (previous != nullptr) {
            const std::vector<MapPoint*> next = previous->Neighbours();
            EXPECT_NE(std::find(next.begin(), next.end(), point), next.end())
                << row.displayName << " does not follow " << previous->GetObject().Name();
        }
        // Skipped rows don't get here, so a menu or map row between two levels doesn't break the
        // chain.
        previous = point;
    }
}

}  // namespace
}  // namespace leapling
