/*
 * Pairs each screen name with both row counts, and draws a requested screen into the global
 * Screen, returned by value.
 */
#include "picture_shots.h"

#include "app/command_line.h"
#include "app/render_command.h"
#include "program_state.h"

std::vector<Shot> EveryShot() {
  std::vector<Shot> shots;
  for (std::string_view name : PictureScreenNames())
    for (int rows : {25, 50}) shots.push_back({std::string(name), rows});
  return shots;
}

std::string Describe(const Shot& shot) { return shot.screen + " at " + std::to_string(shot.rows); }

ScreenState RenderedScreen(std::string_view screen, int rows) {
  // The reset comes before the defaults and the drawing, so each shot starts afresh.
  ResetProgramState(rows);
  ApplyAllDefaults();
  HideCursor();
  ScreenInputs inputs;
  inputs.freeBytes = [] { return std::size_t{123456}; };
  DrawNamedScreen(screen, inputs);
  return Screen;
}
