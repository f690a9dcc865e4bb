#!/usr/bin/env python3
"""Writes assets/scenes/Level16.tmj, LEVEL 25: the long journey, the game's longest level.

A tour of the elements met so far, one stretch after another, each in the shape its own level taught it: a
walker in a dip stomped on the way, a platform ridden over a spiked pit, a shaft climbed by wall jumps onto a high
plateau, a bridge of cracking blocks over spikes up there, a tilted pad throwing the player over a spiked gap,
steps down into a pool with a wall in it, a fan onto a ledge and an orb over a spiked pit, a turret's pit jumped
between its bullets, an upright pad onto a ledge whose bridge has a gap to jump, a long spiked pit whose platform
is waited for at its edge, a hall under a dashing ghost, and a teleport pad past a wall too high to climb onto the
goal's ledge. Nothing is new; the length is the test.

Run from the repository root: python3 tools/maps/level_Level16.py
"""
from backdrop import parallax
from flow_course import prop
from levels import TILESET, Level


PIT = 163          # the turret's pit: where it lies sets the jump between its bullets
RISE = PIT + 4     # the upright pad's stretch, from the turret's pit on
RIDE = RISE + 38   # the second platform's pit
HALL = RIDE + 18   # the ghost's hall and the goal


def level16():
    level = Level(HALL + 42, 28)
    top = level.top
    level.solid(0, 2, 0, top)
    # The walker's dip and a spike.
    level.solid(2, 14, 0, 3)      # start floor
    level.solid(14, 22, 0, 2)     # a dip one tile deep: its walker turns at both sides
    level.solid(22, 30, 0, 3)
    # The platform's pit.
    level.solid(30, 40, 0, 1)     # spiked
    # The shaft: a hanging wall closes it on the left, its right wall is climbed ten tiles up.
    level.solid(40, 53, 0, 3)
    level.solid(48, 50, 6, 13)
    level.solid(53, 64, 0, 13)    # the plateau
    level.solid(64, 71, 0, 11)    # spikes under the bridge
    level.solid(71, 80, 0, 13)    # the tilted pad's ledge
    level.solid(80, 87, 0, 10)    # the spiked gap it throws over
    level.solid(87, 96, 0, 13)    # the landing
    # Steps down into a pool with a wall in it.
    level.solid(96, 101, 0, 10)
    level.solid(101, 107, 0, 6)
    level.solid(107, 122, 0, 1)
    level.solid(113, 114, 0, 3)
    level.solid(122, 126, 0, 3)
    level.pool(107, 122, 3)
    # The fan's ledge, the orb's spiked pit and the far ledge.
    level.solid(126, 134, 0, 8)
    level.solid(134, 141, 0, 6)
    level.solid(141, 150, 0, 8)
    # Down to the turret's pit, a slab high over it stopping its bullets.
    level.solid(150, 155, 0, 5)
    level.solid(155, PIT, 0, 3)
    level.solid(PIT, PIT + 4, 0, 1)
    level.solid(PIT - 1, PIT + 5, 13, 15)
    # A pad up onto a ledge, and a bridge of blocks with a gap in it over spikes.
    level.solid(RISE, RISE + 12, 0, 3)
    level.solid(RISE + 12, RISE + 18, 0, 8)
    level.solid(RISE + 18, RISE + 27, 0, 6)
    level.solid(RISE + 27, RISE + 32, 0, 8)
    # A long spiked pit, crossed on a platform waited for at its edge.
    level.solid(RISE + 32, RIDE, 0, 3)
    level.solid(RIDE, RIDE + 14, 0, 1)
    # The ghost's hall, its walls hanging two tiles above the floor, and a wall up to the top of the level: only
    # the pad gets past it onto the goal's ledge.
    level.solid(RIDE + 14, HALL + 26, 0, 3)
    level.solid(HALL + 8, HALL + 9, 5, top)
    level.solid(HALL + 19, HALL + 20, 5, top)
    level.solid(HALL + 26, HALL + 28, 0, top)
    level.solid(HALL + 28, HALL + 40, 0, 8)
    level.solid(HALL + 40, HALL + 42, 0, top)

    def bridge(x0, x1, floor, gap=(0, 0)):
        """Cracking blocks from column x0 to x1 - 1 flush with floors whose top is `floor`, but for the columns of
        `gap`, and spikes two tiles below on the pit's floor."""
        level.spikes(range(x0, x1), floor - 2)
        for x in range(x0, x1):
            if not gap[0] <= x < gap[1]:
                level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, floor - 0.5)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    level.add("Walker", "enemies/Walker", 16, 2.5)
    level.coins([20.5], 5)
    level.spikes([26], 3)
    level.coins([26.5], 5.5)

    level.spikes(range(30, 40), 1)
    level.add("Platform", "elements/MovingPlatform", 34, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 4)])
    level.coins([35], 4)
    level.coins([43], 3.5)

    level.coins([52.5], 6)
    level.coins([52.5], 8.5)
    level.coins([52.5], 11)
    level.coins([57], 13.5)

    bridge(64, 71, 13)
    level.coins([66, 68.5], 13.5)

    level.add("JumperTilted", "elements/JumperTilted", 77.5, 13.5)
    # From the pad to the far side of the gap the camera stands back to show the whole throw.
    level.view("Throw", 76, 88, 8, top, 83, 16)
    level.spikes(range(80, 87), 10)
    level.follow("OnwardArea", 88, HALL + 30)
    level.coins([83], 21)

    level.coins([100], 10.5)
    level.coins([112, 117], 1.5)

    level.add("Fan", "elements/Fan", 125.3, 3.5)
    level.coins([125.3], 6.5)
    level.spikes(range(134, 141), 6)
    level.add("JumpOrb", "elements/JumpOrb", 137.5, 10.5)
    level.coins([136], 11.5)
    level.coins([139.5], 12.5)

    level.spikes([PIT, PIT + 1, PIT + 3], 1)
    up = level.add("PitTurret", "elements/Turret", PIT + 2, 1.5)
    level.objects[up - 1]["rotation"] = -90
    level.coins([PIT + 2], 5.5)

    level.coins([RISE + 5], 3.5)
    level.add("Jumper", "elements/Jumper", RISE + 10.5, 3.5)
    level.coins([RISE + 12.5], 9.5)
    bridge(RISE + 18, RISE + 27, 8, gap=(RISE + 22, RISE + 24))
    level.coins([RISE + 22.5], 10)

    level.spikes(range(RIDE, RIDE + 14), 1)
    level.add("RidePlatform", "elements/MovingPlatform", RIDE + 11.5, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 3)])
    level.coins([RIDE + 7], 4)

    level.add("Ghost", "enemies/Ghost", HALL + 14, 6)
    level.coins([HALL + 11, HALL + 17], 3.5)
    level.teleports("A", (HALL + 25.69, 3), (HALL + 29.5, 8))
    level.coins([HALL + 32, HALL + 33], 8.5)
    level.finish(HALL + 36.5, 8, HALL + 29.5, HALL + 30, HALL + 40)
    level.plants([(3, 3), (11, 3), (24, 3), (28, 3), (41, 3), (45, 3), (55, 13), (62, 13), (73, 13), (89, 13),
                  (94, 13), (98, 10), (104, 6), (123, 3), (128, 8), (144, 8), (148, 8), (152, 5), (157, 3),
                  (PIT + 6, 3), (RISE + 2, 3), (RISE + 7, 3), (RISE + 14, 8), (RISE + 29, 8), (RISE + 34, 3), (RIDE + 16, 3), (HALL + 2, 3),
                  (HALL + 22, 3), (HALL + 31, 8), (HALL + 38, 8), (HALL + 39, 8)])
    parallax(level, "backgrounds/RuinsParallax")
    return level


if __name__ == "__main__":
    level16().write("assets/scenes/Level16.tmj", TILESET)
