#pragma once

class Scene;

// Dressed, walking undead placed in the camera's view, for the benchmark and for looking
// at the rig in a screenshot. They stand outside the game's army and pool (children of
// "Piped Zombies"), so no game rule moves or counts them.
void AddDemoWalkers(Scene& scene, int count, unsigned seed);
