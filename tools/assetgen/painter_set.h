/*
 * Declares the drawing functions that the look table in painters.cpp points to, along with a few
 * shapes that painters can share. They all have one signature, so the table can hold them as plain
 * function pointers and a caller can run any of them without knowing which it got. A painter
 * receives the canvas to draw on, the manifest entry with its name, colour and caption, and a
 * context that supplies the fonts. To add one, declare it here, define it in this namespace and
 * give it a row in the table; without the row no manifest look can reach it.
 */
#pragma once
// The painters behind findPainter(), grouped by the files that draw them.
#include "tools/assetgen/painters.h"

namespace assetgen::paint {

// A canvas's width and height as floats, for drawing arithmetic.
inline float W(const Canvas& c) { return static_cast<float>(c.width()); }
// Being a float, H(c) / 2 keeps the half: a height of 5 gives 2.5, where the integer height would
// give 2.
inline float H(const Canvas& c) { return static_cast<float>(c.height()); }

// cards
void card(Canvas&, const ManifestEntry&, PaintContext&);
// The manifest word is the one in the table, written with underscores: this painter answers to
// "card_back".
void cardBack(Canvas&, const ManifestEntry&, PaintContext&);
void cardWhite(Canvas&, const ManifestEntry&, PaintContext&);
void cardBlack(Canvas&, const ManifestEntry&, PaintContext&);

// buttons, plates and captions
void button(Canvas&, const ManifestEntry&, PaintContext&);
// Each state of a button is a look of its own, so a manifest entry names the state it wants and
// nothing is switched while painting.
void buttonPressed(Canvas&, const ManifestEntry&, PaintContext&);
void buttonDisabled(Canvas&, const ManifestEntry&, PaintContext&);
void toggleOff(Canvas&, const ManifestEntry&, PaintContext&);
void toggleOn(Canvas&, const ManifestEntry&, PaintContext&);
void plate(Canvas&, const ManifestEntry&, PaintContext&);
void level(Canvas&, const ManifestEntry&, PaintContext&);
void lock(Canvas&, const ManifestEntry&, PaintContext&);
void badge(Canvas&, const ManifestEntry&, PaintContext&);
void balloon(Canvas&, const ManifestEntry&, PaintContext&);
void heading(Canvas&, const ManifestEntry&, PaintContext&);
void strip(Canvas&, const ManifestEntry&, PaintContext&);
void logo(Canvas&, const ManifestEntry&, PaintContext&);
void text(Canvas&, const ManifestEntry&, PaintContext&);
void title(Canvas&, const ManifestEntry&, PaintContext&);
void digit(Canvas&, const ManifestEntry&, PaintContext&);
void notice(Canvas&, const ManifestEntry&, PaintContext&);
void dummy(Canvas&, const ManifestEntry&, PaintContext&);

// screens: backgrounds, doors, masks
void backdrop(Canvas&, const ManifestEntry&, PaintContext&);
void rays(Canvas&, const ManifestEntry&, PaintContext&);
void door(Canvas&, const ManifestEntry&, PaintContext&);
void mask(Canvas&, const ManifestEntry&, PaintContext&);
void maskFade(Canvas&, const ManifestEntry&, PaintContext&);
void maskBelowMenu(Canvas&, const ManifestEntry&, PaintContext&);
void veil(Canvas&, const ManifestEntry&, PaintContext&);
void glow(Canvas&, const ManifestEntry&, PaintContext&);
void stain(Canvas&, const ManifestEntry&, PaintContext&);
void mountains(Canvas&, const ManifestEntry&, PaintContext&);
void waves(Canvas&, const ManifestEntry&, PaintContext&);
void frame(Canvas&, const ManifestEntry&, PaintContext&);
void grid(Canvas&, const ManifestEntry&, PaintContext&);
void cell(Canvas&, const ManifestEntry&, PaintContext&);
void clear(Canvas&, const ManifestEntry&, PaintContext&);
// Short names such as this one are kept apart from other code by the paint namespace, so the table
// must qualify them.
void line(Canvas&, const ManifestEntry&, PaintContext&);
void bar(Canvas&, const ManifestEntry&, PaintContext&);

// effect motifs and particle textures
void burst(Canvas&, const ManifestEntry&, PaintContext&);
// Seeds its random blobs from the entry's name, so renaming the entry changes the picture.
void stroke(Canvas&, const ManifestEntry&, PaintContext&);
void square(Canvas&, const ManifestEntry&, PaintContext&);
void sparkle(Canvas&, const ManifestEntry&, PaintContext&);
// Writes the entry's caption and so needs the fonts of the context, unlike the motifs that leave
// that parameter unnamed.
void crest(Canvas&, const ManifestEntry&, PaintContext&);
void strand(Canvas&, const ManifestEntry&, PaintContext&);
void panel(Canvas&, const ManifestEntry&, PaintContext&);
void figure(Canvas&, const ManifestEntry&, PaintContext&);
void cloud(Canvas&, const ManifestEntry&, PaintContext&);
void drop(Canvas&, const ManifestEntry&, PaintContext&);
void tree(Canvas&, const ManifestEntry&, PaintContext&);
void flower(Canvas&, const ManifestEntry&, PaintContext&);
void animal(Canvas&, const ManifestEntry&, PaintContext&);
// Reads the entry's name for the side it grows from, so a rename can mirror the picture.
void branch(Canvas&, const ManifestEntry&, PaintContext&);
void moon(Canvas&, const ManifestEntry&, PaintContext&);
void dot(Canvas&, const ManifestEntry&, PaintContext&);
void petal(Canvas&, const ManifestEntry&, PaintContext&);
void streak(Canvas&, const ManifestEntry&, PaintContext&);
void paper(Canvas&, const ManifestEntry&, PaintContext&);
void star(Canvas&, const ManifestEntry&, PaintContext&);

// season pictures from the roster
void portrait(Canvas&, const ManifestEntry&, PaintContext&);
void nametag(Canvas&, const ManifestEntry&, PaintContext&);
void profile(Canvas&, const ManifestEntry&, PaintContext&);
void picture(Canvas&, const ManifestEntry&, PaintContext&);
void item(Canvas&, const ManifestEntry&, PaintContext&);
void page(Canvas&, const ManifestEntry&, PaintContext&);

// Shared shapes.
std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int tips, float turn = 0.0f);
// The radius bounds the whole flower, not one petal.
void flowerShape(Canvas& c, float cx, float cy, float r, Rgba petals, Rgba centre);
// The figure is placed by its middle in x and by the top of its head in y, and height covers head
// and body together.
void figureShape(Canvas& c, float cx, float top, float height, Rgba body, Rgba head);

} // namespace assetgen::paint
