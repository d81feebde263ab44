"""Draws the theme's art as SVG and packs it, rasterised, into an HII image package. See __main__.py."""
