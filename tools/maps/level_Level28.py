#!/usr/bin/env python3
"""Writes assets/scenes/Level28.tmj, LEVEL 32: a run that never stops.

A bridge of cracking blocks over spikes runs through a hall where a ghost dashes wall to wall just over the
runner's head, so the bridge is crossed at a run without a jump; a teleport pad against a wall too high to climb
sends the player up onto a high ledge, from whose end an orb carries it over a wide spiked pit; a walker holds
the floor beyond, a jump over a gap lands on a bridge of cracking blocks over spikes, a tilted pad throws the
runner over a wide spiked pit, and two rising bridges of cracking blocks, each left with a jump as it crumbles,
climb out of the last spiked pit to the goal's ledge. Cracking blocks (LEVEL 9), teleports (LEVEL 10), ghosts
(LEVEL 15), pads (LEVEL 4), orbs (LEVEL 5) and walkers (LEVEL 12) were each met alone.
Run from the repository root: python3 tools/maps/level_Level28.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level28():
    level = Level(124, 24)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)      # start floor
    level.solid(12, 20, 0, 1)     # spikes under the first bridge
    level.solid(11, 12, 5, top)   # the ghost's hall, its walls hanging two tiles above the bridge
    level.solid(20, 21, 5, top)
    level.solid(20, 30, 0, 3)
    level.solid(30, 32, 0, top)   # a wall up to the top of the level: only the pad gets past it
    level.solid(32, 44, 0, 10)    # the high ledge
    level.solid(44, 54, 0, 4)     # the orb's pit, spiked
    level.solid(54, 66, 0, 8)     # the walker's floor
    level.solid(66, 76, 0, 4)     # spikes under the last bridge
    level.solid(76, 82, 0, 8)
    level.solid(82, 89, 0, 4)     # a wide spiked pit, crossed on the tilted pad's throw
    level.solid(89, 95, 0, 8)
    level.solid(95, 109, 0, 4)    # the last pit, spiked, climbed on two rising bridges of cracking blocks
    level.solid(109, 122, 0, 11)  # the goal's ledge
    level.solid(122, 124, 0, top)

    def spiked_bridge(columns, floor, pit_floor):
        """Cracking blocks level with a floor whose top is `floor`, over spikes on the pit's floor."""
        level.spikes(columns, pit_floor)
        for x in columns:
            level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, floor - 0.5)

    level.start(4, 3)
    level.coins([6], 3.5)
    spiked_bridge(range(12, 20), 3, 1)
    level.add("Ghost", "enemies/Ghost", 16, 5)
    level.coins([16], 3.5)
    level.coins([26], 3.5)
    level.teleports("A", (29.69, 3), (33.5, 10))
    level.spikes(range(44, 54), 4)
    # Over the pit the camera stands back to show the spikes, the orb and the landing at once.
    level.view("Orb", 42, 56, 4, top, 49, 10.5)
    level.add("JumpOrb", "elements/JumpOrb", 47.5, 12.7)
    level.coins([48.8], 15.2)
    level.coins([51.8], 14.3)
    level.add("Walker", "enemies/Walker", 61, 8.5)
    level.coins([60], 11.2)        # at the top of the jump over the walker
    level.spikes([66, 67], 4)     # a gap to jump onto the last bridge, where the walker turns
    level.coins([67], 10.5)
    spiked_bridge(range(68, 76), 8, 4)
    level.add("JumperTilted", "elements/JumperTilted", 80.5, 8.5)
    level.spikes(range(82, 89), 4)
    # From the pad to the landing the camera stands back to show the whole throw over the pit.
    level.view("Throw", 78, 90, 4, top, 85, 11)
    level.coins([85.8], 16.5)
    level.spikes(range(95, 109), 4)
    level.view("Steps", 93, 111, 4, top, 102, 10)
    for x in (99, 100, 101):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 8.5)
    for x in (104, 105, 106, 107, 108):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 9.5)
    level.coins([104.2], 12)
    level.finish(117.5, 11, 113, 111, 122)
    level.plants([(3, 3), (10, 3), (22, 3), (28, 3), (35, 10), (42, 10), (57, 8), (64, 8), (78, 8), (92, 8),
                  (111, 11), (120, 11), (121, 11)])
    parallax(level)
    return level


if __name__ == "__main__":
    level28().write("assets/scenes/Level28.tmj", TILESET)
