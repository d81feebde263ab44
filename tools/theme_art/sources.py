"""Reads the two C++ headers that the art shares with the firmware: the image ids and the palette."""

import re
from pathlib import Path
from types import SimpleNamespace

ROOT = Path(__file__).resolve().parents[2]


def shipped_image_ids():
    """Maps the name of each image that needs art, without its THEME_IMAGE_ prefix, to its id."""
    shipped, _ = (ROOT / "include/record/theme_ids.h").read_text().split("// Composed at run time")
    return {name: int(value, 0) for name, value in re.findall(r"^ +THEME_IMAGE_(\w+) = (\w+),", shipped, re.M)}


def _palette():
    """The opaque colours in SVG notation: kAccentDeep becomes accent_deep."""
    entries = re.findall(r"k(\w+) = 0xFF(\w{6});", (ROOT / "platform/theme/palette.h").read_text())
    return SimpleNamespace(**{re.sub(r"\B([A-Z])", r"_\1", name).lower(): f"#{rgb}" for name, rgb in entries})


palette = _palette()
