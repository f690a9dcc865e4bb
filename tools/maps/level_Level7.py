#!/usr/bin/env python3
"""Writes assets/scenes/Level7.tmj, LEVEL 22: the long way over the grassland, every climbing and lifting element
of the first half in one run. Spikes and a spiked pit on the start floor, a wall climbed by wall jumps onto a
high plateau, a bridge of cracking blocks over spikes up there, a tilted pad throwing the player over a spiked
gap, a pool sunk in the plateau, a drop onto a lower floor where a walker patrols a dip, a fan back up, an orb
over a spiked pit and a teleport pad past a wall too high to climb onto the high road, where a moving platform
crosses a last spiked pit and a ghost dashes over the hall before the goal. Coins all along the way, on the arcs
of the jumps and up the climb.

Run from the repository root: python3 tools/maps/level_Level7.py
"""
from backdrop import parallax
from flow_course import prop
from levels import TILESET, Level


def level7():
    level = Level(187, 26)
    top = level.top
    level.solid(0, 2, 0, top)
    # The start floor: two spikes, then a spiked pit.
    level.solid(2, 24, 0, 3)
    level.solid(24, 28, 0, 1)     # the pit, spiked
    level.solid(28, 38, 0, 3)
    # The climb: a wall eight tiles high, a hanging wall three tiles to its left closing the shaft.
    level.solid(33, 35, 6, 11)
    level.solid(38, 44, 0, 11)    # the plateau
    level.solid(44, 50, 0, 9)     # spikes under the bridge of blocks
    level.solid(50, 58, 0, 11)    # the tilted pad's ledge
    level.solid(58, 65, 0, 6)     # the gap, spiked
    level.solid(65, 70, 0, 11)
    level.solid(70, 78, 0, 9)     # the pool's bottom
    level.solid(78, 86, 0, 11)
    # Down to the lower floor: a dip the walker patrols, and the fan's ledge.
    level.solid(86, 94, 0, 6)
    level.solid(94, 99, 0, 4)     # the walker's pit, too deep for it to climb out
    level.solid(99, 107, 0, 6)
    level.solid(107, 117, 0, 11)  # five tiles up: only the fan's air reaches it
    level.solid(117, 124, 0, 9)   # the orb's pit, spiked
    level.solid(124, 136, 0, 11)
    level.solid(136, 138, 0, top)  # a wall to the top of the level: only the pad gets past it
    # The high road: a platform over a spiked pit, then a hall where a ghost dashes over the floor.
    level.solid(138, 150, 0, 16)
    level.solid(150, 160, 0, 14)  # the platform's pit, spiked
    level.solid(160, 185, 0, 16)
    level.solid(164, 165, 18, top)  # the hall's walls hang two tiles above the floor, under its roof
    level.solid(175, 176, 18, top)
    level.solid(165, 175, 21, top)
    level.solid(185, 187, 0, top)
    level.pool(70, 78, 11)

    level.start(4, 3)
    level.coins([7, 8, 9], 3.5)
    level.spikes([13, 14], 3)
    level.arc(11, 17, 3, 3)
    level.spikes(range(24, 28), 1)
    level.arc(22.5, 29.5, 3, 3)
    level.coins([37.5], 6)
    level.coins([37.5], 8)
    level.coins([37.5], 10)
    level.coins([39.5], 12.8)     # on the leap off the top of the wall
    level.coins([42], 11.5)

    for x in range(44, 50):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 10.5)
    level.spikes(range(44, 50), 9)
    level.coins([45, 47, 49], 11.5)
    level.coins([52, 53], 11.5)
    level.add("JumperTilted", "elements/JumperTilted", 55.5, 11.5)
    # From the tilted pad to the far side of the gap the camera stands back to show the whole throw.
    level.view("Gap", 54, 66, 6, top, 61.5, 13.5)
    # A parked camera stays parked until another area is entered: past the gap it follows the player again.
    level.follow("FollowOnArea", 66, level.width)
    level.spikes(range(58, 65), 6)
    level.coins([59, 63], 18.6)

    level.coins([72, 74, 76], 9.5)
    level.coins([80, 82], 11.5)

    level.coins([91.5, 92.5], 6.5)
    level.add("Walker", "enemies/Walker", 96.5, 4.5)
    level.arc(93, 100, 6, 3)
    level.add("Fan", "elements/Fan", 106.3, 6.5)
    level.coins([106.3], 8.5)
    level.coins([106.3], 10.5)
    level.coins([113.5, 115], 11.5)

    level.spikes(range(117, 124), 9)
    level.add("JumpOrb", "elements/JumpOrb", 120.5, 13.5)
    level.coins([119], 14.5)
    level.coins([122.5], 15.5)
    level.coins([128], 11.5)
    level.teleports("A", (135.69, 11), (139.5, 16))
    # Set off against the pit's left side, the platform turns at once and shuttles over the spikes.
    level.spikes(range(150, 160), 14)
    level.add("Platform", "elements/MovingPlatform", 151.5, 16 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 3)])
    level.coins([155], 17)
    level.add("Ghost", "enemies/Ghost", 170, 19)
    level.coins([167, 170, 173, 178], 16.5)
    level.finish(180.5, 16, 176, 174, 185)
    level.plants([(3, 3), (10, 3), (21, 3), (30, 3), (39, 11), (51, 11), (66, 11), (69, 11), (79, 11), (85, 11),
                  (87, 6), (101, 6), (108, 11), (115, 11), (125, 11), (133, 11), (141, 16), (148, 16), (161, 16), (177, 16), (183, 16), (184, 16)])
    parallax(level)
    return level


if __name__ == "__main__":
    level7().write("assets/scenes/Level7.tmj", TILESET)
