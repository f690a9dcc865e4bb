#!/usr/bin/env python3
"""Writes assets/scenes/GadgetCourse.tmj: the gadget development course, left to right.

Ground is described as solid rectangles in tiles, as for the flow course, whose map helpers this script uses
(with the ruins tileset, which shares the grassland's layout and corner terrain). The map it writes is the one to
open and change in Tiled; this script is how its first layout was made, kept for reshaping the course wholesale
(it overwrites any hand edits). Run from the repository root: python3 tools/maps/gadget_course.py
"""
from flow_course import LIFT, Course, prop


def main():
    course = Course(68, 24)
    top = course.top
    course.solid(0, 2, 0, top)      # left boundary
    course.solid(2, 17, 0, 3)       # the start room's floor
    course.solid(4, 12, 9, 10)      # the pocket's floor, hanging over the start room
    course.solid(4, 5, 10, 15)      # the pocket's left wall
    course.solid(11, 12, 10, 15)    # the pocket's right wall
    course.solid(17, 19, 0, top)    # the wall between the start room and the turret hall
    course.solid(19, 44, 0, 3)      # the turret hall's floor
    course.solid(19, 21, 7, 8)      # the ledge of the turret the player fires
    course.solid(19, 46, 12, top)   # the hall's ceiling
    course.solid(32, 34, 9, 12)     # the hanging turret's mount
    course.solid(44, 52, 0, 1)      # the gap crossed with a jump and a dash
    course.solid(52, 66, 0, 3)      # the end floor
    course.solid(66, 68, 0, top)    # right boundary

    player = course.add("Player", "Player", 4, 4)
    course.add("Camera", "Camera", 10, 8, properties=[prop("CameraBehaviour.objectToFocus", "object", player)])
    course.add("FollowArea", "CameraArea", 2, -LIFT, 56, course.height, [prop("CameraArea.followPlayer", "bool", True)])
    end_view = course.add("EndView", "", 59, 8)
    course.add("EndArea", "CameraArea", 58, -LIFT, 8, course.height,
               [prop("CameraArea.cameraPosition", "object", end_view)])
    course.add("Sign", "elements/WarningSign", 9, 3.5)
    # A chain: the start room's pad sends to the pocket above it, the pocket's pad into the turret hall, and the
    # hall's pad back to the start room.
    pad_a = course.add("PadA", "elements/TeleportA", 14, 3.5)
    pad_b = course.add("PadB", "elements/TeleportB", 8, 10.5)
    pad_c = course.add("PadC", "elements/TeleportA", 23, 3.5)
    for pad, destination in ((pad_a, pad_b), (pad_b, pad_c), (pad_c, pad_a)):
        course.objects[pad - 1]["properties"] = [prop("TeleportPad.destination", "object", destination)]
    # The hall's turrets share one line of fire, so the player's shots meet the hanging turret's.
    course.add("FireTurret", "elements/Turret", 20, 8.5,
               properties=[prop("Shooting.automatic", "bool", False), prop("Shooting.inputName", "string", "Fire")])
    hanging = course.add("Turret", "elements/Turret", 33, 8.5625)
    course.objects[hanging - 1]["rotation"] = 180
    course.add("Saw", "elements/Saw", 38, 3.1)
    course.add("End", "", 62, 3.5)
    course.write("assets/scenes/GadgetCourse.tmj", "../sprites/tiles/ruins.tsj")


if __name__ == "__main__":
    main()
