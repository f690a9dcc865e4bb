#!/usr/bin/env python3
"""Writes the first layouts of the game's levels into assets/scenes/ (LEVEL 1, LEVEL 2, LEVEL 3, ...).

Each level is drawn as solid rectangles in tiles with the flow course's Course (x to the right, y up from the
level's base), autotiled with the grassland terrain, and given what every level has: the player, the level
camera following it over the whole level and parking at the goal, daylight and a lamp by the goal, plants and
stones on the floors, the grassland parallax backdrop, the coins of its catalogue row and the goal. The committed .tmj files are the levels:
once a level is tuned in Tiled, stop regenerating it. Run from the repository root:
python3 tools/maps/levels.py [SCENE ...]
"""
import sys

from backdrop import parallax
from flow_course import LIFT, Course, prop

TILESET = "../sprites/tiles/grassland.tsj"
PLANTS = (20, 21, 22, 23)  # grassland tiles that do not collide: tufts, flowers, a stone


class Level(Course):
    camera_bounds = True

    def start(self, x, floor):
        """The player at x on a floor whose top is `floor`, the camera following it everywhere, and daylight."""
        self.player_and_camera(x, floor)
        self.add("Sun", "showcase/Sun", 1, 0)

    def finish(self, x, floor, view_x, area_x0, area_x1):
        """The goal at x over a floor whose top is `floor`; from area_x0 to area_x1 the camera parks at view_x,
        with the goal and the floor before it in sight, and a warm lamp glows over the goal."""
        self.goal(x, floor)
        self.add("Lamp", "gallery/Light", x, floor + 2.5)
        view = self.add("EndView", "", view_x, floor + 4)
        self.add("EndArea", "CameraArea", area_x0, floor - 1, area_x1 - area_x0, self.top - floor + 1,
                 [prop("CameraArea.cameraPosition", "object", view)])

    def pool(self, x0, x1, surface):
        """Water from column x0 to x1 - 1 up to the row under `surface`, down to the floor below: the tiles and the
        volume, whose top stays a little under the surface so the player swims with its head out."""
        self.pools.append((x0, x1, surface))
        bottom = max(d for a, b, c, d in self.solids if a <= x0 < b and d <= surface)
        self.add("Water", "elements/Water", x0, bottom, x1 - x0, surface - bottom - 0.25)

    def teleports(self, kind, a, b):
        """Two linked pads of one colour at a and b, each (x, floor top), sending the player either way."""
        first, second = (self.add(f"Pad{kind}{i}", f"elements/Teleport{kind}", x, floor + 0.5)
                         for i, (x, floor) in enumerate((a, b)))
        for pad, destination in ((first, second), (second, first)):
            self.objects[pad - 1]["properties"] = [prop("TeleportPad.destination", "object", destination)]

    def view(self, name, x0, x1, y0, y1, view_x, view_y):
        """A camera area from column x0 to x1 and row y0 to y1 where the camera parks at (view_x, view_y), so a
        long throw keeps its landing in sight."""
        point = self.add(f"{name}View", "", view_x, view_y)
        self.add(f"{name}Area", "CameraArea", x0, y0, x1 - x0, y1 - y0,
                 [prop("CameraArea.cameraPosition", "object", point)])

    def follow(self, name, x0, x1):
        """A camera area from column x0 to x1, the level's whole height, where the camera follows the player again:
        the area entered last keeps the camera, so past a parked view it would stay parked."""
        self.add(name, "CameraArea", x0, -LIFT, x1 - x0, self.height, [prop("CameraArea.followPlayer", "bool", True)])

    def plants(self, spots):
        """A plant or stone standing on the floor at each (x, floor top)."""
        for i, (x, floor) in enumerate(spots):
            self.decor[(x, floor)] = PLANTS[i % len(PLANTS)]

    def arc(self, x0, x1, floor, count, height=2.5):
        """`count` coins along a jump's arc from column x0 to x1 over a floor whose top is `floor`."""
        for i in range(count):
            t = (i + 0.5) / count
            self.add("Coin", "elements/Coin", x0 + (x1 - x0) * t, floor + 0.5 + height * 4 * t * (1 - t))


def level1():
    """LEVEL 1: running and jumping on safe ground. Coins along the floor teach running; steps one tile up, a
    shallow dip that can be climbed out of and a block in the way teach the jump. Nothing can hurt."""
    level = Level(68, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 16, 0, 3)      # start floor
    level.solid(16, 22, 0, 4)     # a step up
    level.solid(22, 28, 0, 5)     # and another
    level.solid(28, 32, 0, 3)     # a dip two tiles deep: a jump out of it reaches either side
    level.solid(32, 38, 0, 5)
    level.solid(38, 44, 0, 4)     # steps down
    level.solid(44, 66, 0, 3)
    level.solid(51, 53, 0, 5)     # a block to jump over
    level.solid(66, 68, 0, top)

    level.start(4, 3)
    level.coins([7, 8, 9, 10], 3.5)
    level.coins([18, 19, 20], 4.5)
    level.coins([24, 25, 26], 5.5)
    level.arc(27, 33, 5, 3)
    level.coins([34, 35], 5.5)
    level.arc(49, 55, 3, 2)
    level.coins([57, 58, 59], 3.5)
    level.finish(62.5, 3, 57, 54, 66)
    level.plants([(3, 3), (13, 3), (17, 4), (27, 5), (33, 5), (41, 4), (46, 3), (64, 3), (65, 3)])
    return level


def level21():
    """LEVEL 2: spikes. One spike alone on flat ground with a coin over it, then two side by side, a spiked pit
    between two ledges, and a last spike before the goal. Every spike is in sight before the run reaches it."""
    level = Level(60, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 24, 0, 3)
    level.solid(24, 30, 0, 5)     # a ledge before the pit
    level.solid(30, 33, 0, 1)     # the pit, spiked
    level.solid(33, 37, 0, 5)     # the ledge after it
    level.solid(37, 58, 0, 3)
    level.solid(58, 60, 0, top)

    level.start(4, 3)
    level.spikes([9], 3)
    level.coins([9.5], 5.5)
    level.spikes([17, 18], 3)
    level.coins([18], 5.5)
    level.spikes([30, 31, 32], 1)
    level.coins([31.5], 7.5)
    level.spikes([44], 3)
    level.coins([44.5], 5.5)
    level.coins([48], 3.5)
    level.finish(52.5, 3, 48, 45, 58)
    level.plants([(3, 3), (6, 3), (13, 3), (22, 3), (25, 5), (35, 5), (40, 3), (56, 3), (57, 3)])
    return level


def level2():
    """LEVEL 3: wall jumps. A shaft with a floor under it, so a missed jump only lands back at its foot: its right
    wall is climbed by jumping off it again and again, a hanging wall closing the shaft on the left. Coins mark
    the climb; on top, a short run to the goal."""
    level = Level(40, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 19, 0, 3)
    level.solid(14, 16, 6, 13)    # the hanging wall, three tiles above the floor
    level.solid(19, 38, 0, 13)    # the wall to climb, ten tiles high
    level.solid(38, 40, 0, top)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    level.coins([18.5], 6)
    level.coins([18.5], 8.5)
    level.coins([18.5], 11)
    level.coins([23, 26], 13.5)
    level.finish(33.5, 13, 30, 28, 38)
    level.plants([(3, 3), (5, 3), (11, 3), (20, 13), (29, 13), (36, 13), (37, 13)])
    return level


def level20():
    """LEVEL 4: spring pads. An upright pad before a ledge too high to jump; on the ledge a tilted pad throws the
    player over a wide gap, whose floor has an upright pad of its own, so a short throw is thrown up again
    rather than lost; then spikes to jump and a last pad up a wall to the goal."""
    level = Level(56, 24)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)
    level.solid(12, 22, 0, 8)     # five tiles up: only the pad reaches it
    level.solid(22, 29, 0, 3)     # the gap's floor
    level.solid(29, 42, 0, 8)
    level.solid(42, 54, 0, 13)    # the last wall, five tiles up again
    level.solid(54, 56, 0, top)

    level.start(4, 3)
    pad = "elements/Jumper"
    level.add("Jumper", pad, 10.5, 3.5)
    level.coins([12.5], 9.5)
    level.add("JumperTilted", "elements/JumperTilted", 19.5, 8.5)
    # From the tilted pad to the far side of the gap the camera stands back to show the whole throw.
    level.view("Gap", 18, 30, 3, level.top, 25, 11)
    level.follow("FollowOnArea", 30, 43)
    level.coins([25], 16)
    level.add("Jumper", pad, 26.5, 3.5)
    level.spikes([34, 35], 8)
    level.coins([35], 10.5)
    level.add("Jumper", pad, 40.5, 8.5)
    level.coins([43], 14.5)
    level.finish(49.5, 13, 46, 43, 54)
    level.plants([(3, 3), (7, 3), (14, 8), (23, 3), (30, 8), (38, 8), (45, 13), (52, 13), (53, 13)])
    return level


def level27():
    """LEVEL 5: jump orbs. An orb in front of a ledge too high to jump: touched on the way up, it throws the player
    up again. A wide gap whose floor lies two tiles down, so a missed orb lands where a jump gets back out; then
    an orb over a spiked pit."""
    level = Level(57, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 16, 0, 3)
    level.solid(16, 24, 0, 7)     # four tiles up: out of a jump's reach
    level.solid(24, 32, 0, 5)     # the gap's floor, a jump below the ledges
    level.solid(32, 40, 0, 7)
    level.solid(40, 47, 0, 5)     # the pit, spiked, too wide for a jump alone
    level.solid(47, 55, 0, 7)
    level.solid(55, 57, 0, top)

    level.start(4, 3)
    level.coins([7, 8, 9], 3.5)
    level.add("JumpOrb", "elements/JumpOrb", 13.5, 6)
    level.coins([15, 16.5], 8)
    level.add("JumpOrb", "elements/JumpOrb", 28, 9)
    level.coins([26, 28], 10)
    level.coins([30], 11.5)
    level.coins([37, 38], 7.5)
    level.spikes(range(40, 47), 5)
    level.add("JumpOrb", "elements/JumpOrb", 43.5, 9.5)
    level.coins([42], 10.5)
    level.coins([45.5], 11.5)
    level.finish(51.5, 7, 47, 46, 55)
    level.plants([(3, 3), (11, 3), (18, 7), (23, 7), (26, 5), (34, 7), (49, 7), (53, 7), (54, 7)])
    return level


def level3():
    """LEVEL 6: fans. A fan at the foot of a ledge five tiles up: running against the ledge inside the air column
    lifts the player onto it. Down on the other side, a spike to jump, and a second fan up the last wall."""
    level = Level(48, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 14, 0, 3)
    level.solid(14, 22, 0, 8)     # five tiles up: only the fan's air reaches it
    level.solid(22, 36, 0, 3)
    level.solid(36, 46, 0, 8)     # the last wall, as high
    level.solid(46, 48, 0, top)

    level.start(4, 3)
    level.add("Fan", "elements/Fan", 13.3, 3.5)
    level.coins([13.3], 6.5)
    level.spikes([30], 3)
    level.coins([30.5], 5.5)
    level.add("Fan", "elements/Fan", 35.3, 3.5)
    level.coins([35.3], 6.5)
    level.coins([38.5], 10.8)
    level.finish(42.5, 8, 38, 36, 46)
    level.plants([(3, 3), (8, 3), (16, 8), (21, 8), (24, 3), (27, 3), (44, 8), (45, 8)])
    return level


def level22():
    """LEVEL 7: water. A pool two tiles deep with coins on its bottom: the player sinks, moves slowly and jumps
    out. Spikes after it, then a longer pool with a wall in it to jump over from the water, and the goal."""
    level = Level(62, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)
    level.solid(12, 19, 0, 1)     # the first pool's bottom
    level.solid(19, 34, 0, 3)
    level.solid(34, 46, 0, 1)     # the second pool
    level.solid(39, 40, 0, 3)     # a wall in it, as high as the floor
    level.solid(46, 60, 0, 3)
    level.solid(60, 62, 0, top)
    level.pool(12, 19, 3)
    level.pool(34, 46, 3)

    level.start(4, 3)
    level.coins([7], 3.5)
    level.coins([14, 15.5, 17], 1.5)
    level.spikes([25, 26], 3)
    level.coins([26], 5.5)
    level.coins([30], 3.5)
    level.coins([36, 37.5], 1.5)
    level.coins([42.5, 44], 1.5)
    level.coins([49], 3.5)
    level.finish(54.5, 3, 50, 47, 60)
    level.plants([(3, 3), (9, 3), (20, 3), (32, 3), (47, 3), (58, 3), (59, 3)])
    return level


def level26():
    """LEVEL 8: moving platforms. The first shuttles over a dip that is safe to fall into (a jump gets out of it),
    the second over spikes; wait at the edge for it, step on, let go and ride."""
    level = Level(48, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)
    level.solid(12, 22, 0, 1)     # a dip two tiles deep, harmless
    level.solid(22, 26, 0, 3)
    level.solid(26, 36, 0, 1)     # the spiked pit
    level.solid(36, 46, 0, 3)
    level.solid(46, 48, 0, top)

    level.start(4, 3)
    level.add("Platform1", "elements/MovingPlatform", 17, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 3)])
    level.coins([17], 4)
    level.spikes(range(26, 36), 1)
    level.add("Platform2", "elements/MovingPlatform", 30, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 4)])
    level.coins([31], 4)
    level.coins([39], 3.5)
    level.finish(42.5, 3, 38, 36, 46)
    level.plants([(3, 3), (8, 3), (13, 1), (20, 1), (23, 3), (25, 3), (44, 3), (45, 3)])
    return level


def level32():
    """LEVEL 9: cracking blocks. A bridge of blocks over a harmless dip shows that a block crumbles after it is
    stood on; the second bridge spans spikes, so keep running; a last bridge has a gap to jump in it."""
    level = Level(54, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)
    level.solid(12, 18, 0, 1)     # a dip under the first bridge, harmless
    level.solid(18, 24, 0, 3)
    level.solid(24, 30, 0, 1)     # spikes under the second
    level.solid(30, 34, 0, 3)
    level.solid(34, 44, 0, 1)     # spikes under the last, which has a gap
    level.solid(44, 52, 0, 3)
    level.solid(52, 54, 0, top)

    def bridge(columns):
        for x in columns:
            level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 2.5)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    bridge(range(12, 18))
    level.coins([14, 16], 3.5)
    level.coins([21], 3.5)
    bridge(range(24, 30))
    level.spikes(range(24, 30), 1)
    level.coins([26, 28], 3.5)
    bridge([34, 35, 36, 37, 41, 42, 43])
    level.spikes(range(34, 44), 1)
    level.coins([39.5], 5.5)
    level.finish(48.5, 3, 44, 42, 52)
    level.plants([(3, 3), (10, 3), (19, 3), (23, 3), (31, 3), (46, 3), (50, 3), (51, 3)])
    return level


def level29():
    """LEVEL 10: teleport pads. A pad against a wall too high to climb sends the player into the next room; walking
    into a pad against that room's end wall sends it up onto the ledge of the goal. The pads work both ways."""
    level = Level(52, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 16, 0, 3)
    level.solid(16, 18, 0, top)   # the first room's end wall, up to the top of the level
    level.solid(18, 34, 0, 3)
    level.solid(34, 36, 0, top)   # the second room's
    level.solid(36, 50, 0, 8)     # the goal's ledge
    level.solid(50, 52, 0, top)

    level.start(4, 3)
    level.coins([7, 8, 9, 10, 11], 3.5)
    level.teleports("A", (15.69, 3), (19, 3))
    level.coins([22, 23, 24], 3.5)
    level.spikes([28], 3)
    level.coins([28.5], 5.5)
    level.teleports("B", (33.69, 3), (37.5, 8))
    level.coins([40, 41], 8.5)
    level.finish(46.5, 8, 42, 40, 50)
    level.plants([(3, 3), (12, 3), (20, 3), (26, 3), (31, 3), (39, 8), (48, 8), (49, 8)])
    return level


def level30():
    """LEVEL 11: turrets. A turret on the start's wall fires over the player's head into a hanging block: walking
    is safe, a jump must fall between its shots, as over the spike under it. Then a turret at the bottom of a
    spiked pit fires straight up: jump across between two bullets."""
    level = Level(42, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 24, 0, 3)
    level.solid(17, 19, 5, 9)     # hanging block: the first turret's bullets burst on it
    level.solid(24, 28, 0, 1)     # the pit, spiked, with the second turret
    level.solid(23, 29, 13, 15)   # a slab high over it that stops its bullets
    level.solid(28, 40, 0, 3)
    level.solid(40, 42, 0, top)

    level.start(5, 3)
    level.add("WallTurret", "elements/Turret", 2.5, 5.5)
    level.coins([9], 3.5)
    level.spikes([13], 3)
    level.coins([13.5], 4.8)
    level.spikes([24, 25, 27], 1)
    up = level.add("PitTurret", "elements/Turret", 26, 1.5)
    level.objects[up - 1]["rotation"] = -90
    level.coins([26], 5.5)
    level.finish(35.5, 3, 31, 29, 40)
    level.plants([(3, 3), (7, 3), (16, 3), (21, 3), (29, 3), (38, 3), (39, 3)])
    return level


LEVELS = {"Level1": level1, "Level21": level21, "Level2": level2, "Level20": level20, "Level27": level27,
          "Level3": level3, "Level22": level22, "Level26": level26, "Level32": level32, "Level29": level29, "Level30": level30}

if __name__ == "__main__":
    for name in sys.argv[1:] or LEVELS:
        level = LEVELS[name]()
        parallax(level)
        level.write(f"assets/scenes/{name}.tmj", TILESET)
