#pragma once
// The Chinese face names the program draws with ("宋体", "黑体" and their Latin
// names) mapped to installed faces that carry the glyphs. fontconfig alone maps
// them to Latin faces; a face that is installed is left alone. Called once a
// QGuiApplication exists, before any drawing.

namespace tabulon {

void InstallFontSubstitutions();

}  // namespace tabulon
