#!/usr/bin/env python3
"""Writes assets/scenes/JumpCourse.tmj: the jump development course, left to right.

Ground is described as solid rectangles in tiles (x to the right, y up from the course's base, which sits
LIFT tiles above the map's bottom so the camera never looks past the map's lower edge) and autotiled with the
grassland corner terrain, so the map stays easy to reshape and re-open in Tiled.
Run from the repository root: python3 tools/maps/jump_course.py
"""
import json
import re

WIDTH, HEIGHT = 106, 30
LIFT = 4
TOP = HEIGHT - LIFT  # the map's top edge, counted from the base
GRASS, WATER = 1, 29  # first gids: grassland.tsj (28 tiles), water.tsj (Surface0-3, Body)

# (x0, x1, y0, y1): solid from column x0 to x1 - 1 and from row y0 to y1 - 1, counted from the base;
# y0 = 0 reaches down to the map's bottom.
SOLIDS = [
    (0, 2, 0, TOP),             # left boundary
    (2, 12, 0, 3),              # start floor
    (12, 14, 0, 1),             # first gap
    (14, 18, 0, 4),             # one step up
    (18, 22, 0, 6),             # two steps up
    (22, 24, 0, 2),             # second gap
    (24, 28, 0, 5),             # one step down
    (28, 41, 0, 3),             # run-up to the shaft
    (36, 38, 6, 13),            # the shaft's hanging left wall
    (41, 52, 0, 13),            # the shaft's right wall, a cliff
    (52, 60, 0, 4),             # the pad's floor
    (60, 68, 0, 9),             # the upper ledge, with the tilted pad
    (68, 75, 0, 2),             # the wide gap
    (75, 83, 0, 9),             # the fan's floor
    (83, 106, 0, 14),           # the fan's ledge, the pool's banks and the end
    (102, 106, 14, TOP),        # right boundary
    (98, 102, 14, 15),          # the end platform
]
POOL = (88, 94, 12, 14)         # dug out of the fan's ledge: floor at 12, water to the brim
DECOR = [(98, 20), (99, 22), (100, 21), (101, 23)]  # (x, tile id) on the end platform, row 15

# Corner terrain: bit order TL, TR, BR, BL -> tile id in grassland.tsj.
CORNERS = {
    (0, 0, 1, 0): 0, (0, 0, 1, 1): 1, (0, 0, 0, 1): 2,
    (0, 1, 1, 0): 4, (1, 1, 1, 1): 5, (1, 0, 0, 1): 6,
    (0, 1, 0, 0): 8, (1, 1, 0, 0): 9, (1, 0, 0, 0): 10,
    (0, 1, 1, 1): 16, (1, 0, 1, 1): 17, (1, 1, 0, 1): 18, (1, 1, 1, 0): 19,
}
FULL = 5


def solid_grid():
    grid = [[False] * WIDTH for _ in range(HEIGHT)]
    for x0, x1, y0, y1 in SOLIDS:
        for y in range(y0 + LIFT if y0 else 0, y1 + LIFT):
            for x in range(x0, x1):
                grid[y][x] = True
    px0, px1, py0, py1 = POOL
    for y in range(py0 + LIFT, py1 + LIFT):
        for x in range(px0, px1):
            grid[y][x] = False
    return grid


def autotile(grid):
    def at(x, y):
        if x < 0 or x >= WIDTH or y < 0:
            return True
        return y < HEIGHT and grid[y][x]

    rows = []
    for y in reversed(range(HEIGHT)):  # Tiled's rows run top-down
        row = []
        for x in range(WIDTH):
            if not grid[y][x]:
                row.append(0)
                continue
            corner = lambda dx, dy: at(x + dx, y) and at(x, y + dy) and at(x + dx, y + dy)
            key = (int(corner(-1, 1)), int(corner(1, 1)), int(corner(1, -1)), int(corner(-1, -1)))
            row.append(GRASS + CORNERS.get(key, FULL))
        rows.extend(row)
    return rows


def layer_data(cells):
    data = [0] * (WIDTH * HEIGHT)
    for (x, y), gid in cells.items():
        data[(HEIGHT - 1 - LIFT - y) * WIDTH + x] = gid
    return data


def tile_layer(layer_id, name, data, properties):
    return {"id": layer_id, "name": name, "type": "tilelayer", "width": WIDTH, "height": HEIGHT, "x": 0, "y": 0,
            "opacity": 1, "visible": True, "data": data, "properties": properties}


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


class Objects:
    def __init__(self):
        self.items = []

    def add(self, name, kind, x, y, w=0.0, h=0.0, properties=None, rotation=0):
        """x, y: a point, or a rectangle's bottom-left corner, in tiles from the base."""
        obj = {"id": len(self.items) + 1, "name": name, "type": kind, "x": x * 16, "y": (TOP - y - h) * 16,
               "width": w * 16, "height": h * 16, "rotation": rotation, "visible": True}
        if w == 0 and h == 0:
            obj["point"] = True
        if properties:
            obj["properties"] = properties
        self.items.append(obj)
        return obj["id"]


def main():
    grid = solid_grid()
    ground = autotile(grid)

    px0, px1, py0, py1 = POOL
    water = {(x, y): WATER + (0 if y == py1 - 1 else 4) for x in range(px0, px1) for y in range(py0, py1)}
    decor = {(x, 15): GRASS + tile for x, tile in DECOR}

    objects = Objects()
    player = objects.add("Player", "Player", 4, 4)
    objects.add("Camera", "Camera", 10, 8, properties=[prop("CameraBehaviour.objectToFocus", "object", player)])
    objects.add("FollowArea", "CameraArea", 2, -LIFT, 92, HEIGHT, [prop("CameraArea.followPlayer", "bool", True)])
    end_view = objects.add("EndView", "", 93.5, 17)
    objects.add("EndArea", "CameraArea", 94, -LIFT, 8, HEIGHT, [prop("CameraArea.cameraPosition", "object", end_view)])
    # The orb carries a light, and a scene with any light is drawn lit: the sun keeps the rest in daylight.
    objects.add("Sun", "showcase/Sun", 2, TOP)
    objects.add("Jumper", "elements/Jumper", 58.5, 4.5)
    objects.add("JumperTilted", "elements/JumperTilted", 65.5, 9.5)
    objects.add("JumpOrb", "elements/JumpOrb", 71, 12.25)
    objects.add("Fan", "elements/Fan", 81.5, 9.5)
    objects.add("Water", "elements/Water", px0, py0, px1 - px0, py1 - py0 - 0.25)
    objects.add("End", "", 100, 15)

    scene = {
        "compressionlevel": -1, "height": HEIGHT, "width": WIDTH, "infinite": False,
        "layers": [
            tile_layer(1, "Ground", ground, [prop("collides", "bool", True), prop("layer", "string", "Ground")]),
            tile_layer(2, "Water", layer_data(water), [prop("sortingOrder", "int", 4)]),
            tile_layer(3, "Decor", layer_data(decor), []),
            {"id": 4, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "objects": objects.items,
             "opacity": 1, "visible": True, "x": 0, "y": 0},
        ],
        "nextlayerid": 5, "nextobjectid": len(objects.items) + 1, "orientation": "orthogonal",
        "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": 16, "tilewidth": 16, "type": "map",
        "version": "1.8",
        "tilesets": [{"firstgid": GRASS, "source": "../sprites/tiles/grassland.tsj"},
                     {"firstgid": WATER, "source": "../sprites/tiles/water.tsj"}],
    }
    with open("assets/scenes/JumpCourse.tmj", "w") as out:
        # Tiled's own layout: one line per layer's tile data.
        text = json.dumps(scene, indent=1)
        text = re.sub(r"\[\s*(\d+(?:,\s*\d+)*)\s*\]", lambda m: "[" + re.sub(r"\s+", "", m.group(1)) + "]", text)
        out.write(text + "\n")


if __name__ == "__main__":
    main()
