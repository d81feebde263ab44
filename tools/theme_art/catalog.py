"""Collects the pictures of all the drawing modules and holds them against the manifest."""

from . import controls, desktop, dialogs, icons, pages, pointers


class Mismatch(Exception):
    """The manifest and the art disagree."""


def draw(names):
    """Maps each of `names` to its Picture."""
    pictures = {}
    for module in (controls, desktop, dialogs, icons, pages, pointers):
        for name, picture in module.pictures():
            if name in pictures:
                raise Mismatch(f"THEME_IMAGE_{name} is drawn twice")
            pictures[name] = picture
    if missing := sorted(set(names) - set(pictures)):
        raise Mismatch("no art for " + ", ".join(f"THEME_IMAGE_{name}" for name in missing))
    if unknown := sorted(set(pictures) - set(names)):
        raise Mismatch("no id for " + ", ".join(f"THEME_IMAGE_{name}" for name in unknown))
    return pictures
