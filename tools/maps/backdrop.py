"""The parallax backdrop shared by the level generators written after LEVEL 11."""
from flow_course import LIFT, prop


def parallax(level, prefab="backgrounds/GrasslandParallax"):
    """The backdrop at the map's bottom-left corner, moving with the level's camera."""
    camera = next(o["id"] for o in level.objects if o["name"] == "Camera")
    level.add("Parallax", prefab, 0, -LIFT, properties=[prop("BackgroundParallax.Camera", "object", camera)])
