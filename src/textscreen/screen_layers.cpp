#include "textscreen/screen_layers.h"

#include <algorithm>
#include <utility>

namespace {

ScreenLayer* TopLayer = nullptr;

}  // namespace

ScreenLayer::ScreenLayer(std::function<void()> draw) : draw_(std::move(draw)), below_(TopLayer) {
  TakeBeneath();
  TopLayer = this;
}

ScreenLayer::~ScreenLayer() {
  TopLayer = below_;
  if (!putBack_) return;
  PutBackCellsBeneath();
  Screen.cursor = cursor_;
}

void ScreenLayer::LeaveAsDrawn() { putBack_ = false; }

void ScreenLayer::PutBackCellsBeneath() const {
  std::copy(cells_.begin(), cells_.end(), Screen.cells.begin());
}

void ScreenLayer::TakeBeneath() {
  const auto count = static_cast<std::ptrdiff_t>(Screen.rows) * kScreenColumns;
  cells_.assign(Screen.cells.begin(), Screen.cells.begin() + count);
  cursor_ = Screen.cursor;
}

// Bottom to top: each layer first keeps what lies beneath it at this height.
void DrawLayersAt(int rows) {
  const bool colorDisplay = Screen.colorDisplay;
  ResetScreen(rows);
  Screen.colorDisplay = colorDisplay;
  std::vector<ScreenLayer*> open;
  for (ScreenLayer* layer = TopLayer; layer != nullptr; layer = layer->below_)
    open.push_back(layer);
  for (auto layer = open.rbegin(); layer != open.rend(); ++layer) {
    (*layer)->TakeBeneath();
    (*layer)->draw_();
  }
}
