"""Dialog frames and message icons."""

from .glyphs import glyph, icon
from .sources import palette as c
from .svg import box, disc, picture, shadow


def _dialog():
    """Nine-sliced. platform/theme/chrome.cpp leaves room for the 12 pixels of shadow around the body."""
    body = (12, 12, 168, 168)
    return picture(192, 192, shadow(box(*body, "black", 14), blur=4, drop=2, opacity=0.8),
                   box(*body, c.dialog, 14, c.outline))


def _classic_frame():
    """The dialog class fixes the size of the pieces, and keeps its content 80, 140, 140 and 80 pixels inside."""
    side, band, tab, middle = 170, 140, 172, 200
    width, height = 2 * side + middle, 2 * band + middle
    left, top, right, bottom = 56, 60, width - 116, height - 56
    frame = picture(width, height,
                    box(left, top, right - left, bottom - top, c.dialog),
                    box(left, top, right - left, 62, c.raised),
                    box(left, top, right - left, bottom - top, border=c.outline),
                    box(left, top, side + tab - left, 3, c.accent))
    far_x, far_y = side + middle, band + middle
    yield "FRAME_TOP_LEFT", frame.crop(0, 0, side, band)
    yield "FRAME_TITLE_TAB", frame.crop(side, 0, tab, band)
    yield "FRAME_TOP", frame.crop(side + tab, 0, 1, band)
    yield "FRAME_TOP_RIGHT", frame.crop(far_x, 0, side, band)
    yield "FRAME_LEFT", frame.crop(0, band, side, 1)
    yield "FRAME_RIGHT", frame.crop(far_x, band, side, 1)
    yield "FRAME_BOTTOM_LEFT", frame.crop(0, far_y, side, band)
    yield "FRAME_BOTTOM", frame.crop(side, far_y, 1, band)
    yield "FRAME_BOTTOM_RIGHT", frame.crop(far_x, far_y, side, band)


def _message_icon(shape, colour):
    """The empty strip on the right keeps the message text at a distance."""
    return picture(68, 56, disc(28, 28, 28, colour, opacity=0.14), glyph(shape, 11, 11, 34, colour, 2.6))


def pictures():
    yield "DIALOG", _dialog()
    yield from _classic_frame()
    yield "CLOSE", icon("close", 40, c.muted, 2.5)
    yield "CLOSE_ACTIVE", picture(40, 40, disc(20, 20, 20, c.hover), glyph("close", 0, 0, 40, c.accent, 2.5))
    yield "MESSAGE_WARNING", _message_icon("warning", c.warning)
    yield "MESSAGE_QUESTION", _message_icon("help", c.accent)
    yield "MESSAGE_INFORMATION", _message_icon("information", c.accent)
