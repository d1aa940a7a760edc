#include "engine/nodes/grid.h"

#include <algorithm>

namespace yume {

Ptr<Grid3D> Grid3D::create(int columns, int rows, Size contentSize) {
    Ptr<Grid3D> g(new Grid3D());
    g->_columns = std::max(1, columns);
    g->_rows = std::max(1, rows);
    g->_size = contentSize;
    g->_depth.assign(static_cast<size_t>((g->_columns + 1) * (g->_rows + 1)), 0.0f);
    return g;
}

Vec2 Grid3D::originalVertex(int i, int j) const {
    return {_size.width * static_cast<float>(i) / static_cast<float>(_columns),
            _size.height * static_cast<float>(j) / static_cast<float>(_rows)};
}

Vec2 Grid3D::projectedVertex(int i, int j) const {
    // The eye stands on the content's centre line, as far away as a 60-degree view of its height
    // needs; a vertex raised by z moves away from the centre in proportion.
    Vec2 v = originalVertex(i, j);
    Vec2 centre{_size.width / 2, _size.height / 2};
    float eye = std::max(_size.height, 1.0f) / 1.1547f;
    float z = std::min(depth(i, j), eye * 0.9f);
    return centre + (v - centre) * (eye / (eye - z));
}

} // namespace yume
