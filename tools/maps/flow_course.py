#!/usr/bin/env python3
"""Writes the two courses of the level flow: assets/scenes/FlowCourse.tmj, the development course of coins,
spikes, a moving platform, cracking blocks and the goal, and tests/fixtures/flow/Level1.tmj, a straight level
under a real catalogue name (20 coins, one spike, the goal) for the end-to-end test of dying and finishing.

Ground is described as solid rectangles in tiles (x to the right, y up from the course's base, which sits LIFT
tiles above the map's bottom) and autotiled with the grassland corner terrain, so the maps stay easy to reshape
and re-open in Tiled. Run from the repository root: python3 tools/maps/flow_course.py
"""
import json

LIFT = 4
GRASS = 1  # first gid of grassland.tsj (28 tiles)
WATER = 29  # first gid of water.tsj, after it: 0 is the surface, 4 the deep water

# Corner terrain: bit order TL, TR, BR, BL -> tile id in grassland.tsj.
CORNERS = {
    (0, 0, 1, 0): 0, (0, 0, 1, 1): 1, (0, 0, 0, 1): 2,
    (0, 1, 1, 0): 4, (1, 1, 1, 1): 5, (1, 0, 0, 1): 6,
    (0, 1, 0, 0): 8, (1, 1, 0, 0): 9, (1, 0, 0, 0): 10,
    (0, 1, 1, 1): 16, (1, 0, 1, 1): 17, (1, 1, 0, 1): 18, (1, 1, 1, 0): 19,
}
FULL = 5


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


class Course:
    """A map of WIDTH x HEIGHT tiles, its solids and its objects."""

    # Whether the map's tile layers bound what the camera shows (the game's levels), or the camera is free.
    camera_bounds = False

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.top = height - LIFT  # the map's top edge, counted from the base
        self.solids = []
        self.objects = []
        self.decor = {}  # (x, y) in tiles from the base -> grassland tile id of a plant or stone
        self.pools = []  # (x0, x1, surface): water drawn from column x0 to x1 - 1 up to the surface row

    def solid(self, x0, x1, y0, y1):
        """Solid from column x0 to x1 - 1 and from row y0 to y1 - 1; y0 = 0 reaches down to the map's bottom."""
        self.solids.append((x0, x1, y0, y1))

    def add(self, name, kind, x, y, w=0.0, h=0.0, properties=None):
        """x, y: a point, or a rectangle's bottom-left corner, in tiles from the base."""
        obj = {"id": len(self.objects) + 1, "name": name, "type": kind, "x": x * 16, "y": (self.top - y - h) * 16,
               "width": w * 16, "height": h * 16, "rotation": 0, "visible": True}
        if w == 0 and h == 0:
            obj["point"] = True
        if properties:
            obj["properties"] = properties
        self.objects.append(obj)
        return obj["id"]

    def ground(self):
        grid = [[False] * self.width for _ in range(self.height)]
        for x0, x1, y0, y1 in self.solids:
            for y in range(y0 + LIFT if y0 else 0, y1 + LIFT):
                for x in range(x0, x1):
                    grid[y][x] = True

        def at(x, y):
            if x < 0 or x >= self.width or y < 0:
                return True
            return y < self.height and grid[y][x]

        data = []
        for y in reversed(range(self.height)):  # Tiled's rows run top-down
            for x in range(self.width):
                if not grid[y][x]:
                    data.append(0)
                    continue
                corner = lambda dx, dy: at(x + dx, y) and at(x, y + dy) and at(x + dx, y + dy)
                key = (int(corner(-1, 1)), int(corner(1, 1)), int(corner(1, -1)), int(corner(-1, -1)))
                data.append(GRASS + CORNERS.get(key, FULL))
        return data

    def decoration(self):
        data = [0] * (self.width * self.height)
        for (x, y), tile in self.decor.items():
            data[(self.height - 1 - (y + LIFT)) * self.width + x] = GRASS + tile
        return data

    def water(self):
        """Each pool's surface tiles on its top row and deep water below, down to the solid floor."""
        data = [0] * (self.width * self.height)
        for x0, x1, surface in self.pools:
            for x in range(x0, x1):
                y = surface - 1
                while y >= 0 and not any(a <= x < b and c <= y < d for a, b, c, d in self.solids):
                    tile = WATER if y == surface - 1 else WATER + 4
                    data[(self.height - 1 - (y + LIFT)) * self.width + x] = tile
                    y -= 1
        return data

    def write(self, path, tileset):
        layers = [
            {"id": 1, "name": "Ground", "type": "tilelayer", "width": self.width, "height": self.height, "x": 0,
             "y": 0, "opacity": 1, "visible": True, "data": self.ground(),
             "properties": [prop("collides", "bool", True), prop("layer", "string", "Ground")]},
            {"id": 2, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "objects": self.objects,
             "opacity": 1, "visible": True, "x": 0, "y": 0},
        ]
        if self.pools:
            layers.insert(1, {"id": 4, "name": "Water", "type": "tilelayer", "width": self.width,
                              "height": self.height, "x": 0, "y": 0, "opacity": 1, "visible": True,
                              "data": self.water(), "properties": [prop("sortingOrder", "int", 4)]})
        if self.decor:
            layers.insert(1, {"id": 3, "name": "Decor", "type": "tilelayer", "width": self.width,
                              "height": self.height, "x": 0, "y": 0, "opacity": 1, "visible": True,
                              "data": self.decoration()})
        scene = {
            "compressionlevel": -1, "height": self.height, "width": self.width, "infinite": False,
            "layers": layers, "nextlayerid": len(layers) + 1, "nextobjectid": len(self.objects) + 1,
            "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": 16,
            "tilewidth": 16, "type": "map", "version": "1.8",
            "tilesets": [{"firstgid": GRASS, "source": tileset}],
        }
        if self.camera_bounds:
            scene["properties"] = [prop("cameraBounds", "bool", True)]
        if self.pools:
            scene["tilesets"].append({"firstgid": WATER, "source": tileset.replace("grassland.tsj", "water.tsj")})
        with open(path, "w") as out:
            json.dump(scene, out, indent=1)
            out.write("\n")

    def player_and_camera(self, x, y):
        """The player standing at x on a floor whose top is y, and a camera following it everywhere."""
        player = self.add("Player", "Player", x, y + 0.5)
        self.add("Camera", "Camera", x + 6, y + 5, properties=[prop("CameraBehaviour.objectToFocus", "object", player)])
        self.add("FollowArea", "CameraArea", 0, -LIFT, self.width, self.height,
                 [prop("CameraArea.followPlayer", "bool", True)])

    def coins(self, xs, y):
        for x in xs:
            self.add("Coin", "elements/Coin", x, y)

    def spikes(self, xs, floor):
        """One spike tile on the floor whose top is `floor` at each column x."""
        for x in xs:
            self.add("Spikes", "elements/Spikes", x + 0.5, floor + 0.5)

    def goal(self, x, floor):
        # The relic hangs 0.2 below the goal's point, at the height of a standing player's middle.
        self.add("Goal", "elements/Goal", x, floor + 1)


def flow_course():
    """Left to right: coins, two spikes to jump, a pit of spikes crossed on a moving platform that collects the
    coins over it, a bridge of three cracking blocks over another spiked pit, and the goal."""
    course = Course(52, 20)
    top = course.top
    course.solid(0, 2, 0, top)      # left boundary
    course.solid(2, 20, 0, 3)       # start floor, top at 3
    course.solid(20, 30, 0, 1)      # the platform's pit, floor at 1
    course.solid(30, 36, 0, 3)      # between the pits
    course.solid(36, 39, 0, 1)      # the blocks' pit
    course.solid(39, 50, 0, 3)      # the goal's floor
    course.solid(50, 52, 0, top)    # right boundary

    course.player_and_camera(4, 3)
    course.coins([7, 8, 9], 3.5)
    course.spikes([12, 13], 3)
    course.coins([12.5, 13.5], 5.5)
    # Set off against the pit's left side, the platform turns at once and shuttles over the pit, its riding
    # surface level with the floors.
    course.add("MovingPlatform", "elements/MovingPlatform", 21.5, 3 - 0.375,
               properties=[prop("MovingPlatform.speed", "float", 3)])
    course.spikes(range(20, 30), 1)
    course.coins([24, 26], 3.5)
    for x in (36, 37, 38):
        course.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 2.5)
    course.spikes([36, 37, 38], 1)
    course.coins([37.5], 4)
    course.goal(46.5, 3)
    course.write("assets/scenes/FlowCourse.tmj", "../sprites/tiles/grassland.tsj")


def level1_fixture():
    """A spike right after the start, then 20 coins in a row at running height and the goal."""
    course = Course(48, 16)
    top = course.top
    course.solid(0, 2, 0, top)
    course.solid(2, 46, 0, 3)
    course.solid(46, 48, 0, top)
    course.player_and_camera(4, 3)
    course.spikes([8], 3)
    course.coins([15 + i for i in range(20)], 3.5)
    course.goal(39.5, 3)
    course.write("tests/fixtures/flow/Level1.tmj", "../../../assets/sprites/tiles/grassland.tsj")


if __name__ == "__main__":
    flow_course()
    level1_fixture()
