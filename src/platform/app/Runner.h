#pragma once
// Runs the game from the command line: loads the project and the first scene, drives the frame
// loop (a fixed frame time when headless) with scripted input, and writes the trace.
// Exit codes: 0 for a normal end, 2 for a bad argument or a scene that fails to load.

namespace sl {

class Engine;

int RunFromCommandLine(int argc, char** argv);

/// What the game adds to a run once its engine and media are ready, just before the first
/// scene loads (the controls that live across scenes: restart, pause, rewind).
void SetRunStartHook(void (*hook)(Engine&));
/// Runs that hook on `engine`, as a run does; benchmarks call it to play the game as it runs.
void RunStartHook(Engine& engine);

} // namespace sl
