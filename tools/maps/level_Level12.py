#!/usr/bin/env python3
"""Writes assets/scenes/Level12.tmj, LEVEL 26: up and over.

A short, hard run of jumps that must follow one another: a saw on the floor to jump, two spikes, a shaft climbed
by wall jumps onto a plateau, a spiked pit too wide for one orb crossed on two orbs taken one after the other, steps
down to a floor of spikes jumped straight into a fan's air, which lifts the player onto the goal's ledge. The saw
meets the player alone on the start's floor, where a mistake costs a second; wall jumps, orbs and fans were each met
alone before (LEVEL 3, LEVEL 5, LEVEL 6).

Run from the repository root: python3 tools/maps/level_Level12.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level12():
    level = Level(82, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 25, 0, 3)      # start floor, its saw and spikes
    level.solid(20, 22, 6, 13)    # the hanging wall closing the shaft
    level.solid(25, 31, 0, 13)    # the plateau, ten tiles up
    level.solid(31, 45, 0, 11)    # the orbs' pit, spiked
    level.solid(45, 52, 0, 13)
    level.solid(52, 55, 0, 10)    # steps down
    level.solid(55, 61, 0, 7)
    level.solid(61, 70, 0, 3)     # a floor of spikes before the fan
    level.solid(70, 80, 0, 8)     # the goal's ledge, five tiles up: only the fan's air reaches it
    level.solid(80, 82, 0, top)

    level.start(4, 3)
    level.coins([7], 3.5)
    level.add("Saw", "elements/Saw", 12.5, 3.5)
    level.coins([12.5], 5.5)
    level.spikes([18, 19], 3)
    level.coins([24.5], 7)
    level.coins([24.5], 10)
    level.spikes(range(31, 45), 11)
    # Over the pit the camera stands back to show both orbs and the far side, then follows again.
    level.view("Orbs", 28, 46, 11, top, 38, 15)
    level.follow("OnwardArea", 46, 70)
    level.add("JumpOrb", "elements/JumpOrb", 34.5, 16)
    level.add("JumpOrb", "elements/JumpOrb", 40, 16.5)
    level.coins([37], 18.3)
    level.coins([42.5], 18.4)
    level.spikes(range(64, 67), 3)
    level.add("Fan", "elements/Fan", 69.3, 3.5)
    level.coins([69.3], 6.5)
    level.coins([72.5], 10.8)   # on the throw out of the fan's air
    level.finish(76.5, 8, 72, 70, 80)
    level.plants([(3, 3), (9, 3), (15, 3), (23, 3), (27, 13), (47, 13), (50, 13), (53, 10), (57, 7), (62, 3),
                  (74, 8), (78, 8), (79, 8)])
    parallax(level)
    return level


if __name__ == "__main__":
    level12().write("assets/scenes/Level12.tmj", TILESET)
