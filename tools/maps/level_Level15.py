#!/usr/bin/env python3
"""Writes assets/scenes/Level15.tmj, LEVEL 33: climbing with the lifting elements. An orb carries the player over
a spiked pit onto a ledge, an upright pad there throws it up a shaft whose right wall it climbs the rest of the
way by wall jumps, a walker patrols the high floor, and a tilted pad throws it over a wide spiked gap onto a
bridge of cracking blocks, and a fan lifts it onto the goal's ledge. Wall jumps, pads, orbs and fans were met alone in LEVEL 3 to LEVEL 6,
walkers in LEVEL 12, blocks in LEVEL 9.

Run from the repository root: python3 tools/maps/level_Level15.py
"""
from backdrop import parallax
from flow_course import prop
from levels import TILESET, Level


def level15():
    level = Level(90, 32)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 14, 0, 3)      # start floor
    level.solid(14, 20, 0, 1)     # the orb's pit, spiked
    level.solid(20, 28, 0, 6)     # the ledge of the pad, three tiles up: only the orb reaches it
    level.solid(23, 25, 11, top)  # a hanging wall closing the shaft on the left
    level.solid(28, 50, 0, 18)    # the wall climbed from the pad's throw, and the high floor on it
    level.solid(50, 57, 0, 13)    # the spiked gap the tilted pad throws over
    level.solid(57, 64, 0, 15)    # the landing
    level.solid(64, 70, 0, 11)    # spikes under the bridge
    level.solid(70, 78, 0, 15)
    level.solid(78, 88, 0, 20)    # the goal's ledge, five tiles up: the fan's air lifts onto it
    level.solid(88, 90, 0, top)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    level.spikes(range(14, 20), 1)
    level.add("JumpOrb", "elements/JumpOrb", 16.5, 6.3)
    level.coins([15], 6)
    level.coins([18.5], 8.5)
    level.add("Jumper", "elements/Jumper", 26.5, 6.5)
    level.coins([27.65], 12.5)
    level.coins([27.65], 15)
    level.coins([27.65], 17.5)
    level.add("Walker", "enemies/Walker", 31, 18.5)
    level.coins([36], 21.3)
    # A pad turned 30 degrees like the tilted one, with a softer throw that keeps the arc inside the parked view.
    tilted = level.add("TiltedJumper", "elements/Jumper", 48.5, 18.5, properties=[prop("Jumper.force", "float", 900)])
    level.objects[tilted - 1]["rotation"] = 30
    # From the tilted pad to the landing the camera stands back to show the whole throw.
    level.view("Gap", 47, 58, 15, top, 54, 20)
    level.follow("FollowFrom58", 58, 88)
    level.spikes(range(50, 57), 13)
    level.coins([51.9, 54.6], 24.4)
    for x in range(64, 70):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 14.5)
    level.spikes(range(64, 70), 11)
    level.coins([66, 68], 15.5)
    level.add("Fan", "elements/Fan", 77.3, 15.5)
    level.coins([77.3], 18.5)
    level.finish(84.5, 20, 80, 76, 88)
    level.plants([(3, 3), (11, 3), (21, 6), (30, 18), (40, 18), (59, 15), (72, 15), (74, 15), (86, 20), (87, 20)])
    parallax(level)
    return level


if __name__ == "__main__":
    level15().write("assets/scenes/Level15.tmj", TILESET)
