/*
 * Works out the gallery's shape and its index caption.
 */
#include "covers/gallery_logic.h"

#include <algorithm>

namespace zemlo {

GalleryShape gallery_shape(int width, int cover_count) {
    GalleryShape shape;
    shape.columns = std::min(std::max(width, 0) / kGalleryMinColumnWidth, std::max(cover_count, 0));
    // At 700 pixels there are 5 columns: 11 covers give 16 / 5 = 3 rows, and 10 give 15 / 5 = 3.
    shape.rows = shape.columns == 0 ? 1 : (cover_count + shape.columns) / shape.columns;
    return shape;
}

QString index_info_caption(const QString &caption, const QString &newest_name, int cover_count) {
    if (cover_count <= 8) return caption;
    QString result = caption;
    return result.replace(u'#', newest_name.mid(6, 255));
}

} // namespace zemlo
