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

} // namespace content
