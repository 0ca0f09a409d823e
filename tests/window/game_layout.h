#pragma once
// Where the game draws what the window tests click, read from the game's own
// layout: the real game booted headless in the test's process.
#include <filesystem>
#include <glm/glm.hpp>

namespace window_test {

// Screen points of the 1920x1080 game (pixels, origin bottom-left); zero
// when not found.
struct Layout {
  glm::vec2 animalHospital{0};  // the main page's animal hospital
  glm::vec2 waitingPatient{0};  // the patient on the middle seat of the animal room
};

// Plays the main page and the animal room headless (stored data under `dir`).
Layout ReadLayout(const std::filesystem::path& dir);

}  // namespace window_test
