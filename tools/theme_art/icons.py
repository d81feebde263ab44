"""Images that are a single icon."""

from .glyphs import icon
from .sources import palette as c

KEY_SIZE = 21  # a selector item has 40 pixels for its glyph and all its margins
KEY_GLYPHS = {
    "LANGUAGE": "globe", "UPDATE": "chip_write", "FAVORITES": "star", "FAN": "fan", "EXIT": "exit",
    "DEFAULTS": "restore", "TUNING": "gauge", "SYSTEM_INFO": "information", "SETTINGS": "gear", "BOOT": "power",
    "SEARCH": "search", "HELP": "help", "MEMORY_MODULE": "module", "LOBBYO": "home",
}
DEVICES = {"OPTICAL": "optical", "DISK": "disk", "NETWORK": "network", "CARD": "card", "FLOPPY": "floppy", "USB": "usb"}
HEADER_BUTTONS = {"HELP": "help", "CAPTURE": "camera", "SEARCH": "search"}


def pictures():
    for name, shape in KEY_GLYPHS.items():
        yield f"KEY_{name}", icon(shape, KEY_SIZE, c.muted)
        yield f"KEY_{name}_LIT", icon(shape, KEY_SIZE, c.accent)
    yield "KEY_SPD_INFO", icon("module", KEY_SIZE, c.muted)
    yield "KEY_SPD_SETUP", icon("sliders", KEY_SIZE, c.muted)

    for name, shape in HEADER_BUTTONS.items():
        for state, colour in (("", c.muted), ("_FOCUSED", c.accent_bright), ("_HOVER", c.accent),
                              ("_DISABLED", c.outline)):
            yield f"HEADER_{name}{state}", icon(shape, 26, colour)
    for state, colour in (("", c.muted), ("_FOCUSED", c.accent_bright), ("_HOVER", c.accent)):
        yield f"HEADER_LANGUAGE{state}", icon("globe", 24, colour)

    for name, shape in DEVICES.items():
        yield f"DEVICE_{name}", icon(shape, 40, c.muted, 2.4)
        yield f"DEVICE_{name}_ACTIVE", icon(shape, 40, c.accent, 2.4)
    yield "BOOT_SCROLL_DOWN", icon("chevron_down", 28, c.muted, 3)
    yield "BOOT_SCROLL_DOWN_ACTIVE", icon("chevron_down", 28, c.accent, 3)
    yield "BOOT_TILE_DEVICE", icon("disk", 36, c.accent, 2.2)

    yield "BACK", icon("back", 26, c.accent, 2.4)
    yield "CLASSIC_SUBMENU_MARK", icon("chevron_right", 14, c.muted)
    yield "FAN_SENSOR_SELECTOR", icon("thermometer", 32, c.accent)
    yield "FAN_TILE_READING", icon("fan", 32, c.accent)
    yield "FAVORITE_MARK", icon("star", 18, c.warning, 1, fill=c.warning)
    yield "HIDDEN_ITEM_MARK", icon("hidden", 18, c.muted, 1.5)
    yield "NOTICE", icon("information", 28, c.warning)
    yield "READOUT_SENSOR", icon("thermometer", 24, c.muted)
    yield "READOUT_SPEED", icon("fan", 48, c.accent, 3)
    yield "READOUT_TEMPERATURE", icon("thermometer", 48, c.accent, 3)
    yield "REORDER", icon("reorder", 18, c.muted)
    yield "REORDER_ACTIVE", icon("reorder", 18, c.accent)
    yield "SEARCH_HELP", icon("bulb", 24, c.accent)
    yield "SUBMENU_MARK", icon("chevron_right", 14, c.accent)
