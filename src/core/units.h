#pragma once
// The unit factors of the measuring and the table, each written once.

namespace tabulon {

// Centimetres in an inch: a resolution per centimetre × this is dots per inch,
// a length in inches × this is centimetres.
inline constexpr double kCmPerInch = 2.54;
// Metres in an inch: pixels per metre × this is dots per inch.
inline constexpr double kMetresPerInch = 0.0254;
// Square metres in a square centimetre.
inline constexpr double kSquareMetresPerSquareCm = 0.0001;

}  // namespace tabulon
