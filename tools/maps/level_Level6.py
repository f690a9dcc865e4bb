#!/usr/bin/env python3
"""Writes assets/scenes/Level6.tmj, LEVEL 16: enemies among moving platforms and cracking blocks.

A short, quick run: a bridge of cracking blocks over spikes, a walker on the floor after it whose stomp bounces
the player over the edge of a spiked pit onto a moving platform (let go of the run to ride it), a second bridge
and the goal, coins all along the way. Run from the repository root: python3 tools/maps/level_Level6.py
"""
from flow_course import prop
from levels import TILESET, Level


def level6():
    level = Level(54, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 10, 0, 3)
    level.solid(10, 16, 0, 1)     # spikes under the first bridge
    level.solid(16, 24, 0, 3)     # the walker's floor, a ledge at each end
    level.solid(24, 32, 0, 1)     # the platform's pit, spiked
    level.solid(32, 36, 0, 3)
    level.solid(36, 40, 0, 1)     # spikes under the second bridge
    level.solid(40, 52, 0, 3)
    level.solid(52, 54, 0, top)

    def spiked_bridge(x0, x1):
        """Cracking blocks from column x0 to x1 - 1 at floor height, spikes on the pit's floor under them."""
        level.spikes(range(x0, x1), 1)
        for x in range(x0, x1):
            level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 2.5)

    level.start(4, 3)
    level.add("Parallax", "backgrounds/GrasslandParallax", 0, -4,
              properties=[prop("BackgroundParallax.Camera", "object", 2)])
    level.coins([6, 8], 3.5)
    spiked_bridge(10, 16)
    level.coins([11.5, 13, 14.5], 3.5)
    level.add("Walker", "enemies/Walker", 20, 3.5)
    level.arc(17.5, 23.5, 3, 2)
    level.coins([24], 6)          # on the bounce off the stomped walker, over the pit's edge
    # Set off against the pit's near side, the platform turns at once and shuttles over the spikes.
    level.add("Platform", "elements/MovingPlatform", 25.5, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 6)])
    level.spikes(range(24, 32), 1)
    level.coins([27, 29], 4)
    level.coins([34], 3.5)
    spiked_bridge(36, 40)
    level.coins([37, 39], 3.5)
    level.coins([42, 43, 44, 45], 3.5)
    level.finish(48.5, 3, 44, 42, 52)
    level.plants([(3, 3), (7, 3), (17, 3), (22, 3), (33, 3), (41, 3), (50, 3), (51, 3)])
    return level


if __name__ == "__main__":
    level6().write("assets/scenes/Level6.tmj", TILESET)
