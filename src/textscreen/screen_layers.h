#pragma once
// What is open on the screen, bottom to top: the menu, a colour screen, a box over it. Each
// layer draws itself from its owner's state, so that at another height the whole stack is drawn
// again as if it had been opened there. A layer that closes puts back the screen beneath it, as
// it was when the layer opened or when the stack was last drawn again.
#include <functional>
#include <vector>

#include "textscreen/screen.h"

class ScreenLayer {
 public:
  // Copies the screen beneath and goes on top of the stack; the owner then draws the layer
  // as it opens. draw must draw it again, from the owner's state, at the screen's height.
  explicit ScreenLayer(std::function<void()> draw);
  ~ScreenLayer();
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;
  // What is drawn over the screen beneath stays when the layer goes.
  void LeaveAsDrawn();
  // The cells beneath put back now, the cursor left as it is: for a layer that changes shape.
  void PutBackCellsBeneath() const;

 private:
  friend void DrawLayersAt(int rows);
  void TakeBeneath();

  std::function<void()> draw_;
  std::vector<Cell> cells_;  // the rows of the screen beneath, from free memory
  CursorState cursor_;
  bool putBack_ = true;
  ScreenLayer* below_;
};

// The screen made rows high (capped at 50) and blank, then every open layer drawn again on it,
// bottom to top.
void DrawLayersAt(int rows);
