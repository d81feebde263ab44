"""A small vocabulary for drawing. Shapes are SVG text; a Picture is shapes with a size in pixels."""

from dataclasses import dataclass, replace
from xml.sax.saxutils import escape


@dataclass(frozen=True)
class Picture:
    width: int
    height: int
    shapes: str
    left: int = 0
    top: int = 0

    def svg(self):
        view = f"{self.left} {self.top} {self.width} {self.height}"
        return tag("svg", self.shapes, xmlns="http://www.w3.org/2000/svg", width=self.width, height=self.height,
                   viewBox=view)

    def crop(self, left, top, width, height):
        return replace(self, left=left, top=top, width=width, height=height)

    def thirds_across(self):
        width = self.width // 3
        return [self.crop(index * width, 0, width, self.height) for index in range(3)]

    def thirds_down(self):
        height = self.height // 3
        return [self.crop(0, index * height, self.width, height) for index in range(3)]

    def ninths(self):
        width, height = self.width // 3, self.height // 3
        return [self.crop(column * width, row * height, width, height) for row in range(3) for column in range(3)]


def picture(width, height, *shapes):
    return Picture(width, height, "".join(shapes))


def pieces(prefix, suffixes, parts):
    """Names the parts of a cut picture: pieces("BAR", "LEFT MIDDLE RIGHT", bar.thirds_across())."""
    return zip((f"{prefix}_{suffix}" for suffix in suffixes.split()), parts)


def tag(name, *children, **attributes):
    """An element. Underscores in attribute names become hyphens, and attributes that are None are left out."""
    pairs = "".join(f' {key.replace("_", "-")}="{value}"' for key, value in attributes.items() if value is not None)
    return f"<{name}{pairs}>{''.join(children)}</{name}>"


def group(*shapes, **attributes):
    return tag("g", *shapes, **attributes)


def box(x, y, width, height, fill="none", radius=0, border=None, thickness=1, **attributes):
    """A rectangle whose border lies inside it, on whole pixels."""
    inset = thickness / 2 if border else 0
    return tag("rect", x=x + inset, y=y + inset, width=width - 2 * inset, height=height - 2 * inset,
               rx=max(radius - inset, 0), fill=fill, stroke=border, stroke_width=thickness, **attributes)


def disc(x, y, radius, fill="none", border=None, thickness=1, **attributes):
    return tag("circle", cx=x, cy=y, r=radius, fill=fill, stroke=border, stroke_width=thickness, **attributes)


def stroke(path, colour, thickness=2, fill="none", **attributes):
    return tag("path", d=path, fill=fill, stroke=colour, stroke_width=thickness, stroke_linecap="round",
               stroke_linejoin="round", **attributes)


def text(x, middle, words, colour, size, weight=500, anchor="start", spacing=0):
    """One line whose capitals are centred on `middle`, with the baseline on a whole pixel."""
    return tag("text", escape(words), x=x, y=round(middle + size * 0.364), fill=colour, font_family="Inter",
               font_size=size, font_weight=weight, text_anchor=anchor, letter_spacing=spacing)


def _stops(stops):
    return [tag("stop", offset=offset, stop_color=colour, stop_opacity=opacity) for offset, colour, opacity in stops]


def gradient(name, *stops, down=False):
    """Defines the fill url(#name) from (offset, colour, opacity) stops."""
    return tag("linearGradient", *_stops(stops), id=name, x2=0 if down else 1, y2=1 if down else 0)


def glow(name, x, y, radius_x, radius_y, colour, opacity):
    return (tag("radialGradient", *_stops([(0, colour, opacity), (1, colour, 0)]), id=name)
            + tag("ellipse", cx=x, cy=y, rx=radius_x, ry=radius_y, fill=f"url(#{name})"))


def shadow(shape, blur, drop, opacity):
    """The soft shadow of a black `shape`."""
    soften = tag("filter", tag("feGaussianBlur", stdDeviation=blur), id="soft", x="-50%", y="-50%", width="200%",
                 height="200%")
    return soften + group(shape, filter="url(#soft)", opacity=opacity, transform=f"translate(0 {drop})")


def plate(width, height, fill, border=None, radius=8, thickness=1):
    """A picture that is one rounded rectangle."""
    return picture(width, height, box(0, 0, width, height, fill, radius, border, thickness))
