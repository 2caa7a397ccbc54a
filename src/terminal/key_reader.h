#pragma once
// The key reader: pulls bytes from a source (the terminal, or a script in tests) through the key
// decoder until an item the caller wants is decoded; whatever else was decoded waits for the
// next call.
#include <cstdint>
#include <deque>

#include "textscreen/key_decoder.h"
#include "textscreen/keys.h"
#include "textscreen/mouse_event.h"

// Pointer motion summed per axis from one report to the next.
struct MouseMotion {
  bool known = false;  // no report seen yet: the first one only sets the position
  int column = 0;
  int row = 0;
  int sumX = 0;
  int sumY = 0;
};

// The GetKey code a mouse report gives, or 0 for none. Motion beyond thresholdY rows gives
// Up or Down, else beyond thresholdX columns Left or Right; then both sums start again.
int MouseCodeOf(MouseMotion& motion, const MouseEvent& event, int thresholdX, int thresholdY);

// Where the key reader gets its bytes and its time. beforeWait runs each time it is about to
// wait for input (the program brings the terminal up to date there).
struct KeySource {
  int (*read)(std::uint8_t* buffer, int size, int timeoutMs);  // 0 on timeout
  std::int64_t (*nowMs)();
  void (*beforeWait)();
  // Where the system gives whole key and mouse events instead of bytes (the Windows console):
  // waits like read, stores up to capacity items, 0 on timeout. Bytes are not read then.
  int (*readEvents)(Decoded* events, int capacity, int timeoutMs) = nullptr;
  // Where the window can change size: true once after it did, with the new size.
  bool (*resized)(WindowSize& size) = nullptr;
};

// Decoded items not yet consumed stay here for the next read.
struct KeyReader {
  KeyDecoder decoder;
  std::deque<Decoded> items;
  MouseMotion motion;
};

// The next keystroke; mouse reports are dropped whole. Ctrl-Break ends the program (255).
KeyEvent ReaderNextKey(KeyReader& reader, const KeySource& source);
// The next GetKey code: the character when not 0, else scan code + 128, or a mouse code.
int ReaderNextCode(KeyReader& reader, const KeySource& source, int thresholdX, int thresholdY);
// The next keystroke or mouse press (a button or a turn of the wheel), as it came; motion and
// releases are passed over.
KeyOrMouse ReaderNextKeyOrPress(KeyReader& reader, const KeySource& source);
// The next key or mouse event, each mouse event delivered with the code it gives (often 0).
InputEvent ReaderNextInput(KeyReader& reader, const KeySource& source, int thresholdX,
                           int thresholdY);
