"""The backdrop and what stands in the header."""

from .glyphs import glyph
from .sources import palette as c
from .svg import box, disc, gradient, picture, stroke, text

MODE_HALF = (200, 44)  # the mode-button metrics of platform/theme/metrics.cpp follow from this


def _background():
    """Stretched over the screen without filtering, so it holds only soft light and horizontal edges."""
    width, height, header = 240, 540, 44
    return picture(
        width, height,
        box(0, 0, width, height, c.backdrop),
        gradient("light", (0, c.header, 1), (1, c.header, 0), down=True),
        box(0, 0, width, height, "url(#light)"),
        box(0, 0, width, header, c.card),
        box(0, header, width, 1, c.line),
        gradient("edge", (0, c.accent, 0.9), (0.45, c.accent, 0)),
        box(0, header, width, 1, "url(#edge)"))


def _logo():
    """Three faders on a tile, and the name of the program."""
    faders = "".join(stroke(f"M{x} 9v20", c.on_accent, 2) + disc(x, y, 3.4, c.on_accent)
                     for x, y in ((10, 23), (19, 14), (28, 20)))
    return picture(266, 38,
                   gradient("tile", (0, c.accent_bright, 1), (1, c.accent, 1), down=True),
                   box(0, 0, 38, 38, "url(#tile)", 10), faders,
                   text(52, 19, "UEFI", c.white, 25, weight=700, spacing=1),
                   text(120, 19, "Setup", c.muted, 25, weight=500))


def _mode_switch():
    """One capsule, cut in two. Each half is drawn plain, hovered, and as the current mode."""
    width, height = MODE_HALF
    capsule = box(0, 0, 2 * width, height, c.sunken, height / 2, c.line)
    looks = (("", "none", c.muted), ("_HOVER", c.hover, c.white), ("_CURRENT", c.accent, c.on_accent))
    for name, left, indent, shape, words in (("EASY", 0, 38, "tiles", "Easy Mode"),
                                             ("ADVANCED", width, 42, "sliders", "Advanced")):
        for state, fill, ink in looks:
            whole = picture(2 * width, height, capsule, box(left + 4, 4, width - 8, height - 8, fill, height / 2 - 4),
                            glyph(shape, left + indent, 12, 20, ink),
                            text(left + indent + 30, height / 2, words, ink, 19, weight=600))
            yield f"MODE_{name}{state}", whole.crop(left, 0, width, height)


def _mode_title(words):
    return picture(578, 64, text(289, 42, words, c.accent, 26, weight=600, anchor="middle", spacing=6))


def pictures():
    yield "BACKGROUND", _background()
    yield "LOGO", _logo()
    yield from _mode_switch()
    yield "TITLE_EASY_MODE", _mode_title("EASY MODE")
    yield "TITLE_ADVANCED_MODE", _mode_title("ADVANCED MODE")
    yield "TITLE_PLATE", picture(360, 46, box(0, 0, 360, 46, c.accent_deep, 8, c.accent_mid))
    for state, fill, border in (("", "none", c.line), ("_FOCUSED", c.raised, c.accent), ("_HOVER", c.hover, c.outline)):
        yield f"HEADER_LANGUAGE_BACKGROUND{state}", picture(103, 59, box(4, 9, 88, 41, fill, 20, border))
