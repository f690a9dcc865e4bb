#!/usr/bin/env python3
"""Writes the two enemy scenes: assets/scenes/EnemyCourse.tmj, the development course of walking, chasing,
turret-carrying and dashing enemies, and assets/scenes/BossStage.tmj, the boss's arena.

They are laid out with the flow course's helper (solid rectangles in tiles, autotiled with the grassland terrain).
Run from the repository root: python3 tools/maps/enemy_courses.py
"""
from backdrop import parallax
from flow_course import Course, prop


def enemy_course():
    """Left to right: a walker patrolling a floating ledge over the start floor (it turns at both of its ends), a
    pit between two low walls where a chaser waits for the player, a floor ending in a ledge over spikes patrolled
    by a walker with a turret on its back, and a hall where a ghost dashes from wall to wall above the path; then the
    goal."""
    course = Course(72, 20)
    top = course.top
    course.solid(0, 2, 0, top)      # left boundary
    course.solid(2, 20, 0, 3)       # start floor, top at 3
    course.solid(8, 14, 5, 6)       # the walker's floating ledge, top at 6
    course.solid(20, 21, 0, 5)      # low wall into the chaser's pit
    course.solid(21, 33, 0, 3)      # the chaser's floor
    course.solid(33, 34, 0, 5)      # low wall out of it
    course.solid(34, 46, 0, 3)      # the turret walker's floor, a ledge at its right end
    course.solid(46, 49, 0, 1)      # spiked pit
    course.solid(49, 68, 0, 3)      # the hall's floor
    course.solid(54, 55, 5, top)    # the hall's left wall, hanging above the path
    course.solid(67, 68, 5, top)    # the hall's right wall
    course.solid(68, 72, 0, top)    # right boundary

    course.player_and_camera(4, 3)
    course.add("Walker", "enemies/Walker", 11, 6.5)
    course.add("Chaser", "enemies/Chaser", 29, 3.5)
    course.add("TurretWalker", "enemies/TurretWalker", 40, 3.5)
    course.spikes([46, 47, 48], 1)
    course.add("Ghost", "enemies/Ghost", 61, 6)
    course.goal(64.5, 3)
    course.write("assets/scenes/EnemyCourse.tmj", "../sprites/tiles/grassland.tsj")


def boss_stage():
    """A short run-up to the arena; the boss waits in the middle of it and wakes when the player comes near. The
    wall then rises behind the player and closes the arena, whose camera area parks the view on the whole fight."""
    course = Course(48, 20)
    course.camera_bounds = True
    top = course.top
    course.solid(0, 2, 0, top)      # left boundary
    course.solid(2, 44, 0, 3)       # floor, top at 3
    course.solid(44, 48, 0, top)    # the arena's right wall

    player = course.add("Player", "Player", 5, 3.5)
    wall = course.add("BossWall", "enemies/BossWall", 17, 3)
    course.add("Boss", "enemies/Boss", 34, 4.5,
               properties=[prop("Boss1.player", "object", player), prop("Boss1.wall", "object", wall)])
    course.add("Camera", "Camera", 11, 8, properties=[prop("CameraBehaviour.objectToFocus", "object", player)])
    course.add("FollowArea", "CameraArea", 0, -4, 18, 20, [prop("CameraArea.followPlayer", "bool", True)])
    view = course.add("ArenaView", "", 29.5, 7.5)
    course.add("ArenaArea", "CameraArea", 18, -4, 30, 20, [prop("CameraArea.cameraPosition", "object", view)])
    # The hall: a dim moonlit light over everything, torches on its walls and columns and banners behind.
    course.add("Sun", "showcase/Sun", 24, 10, properties=[prop("Light2D.color", "color", "#ffd0cce8"),
                                                        prop("Light2D.intensity", "float", 0.85)])
    for i, x in enumerate((8, 21, 29.5, 38)):
        course.add(f"Torch{i}", "backgrounds/ArenaTorch", x, 7)
    parallax(course, "backgrounds/ArenaParallax")
    course.write("assets/scenes/BossStage.tmj", "../sprites/tiles/ruins.tsj")


if __name__ == "__main__":
    enemy_course()
    boss_stage()
