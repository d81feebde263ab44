"""The line icons, as paths on a grid of 24 by 24, and `glyph` to draw one at any size."""

import math

from .svg import picture, stroke


def _ring(x, y, radius):
    return f"M{x - radius} {y}a{radius} {radius} 0 1 0 {2 * radius} 0a{radius} {radius} 0 1 0 {-2 * radius} 0z"


def _dot(x, y):
    return _ring(x, y, 0.3)


def _rounded(x, y, width, height, radius=2):
    arc = f"a{radius} {radius} 0 0 1"
    across, down = width - 2 * radius, height - 2 * radius
    return (f"M{x + radius} {y}h{across}{arc} {radius} {radius}v{down}{arc} {-radius} {radius}"
            f"h{-across}{arc} {-radius} {-radius}v{-down}{arc} {radius} {-radius}z")


def _polar(degrees, radius, centre_y=12):
    """A point around the centre, clockwise from the top."""
    angle = math.radians(degrees)
    return f"{12 + radius * math.sin(angle):.2f} {centre_y - radius * math.cos(angle):.2f}"


def _star():
    return "M" + "L".join(_polar(36 * step, 4.8 if step % 2 else 10, 12.8) for step in range(10)) + "z"


def _gear():
    tooth = ((-21, 7.2), (-12, 10), (12, 10), (21, 7.2))
    corners = (_polar(60 * step + turn, radius) for step in range(6) for turn, radius in tooth)
    return "M" + "L".join(corners) + "z" + _ring(12, 12, 2.8)


def _fan():
    def blade(turn):
        return (f"M{_polar(turn - 40, 2.3)}C{_polar(turn - 52, 6)} {_polar(turn - 34, 10.4)} {_polar(turn - 6, 10.6)}"
                f"C{_polar(turn + 16, 11.2)} {_polar(turn + 40, 11)} {_polar(turn + 42, 8.4)}"
                f"Q{_polar(turn + 30, 5.4)} {_polar(turn + 55, 2.3)}")

    return "".join(blade(120 * step) for step in range(3)) + _ring(12, 12, 2.3)


def _rays(inner, outer):
    return "".join(f"M{_polar(45 * step, inner)}L{_polar(45 * step, outer)}" for step in range(8))


_CIRCLE = _ring(12, 12, 10)
_QUESTION_MARK = "M9 9.4C9 5.6 15 5.6 15 9.3C15 11.6 12 11.4 12 13.8" + _dot(12, 17.2)
_CHIP = _rounded(5, 5, 14, 14) + "".join(f"M{at} 2v3M{at} 19v3M2 {at}h3M19 {at}h3" for at in (9, 15))
_MODULE = "M2 6h20v12h-8v-2h-4v2h-8z"

PATHS = {
    "back": "M20 12H4M11 5l-7 7l7 7",
    "bolt": "M14 2L5 14h6l-1 8l9-12h-6z",
    "bulb": "M9 17C9 14 5.5 13 5.5 8.5a6.5 6.5 0 0 1 13 0C18.5 13 15 14 15 17zM10 21h4",
    "camera": "M2 9q0-2 2-2h3l2-3h6l2 3h3q2 0 2 2v9q0 2-2 2H4q-2 0-2-2z" + _ring(12, 13, 3.4),
    "card": _rounded(2, 5, 20, 14) + "M7 5v14M11 10h7M11 14h4",
    "check": "M6.5 12.5l3.8 3.8l7.2-8.3",
    "chevron_down": "M4 9l8 8l8-8",
    "chevron_left": "M15 4l-8 8l8 8",
    "chevron_right": "M9 4l8 8l-8 8",
    "chevron_up": "M4 15l8-8l8 8",
    "chip": _CHIP + _rounded(9.5, 9.5, 5, 5, 0.6),
    "chip_read": _CHIP + "M12 15.5v-7M9 11.3l3-3l3 3",
    "chip_write": _CHIP + "M12 8.5v7M9 12.7l3 3l3-3",
    "close": "M6 6l12 12M18 6L6 18",
    "disk": _rounded(4, 2, 16, 20) + _ring(12, 10, 4.6) + "M12 10l-4.5 8" + _dot(16.5, 18.5),
    "exit": "M11 3H5q-2 0-2 2v14q0 2 2 2h6M9 12h12M16.5 7.5L21 12l-4.5 4.5",
    "fan": _fan(),
    "floppy": "M3 5q0-2 2-2h12l4 4v12q0 2-2 2H5q-2 0-2-2zM8 3v5h7V3M7 21v-8h10v8",
    "gauge": f"M{_polar(-125, 10, 14)}A10 10 0 1 1 {_polar(125, 10, 14)}M13.2 12.8L16.5 9" + _ring(12, 14, 1.6),
    "gear": _gear(),
    "globe": _CIRCLE + "M2 12h20M12 2C6.5 7 6.5 17 12 22C17.5 17 17.5 7 12 2",
    "help": _CIRCLE + _QUESTION_MARK,
    "hidden": "M2 12Q12-1 22 12Q12 25 2 12zM4 21L20 3" + _ring(12, 12, 2.4),
    "home": "M2 12l10-9l10 9M5 10v11h5v-6h4v6h5V10",
    "information": _CIRCLE + "M12 11.2v5.8" + _dot(12, 7.4),
    "module": _MODULE + "M7 10v2M12 10v2M17 10v2",
    "network": _rounded(9, 2, 6, 6, 1) + _rounded(2, 16, 6, 6, 1) + _rounded(16, 16, 6, 6, 1) + "M12 8v4M5 16v-4h14v4",
    "optical": _CIRCLE + _ring(12, 12, 2.6) + "M5.8 12A6.2 6.2 0 0 1 12 5.8M18.2 12A6.2 6.2 0 0 1 12 18.2",
    "power": f"M12 2v9M{_polar(42, 9, 13)}A9 9 0 1 1 {_polar(-42, 9, 13)}",
    "reorder": "M7 21V3M2.5 7.5L7 3l4.5 4.5M17 3v18M12.5 16.5L17 21l4.5-4.5",
    "restore": f"M{_polar(-100, 9)}A9 9 0 1 0 {_polar(-52, 9)}L3.5 8M3 3v5.5h5.5",
    "search": _ring(10.5, 10.5, 7.5) + "M16 16l5.5 5.5",
    "sliders": "M3 5h9M17 5h4M3 12h3M11 12h10M3 19h10M18 19h3" + _ring(14.5, 5, 2.3) + _ring(8.5, 12, 2.3)
               + _ring(15.5, 19, 2.3),
    "star": _star(),
    "sun": _ring(12, 12, 4) + _rays(7.6, 10),
    "thermometer": "M9.5 13.8V4.5a2.5 2.5 0 0 1 5 0v9.3a4.5 4.5 0 1 1-5 0zM18 5h2.5M18 9h2.5" + _ring(12, 17.5, 0.9),
    "tiles": "".join(_rounded(x, y, 7, 7, 1.5) for x in (3, 14) for y in (3, 14)),
    "trace_double_flash": "M2 18h2V6h3v12h3V6h3v12h9",
    "trace_flash": "M2 18h6V6h8v12h6",
    "trace_pulse": "M2 18C8 18 8 5 12 5S16 18 22 18",
    "trace_wave": "".join(f"M2 {y}q2.5-3.5 5 0t5 0t5 0t5 0" for y in (6, 12, 18)),
    "usb": "M6 9h12v10q0 3-3 3H9q-3 0-3-3zM8 9V2h8v7M12 14v3" + _dot(10.8, 5.4) + _dot(13.2, 5.4),
    "warning": "M12 3L22 20.5H2zM12 9.8v4.2" + _dot(12, 17.2),
}


def glyph(name, x, y, size, colour, thickness=2, fill="none"):
    """The icon with its top left corner at (x, y). `thickness` is in pixels, whatever the size."""
    scale = size / 24
    return stroke(PATHS[name], colour, thickness / scale, fill, transform=f"translate({x} {y}) scale({scale})")


def icon(name, size, colour, thickness=2, fill="none"):
    """A square picture of one icon."""
    return picture(size, size, glyph(name, 0, 0, size, colour, thickness, fill))
