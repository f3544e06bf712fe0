#pragma once

class Scene;

// Writes the amounts that stay on screen once more, in the notation shown now: the head-up
// display's income, "/S" and parts, and the release prices over the fabricators. (The screens
// write theirs as they open, the rising amounts as they rise.)
void ShowAmountsAgain(Scene& scene);
