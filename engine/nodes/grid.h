#pragma once
// A grid of vertices laid over a node's content, displaced in depth by grid effects (3D waves).
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace yume {

class Grid3D : public Ref {
public:
    static Ptr<Grid3D> create(int columns, int rows, Size contentSize);

    int columns() const { return _columns; }
    int rows() const { return _rows; }
    Size contentSize() const { return _size; }
    // Vertex (i, j), 0 <= i <= columns, 0 <= j <= rows, in the node's own coordinates.
    Vec2 originalVertex(int i, int j) const;
    float depth(int i, int j) const { return _depth[index(i, j)]; }
    void setDepth(int i, int j, float z) { _depth[index(i, j)] = z; }
    // Where a vertex lands once its depth is seen through a camera in front of the content.
    Vec2 projectedVertex(int i, int j) const;

private:
    size_t index(int i, int j) const { return static_cast<size_t>(j * (_columns + 1) + i); }
    int _columns = 1, _rows = 1;
    Size _size;
    std::vector<float> _depth;
};

} // namespace yume
