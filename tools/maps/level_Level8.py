#!/usr/bin/env python3
"""Writes assets/scenes/Level8.tmj, LEVEL 21: waiting for the moment.

Every piece asks for the right moment rather than speed: a platform to wait for over a spiked pit, a jump
between the bullets of a turret firing up out of a pit, a spike under a dashing ghost to jump once the ghost is
gone, a pool with coins on its bottom, a teleport pad past a wall too high to climb up to a second floor, where a
bridge of cracking blocks crumbles over spikes and a turret walker patrols a raised block before the goal, its
bullets flying over the floor, to be jumped past. Each piece was met alone in LEVEL 2 to LEVEL 15.
Run from the repository root: python3 tools/maps/level_Level8.py
"""
from backdrop import parallax
from flow_course import prop
from level_Level10 import spiked_bridge
from levels import TILESET, Level


def level8():
    level = Level(100, 24)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)
    level.solid(12, 22, 0, 1)     # the platform's pit, spiked
    level.solid(22, 28, 0, 3)
    level.solid(28, 32, 0, 1)     # the turret's pit, spiked
    level.solid(27, 33, 13, 15)   # a slab high over it that stops its bullets
    level.solid(32, 52, 0, 3)
    level.solid(36, 37, 5, top)   # the ghost's hall, its walls hanging two tiles above the floor
    level.solid(48, 49, 5, top)
    level.solid(52, 60, 0, 1)     # the pool's bottom
    level.solid(60, 68, 0, 3)
    level.solid(68, 70, 0, top)   # a wall up to the top of the level: only the pad gets past it
    level.solid(70, 76, 0, 10)    # the second floor, seven tiles up
    level.solid(76, 82, 0, 6)     # spikes under the bridge
    level.solid(82, 98, 0, 10)
    level.solid(86, 92, 10, 11)   # a raised block the turret walker patrols, its bullets over the floor
    level.solid(98, 100, 0, top)
    level.pool(52, 60, 3)

    level.start(4, 3)
    level.coins([7], 3.5)
    level.spikes(range(12, 22), 1)
    level.add("Platform", "elements/MovingPlatform", 16, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 4)])
    level.coins([17], 4)
    level.spikes([28, 29, 31], 1)
    # Off the pit's middle, the turret's slanting shots lean away from the take-off edge.
    up = level.add("PitTurret", "elements/Turret", 30.5, 1.5)
    level.objects[up - 1]["rotation"] = -90
    level.coins([30], 5.5)
    level.add("Ghost", "enemies/Ghost", 42.5, 6)
    level.spikes([42], 3)
    level.coins([39, 45], 3.5)
    level.coins([42.5], 5.5)
    level.coins([54.5, 57.5], 1.5)
    level.teleports("A", (67.69, 3), (71.5, 10))
    level.coins([65], 3.5)
    spiked_bridge(level, 76, 82, 10, 6)
    level.coins([78, 80, 84], 10.5)
    level.add("TurretWalker", "enemies/TurretWalker", 89, 11.5)
    level.coins([88], 13)
    level.finish(94.5, 10, 88, 86, 98)
    level.plants([(3, 3), (10, 3), (23, 3), (26, 3), (34, 3), (50, 3), (61, 3), (71, 10), (84, 10), (96, 10),
                  (97, 10)])
    parallax(level)
    return level


if __name__ == "__main__":
    level8().write("assets/scenes/Level8.tmj", TILESET)
