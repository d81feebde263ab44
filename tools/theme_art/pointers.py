"""Pointer shapes, each drawn around the hotspot that the window system gives its image."""

from .glyphs import glyph
from .sources import palette as c
from .svg import disc, group, picture, stroke

SIZE = 42  # the centred shapes have their hotspot at (21, 21)
ARROW = "M0 0v21l5.2-4.6l3.6 8.2l3.6-1.6l-3.6-8h7z"
HAND = ("M-2.2 2.2a2.2 2.2 0 0 1 4.4 0V9q3.4-1.6 4.2 1.2q3.2-1.2 3.9 1.6q3.9-0.8 3.9 2.7v4q0 3-2 7.5H1"
        "Q-3 21-6 16q-0.8-3.6 3.8-0.6z")


def _solid(path, x, y):
    """A white shape with a dark rim, visible on anything, with its origin at (x, y)."""
    return group(stroke(path, c.backdrop, 3, fill=c.backdrop), stroke(path, "none", fill=c.white),
                 transform=f"translate({x} {y})")


def _lines(path):
    return picture(SIZE, SIZE, stroke(path, c.backdrop, 5), stroke(path, c.white, 2))


def _badged_arrow(badge):
    """For the shapes whose hotspot is their top left corner."""
    return picture(SIZE, SIZE, _solid(ARROW, 1, 1), disc(25, 26, 10.5, c.backdrop), badge)


def pictures():
    across = "M8 21h26M13 16l-5 5l5 5M29 16l5 5l-5 5"
    down = "M21 8v26M16 13l5-5l5 5M16 29l5 5l5-5"
    yield "POINTER_ARROW", picture(SIZE, SIZE, _solid(ARROW, 7, 2))
    yield "POINTER_HAND", picture(SIZE, SIZE, _solid(HAND, 7.5, 2))
    yield "POINTER_CROSSHAIR", _lines("M9 21h8M25 21h8M21 9v8M21 25v8")
    yield "POINTER_TEXT", _lines("M17 11h8M21 11v20M17 31h8")
    yield "POINTER_MOVE", _lines("M8 21h26M21 8v26M12 17l-4 4l4 4M30 17l4 4l-4 4M17 12l4-4l4 4M17 30l4 4l4-4")
    yield "POINTER_RESIZE_HORIZONTAL", _lines(across)
    yield "POINTER_RESIZE_VERTICAL", _lines(down)
    yield "POINTER_BUSY", picture(SIZE, SIZE, disc(21, 21, 11, border=c.backdrop, thickness=7),
                                  disc(21, 21, 11, border=c.outline, thickness=4),
                                  stroke("M21 10a11 11 0 0 1 9.5 16.5", c.accent, 4))
    yield "POINTER_ADD", _badged_arrow(stroke("M20 26h10M25 21v10", c.accent))
    yield "POINTER_HELP", _badged_arrow(glyph("help", 15, 16, 20, c.accent, 1.6))
    yield "POINTER_FORBIDDEN", _badged_arrow(disc(25, 26, 7.5, border=c.danger, thickness=2)
                                             + stroke("M20 21l10 10", c.danger))
