// Style words at the end of a face name (" Bold", " Italic", " IB", ...)
// turned into the weight, italic and underline of a font description.
#pragma once

#include "platform/font_desc.h"

// desc.faceName already holds the face, with "@" in front for vertical
// writing. Sets the face name (without its style words when they are not
// part of an installed name), weight, italic and underline.
void ApplyStyleSuffix(const char* face, platform::FontDesc& desc);
