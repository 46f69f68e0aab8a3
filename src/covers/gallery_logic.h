#pragma once
#include <QString>

namespace zemlo {

struct GalleryShape {
    int columns = 0;
    int rows = 1;
};

// Columns of 130 pixels that fit the width (never more than there are covers); one row more than
// needed when the covers fill the last row exactly, as the gallery always had.
GalleryShape gallery_shape(int width, int cover_count);

inline constexpr int kGalleryMinColumnWidth = 130;

// "#" in the index caption becomes the newest issue's number (its name from the 7th character on),
// but only once there are more than eight covers.
QString index_info_caption(const QString &caption, const QString &newest_name, int cover_count);

} // namespace zemlo
