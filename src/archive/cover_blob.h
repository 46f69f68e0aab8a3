#pragma once
#include <QByteArray>
#include <QImage>

namespace zemlo {

// Largest cover we agree to decode; real covers are about 110 x 150.
inline constexpr int kMaxCoverSide = 4000;
// A larger picture is read scaled down to fit this, so it never takes more than a cover's memory
// nor covers its neighbours.
inline constexpr int kCoverBoxWidth = 110;
inline constexpr int kCoverBoxHeight = 150;

// Decodes a stored cover: bare image bytes, or a type header (32-bit little-endian length, then
// that many characters naming the type by extension) followed by the image. Anything empty,
// undecodable or implausibly large gives a null image.
QImage decode_cover_blob(const QByteArray &blob);

} // namespace zemlo
