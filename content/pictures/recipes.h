// One recipe per picture of the default set; each returns the finished 8-bit picture.
#pragma once

#include "content/texture/quantise.h"

namespace content {

texture::PalettedImage DrawTitleCard();     // def2.pcx: 640x480, colours 0..35
texture::PalettedImage DrawTitlePanorama(); // trox2.pcx: 640x200 night panorama with the title
texture::PalettedImage DrawLogo();          // zembre.pcx: 320x200 group logo, colours 0..63
texture::PalettedImage DrawShape();         // odg.pcx: emblem of colour 254 in the 128x128 tile
texture::PalettedImage DrawCaustics();      // water5.pcx: 128-periodic caustics, 0..127
texture::PalettedImage DrawWizardRoom();    // wiz64.pcx: the wizard's room, colours 0..62
texture::PalettedImage DrawPhongMap();      // phong161.pcx: radial lighting map, colours 3..14
texture::PalettedImage DrawStone();         // stone2.pcx: stone, 0..15 dark to light
texture::PalettedImage DrawAbstract();      // abst3.pcx: abstract swirls, colours 0..63
texture::PalettedImage DrawWaterTile();     // water4.pcx: 128-periodic water, 1..64
texture::PalettedImage DrawDragon();        // dragon5.pcx: 640x480 dragon against the moon

// The picture that LoadPicture turns into Page: it draws picture pixel (c, r) at page column
// c - 1 of row r + 1 (column 0 at column 319 of row r), so recipes that compose in page
// coordinates shift their result by this. Page row 0 and the lost last picture row are
// filled with neighbouring rows.
texture::PalettedImage PlaceForLoader(const texture::PalettedImage& page);

// The 640-wide picture that LoadWidePicture and the two-page scroller show as Strip (640 x 200,
// strip row y on screen row y + 2). The scroller takes the right half from the row below the
// left one, so that half is stored one row down; and while a four-pixel group straddles the
// two pages it shows the first columns of the left half's next row in place of strip columns
// 320..322, so the picture's columns 0..2 repeat its columns 320..322. Those three columns are
// then what the strip's start shows too: designs make Strip's columns 0..2 agree with them.
texture::PalettedImage PlaceForScroller(const texture::PalettedImage& strip);

} // namespace content
