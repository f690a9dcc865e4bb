#!/usr/bin/env python3
"""Writes assets/scenes/GadgetCourse.tmj: the gadget development course, left to right.

Ground is described as solid rectangles in tiles (x to the right, y up from the course's base, which sits
LIFT tiles above the map's bottom so the camera never looks past the map's lower edge) and autotiled with the
ruins corner terrain. The map it writes is the one to open and change in Tiled; this script is how its first
layout was made, kept for reshaping the course wholesale (it overwrites any hand edits).
Run from the repository root: python3 tools/maps/gadget_course.py
"""
import json
import re

WIDTH, HEIGHT = 68, 24
LIFT = 4
TOP = HEIGHT - LIFT  # the map's top edge, counted from the base
RUINS = 1  # first gid: ruins.tsj (28 tiles)

# (x0, x1, y0, y1): solid from column x0 to x1 - 1 and from row y0 to y1 - 1, counted from the base;
# y0 = 0 reaches down to the map's bottom.
SOLIDS = [
    (0, 2, 0, TOP),             # left boundary
    (2, 17, 0, 3),              # the start room's floor
    (4, 12, 9, 10),             # the pocket's floor, hanging over the start room
    (4, 5, 10, 15),             # the pocket's left wall
    (11, 12, 10, 15),           # the pocket's right wall
    (17, 19, 0, TOP),           # the wall between the start room and the turret hall
    (19, 44, 0, 3),             # the turret hall's floor
    (19, 21, 7, 8),             # the ledge of the turret the player fires
    (19, 46, 12, TOP),          # the hall's ceiling
    (32, 34, 9, 12),            # the hanging turret's mount
    (44, 52, 0, 1),             # the gap crossed with a jump and a dash
    (52, 66, 0, 3),             # the end floor
    (66, 68, 0, TOP),           # right boundary
]

# Corner terrain: bit order TL, TR, BR, BL -> tile id in the tileset.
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
        for y in range(y0 + LIFT if y0 else 0, min(y1 + LIFT, HEIGHT)):
            for x in range(x0, x1):
                grid[y][x] = True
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
            row.append(RUINS + CORNERS.get(key, FULL))
        rows.extend(row)
    return rows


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

    def link(self, source, field, target):
        item = self.items[source - 1]
        item.setdefault("properties", []).append(prop(field, "object", target))


def main():
    ground = autotile(solid_grid())

    objects = Objects()
    player = objects.add("Player", "Player", 4, 4)
    objects.add("Camera", "Camera", 10, 8, properties=[prop("CameraBehaviour.objectToFocus", "object", player)])
    objects.add("FollowArea", "CameraArea", 2, -LIFT, 56, HEIGHT, [prop("CameraArea.followPlayer", "bool", True)])
    end_view = objects.add("EndView", "", 59, 8)
    objects.add("EndArea", "CameraArea", 58, -LIFT, 8, HEIGHT,
                [prop("CameraArea.cameraPosition", "object", end_view)])
    objects.add("Sign", "elements/WarningSign", 9, 3.5)
    # A chain: the start room's pad sends to the pocket above it, the pocket's pad into the turret hall, and
    # the hall's pad back to the start room.
    pad_a = objects.add("PadA", "elements/TeleportA", 14, 3.5)
    pad_b = objects.add("PadB", "elements/TeleportB", 8, 10.5)
    pad_c = objects.add("PadC", "elements/TeleportA", 23, 3.5)
    objects.link(pad_a, "TeleportPad.destination", pad_b)
    objects.link(pad_b, "TeleportPad.destination", pad_c)
    objects.link(pad_c, "TeleportPad.destination", pad_a)
    # The hall's turrets share one line of fire, so the player's shots meet the hanging turret's.
    objects.add("FireTurret", "elements/Turret", 20, 8.5,
                properties=[prop("Shooting.automatic", "bool", False), prop("Shooting.inputName", "string", "Fire")])
    objects.add("Turret", "elements/Turret", 33, 8.5625, rotation=180)
    objects.add("Saw", "elements/Saw", 38, 3.1)
    objects.add("End", "", 62, 3.5)

    scene = {
        "compressionlevel": -1, "height": HEIGHT, "width": WIDTH, "infinite": False,
        "layers": [
            tile_layer(1, "Ground", ground, [prop("collides", "bool", True), prop("layer", "string", "Ground")]),
            {"id": 2, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "objects": objects.items,
             "opacity": 1, "visible": True, "x": 0, "y": 0},
        ],
        "nextlayerid": 3, "nextobjectid": len(objects.items) + 1, "orientation": "orthogonal",
        "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": 16, "tilewidth": 16, "type": "map",
        "version": "1.8",
        "tilesets": [{"firstgid": RUINS, "source": "../sprites/tiles/ruins.tsj"}],
    }
    with open("assets/scenes/GadgetCourse.tmj", "w") as out:
        # Tiled's own layout: one line per layer's tile data.
        text = json.dumps(scene, indent=1)
        text = re.sub(r"\[\s*(\d+(?:,\s*\d+)*)\s*\]", lambda m: "[" + re.sub(r"\s+", "", m.group(1)) + "]", text)
        out.write(text + "\n")


if __name__ == "__main__":
    main()
