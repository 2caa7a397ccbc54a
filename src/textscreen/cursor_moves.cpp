#include "textscreen/cursor_moves.h"

namespace {

void KeepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  return s + final;
}

std::string AbsoluteMove(int column, int row) {
  if (column == 0) return row == 0 ? "\x1b[H" : "\x1b[" + std::to_string(row + 1) + "H";
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string AlongRow(int from, int to) {
  if (from == to) return {};
  std::string best = Csi(to + 1, 'G');
  KeepShorter(best, to > from ? Csi(to - from, 'C') : Csi(from - to, 'D'));
  KeepShorter(best, to == 0 ? std::string("\r") : "\r" + Csi(to, 'C'));
  return best;
}

// Line feed only moves down: output processing is off and the target row is never the last
// row of a scrolling terminal, because it lies on the screen.
std::string AcrossRows(int from, int to) {
  if (from == to) return {};
  std::string best = Csi(to + 1, 'd');
  KeepShorter(best, to == from + 1 ? std::string("\n")
                    : to > from    ? Csi(to - from, 'B')
                                   : Csi(from - to, 'A'));
  return best;
}
