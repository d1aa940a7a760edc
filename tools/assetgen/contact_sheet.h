#pragma once
// One picture of many, for looking over a set at a glance.
#include <memory>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// The pictures in columns of four (a month's cards), left to right, on a dark cloth with a gap
// around each; sized by the largest picture.
Canvas contactSheet(const std::vector<std::shared_ptr<const Canvas>>& pictures);

} // namespace assetgen
