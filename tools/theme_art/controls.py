"""Skins of the standard controls. Those that platform/theme/images.cpp slices keep their detail in the corners."""

from .glyphs import glyph, icon
from .sources import palette as c
from .svg import box, disc, gradient, picture, pieces, plate, tag

ACROSS = "LEFT MIDDLE RIGHT"
DOWN = "TOP MIDDLE BOTTOM"
MENU_TAB = (228, 48)  # eight of them must fit the screen's width
BUTTON = (200, 44)
SCROLL_BAR_WIDTH = 14


def _buttons():
    yield "SKIN", plate(*MENU_TAB, c.card, c.line)
    yield "SKIN_SELECTED", plate(*MENU_TAB, c.accent_deep, c.accent)
    yield "BUTTON", plate(*BUTTON, c.raised, c.outline)
    yield "BUTTON_HOVER", plate(*BUTTON, c.hover, c.muted)
    yield "BUTTON_FOCUSED", plate(*BUTTON, c.hover, c.accent_bright, thickness=2)
    yield "BUTTON_PRESSED", plate(*BUTTON, c.sunken, c.accent, thickness=2)
    yield "BUTTON_SELECTED", plate(*BUTTON, c.accent_deep, c.accent)
    yield "BUTTON_DISABLED", plate(*BUTTON, c.card, c.line)

    for name, shape in (("PREVIOUS", "chevron_left"), ("NEXT", "chevron_right")):
        yield name, picture(56, 56, disc(28, 28, 27, c.raised, c.outline), glyph(shape, 16, 16, 24, c.text, 3))
        yield f"{name}_ACTIVE", picture(56, 56, disc(28, 28, 27.5, c.accent), glyph(shape, 16, 16, 24, c.on_accent, 3))


def _underlined(width, height, fill, line):
    return picture(width, height, box(0, 0, width, height, fill), box(0, height - 3, width, 3, line))


def _classic_buttons():
    yield "CLASSIC_SKIN", plate(*BUTTON, c.raised, c.line, radius=3)
    # Both white and dark captions are put on this one, so it has to be a middle tone.
    yield "CLASSIC_SKIN_BRIGHT", plate(*BUTTON, c.accent_mid, c.accent, radius=3)
    yield "CLASSIC_SKIN_DEEP", plate(*BUTTON, c.accent_deep, c.accent_mid, radius=3)
    yield "CLASSIC_SKIN_OUTLINED", plate(*BUTTON, c.card, c.outline, radius=3)
    yield "CLASSIC_SKIN_FLAT", plate(*BUTTON, c.raised, radius=3)
    yield "CLASSIC_SKIN_HOVER", plate(*BUTTON, c.hover, c.accent, radius=3)
    yield "CAPTION_BUTTON", plate(160, 32, c.raised, c.outline, radius=3)
    yield "CLASSIC_TAB", _underlined(8, 46, c.card, c.line)
    yield "CLASSIC_TAB_SELECTED", _underlined(8, 46, c.accent_deep, c.accent)
    for state, fill, line in (("", c.card, c.accent_mid), ("_HOVER", c.hover, c.muted),
                              ("_SELECTED", c.accent_deep, c.accent)):
        yield f"TITLE_TAB{state}", _underlined(188, 6, fill, line)  # the caption stands above it
    yield from pieces("DIALOG_BUTTON", ACROSS, plate(30, 30, c.raised, c.outline, radius=3).thirds_across())
    yield from pieces("DIALOG_BUTTON_ACTIVE", ACROSS, plate(30, 30, c.accent_deep, c.accent, radius=3).thirds_across())


def _marks():
    def mark(fill, border, *content):
        return picture(24, 24, box(2, 2, 20, 20, fill, 6, border, 2), *content)

    yield "MARK_OFF", mark(c.sunken, c.disabled)
    yield "MARK_ON", mark(c.sunken, c.accent, box(7, 7, 10, 10, c.accent, 3))
    yield "MARK_CHECKED", mark(c.accent_deep, c.accent, glyph("check", 1, 1, 22, c.white, 2.2))
    yield "MARK_OFF_ON_SELECTION", mark("none", c.on_accent)
    yield "MARK_CHECKED_ON_SELECTION", mark(c.on_accent, c.on_accent, glyph("check", 1, 1, 22, c.accent_bright, 2.2))
    yield "SWITCH_OFF", picture(46, 24, box(0, 0, 46, 24, c.sunken, 12, c.disabled, 2), disc(12, 12, 7, c.muted))
    yield "SWITCH_ON", picture(46, 24, box(0, 0, 46, 24, c.accent, 12), disc(34, 12, 8.5, c.on_accent))


def _scroll_bars():
    def bar(height, colour):
        return picture(SCROLL_BAR_WIDTH, height, box(4, 0, SCROLL_BAR_WIDTH - 8, height, colour, 3))

    for direction in ("UP", "DOWN"):
        for state, colour in (("", c.muted), ("_ACTIVE", c.accent)):
            arrow = icon(f"chevron_{direction.lower()}", SCROLL_BAR_WIDTH, colour)
            yield f"ARROW_{direction}{state}", arrow
            yield f"CLASSIC_SCROLL_{direction}{state}", arrow
    track, thumb = bar(96, c.line), bar(48, c.accent_mid)
    yield "SCROLL_TRACK_VERTICAL", track
    yield "SCROLL_THUMB_VERTICAL", thumb
    yield from pieces("CLASSIC_TRACK", DOWN, track.thirds_down())
    yield from pieces("CLASSIC_THUMB", DOWN, thumb.thirds_down())


def _rows_and_panels():
    rounded = tag("clipPath", box(0, 0, 256, 32, "black", 6), id="row")
    yield "ROW_HIGHLIGHT", picture(256, 32, rounded, box(0, 0, 256, 32, c.accent_deep, 6),
                                   box(0, 0, 3, 32, c.accent, clip_path="url(#row)"))
    yield "ROW_HOVER", plate(256, 32, c.raised, radius=6)
    yield from pieces("BAR", ACROSS, plate(96, 36, c.raised, radius=6).thirds_across())

    yield "RULE", plate(64, 1, c.line, radius=0)
    yield "SEPARATOR_HORIZONTAL", plate(64, 1, c.line, radius=0)
    yield "SEPARATOR_VERTICAL", plate(1, 64, c.line, radius=0)
    yield "SELECTOR_SEPARATOR", picture(4, 36, gradient("fade", (0, c.outline, 0), (0.5, c.outline, 1),
                                                        (1, c.outline, 0), down=True), box(1, 2, 2, 34, "url(#fade)"))

    panel = plate(96, 96, c.card, c.line, radius=12)
    yield "PANEL_WHOLE", panel
    yield from pieces("PANEL", "TOP_LEFT TOP TOP_RIGHT LEFT CENTER RIGHT BOTTOM_LEFT BOTTOM BOTTOM_RIGHT",
                      panel.ninths())


def pictures():
    for family in (_buttons, _classic_buttons, _marks, _scroll_bars, _rows_and_panels):
        yield from family()
