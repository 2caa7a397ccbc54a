#pragma once
// Cursor movement and repetition sequences, each in its shortest form.
#include <string>

// CSI n <final>, with n left out when it is 1.
std::string Csi(int n, char final);
// Straight to a position (0-based).
std::string AbsoluteMove(int column, int row);
// The shortest way along a row; empty when there is nothing to do.
std::string AlongRow(int from, int to);
// The shortest way up or down; empty when there is nothing to do.
std::string AcrossRows(int from, int to);
