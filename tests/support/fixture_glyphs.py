"""Outlines for the fonts the fixture scripts build with fontTools."""
from fontTools.pens.ttGlyphPen import TTGlyphPen


def square_glyph(left, size):
    """A glyf glyph: one clockwise square of side SIZE, its left edge at LEFT."""
    pen = TTGlyphPen(None)
    pen.moveTo((left, 0))
    pen.lineTo((left, size))
    pen.lineTo((left + size, size))
    pen.lineTo((left + size, 0))
    pen.closePath()
    return pen.glyph()
