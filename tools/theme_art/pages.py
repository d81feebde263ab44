"""Pictures that belong to one page."""

from .glyphs import glyph
from .sources import palette as c
from .svg import box, disc, glow, gradient, group, picture, pieces, plate, stroke, text


def _traces(x, y, gap, reach, colour):
    """Circuit tracks that fan out to both sides of (x, y), from `gap` pixels away."""
    side = ""
    for row, share in ((-2, 0.6), (-1, 0.85), (0, 1), (1, 0.85), (2, 0.6)):
        length, bend = reach * share, 8 * row
        side += stroke(f"M{gap} {10 * row}h{length * 0.3}l{abs(bend)} {bend}H{gap + length}", colour)
        side += disc(gap + length + 4, 10 * row + bend, 3.5, border=colour, thickness=2)
    return group(side, group(side, transform="scale(-1 1)"), transform=f"translate({x} {y})")


def _medallion(x, y, radius, shape, active=True):
    fill, rim, ink = (c.accent_deep, c.accent, c.accent_bright) if active else (c.raised, c.outline, c.accent)
    size = radius * 1.2
    return disc(x, y, radius - 1, fill, rim, 2) + glyph(shape, x - size / 2, y - size / 2, size, ink, 1.5 + radius / 26)


def _easy_mode():
    for name, words in (("HEADING", "Processor Mode"), ("STACKED_CACHE", "Stacked-cache CPU")):
        yield f"CPU_MODE_{name}", picture(400, 42, text(6, 21, words, c.accent, 19))
    yield "CPU_MODE_UNDERLINE", picture(400, 2, box(6, 0, 388, 1, c.line))
    yield "CPU_MODE_ABSENT", picture(422, 228, glow("light", 211, 114, 150, 100, c.accent, 0.16),
                                     _traces(211, 114, 58, 110, c.outline), glyph("chip", 163, 66, 96, c.accent, 3))
    yield "STATUS_TILE", picture(88, 88, _medallion(44, 44, 40, "bolt"))
    yield "UEFI_BADGE", picture(40, 14, box(0, 0, 40, 14, c.accent, 4),
                                text(20, 7, "UEFI", c.on_accent, 11, weight=700, anchor="middle"))


def _arrow_key_caps():
    def cap(index, direction):
        x = 28 * index
        return (box(x, 0, 24, 24, c.outline, 5) + box(x + 1, 1, 22, 20, c.raised, 4)
                + glyph(f"chevron_{direction}", x + 6, 5, 12, c.accent))

    return picture(108, 24, *(cap(index, direction) for index, direction in enumerate(("left", "up", "down", "right"))))


def _charts():
    """The charts also take their plain colours from the centre pixels of these."""
    for rank, colour in (("FIRST", c.accent_bright), ("SECOND", c.accent), ("THIRD", c.accent_mid),
                         ("OTHER", c.disabled)):
        yield f"RANK_BAR_{rank}", picture(15, 32, box(1, 0, 13, 40, colour, 4))
    for state, colour in (("", c.accent), ("_FOCUSED", c.white), ("_DISABLED", c.disabled)):
        yield f"FAN_HANDLE{state}", picture(16, 16, disc(8, 8, 7.5, colour))


def _lighting():
    rule = box(0, 34, 72, 2, c.accent_mid)
    heading = picture(72, 36, stroke("M0 0h28l18 36H0z", "none", fill=c.accent_deep), rule)
    yield "SECTION_TAB", heading.crop(0, 0, 24, 36)
    yield "SECTION_TAB_END", heading.crop(24, 0, 24, 36)
    yield "SECTION_RULE", heading.crop(48, 0, 24, 36)
    # The readout fills (28, 28)-(150, 92) of this frame with its colour, and writes the numbers below.
    yield "COLOR_READOUT_FRAME", picture(178, 112, box(25, 25, 128, 70, radius=8, border=c.outline, thickness=4))

    yield "COLOR_FIELD_KNOB", picture(26, 26, disc(13, 13, 9, border=c.backdrop, thickness=6),
                                      disc(13, 13, 9, border=c.white, thickness=3))
    for state, colour in (("", c.text), ("_HOVER", c.accent_bright), ("_PRESSED", c.accent)):
        yield f"SLIDER_KNOB{state}", picture(26, 32, stroke("M13 1l9 10v16q0 3-3 3H7q-3 0-3-3V11z", c.backdrop, 2, colour))

    for name, shape in (("STATIC", "sun"), ("PULSE", "trace_pulse"), ("FLASH", "trace_flash"),
                        ("DOUBLE_FLASH", "trace_double_flash"), ("CYCLE", "restore"), ("WAVE", "trace_wave"),
                        ("OFF", "power")):
        yield f"EFFECT_{name}", picture(64, 64, box(2, 2, 60, 60, c.raised, 14), glyph(shape, 13, 13, 38, c.accent, 3.4))


def _task_banner(width, shape, active):
    """Shown at three quarters of its size, with the page's caption centred 690 pixels from the left."""
    fill, rim = (c.accent_deep, c.accent) if active else (c.card, c.outline)
    return picture(width, 112, box(0, 0, width, 112, fill, 16, rim, 2),
                   _traces(250, 56, 52, 130, c.accent_mid if active else c.outline),
                   glyph(shape, 210, 16, 80, c.accent_bright if active else c.accent, 4),
                   glyph("chevron_right", width - 72, 38, 36, c.accent, 4))


def _firmware_update():
    for state, active in (("", False), ("_ACTIVE", True)):
        yield f"TASK_UPDATE{state}", _task_banner(960, "chip_write", active)
        yield f"TASK_UPDATE_MIDDLE{state}", _task_banner(920, "chip_write", active)
        yield f"TASK_SAVE_MIDDLE{state}", _task_banner(920, "chip_read", active)
        # The older themes set these beside the banner, which is whole in itself: they only keep its margins.
        for side in ("LEFT", "RIGHT"):
            yield f"TASK_{side}{state}", picture(12, 64)
        yield f"REBOOT{state}", picture(300, 160, _medallion(150, 76, 70, "power", active))

    yield "UPDATE_PICTURE", picture(400, 200, _traces(200, 100, 84, 96, c.outline), _medallion(200, 100, 76, "chip_write"))
    # The update page shrinks its picture to the screen by leaving out pixels; a rim of two keeps the track whole at
    # 800 x 600.
    track = plate(48, 20, c.sunken, c.outline, 10, thickness=2)
    yield from pieces("PROGRESS_TRACK", "LEFT MIDDLE RIGHT", track.thirds_across())
    fill = picture(48, 20, gradient("sheen", (0, c.accent_bright, 1), (1, c.accent, 1), down=True),
                   box(0, 0, 48, 20, "url(#sheen)", 10))
    yield from pieces("PROGRESS_FILL", "LEFT MIDDLE RIGHT", fill.thirds_across())


def pictures():
    yield "ARROW_KEY_CAPS", _arrow_key_caps()
    for page in (_easy_mode, _charts, _lighting, _firmware_update):
        yield from page()
